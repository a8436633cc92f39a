"""Options: the command line, option files, the built-in option area (and the
zokcfg tool that fills it), the translation-mode check and the help screens."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from zoktest import SHOW_ARGS, case, run_file  # noqa: E402

ZOKCFG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "zokcfg.py")


def say(text):
    """A program that prints text through port 0 and exits."""
    lines = ["        init"]
    for ch in text:
        lines += ["        ld #%d" % ord(ch), "        out 0"]
    # Some data, so that init hands the library a heap address that is not 0.
    lines += ["        sys exit", ".data", "pad:    dw 0"]
    return "\n".join(lines) + "\n"


RAN = say("ran")

# Banner: two lines and an empty one, wording of its own.
BANNER = r"[^\n]*\n[^\n]*\n\n"
SEP = "-" * 74 + "\n"
MAIN = (
    "use:    ZOK [options] file[.ZOK] [argumnts]\n"
    "\n"
    "opts:   -M          - allow liMited libraries                   [see -?M]\n"
    "        -Hpath      - override path to HomeDir                  [see -?H]\n"
    "        -Ifile      - load more options from file               [one per line]\n"
    "*l      -DA-Zpath   - Configure drive (A-Z) to reference path   [see -?D]\n"
    "*l      -R          - disable filemane Recovert         \\   only one may be\n"
    "*l      -L          - translate filenames to Lower case  >  used at a time.\n"
    "*l      -U          - translate filenames to Upper case /    see ZOKLNX.TXT\n"
    "        -?A         - show All help\n"
    "\n"
    "*l notes options available on Linux only!\n")
DRIVES = (
    "Drives:\n"
    "\n"
    "ZOK creates a fairly DOS compatible environment, some OSs (like UNIX)\n"
    "do not have drive letters. -D can be used to make a virtual drive appear\n"
    "which references a host path:\n"
    "    eg: -DR/mnt/r       =Make /mnt/r appear to be drive R:\n"
    "Unless changed, drive C: is set to reference path: /\n")
HOME = (
    "ZOK HomeDir:\n"
    "\n"
    "ZOK tracks it's Home directory which is where it will find it's commands, and\n"
    "also what it presents as the environment variable 'ZOK'.\n"
    "    This can be set by:\n"
    "        The -H option                   -Hpath\n"
    "        ZOK environment variable        ZOK=path ; export ZOK\n"
    "\n"
    "If none of the above, ZOK trys to determine the directory where ZOK lines\n"
    "*if it can* ... argv[0] passed by the OS contains the ZOK executable file\n"
    "name...  on most OSs this will include the full path to that file, but on\n"
    "some OS's the path may be missing...    eg: Windows passed argv[0]\n"
    "    Run by clicking                             =full path\n"
    "    Run by command specifying a path            =specified path\n"
    "    Run by name, and found by OS searching PATH =only command name\n"
    "For this reason, it may be a good idea to run ZOK via a script/batch which\n"
    "specifies the full path to the executable.\n")
LIMITED = (
    "Allow Limited:\n"
    "\n"
    "On some ports of ZOK, I was unable to fully implement all details of the\n"
    "built in Quill library. The -M cause those library capabilities to become\n"
    "\"no operation\", otherwise ZOK willl halt with a message.\n")


def screens(*texts, before=""):
    """Output of a process that shows these help screens and ends."""
    return re.escape(before) + BANNER + re.escape(SEP).join(re.escape(t) for t in texts)


HELP = screens(MAIN)
# Open attempts traced by the file-name layer, whatever it prints for them.
TRACE = r"(?:Fo'[^\n]*\n)*"


def ran_with_home(home):
    """-$ output of RAN started as 'prog' with this home-directory list."""
    return re.escape("H'%s'\n" % home) + TRACE + re.escape("'prog.zok'\nran\n")


def mode_case(name, argv, ok):
    # The program in both cases, so that every mode finds one.
    src = {"prog.zok": RAN, "PROG.ZOK": RAN}
    if ok:
        return case("mode " + name, src=src, argv=argv + ["prog"], stdout="ran\n")
    return case("mode " + name, src=src, argv=argv + ["prog"], stdout_re=HELP)


CASES = [
    # Translation-mode resolution: one of -R, -L, -U at most; the same one
    # twice is still one.
    mode_case("none", [], True),
    mode_case("-R", ["-R"], True),
    mode_case("-L", ["-L"], True),
    mode_case("-U", ["-u"], True),
    mode_case("-R twice", ["-R", "-r"], True),
    mode_case("-LL", ["-LL"], True),
    mode_case("-R -L", ["-R", "-L"], False),
    mode_case("-L -U", ["-L", "-U"], False),
    mode_case("-RU", ["-RU"], False),
    case("mode -lm$ -R", src=RAN, argv=["-lm$", "-R", "prog"], env={"ZOK": "h"},
         stdout_re=screens(MAIN, before="H'h'\n")),
    mode_case("-RLU", ["-RLU"], False),

    # Unusable command lines show the main screen with status 0.
    case("no arguments", argv=[], stdout_re=HELP),
    case("options only", argv=["-M", "-$"], stdout_re=HELP),
    case("unknown letter", src=RAN, argv=["-Q", "prog"], stdout_re=HELP),
    case("unknown letter after flags", src=RAN, argv=["-MQ", "prog"], stdout_re=HELP),
    case("dash alone", src=RAN, argv=["-", "prog"], stdout_re=HELP),
    case("options after the program file are its own", src=RAN, argv=["prog", "-Q", "-?"],
         stdout="ran\n"),

    # -$ and the debug lines in their order: home list, opens, path, arguments.
    case("debug lines", src=RAN, argv=["-$", "prog", "a", "bc"], env={"ZOK": "/nowhere"},
         stdout_re=re.escape("H'/nowhere'\n") + TRACE + re.escape("'prog.zok' 'a' 'bc'\nran\n")),
    case("combined flags -lm$ set the debug bit", src=RAN, argv=["-lm$", "prog"],
         env={"ZOK": "h"}, stdout_re=ran_with_home("h")),
    case("no debug lines without -$", src=RAN, argv=["-M", "prog", "a"], stdout="ran\n"),

    # -H: the list replaces "ZOK" and earlier -H, and is searched in order.
    case("-H replaces ZOK", src={"b/prog.zok": say("B")}, argv=["-$", "-Hnone;b", "prog"],
         env={"ZOK": "a"},
         stdout_re=re.escape("H'none;b'\n") + TRACE + re.escape("'b/prog.zok'\nB\n")),
    case("-H list order", src={"a/prog.zok": say("A"), "b/prog.zok": say("B")},
         argv=["-Hb;a", "prog"], stdout="B\n"),
    case("later -H wins", src={"a/prog.zok": say("A"), "b/prog.zok": say("B")},
         argv=["-Hb", "-Ha", "prog"], stdout="A\n"),
    case("-H not found names the last candidate", argv=["-Hx;y/", "prog"],
         stdout="y/prog.zok: unable to open!\n", status=255),
    case("-LHfoo is -L and a home list", src={"foo/prog.zok": say("F")},
         argv=["-LHfoo", "prog"], stdout="F\n"),
    case("-LHfoo then -R is two modes", src={"foo/prog.zok": say("F")},
         argv=["-LHfoo", "-R", "prog"], stdout_re=HELP),
    case("-HfooL is a home list", src=RAN, argv=["-$", "-HfooL", "prog"],
         stdout_re=ran_with_home("fooL")),
    case("-H empty", src=RAN, argv=["-$", "-H", "prog"], env={"ZOK": "z"},
         stdout_re=ran_with_home("")),
    case("-H of 127 characters is taken", src=RAN, argv=["-H" + "h" * 127, "prog"],
         stdout="ran\n"),
    case("-H of 128 characters is refused", src=RAN, argv=["-H" + "h" * 128, "prog"],
         stdout_re=HELP),

    # -D: a refused mapping ends with status 255 and names the value.
    case("-D bad drive letter", src=RAN, argv=["-D1/tmp", "prog"],
         stdout="1/tmp: unable to mount!\n", status=255),
    case("-D without a value", src=RAN, argv=["-D", "prog"],
         stdout=": unable to mount!\n", status=255),
    case("-D is a value letter", src=RAN, argv=["-DR/mnt/rQ", "prog"], stdout="ran\n"),
    case("-D path that just fits", src=RAN, argv=["-DR" + "p" * 126, "prog"], stdout="ran\n"),
    case("-D value of 128 characters is refused", src=RAN, argv=["-DR" + "p" * 128, "prog"],
         stdout_re=HELP),
    case("-D fails before later options", src=RAN, argv=["-D?x", "-?A", "prog"],
         stdout="?x: unable to mount!\n", status=255),

    # -I: where the option file is looked for.
    case("-I under the first home directory", src=RAN, argv=["-Iopts", "prog"],
         env={"ZOK": "{RUNDIR}/a/;{RUNDIR}/b"},
         files={"a/opts.ini": "-$\n-Hfound\n", "b/opts.ini": "-Hwrong\n"},
         stdout_re=ran_with_home("found")),
    case("-I with a directory part", src=RAN, argv=["-Isub/opts", "prog"],
         env={"ZOK": "{RUNDIR}/a"},
         files={"sub/opts.ini": "-$\n-Hsub\n", "a/opts.ini": "-Hwrong\n"},
         stdout_re=ran_with_home("sub")),
    case("-I keeps an extension", src=RAN, argv=["-Iopts.txt", "prog"], env={"ZOK": "a"},
         files={"a/opts.txt": "-$\n-Htxt\n", "a/opts.txt.ini": "-Hwrong\n"},
         stdout_re=ran_with_home("txt")),
    case("-I uses the list as it stands", src=RAN, argv=["-Hc;a", "-Iopts", "prog"],
         env={"ZOK": "a"}, files={"c/opts.ini": "-$\n", "a/opts.ini": "-Hwrong\n"},
         stdout_re=ran_with_home("c;a")),
    case("-I with an empty list reads the current directory", src=RAN,
         argv=["-H", "-Iopts", "prog"], files={"opts.ini": "-$\n-Hcwd\n"},
         stdout_re=ran_with_home("cwd")),
    case("option file applies after the command line", src=RAN,
         argv=["-Iopts", "-Hcmd", "prog"], env={"ZOK": "a"},
         files={"a/opts.ini": "-$\n-Hini\n"}, stdout_re=ran_with_home("ini")),
    case("option file is read only with a program file", argv=["-Iopts"],
         files={"opts.ini": "-?D\n"}, env={"ZOK": ""}, stdout_re=HELP),
    case("option file missing", src=RAN, argv=["-Inope", "prog"], env={"ZOK": "a/"},
         stdout_re=screens(MAIN, before="?a/nope.ini\n")),
    case("second -I", src=RAN, argv=["-Ia", "-Ib", "prog"], env={"ZOK": ""},
         files={"a.ini": "-$\n", "b.ini": "-$\n"}, stdout_re=HELP),
    case("-I inside an option file", src=RAN, argv=["-Iopts", "prog"], env={"ZOK": ""},
         files={"opts.ini": "-$\n-Iother\n", "other.ini": "-M\n"}, stdout_re=HELP),
    case("-I name too long", src=RAN, argv=["-I" + "n" * 124, "prog"], env={"ZOK": ""},
         stdout_re=HELP),
    case("-I name with home directory too long", src=RAN, argv=["-I" + "n" * 100, "prog"],
         env={"ZOK": "d" * 24}, stdout_re=HELP),
    case("-I name that just fits", src=RAN, argv=["-I" + "n" * 123, "prog"], env={"ZOK": ""},
         stdout_re=screens(MAIN, before="?" + "n" * 123 + ".ini\n")),

    # Option-file lines.
    case("option file blanks and comments", src=RAN, argv=["-Iopts", "prog"], env={"ZOK": ""},
         files={"opts.ini": "  -$  \n; comment\n\n   \n\t-Hgood\t\n-L ; lower\n-H/x;/y\n-R\n"},
         stdout_re=ran_with_home("good")),
    case("option file keeps inner blanks", src=RAN, argv=["-Iopts", "prog"], env={"ZOK": ""},
         files={"opts.ini": "-$\n  -H a  b  \n"}, stdout_re=ran_with_home(" a  b")),
    case("option file last line without newline", src=RAN, argv=["-Iopts", "prog"],
         env={"ZOK": ""}, files={"opts.ini": "-$\n-Hlast"}, stdout_re=ran_with_home("last")),
    case("option file carriage return is a letter", src=RAN, argv=["-Iopts", "prog"],
         env={"ZOK": ""}, files={"opts.ini": "-L\r\n"}, stdout_re=HELP),
    case("option file text without dash", src=RAN, argv=["-Iopts", "prog"], env={"ZOK": ""},
         files={"opts.ini": "-$\nM\n"}, stdout_re=HELP),
    case("option file two modes", src=RAN, argv=["-L", "-Iopts", "prog"], env={"ZOK": ""},
         files={"opts.ini": "-U\n"}, stdout_re=HELP),
    case("option file long line in pieces", src=RAN, argv=["-Iopts", "prog"], env={"ZOK": ""},
         files={"opts.ini": "-H" + "x" * 120 + "    -$\n"}, stdout_re=ran_with_home("x" * 120)),
    case("option file blank piece then option", src=RAN, argv=["-Iopts", "prog"],
         env={"ZOK": ""}, files={"opts.ini": " " * 126 + "-$\n"}, stdout_re=ran_with_home("")),
    case("option file help request", src=RAN, argv=["-Iopts", "prog"], env={"ZOK": ""},
         files={"opts.ini": "-Hx\n-?h\n-Q\n"}, stdout_re=screens(HOME)),
    case("option file mount failure", src=RAN, argv=["-Iopts", "prog"], env={"ZOK": ""},
         files={"opts.ini": "  -D%bad  \n"}, stdout="%bad: unable to mount!\n", status=255),

    # -? selectors: screens in fixed order, one banner, separators between.
    case("help -?", argv=["-?"], stdout_re=screens(MAIN)),
    case("help -?X", argv=["-?X"], stdout_re=screens(MAIN)),
    case("help -?L is the main screen", argv=["-?L"], stdout_re=screens(MAIN)),
    case("help -?a", argv=["-?a", "prog"], stdout_re=screens(MAIN, DRIVES, HOME, LIMITED)),
    case("help -?D", argv=["-?D"], stdout_re=screens(DRIVES)),
    case("help -?h", argv=["-?h"], stdout_re=screens(HOME)),
    case("help -?m", argv=["-?m"], stdout_re=screens(LIMITED)),
    case("help selector is one character", argv=["-?DH"], stdout_re=screens(DRIVES)),
    case("help ends the option pass", argv=["-$?d", "-Q"], stdout_re=screens(DRIVES)),
]


def tool(*args):
    return subprocess.run([sys.executable, ZOKCFG] + list(args), capture_output=True)


def configure(exe, *texts):
    """setup: writes built-in options into the copy of zok at exe."""
    def setup(rundir):
        path = os.path.join(rundir, exe)
        texts_here = [t.replace("{RUNDIR}", rundir) for t in texts]
        r = tool(path, path, *texts_here)
        if r.returncode != 0:
            raise AssertionError("zokcfg failed: %r" % r.stderr)
    return setup


def patch_area(exe, area):
    """setup: writes raw bytes into the option area, bypassing zokcfg's checks."""
    def setup(rundir):
        path = os.path.join(rundir, exe)
        with open(path, "rb") as f:
            image = bytearray(f.read())
        at = image.find(b"d{{{") + 4
        image[at:at + 100] = area.ljust(100, b"\0")
        with open(path, "wb") as f:
            f.write(image)
    return setup


