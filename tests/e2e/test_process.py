"""Nested programs and process control: exec with its argument splitting, name
folding, saved and restored caller state and failures; host commands; abort,
halt; setjmp and longjmp."""
import os
import resource
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
import zoktest  # noqa: E402
from zoktest import PRELUDE, case, run_file  # noqa: E402
from libcalls import EXTRA  # noqa: E402


def asm_text(text):
    """A dz operand for text (bytes as Latin-1 characters)."""
    out = ""
    for ch in text:
        if ch in '"\\':
            out += "\\" + ch
        elif 32 <= ord(ch) < 127:
            out += ch
        else:
            out += "\\x%02x" % ord(ch)
    return '"' + out + '"'


def program(body, data=""):
    # every program has data, so init's heap address (INDEX) is not 0
    return "        init\n" + body + "\n        sys exit\n.data\n_pad: dw 0\n" + data + "\n" + PRELUDE


# Runs name with text; prints "=" and the decimal result, a newline and the
# caller's name string as it is afterwards.
def caller(name, text, before=""):
    return program(before + """
        push #name
        push #text
        sys exec
        addsp 4
        call pdec_eq
        ldi #name
        call pstr
        sys exit
pdec_eq: st _res
        ld #'='
        call pch
        ld _res
        call pdec
        jmp pnl
""", "_res: dw 0\nname: dz %s\ntext: dz %s" % (asm_text(name), asm_text(text)))


# A nested program that shows where its argument frame ends: 'A' + SP.
SP_MARK = """
        ldi #1
        sys init
        tsa
        add #'A'
        out 0
        sys exit
"""


# A nested program that prints argc and each argument in brackets, then ends
# with ACC = 3.
SHOWARGS = program("""
        ld [sp+2]
        st argc
        call pdec
        ld [sp]
        st ptr
next:   ld argc
        jz done
        ld #'['
        call pch
        ld ptr
        tai
        ld [i]
        tai
        call pstr
        ld #']'
        call pch
        ld ptr
        add #2
        st ptr
        ld argc
        dec
        st argc
        jmp next
done:   ld #3
""", "argc: dw 0\nptr: dw 0")

LONG = "A" * 300
ARG_SPLITS = [  # argument text, what the nested program sees after its path
    ('a "b c" d', "[a][b c][d]"),
    ('a "" b', "[a]"),
    ('"ab"cd', "[ab][cd]"),
    ('x"y z', '[x"y][z]'),
    (' \t lead\t trail  ', "[lead][trail]"),
    ("", ""),
    ('"open quote', "[open quote]"),
    ('"a\tb" c', "[a\tb][c]"),
    (LONG + " b", "[" + "A" * 255 + "][b]"),
    ('"' + "B " * 150 + '" c', "[" + ("B " * 150)[:255] + "][c]"),
    ("a\nb\r\x0bc\x0c d", "[a\nb\r\x0bc\x0c][d]"),  # only blanks and tabs separate
    ('"a"b"c d"', '[a][b"c][d"]'),  # a quote opens a word only at its start
]


def split_cases():
    cases = []
    for i, (text, seen) in enumerate(ARG_SPLITS):
        argc = 1 + seen.count("][") + (1 if seen else 0)
        cases.append(case("exec splits arguments %d" % i,
                          src={"prog.zok": caller("sub", text), "sub.zok": SHOWARGS},
                          stdout="%d[sub.zok]%s\n=3\nsub\n" % (argc, seen)))
    return cases


# The nested program overwrites the caller's data addresses, runs with its own
# SP and library gate, and leaves ACC; the caller checks its data, its SP, and
# that its library is still open by calling exec a second time.
STATE_CALLER = program("""
        tsa
        st sp0
        push #name
        push #text
        sys exec
        addsp 4
        call pdec
        call pnl
        tsa
        sub sp0
        call phex
        call pnl
        ldi #mark
        call pstr
        call pnl
        push #name
        push #text
        sys exec
        addsp 4
        call pdec
""", 'mark: dz "caller"\nsp0: dw 0\nname: dz "sub"\ntext: dz "x"')

STATE_SUB = program("""
        ld #'N'
        stb mark
        ldi #mark
        call pstr
        ld #41
        inc
""", 'mark: dz "nested"')

