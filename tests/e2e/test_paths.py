"""Drive table, path resolution and host file names: drive letters, slashes
and backslashes, "." and "..", the root that no path climbs above, the
128-byte limits, and the case recovery of file names. The open-failure
message of mode letter 'v' shows the resolved host path, which makes the
resolution visible even when no file exists."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from zfiles import NL, SHOW, call, program, rundir_length  # noqa: E402


def opens(pairs, before="", before_texts=None):
    """Runs the code before, then opens each (name, mode) in turn and prints
    the stream number."""
    code, texts = before, dict(before_texts or {})
    for i, (name, mode) in enumerate(pairs):
        texts["n%d" % i] = name
        texts["m%d" % i] = mode
        code += call("fopen", "#n%d" % i, "#m%d" % i) + SHOW + NL
    return program(code, texts)


def reads(names, mode="r"):
    """Opens each name, prints its first byte or '-', closes it."""
    code, texts = "", {"mode": mode}
    for i, name in enumerate(names):
        texts["n%d" % i] = name
        code += call("fopen", "#n%d" % i, "#mode") + """        jz miss%d
        st _s
%s        call pch
%s        sjmp next%d
miss%d: ld #'-'
        call pch
next%d:
""" % (i, call("getc", "_s"), call("fclose", "_s"), i, i, i)
    return program(code + NL, texts, "_s: dw 0")


R = "{RUNDIR}"

# (program path, host path shown by the failed open, or None: unresolvable).
RESOLVE = [
    ("FOO.C", R + "/FOO.C"),
    ("\\FOO.C", R + "/FOO.C"),
    ("C:FOO.C", R + "/FOO.C"),
    ("c:FOO.C", R + "/FOO.C"),
    ("C:\\NOPE\\FOO.C", R + "/NOPE/FOO.C"),
    ("NOPE/./X", R + "/NOPE/X"),
    ("NOPE/../X", R + "/X"),
    ("A//B", R + "/A//B"),
    ("...", R + "/..."),
    (".X", R + "/.X"),
    ("NOPE\\.\\", R + "/NOPE"),
    ("..", None),
    ("..\\X", None),
    ("NOPE/../..", None),
    ("D:X", None),
    ("1:X", None),
]


def resolve_case():
    out = ""
    for path, host in RESOLVE:
        out += "%s: open(r) failed!\n0000 \n" % (host if host else path)
    return case("resolution of drive letters, separators, '.' and '..'",
                src=opens([(p, "rv") for p, _ in RESOLVE]), stdout=out + "\n")


# Paths that name the drive's current directory: the host path is the
# directory itself, which the host refuses to open for writing.
ROOTS = ["", ".", "C:", "C:\\", "SUB\\..", "SUB/../"]


# The longest host path that fits: 127 characters.
def fitting_name(extra):
    return "N" * (127 - rundir_length() - 1 + extra)


CASES = [
    resolve_case(),
    case("the current directory and the root resolve without a trailing slash",
         src=opens([(p, "wv") for p in ROOTS]), dirs=["SUB"],
         stdout="".join("%s: open(w) failed!\n0000 \n" % R for _ in ROOTS) + "\n"),
    case("files are found through every form of their path",
         src=reads(["SUB\\F.TXT", "C:\\SUB\\F.TXT", "SUB//F.TXT", "./SUB/./F.TXT", "SUB\\..\\G.TXT",
                    "X\\..\\SUB\\F.TXT", "\\G.TXT", "SUB\\F.TXT\\"]),
         files={"SUB/F.TXT": "f", "G.TXT": "g"}, stdout="ffffgfgf\n\n"),
    case("a host path of 127 characters is opened, one of 128 is not",
         src=opens([(fitting_name(0), "w"), (fitting_name(1), "w")]),
         stdout="0004 \n0000 \n\n",
         expect_files={fitting_name(0): "", fitting_name(1): None}),
    case("a long program path that resolves short is not cut",
         src=reads(["A\\..\\" * 40 + "G.TXT"]), files={"G.TXT": "g"}, stdout="g\n\n"),
    # C's root text is the run directory and a slash; the slash after the
    # long component lands on the work buffer's last byte, then one past it.
    case("a slash on the last byte of the work buffer may be climbed back over with '..'",
         src=reads(["Q" * (126 - rundir_length() + extra) + "\\..\\G.TXT" for extra in (0, 1)]),
         files={"G.TXT": "g"}, stdout="g-\n\n"),
    case("a component of 128 characters, or one that overruns the work buffer, is refused",
         src=opens([("C" * 128, "w"), ("SUB\\" + "C" * 127 + "\\..\\F", "r")]),
         stdout="0000 \n0000 \n\n", dirs=["SUB"]),
    case("after a change of directory, relative paths start below it and '..' stops at the root",
         src=opens([("FOO", "rv"), ("..", "wv"), ("..\\Y", "rv"), ("\\X", "rv"), ("..\\..", "rv")],
                   call("chdir", "#sub") + SHOW + NL, {"sub": "SUB"}),
         dirs=["SUB"],
         stdout="0000 \n" + "".join("%s: open(%s) failed!\n0000 \n" % p for p in (
             (R + "/SUB/FOO", "r"), (R, "w"), (R + "/Y", "r"), (R + "/X", "r"), ("..\\..", "r")))
         + "\n"),
    # Case recovery (the default mode): as written, lower case, upper case.
    case("recovery finds a file in lower or upper case, never in mixed case",
         src=reads(["SRC\\MAIN.C", "data.txt", "MAIN.C", "Main.c", "Src\\Main.C", "123"]),
         files={"src/main.c": "m", "DATA.TXT": "D", "Main.c": "x", "123": "3"},
         stdout="mD-xm3\n\n"),
    case("a file written under recovery gets the name as written",
         src=program(call("fopen", "#n", "#w") + "        st _s\n" + call("fputs", "#ok", "_s")
                     + call("fclose", "_s"), {"n": "New.Txt", "w": "w", "ok": "ok"}, "_s: dw 0"),
         expect_files={"New.Txt": "ok", "new.txt": None, "NEW.TXT": None}),
]


# Nested program names as the caller wrote them, and as exec leaves them.
FOLDS = [("C:\\Progs\\Tool.ZOK", "c:/progs/tool.zok"), ("A//B/", "a/b/"), ("A\\/B", "a/b"),
         ("X\\\\//\\y.Z", "x/y.z")]


def folds():
    code, texts = "", {"none": ""}
    for i, (name, _) in enumerate(FOLDS):
        texts["n%d" % i] = name
        code += call("exec", "#n%d" % i, "#none") + SHOW + """        ld #'['
        call pch
        ldi #n%d
        call pstr
        ld #']'
        call pch