def area_of(exe_path):
    with open(exe_path, "rb") as f:
        image = f.read()
    at = image.find(b"d{{{")
    if at < 0 or image.find(b"d{{{", at + 1) >= 0:
        return None
    return image[at + 4:at + 104]


def tool_checks(rundir, result):
    """zokcfg: what it writes, what it refuses, and that a refusal writes nothing."""
    src = os.path.join(rundir, "bin", "zok")
    dst = os.path.join(rundir, "bin", "zok2")
    if area_of(src) != bytes(100):
        return "delivered area not all zero, or marker not found exactly once"
    r = tool(src, dst, "-Hx", "-L", "-$")
    if r.returncode or area_of(dst) != b"-Hx\0-L\0-$\0".ljust(100, b"\0"):
        return "written area wrong: %r %r" % (r.stderr, area_of(dst))
    if not os.access(dst, os.X_OK):
        return "copy is not executable"
    r = tool("--list", dst)
    if r.stdout != b"-Hx\n-L\n-$\n":
        return "--list gave %r" % r.stdout
    refused = [["-H" + "x" * 97], ["-Q"], ["M"], ["-"], [""], ["-?A"], ["-Hd{{{"],
               ["-H" + "x" * 40, "-H" + "y" * 40, "-M" * 8]]
    for texts in refused:
        r = tool(src, dst, *texts)
        if r.returncode != 1 or not r.stderr.startswith(b"zokcfg: "):
            return "texts %r not refused: %r" % (texts, r.stderr)
        if area_of(dst) != b"-Hx\0-L\0-$\0".ljust(100, b"\0"):
            return "refused texts %r changed the copy" % texts
    r = tool(src, dst, "-H" + "x" * 96)  # 98 bytes, its NUL and the closing NUL: 100
    if r.returncode:
        return "a text that fits was refused: %r" % r.stderr
    r = tool(dst, dst)
    if r.returncode or area_of(dst) != bytes(100):
        return "clearing in place failed"
    return None