# INDEX, the compare flags and the division remainder are not saved: the
# caller finds them as the nested program left them. The caller sets other
# values first and prints INDEX, the remainder and the lt condition.
SHARED_REGS_CALLER = program("""
        ld #100
        div #7
        ld #9
        cmp #7
        push #name
        push #text
        ld #0x5555
        tai
        sys exec
        addsp 4
        st r
        tia
        st x
        ldalt
        st a
        lt
        st f
        ld x
        call phex
        call psp
        ld a
        call phex
        call psp
        ld f
        call phex
        call psp
        ld r
        call phex
""", 'name: dz "sub"\ntext: dz ""\nr: dw 0\nx: dw 0\na: dw 0\nf: dw 0')

SHARED_REGS_SUB = program("""
        ld #7
        div #4
        ld #7
        cmp #9
        ld #0x1234
        tai
        ld #6
""")

# Three levels: each prints on the way in and out, the innermost ends with 7
# and each level above adds 1 to what it got back.
def level(name, inner):
    if inner is None:
        return program("""
        ld #'3'
        call pch
        ld #7
""")
    return program("""
        ld #'%s'
        call pch
        ld #'<'
        call pch
        push #name
        push #text
        sys exec
        addsp 4
        st r
        ld #'>'
        call pch
        ld r
        call pdec
        ld r
        inc
""" % name, 'r: dw 0\nname: dz "%s"\ntext: dz ""' % inner)


# Ends by an undefined opcode without ever opening the library.
RAW_END = """
        ld #42
        db 0xEC
"""

ABORT_SUB = program("""
        ld #'N'
        call pch
        push #msg
        sys abort
""", 'msg: dz "fail"')

HALT_SUB = program("""
        ld #'N'
        call pch
        push #5
        sys halt
""")


def halt_prog(status):
    return program("""
        ld #'T'
        call pch
        push #%d
        sys halt
""" % status)


def abort_prog(text):
    return program("""
        ld #'T'
        call pch
        push #msg
        sys abort
        ld #'X'
        call pch
""", "msg: dz %s" % asm_text(text))


def system_prog(command):
    return program("""
        ld #'<'
        call pch
        push #cmd
        sys system
        addsp 2
        call phex
""", "cmd: dz %s" % asm_text(command))


SYSTEM_CASES = [  # command, stdin, its output, ACC
    ("exit 2", "", "", 0x0200),
    ("exit 300", "", "", 0x2C00),
    ("echo \"a  b\" 'c;d' $((1+2))", "", "a  b c;d 3\n", 0),
    ("read x; echo \"got $x\"", "hello\n", "got hello\n", 0),
    ("nosuch_command_zok 2>/dev/null", "", "", 0x7F00),
    ("kill -9 $$", "", "", 0x0009),
    ("", "", "", 0),
]

# setjmp returns 0; a subroutine with words of its own on the stack jumps back
# with 5, then a second jump passes 0. SP after each return is printed.
SETJMP = program("""
        push #jb
        sys setjmp
        addsp 2
        call pdec
        call psp
        tsa
        call phex
        call psp
        ld count
        inc
        st count
        cmp #1
        jnz deep
        ld count
        cmp #2
        jnz again
        ldi #jb
        ld [i]
        sub #after
        call phex
        jmp end
deep:   call deeper
again:  push #jb
        push #0
        sys longjmp
deeper: push #1
        push #2
        push #jb
        push #5
        sys longjmp
end:
""", "count: dw 0\njb: dw 0, 0")
# the code address saved must be the one right after "sys setjmp"; it is
# compared with a label placed there by rewriting the program text.
SETJMP = SETJMP.replace("        sys setjmp\n", "        sys setjmp\nafter:\n", 1)


def limited_stack_check(rundir, result, asan_options=""):
    """Runs rec.zok, which starts itself without end, with a 1 MiB host stack:
    the levels must stop with a load failure and unwind in order.
    asan_options are added to a sanitizer build's options."""
    def limit():
        resource.setrlimit(resource.RLIMIT_STACK, (1 << 20, 1 << 20))
    env = zoktest.clean_env(rundir, {"ZOK": ""})
    if asan_options:
        env["ASAN_OPTIONS"] = ":".join(o for o in (env.get("ASAN_OPTIONS"), asan_options) if o)
    p = subprocess.run([zoktest.ZOK, "rec"], cwd=rundir, env=env, capture_output=True,
                       preexec_fn=limit, timeout=60)
    out = p.stdout.decode("latin-1")
    if p.returncode != 0:
        return "status %d, stderr %r" % (p.returncode, p.stderr[-300:])
    depth = len(out) - len(out.lstrip("."))
    want = "." * depth + ":rec.zok load failed!\n1\n" + "9\n" * (depth - 1)
    if depth < 20 or out != want:
        return "depth %d, output %r ... %r" % (depth, out[depth - 5:depth + 40], out[-20:])
    return None


