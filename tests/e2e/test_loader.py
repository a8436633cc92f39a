"""Start-up and the program loader: finding the program file, the file format
and its failures, the zeroed data space and the argument frame."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import PRELUDE, SHOW_ARGS, case, run_file  # noqa: E402

# Prints the path the program was loaded from (S0, via the pointer array).
SHOW_PATH = """
        init
        ld [sp+0]
        tai
        ldi [i]
        call pstr
        sys exit
""" + PRELUDE

# Prints argc, then each string of the argument frame in <...>.
SHOW_COUNT_ARGS = SHOW_ARGS.replace("        init\n", "        init\n        ld [sp+2]\n        call phex\n", 1)


# Prints 'A' + SP as found at the start; no data of its own, which a frame
# that fills the data space would overwrite.
SP_CHAR = """
        tsa
        add #'A'
        out 0
        ldi #1
        sys init
        sys exit
"""


def say(text):
    """A program that prints text through port 0."""
    body = "".join("        ld #%d\n        out 0\n" % ord(c) for c in text)
    return "        init\n" + body + "        sys exit\n.data\n        db 0\n"


# The frame of 'prog a bc': registers at the start, slots, pointers, strings.
FRAME = """
        sti _si
        call phex           ; ACC at start
        call psp
        ld _si
        call phex           ; INDEX at start
        call psp
        tsa
        call phex
        call psp
        ld [sp+0]
        call phex
        call psp
        ld [sp+2]
        call phex
        call psp
        ld [sp+4]
        call phex
        call psp
        ld [sp+6]
        call phex
        call psp
        ld [sp+8]
        call phex
        call psp
        ldi [sp+4]
        call pstr
        ldi [sp+6]
        call pstr
        ldi [sp+8]
        call pstr
        init
        sys exit
.data
_si:    dw 0
""" + PRELUDE

# ORs every byte from the end of the image up to the argument frame (SP - 1).
ZEROED = """
        init
        tsa
        st top
        ldi #__end
scan:   tia
        cmp top
        jnz done
        ldb [i]
        or acc
        st acc
        tia
        inc
        tai
        jmp scan
done:   ld acc
        call phex
        sys exit
""" + PRELUDE + """
.data
top:    dw 0
acc:    dw 0
"""

# Run twice as a nested program: it reports what ZEROED reports, then fills
# its data space from the end of its image to 64 bytes below its stack with
# 0xFF. Its second block is host memory that the first run left dirty.
DIRTY = ZEROED.replace("        sys exit\n", """        ld top
        sub #64
        st top
        ldi #__end
fill:   tia
        cmp top
        jnz filled
        ld #0xFF
        stb [i]
        tia
        inc
        tai
        jmp fill
filled: sys exit
""", 1)
TWICE = """
        init
        push #name
        push #text
        sys exec
        push #name
        push #text
        sys exec
        sys exit
.data
name:   dz "dirty"
text:   db 0
"""

# A nested program started with ACC, INDEX, the flags and the remainder set
# by its caller prints ACC and INDEX as it finds them, the remainder, LT and UGT.
START_STATE = """
        sti _si
        call phex
        call psp
        ld _si
        call phex
        call psp
        ldalt
        call phex
        call psp
        lt
        call phex
        call psp
        ugt
        call phex
        init
        sys exit
.data
_si:    dw 0
""" + PRELUDE
SET_STATE = """
        init
        push #name
        push #text
        ld #7
        div #2
        ld #1
        cmp #2
        ldi #0x1234
        ld #0x5678
        sys exec
        sys exit