CASES += [
    # The built-in area comes first; the command line and option files follow.
    case("built-in debug and home", src=RAN, argv=["prog"], exe="bin/zokp",
         setup=configure("bin/zokp", "-$", "-Hx"), stdout_re=ran_with_home("x")),
    case("built-in home replaced by -H", src=RAN, argv=["-Hy", "prog"], exe="bin/zokp",
         setup=configure("bin/zokp", "-Hx", "-$"), stdout_re=ran_with_home("y")),
    case("built-in -L with command-line -R", src=RAN, argv=["-R", "prog"], exe="bin/zokp",
         setup=configure("bin/zokp", "-L"), stdout_re=HELP),
    case("built-in mount and debug", src=RAN, argv=["prog"], exe="bin/zokp",
         setup=configure("bin/zokp", "-DQ{RUNDIR}/q", "-$"), env={"ZOK": "h"},
         stdout_re=ran_with_home("h")),
    case("built-in mount failure", src=RAN, argv=["prog"], exe="bin/zokp",
         setup=configure("bin/zokp", "-$", "-D9x"), stdout="9x: unable to mount!\n",
         status=255),
    case("built-in option file", src=RAN, argv=["prog"], exe="bin/zokp",
         setup=configure("bin/zokp", "-I{RUNDIR}/cfg"), files={"cfg.ini": "-$\n-Hfile\n"},
         stdout_re=ran_with_home("file")),
    # Without "ZOK" the home list is the executable's directory, so a built-in
    # -I without a directory names a file next to the executable.
    case("built-in option file next to the executable", src=RAN, argv=["prog"], exe="bin/zokp",
         setup=configure("bin/zokp", "-Icfg"), env={"ZOK": None},
         files={"bin/cfg.ini": "-$\n", "cfg.ini": "-Hwrong\n"},
         stdout="H'{RUNDIR}/bin/'\nFo'prog.zok'rb'\n'prog.zok'\nran\n"),
    case("built-in -I then command-line -I", src=RAN, argv=["-Iother", "prog"],
         exe="bin/zokp", setup=configure("bin/zokp", "-I{RUNDIR}/cfg"),
         files={"cfg.ini": "-$\n"}, stdout_re=HELP),
    case("built-in text without dash", src=RAN, argv=["prog"], exe="bin/zokp",
         setup=patch_area("bin/zokp", b"-$\0Hx\0"), stdout_re=HELP),
    case("built-in empty text ends the list", src=RAN, argv=["prog"], exe="bin/zokp",
         setup=patch_area("bin/zokp", b"-Hx\0-$\0\0-Q\0"), stdout_re=ran_with_home("x")),
    case("built-in area full to its last byte", src=RAN, argv=["-$", "prog"], exe="bin/zokp",
         setup=patch_area("bin/zokp", b"-H" + b"x" * 98), stdout_re=ran_with_home("x" * 98)),
    case("built-in help request", src=RAN, argv=["prog"], exe="bin/zokp",
         setup=patch_area("bin/zokp", b"-?m\0"), stdout_re=screens(LIMITED)),
    case("zokcfg", argv=["-?"], exe="bin/zok", stdout_re=HELP, check=tool_checks),
]