REC = program("""
        ld #'.'
        call pch
        push #name
        push #text
        sys exec
        addsp 4
        call pdec
        ld #9
""", 'name: dz "rec"\ntext: dz ""')

CASES = split_cases() + [
    case("exec folds the name in the caller's string",
         src={"prog.zok": caller("Sub\\Tool", "q"), "sub/tool.zok": SHOWARGS},
         stdout="2[sub/tool.zok][q]\n=3\nsub/tool\n"),
    case("exec folds doubled separators and case",
         src={"prog.zok": caller("SUB\\//TOOL.ZOK", ""), "sub/tool.zok": SHOWARGS},
         stdout="1[sub/tool.zok]\n=3\nsub/tool.zok\n"),
    case("exec restores the caller's data, stack and library",
         src={"prog.zok": STATE_CALLER, "sub.zok": STATE_SUB},
         stdout="Nested\n42\n0000\ncaller\nNested\n42\n"),
    case("exec leaves INDEX, flags and remainder as the nested program left them",
         src={"prog.zok": SHARED_REGS_CALLER, "sub.zok": SHARED_REGS_SUB},
         stdout="\n1234 0003 0001 0006\n"),
    case("exec nests three levels and unwinds in order",
         src={"prog.zok": level("1", "two"), "two.zok": level("2", "three"),
              "three.zok": level(None, None)},
         stdout="1<2<3\n>7\n>8\n"),
    case("exec of a program ending by an undefined opcode",
         src={"prog.zok": caller("sub", ""), "sub.zok": RAW_END},
         stdout="ZOK: Unknown opcode EC at 0003\n\n=42\nsub\n"),
    case("exec of a missing program gives 1 and the caller goes on",
         src=caller("nosuch", "a b"), env={"ZOK": ""},
         stdout="nosuch.zok: unable to open!\n=1\nnosuch\n"),
    case("exec folds the caller's name even when the program is missing",
         src=caller("NoSuch\\X", ""), env={"ZOK": ""},
         stdout="nosuch/x.zok: unable to open!\n=1\nnosuch/x\n"),
    case("exec of a missing program along the home list names the last path",
         src=caller("nosuch", ""), env={"ZOK": "/nonexistent/a;/nonexistent/b"},
         stdout="/nonexistent/b/nosuch.zok: unable to open!\n=1\nnosuch\n"),
    case("exec of a name too long for a host path is not found",
         src=caller("n" * 200, ""), env={"ZOK": ""},
         stdout_re=r"n{100,127}: unable to open!\n=1\nn{200}\n"),
    case("exec of 255 words passes them all",
         src={"prog.zok": caller("sub", "w " * 255), "sub.zok": SHOWARGS},
         stdout="256[sub.zok]" + "[w]" * 255 + "\n=3\nsub\n"),
    case("exec of 256 words is refused",
         src={"prog.zok": caller("sub", "w " * 256), "sub.zok": SHOWARGS},
         stdout="!:ArgErr\n", status=255),
    case("exec of words that overflow the data space is refused",
         src={"prog.zok": caller("sub", ("x" * 254 + " ") * 255), "sub.zok": SHOWARGS},
         stdout="!:ArgErr\n", status=255),
    # "sub.zok" (8 bytes), 254 words of 255 bytes and one of k + 1, with 256
    # pointers, argc and argv: k = 241 ends the frame at SP = 0, which the
    # nested program prints as 'A' + SP.
] + [
    case("exec of words that fill the data space to %s" % what,
         src={"prog.zok": caller("sub", ("x" * 254 + " ") * 254 + "y" * k), "sub.zok": SP_MARK},
         stdout=out, status=status)
    for what, k, out, status in (
        ("one byte short leaves SP at 1", 240, "B\n=66\nsub\n", 0),
        ("its last byte passes them all", 241, "A\n=65\nsub\n", 0),
        ("one byte more is refused", 242, "!:ArgErr\n", 255))
] + [
    case("exec of a program with a bad Ilib byte ends the process",
         src=caller("sub", ""), raw={"sub.zok": b"\x01\x00\x00"},
         stdout="!:sub.zok Ilib1, ZOK Ilib0\n", status=255),
    case("exec of an empty file ends the process",
         src=caller("sub", ""), raw={"sub.zok": b""},
         stdout="!:sub.zok Ilib255, ZOK Ilib0\n", status=255),
    case("a nested abort gives its caller 255",
         src={"prog.zok": caller("sub", ""), "sub.zok": ABORT_SUB},
         stdout="N\n=255\nsub\n", stderr="fail"),
    case("abort in the first program ends with status 255",
         src=abort_prog("fail"), stdout="T\n", stderr="fail", status=255),
    case("abort writes its text unchanged",
         src=abort_prog("a\nb\xff\tc"), stdout="T\n", stderr="a\nb\xff\tc", status=255),
    case("a nested halt ends every level at once",
         src={"prog.zok": caller("sub", ""), "sub.zok": HALT_SUB},
         stdout="N", status=5),
] + [
    case("halt with status %#x" % status, src=halt_prog(status), stdout="T", status=want)
    for status, want in [(0, 0), (3, 3), (0x1FF, 255), (0x100, 0)]
] + [
    case("system %d" % i, src=system_prog(command), stdin=stdin,
         stdout="<%s%04X\n" % (output, acc))
    for i, (command, stdin, output, acc) in enumerate(SYSTEM_CASES)
] + [
    case("setjmp and longjmp across a call", src=SETJMP,
         stdout="0 FFF1 5 FFF1 0 FFF1 0000\n"),
    case("runaway nesting stops with a load failure",
         src={"prog.zok": program(""), "rec.zok": REC}, stdout="\n",
         check=limited_stack_check),
    # A sanitizer that keeps locals on a stack of its own must not hide the
    # host stack from the guard.
    case("runaway nesting stops with a load failure when locals live off the stack",
         src={"prog.zok": program(""), "rec.zok": REC}, stdout="\n",
         check=lambda rundir, result: limited_stack_check(rundir, result, "detect_stack_use_after_return=1")),
]