""" % i + NL
    return program(code, texts)


CASES.append(case("exec folds the program name in place: lower case, one slash for each run",
                  src=folds(), env={"ZOK": ""}, stdout_has=["0001 [%s]\n" % f for _, f in FOLDS]))

# Cases that need the start-up options -D, -L, -U, -R and -$.
OPTION_CASES = [
    case("-L: only the lower-case name is tried",
         argv=["-L", "prog"], src=reads(["DATA.TXT", "Sub\\F", "UP"]),
         files={"data.txt": "d", "sub/f": "f", "UP": "u"}, stdout="df-\n\n"),
    case("-U: only the upper-case name is tried",
         argv=["-U", "PROG"], src={"PROG.ZOK": reads(["data.txt", "sub\\f", "low"])},
         files={"DATA.TXT": "d", "SUB/F": "f", "low": "l"}, stdout="df-\n\n"),
    case("-R: names are used as written",
         argv=["-R", "prog"], src=reads(["data.txt", "DATA.TXT", "SUB\\F", "sub\\f"]),
         files={"DATA.TXT": "D", "sub/f": "f"}, stdout="-D-f\n\n"),
    case("the mapped prefix keeps its case; only the part below the root changes",
         argv=["-DD{RUNDIR}/Mixed", "prog"], src=reads(["D:SUB\\F.TXT", "D:g.txt", "D:\\Sub\\F.txt"]),
         files={"Mixed/sub/f.txt": "f", "Mixed/G.TXT": "G"}, stdout="fGf\n\n"),
    case("-L lower-cases the whole path of the program file",
         argv=["-L", "SUB/PROG"], src={"sub/prog.zok": reads([])}, stdout="\n\n"),
    case("-$ shows every open attempt",
         argv=["-$", "prog"], src=reads(["SRC\\MAIN.C"]), files={"src/main.c": "m"},
         stdout_has=["Fo'{RUNDIR}/SRC/MAIN.C'r'\nFo'{RUNDIR}/src/main.c'r'\nm\n"]),
    case("a drive mapped onto a subdirectory cannot be left with '..'",
         argv=["-DQ{RUNDIR}/top", "prog"],
         src=opens([("Q:..\\OUT", "rv"), ("Q:SUB\\..\\..\\OUT", "rv"), ("Q:SUB\\..\\IN", "rv")]),
         files={"OUT": "o"}, dirs=["top"],
         stdout="Q:..\\OUT: open(r) failed!\n0000 \nQ:SUB\\..\\..\\OUT: open(r) failed!\n0000 \n"
                "{RUNDIR}/top/IN: open(r) failed!\n0000 \n\n"),
    case("a drive mapped onto the host root keeps its lone slash",
         argv=["-DQ", "prog"], src=opens([("Q:", "wv"), ("Q:..\\NOPE.ZZ", "rv"), ("Q:\\NOPE\\..\\..", "wv")]),
         stdout="/: open(w) failed!\n0000 \n/NOPE.ZZ: open(r) failed!\n0000 \n/: open(w) failed!\n0000 \n\n"),
    case("a later mapping replaces the earlier one, a small letter names the drive too",
         argv=["-DD{RUNDIR}/a", "-DD{RUNDIR}/b", "-Dc{RUNDIR}/c", "prog"], src=reads(["D:F", "F", "C:\\F"]),
         files={"a/F": "a", "b/F": "b", "c/F": "c", "F": "r"}, stdout="bcc\n\n"),
    case("'..' in a mapping stays as written: the host climbs it, the program cannot",
         argv=["-DQ{RUNDIR}/top/..", "prog"], dirs=["top"], files={"F": "f"},
         src=opens([("Q:F", "r"), ("Q:..\\F", "rv"), ("Q:NOPE", "rv")]),
         stdout="0004 \nQ:..\\F: open(r) failed!\n0000 \n{RUNDIR}/top/../NOPE: open(r) failed!\n0000 \n\n"),
    case("a mapping with backslashes and no trailing slash",
         argv=["-DQ{RUNDIR}\\top", "prog"], src=reads(["Q:F", "q:\\F"]), files={"top/F": "t"},
         stdout="tt\n\n"),
]


# Open attempts of the translation modes, shown by the -$ trace. The run
# directory is the mapped prefix of drive C and keeps its case in every mode.
ATTEMPT_NAMES = ["Foo.C", "foo.c", "FOO.C", "1-2"]
ATTEMPTS = [
    ([], [["Foo.C", "foo.c", "FOO.C"], ["foo.c", "FOO.C"], ["FOO.C", "foo.c"], ["1-2"]]),
    (["-L"], [["foo.c"], ["foo.c"], ["foo.c"], ["1-2"]]),
    (["-U"], [["FOO.C"], ["FOO.C"], ["FOO.C"], ["1-2"]]),
    (["-R"], [["Foo.C"], ["foo.c"], ["FOO.C"], ["1-2"]]),
]


def attempts_check(want):
    def check(rundir, result):
        # The program's '-' for each miss shares the line with the next trace.
        got = re.findall("Fo'%s/([^']*)'r'\n" % re.escape(rundir), result["stdout"].decode("latin-1"))
        expected = [name for names in want for name in names]
        return None if got == expected else "attempts %s, expected %s" % (got, expected)
    return check


for mode, want in ATTEMPTS:
    OPTION_CASES.append(case("attempts in translation mode %s" % (mode or ["recovery"])[0],
                             argv=["-$"] + mode + ["prog"],
                             src={"prog.zok": reads(ATTEMPT_NAMES), "PROG.ZOK": reads(ATTEMPT_NAMES)},
                             stdout_has=["-\n\n"], check=attempts_check(want)))

CASES += OPTION_CASES

if __name__ == "__main__":
    run_file(CASES)