# Prints the first character of the file named at "name", or '?' when it
# cannot be opened.
def first_char(name):
    return """        init
        push #name
        push #mode
        sys fopen
        addsp 4
        jz none
        pusha
        sys getc
        addsp 2
        out 0
        sys exit
none:   ld #'?'
        out 0
        sys exit
.data
name:   dz "%s"
mode:   dz "r"
""" % name.replace("\\", "\\\\")


CASES += [
    # A drive mounted by the built-in area is the program's drive.
    case("built-in mount is used by the program", src=first_char("Q:\\SUB\\F.TXT"), argv=["prog"],
         exe="bin/zokp", setup=configure("bin/zokp", "-DQ{RUNDIR}/q"), files={"q/SUB/F.TXT": "m"},
         stdout="m\n"),
    case("option-file mount is used by the program", src=first_char("R:F.TXT"), argv=["-Iopts", "prog"],
         env={"ZOK": "{RUNDIR}/"}, files={"opts.ini": "-DR{RUNDIR}/r\n", "r/F.TXT": "o"}, stdout="o\n"),
    # A later -D for the same drive replaces the mount, from whichever source.
    case("second -D for a drive replaces the first", src=first_char("Q:F.TXT"),
         argv=["-DQ{RUNDIR}/a", "-DQ{RUNDIR}/b", "prog"], files={"a/F.TXT": "a", "b/F.TXT": "b"},
         stdout="b\n"),
    case("option-file -D replaces a command-line -D", src=first_char("Q:F.TXT"),
         argv=["-DQ{RUNDIR}/a", "-Iopts", "prog"], env={"ZOK": "{RUNDIR}/"},
         files={"opts.ini": "-DQ{RUNDIR}/b\n", "a/F.TXT": "a", "b/F.TXT": "b"}, stdout="b\n"),
    # The exact debug lines of an option pass: the option file is opened after
    # the whole command line (so a later -$ traces it too), with the mode text
    # "rvq", before the home line; the program file after it.
    case("debug lines with an option file", src=RAN, argv=["-Iopts", "-$", "prog", "x"],
         env={"ZOK": "a/"}, files={"a/opts.ini": "-M\n"},
         stdout="Fo'a/opts.ini'rvq'\nH'a/'\nFo'prog.zok'rb'\n'prog.zok' 'x'\nran\n"),
    # The whole search traced: the current directory, then each home directory,
    # every candidate with the case retries of recovery; a name with a
    # directory part is tried as written, and a second time when that fails.
    case("debug lines of a home search with case retries", src={"y/prog.zok": RAN},
         argv=["-$", "Prog"], env={"ZOK": "x;Y/"},
         stdout="H'x;Y/'\nFo'Prog.zok'rb'\nFo'prog.zok'rb'\nFo'PROG.ZOK'rb'\n"
                "Fo'x/Prog.zok'rb'\nFo'x/prog.zok'rb'\nFo'X/PROG.ZOK'rb'\n"
                "Fo'Y/Prog.zok'rb'\nFo'y/prog.zok'rb'\n'Y/Prog.zok'\nran\n"),
    case("debug lines of a name with a directory part", argv=["-$", "sub/prog"], env={"ZOK": "a"},
         stdout="H'a'\nFo'sub/prog.zok'rb'\nFo'SUB/PROG.ZOK'rb'\n"
                "Fo'sub/prog.zok'rb'\nFo'SUB/PROG.ZOK'rb'\nsub/prog.zok: unable to open!\n",
         status=255),
    # Before the check, -R and -L together give the option file a lower-case
    # attempt, then the retries of recovery from the name as written.
    case("option file opened under -R and -L", src=RAN, argv=["-R", "-L", "-$", "-IOpts", "prog"],
         env={"ZOK": ""},
         stdout_re=screens(MAIN, before="Fo'opts.ini'rvq'\nFo'opts.ini'rvq'\nFo'OPTS.INI'rvq'\n"
                                        "?Opts.ini\n")),
    # An empty argument does not begin with '-': it names the program file.
    case("an empty argument names the program file", src={".zok": SHOW_ARGS}, argv=["-M", "", "-Q"],
         env={"ZOK": ""}, stdout="<.zok><-Q>\n"),
    # The option file's whole name follows the translation mode in force
    # when it is opened.
    case("-L lowers the option-file name", src=RAN, argv=["-L", "-I{RUNDIR}/CFG/OPTS.INI", "prog"],
         files={"cfg/opts.ini": "-$\n"}, stdout_re=TRACE + r"H'.*'\n" + TRACE + r"'prog.zok'\nran\n"),
    case("-U raises the option-file name", src=RAN, argv=["-U", "-Icfg/opts.ini", "PROG"],
         files={"CFG/OPTS.INI": "-$\n"}, setup=lambda d: os.rename(os.path.join(d, "prog.zok"),
                                                                   os.path.join(d, "PROG.ZOK")),
         stdout_re=TRACE + r"H'.*'\n" + TRACE + r"'PROG.zok'\nran\n"),
    # The mode is resolved only after the option file: before that, recovery is
    # on only when -R has been seen.
    case("-R seen before the option file: recovery finds it", src=RAN,
         argv=["-R", "-I{RUNDIR}/CFG/OPTS.INI", "prog"], files={"cfg/opts.ini": "-M\n"}, stdout="ran\n"),
    case("no mode option: the option-file name is used as written", src=RAN,
         argv=["-I{RUNDIR}/CFG/OPTS.INI", "prog"],
         files={"cfg/opts.ini": "-M\n"}, stdout_re=r"\?{RUNDIR}/CFG/OPTS.INI\n" + BANNER + ".*"),
]

if __name__ == "__main__":
    run_file(CASES)