# The drive table and the current drive are the process's: what a nested
# program changes, its caller sees.
SHARED_DRIVES_CHILD = program("""
        push #dir
        sys chdir
        addsp 2
        push #3
        sys set_drive
        addsp 2
""", 'dir: dz "D:\\\\SUB"')
SHARED_DRIVES_PARENT = program("""
        push #child
        push #none
        sys exec
        addsp 4
        push #fname
        push #mode
        sys fopen
        addsp 4
        jz missing
        pusha
        sys getc
        addsp 2
        call pch
        sys exit
missing: ld #'?'
        call pch
""", 'child: dz "child"\nnone: dz ""\nfname: dz "F.TXT"\nmode: dz "r"')

# The caller opens F.TXT (stream 4) and writes or reads a character, then runs
# a nested program that uses stream 4 before its own start-up call.
def open_then_exec(mode, use):
    return program("""
        push #fname
        push #mode
        sys fopen
        addsp 4
        st s
        call phex
        push #'c'
        push s
        sys %s
        addsp 4
        push #sub
        push #none
        sys exec
        addsp 4
""" % use, 'sub: dz "sub"\nnone: dz ""\nfname: dz "F.TXT"\nmode: dz "%s"\ns: dw 0' % mode)


def call_before_init(name):
    return "        push #'x'\n        push #4\n        sys %s\n" % name