.data
name:   dz "sub"
text:   db 0
"""

ONE = b"\x00\x05\x00" + bytes([0x90, 1, 0, 0xFF, 0]) + b"\x08o\xea\x00\xff\x01"  # init; 'o'; exit (code 5 + 5)


def image(code, data=b""):
    return bytes([0, len(code) & 0xFF, len(code) >> 8]) + code + data


# ldi #1; sys 0; ldb #'k'; out 0; sys 1
OK_CODE = bytes([0x90, 1, 0, 0xFF, 0, 0x08, ord("k"), 0xEA, 0, 0xFF, 1])
HEADER = b"ZOK" + b"\xAA" * 125


def plant_truncated(rundir):
    """A program under the name that a candidate cut at 127 characters would
    have: opening it would be opening the wrong file."""
    cut = (rundir + "/h/" + "q" * 110 + ".zok")[:127]
    os.makedirs(os.path.dirname(cut), exist_ok=True)
    with open(cut, "wb") as f:
        f.write(image(OK_CODE))

CASES = [
    case("argument frame of prog a bc", src=FRAME, argv=["prog", "a", "bc"],
         stdout="0000 0000 FFE8 FFEC 0003 FFF7 FFF5 FFF2 prog.zokabc\n"),
    case("argument frame without arguments", src=SHOW_COUNT_ARGS, stdout="0001<prog.zok>\n"),
    case("arguments after the name are not options", src=SHOW_COUNT_ARGS, argv=["prog", "-Z", "", "x y", "-?"],
         stdout="0005<prog.zok><-Z><><x y><-?>\n"),
    case("256 strings fit the frame", src=SHOW_COUNT_ARGS.replace("_al:", "        sys exit\n_al:"),
         argv=["prog"] + ["a"] * 255, stdout="0100\n"),
    case("more than 256 strings are refused", src=SHOW_COUNT_ARGS, argv=["prog"] + ["a"] * 256,
         stdout="!:ArgErr\n", status=255),
    case("arguments larger than the data space are refused", src=SHOW_COUNT_ARGS,
         argv=["prog", "x" * 30000, "y" * 30000, "z" * 30000], stdout="!:ArgErr\n", status=255),
    # 'prog.zok' with one argument of n bytes: 9 + n + 1 bytes of strings and
    # 8 of frame; n = 65518 ends the frame at SP = 0 (printed as 'A' + SP).
] + [
    case("frame of %d bytes %s" % (n + 18, what), src=SP_CHAR, argv=["prog", "x" * n], stdout=out, status=st)
    for n, what, out, st in ((65517, "leaves SP at 1", "B\n", 0), (65518, "fills the data space", "A\n", 0),
                             (65519, "is refused", "!:ArgErr\n", 255))
] + [
    case("data space is zero above the image", src=ZEROED, stdout="0000\n"),
    case("a second load over dirty host memory is zero above the image",
         src={"prog.zok": TWICE, "dirty.zok": DIRTY}, stdout="0000\n0000\n\n"),
    case("a nested load clears ACC and INDEX and keeps the flags and the remainder",
         src={"prog.zok": SET_STATE, "sub.zok": START_STATE}, stdout="0000 0000 0001 0001 0000\n\n"),
    # the names tried for the program file
    case("name with extension is used as is", src={"prog.x": SHOW_PATH}, argv=["prog.x"], env={"ZOK": ""},
         stdout="prog.x\n"),
    case("extension added to a bare name even if it exists", src=SHOW_PATH, raw={"prog": b"\x01"},
         stdout="prog.zok\n"),
    case("dot in a directory is no extension", src={"dir.d/prog.zok": SHOW_PATH}, argv=["dir.d/prog"],
         env={"ZOK": ""}, stdout="dir.d/prog.zok\n"),
    case("trailing dot counts as extension", src={"prog.": SHOW_PATH}, argv=["prog."], env={"ZOK": ""},
         stdout="prog.\n"),
    case("drive-like prefix is a host path", src={"C:prog.zok": SHOW_PATH}, argv=["C:prog"], env={"ZOK": ""},
         stdout="C:prog.zok\n"),
    case("current directory before the home list", src={"prog.zok": say("cwd"), "a/prog.zok": say("home")},
         env={"ZOK": "{RUNDIR}/a"}, stdout="cwd\n"),
    case("home list searched in order", src={"b/prog.zok": SHOW_PATH, "c/prog.zok": say("late")},
         dirs=["a"], env={"ZOK": "{RUNDIR}/a;{RUNDIR}/b/;{RUNDIR}/c"}, stdout="{RUNDIR}/b/prog.zok\n"),
    case("empty list element is the current directory", src={"b/prog.zok": say("home")},
         env={"ZOK": ";{RUNDIR}/b"}, stdout="home\n"),
    case("name with a directory is not searched in the home list", src={"h/sub/prog.zok": say("no")},
         argv=["sub/prog"], env={"ZOK": "{RUNDIR}/h"}, stdout="sub/prog.zok: unable to open!\n", status=255),
    # ':' and '\\' end a directory part as '/' does, in the name and in a list element
] + [
    case("name %s is not searched in the home list" % name, src={"h/" + name + ".zok": say("no")},
         argv=[name], env={"ZOK": "{RUNDIR}/h"}, stdout=name + ".zok: unable to open!\n", status=255)
    for name in ("C:prog", "sub\\prog")
] + [
    case("home element ending in %s gets no '/'" % sep, src={"h" + sep + "prog.zok": SHOW_PATH},
         env={"ZOK": "{RUNDIR}/h" + sep}, stdout="{RUNDIR}/h" + sep + "prog.zok\n")
    for sep in (":", "\\")
] + [
    case("not found names the last candidate", dirs=["a", "b"], env={"ZOK": "{RUNDIR}/a;{RUNDIR}/b/"},
         stdout="{RUNDIR}/b/prog.zok: unable to open!\n", status=255),
    case("home directory from argv[0]", src={"bin/prog.zok": SHOW_PATH}, exe="bin/zok", env={"ZOK": None},
         stdout="{RUNDIR}/bin/prog.zok\n"),
    case("ZOK overrides argv[0]", src={"bin/prog.zok": say("bin"), "h/prog.zok": say("h")}, exe="bin/zok",
         env={"ZOK": "{RUNDIR}/h/"}, stdout="h\n"),
    case("too long ZOK keeps the leading elements that fit", src={"b/prog.zok": say("b")},
         env={"ZOK": "{RUNDIR}/b;" + "x" * 130}, stdout="b\n"),
    case("too long argv[0] directory leaves the home list empty", src={("d" * 60 + "/") * 2 + "prog.zok": say("x")},
         exe=("d" * 60 + "/") * 2 + "zok", env={"ZOK": None}, stdout="prog.zok: unable to open!\n", status=255),
    case("too long home candidate is never opened", argv=["q" * 110], env={"ZOK": "{RUNDIR}/h"},
         setup=plant_truncated, stdout_re=r".*/h/q+: unable to open!\n", status=255),
    # the file format
    case("two header records load like none", raw={"prog.zok": HEADER + HEADER + image(OK_CODE)}, stdout="k\n"),
    case("a record that is not a header is the Ilib byte", raw={"prog.zok": b"ZOX" + image(OK_CODE)},
         stdout="!:prog.zok Ilib90, ZOK Ilib0\n", status=255),
    case("Ilib byte 1 is refused", raw={"prog.zok": b"\x01" + image(OK_CODE)[1:]},
         stdout="!:prog.zok Ilib1, ZOK Ilib0\n", status=255),
    case("empty file reads Ilib 255", raw={"prog.zok": b""}, stdout="!:prog.zok Ilib255, ZOK Ilib0\n",
         status=255),
    case("file ending inside the code size is refused", raw={"prog.zok": b"\x00\x05"},
         stdout="!:prog.zok Ilib0, ZOK Ilib0\n", status=255),
    case("header then end of file is refused", raw={"prog.zok": HEADER},
         stdout="!:prog.zok Ilib255, ZOK Ilib0\n", status=255),
    case("image of exactly N + 65536 bytes loads",
         raw={"prog.zok": image(OK_CODE + b"\x00" * 5, b"\x00" * 65536)}, stdout="k\n"),
    case("image longer than N + 65536 bytes is refused",
         raw={"prog.zok": image(OK_CODE, b"\x00" * 65537)}, stdout="!:prog.zok image too large\n", status=255),
    case("code size 0: code addresses are data addresses",
         raw={"prog.zok": image(b"", bytes([0x90, 1, 0, 0xFF, 0, 0x08, ord("d"), 0xEA, 0, 0xFF, 1]))},
         stdout="d\n"),
    case("runs on a terminal", src=say("tty ok"), tty=True, stdout="tty ok\n"),
]

if __name__ == "__main__":
    run_file(CASES)