CASES += [
    case("a nested program's directory and drive changes stay for its caller",
         src={"prog.zok": SHARED_DRIVES_PARENT, "child.zok": SHARED_DRIVES_CHILD},
         argv=["-DD{RUNDIR}/d", "prog"], env={"ZOK": ""}, dirs=["d/SUB"],
         files={"d/SUB/F.TXT": "s", "d/F.TXT": "r", "F.TXT": "c"}, stdout="\ns\n"),
    # getc and putc on a host file take a short way through the run loop; the
    # gate still holds for them.
    case("a nested program's putc before its start-up call is refused",
         src={"prog.zok": open_then_exec("w", "putc"), "sub.zok": call_before_init("putc")},
         stdout="0004!:SysCall 13 1\n", status=255, expect_files={"F.TXT": "c"}),
    case("a nested program's getc before its start-up call is refused",
         src={"prog.zok": open_then_exec("r", "getc"), "sub.zok": call_before_init("getc")},
         files={"F.TXT": "rest"}, stdout="0004!:SysCall 16 1\n", status=255),
]

# Name folding as the caller sees it: a drive letter is only folded, a
# trailing separator stays, and a run of mixed separators becomes one slash.
# The folded name is what the search tries.
FOLDED_NAMES = [("C:\\Progs\\Tool.ZOK", "c:/progs/tool.zok", "c:/progs/tool.zok"),
                ("A//B/", "a/b/", "a/b/.zok"),
                ("A\\/B", "a/b", "a/b.zok")]

# A nested program that prints SP and every byte from SP to the end of its
# data space: the whole argument frame as it finds it.
FRAME_SUB = program("""
        tsa
        st fp
        call phex
        call psp
        ld fp
        tai
        neg
        call pmem
        ld #3
""", "fp: dw 0") + EXTRA

# A nested program starts with ACC and INDEX at 0 and finds the compare flags
# and the division remainder as its caller left them. It prints ACC, INDEX,
# the remainder, lt and ult before anything else.
ENTRY_SUB = program("""
        jmp start
""", "v: ds 10").replace("        init\n", "", 1) + """
.code
start:  st v
        tia
        st v+2
        ldalt
        st v+4
        lt
        st v+6
        ult
        st v+8
        init
        ld v
        call phex
        call psp
        ld v+2
        call phex
        call psp
        ld v+4
        call phex
        call psp
        ld v+6
        call phex
        call psp
        ld v+8
        call phex
        ld #3
        sys exit
"""
ENTRY_BEFORE = """
        ld #100
        div #7
        ld #0xFFFF
        cmp #1
        ldi #0x5555
"""

# setjmp into a buffer at 0xFFFF: both words wrap to data address 0. The
# program prints the saved PC minus the label after the SYS, the saved SP
# minus the SP of the call, and ACC; the second pass comes from longjmp with 7.
SETJMP_WRAP = program("""
        push #0xFFFF
        sys setjmp
after:  addsp 2
        st r
        ld 0xFFFF
        sub #after
        call phex
        call psp
        ld 1
        st s
        tsa
        sub #2
        sub s
        call phex
        call psp
        ld r
        call phex
        call psp
        ld cnt
        jnz done
        inc
        st cnt
        push #0xFFFF
        push #7
        sys longjmp
done:
""", "spare: db 0\nr: dw 0\ns: dw 0\ncnt: dw 0")

CASES += [
    case("a nested program's argument frame byte for byte",
         src={"prog.zok": caller("sub", " a\tbc "), "sub.zok": FRAME_SUB},
         stdout="FFE9 ED FF 03 00 F8 FF F6 FF F3 FF 62 63 00 61 00 "
                "73 75 62 2E 7A 6F 6B 00 \n=3\nsub\n"),
    case("a nested program starts with ACC and INDEX 0 and the caller's flags and remainder",
         src={"prog.zok": caller("sub", "", before=ENTRY_BEFORE), "sub.zok": ENTRY_SUB},
         stdout="0000 0000 0002 0001 0000\n=3\nsub\n"),
    case("a nested program found along the home list gets that path as argv[0]",
         src={"prog.zok": caller("sub", "q"), "h2/sub.zok": SHOWARGS},
         env={"ZOK": "h1;h2"}, stdout="2[h2/sub.zok][q]\n=3\nsub\n"),
    case("setjmp and longjmp with the jump buffer at the end of the data space",
         src=SETJMP_WRAP, stdout="0000 0000 0000 0000 0000 0007 \n"),
]

CASES += [
    case("exec folds %s in the caller's string" % name, src=caller(name, ""), env={"ZOK": ""},
         stdout="%s: unable to open!\n=1\n%s\n" % (tried, folded))
    for name, folded, tried in FOLDED_NAMES
]

if __name__ == "__main__":
    run_file(CASES)
