"""Directory services: a current directory per drive in the drive table,
nested changes with "..", the program's form of the current directory,
drive selection and reporting, making and removing directories, and the
refusals (255 for an unresolvable path, 0xFFFF for a refusing host)."""
import os
import stat
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
import zoktest  # noqa: E402
from zoktest import case, run_file  # noqa: E402
from rows import CLOSING, expected_text, steps_check  # noqa: E402
from zfiles import NL, SHOW, call, program, rundir_length  # noqa: E402

FAIL = 0xFFFF  # a host that refuses


class Steps:
    """Builds a program from steps; each step prints its result words and
    names what it should print, so that a failure names the step."""

    def __init__(self, data="buf: ds 130"):
        self.code = ""
        self.texts = {}
        self.data = data
        self.steps = []
        self.line, self.count = 1, 0

    def text(self, value):
        label = "t%d" % len(self.texts)
        self.texts[label] = value
        return "#" + label

    def row(self, label, code, expected):
        self.code += code
        self.count += 1
        self.steps.append(("row %d.%d" % (self.line, self.count), label, expected_text(expected)))

    def op(self, name, path, expected):
        self.row("%s %s" % (name, path), call(name, self.text(path)) + SHOW, expected)

    def getdir(self, expected, text):
        # Result word, then the text between brackets.
        self.row("getdir", call("getdir", "#buf") + SHOW + """        ld #'['
        call pch
        ldi #buf
        call pstr
        ld #']'
        call pch
        call psp
""", expected_text(expected) + "[%s] " % text)

    def getdir_bare(self, expected, text):
        # Result word, then the text as it is.
        self.row("getdir", call("getdir", "#buf") + SHOW + "        ldi #buf\n        call pstr\n",
                 expected_text(expected) + text)

    def drive(self, expected):
        self.row("get_drive", "        sys get_drive\n" + SHOW, expected)

    def select(self, number, expected):
        self.row("set_drive %d" % number, call("set_drive", "#%d" % number) + SHOW, expected)

    def nl(self):
        self.code += NL
        self.steps.append(("end of line %d" % self.line, "newline", "\n"))
        self.line, self.count = self.line + 1, 0

    def program(self, head=""):
        return program(self.code, self.texts, self.data, head)

    def case(self, name, also=None, path="prog.zok", head="", **fields):
        return case(name, src={path: self.program(head)},
                    check=steps_check(self.steps + [CLOSING], also), **fields)


def chdir_steps():
    s = Steps()
    for path in ("SUB", "DEEP"):
        s.op("chdir", path, 0)
    s.getdir(0, "SUB/DEEP/")
    s.nl()
    # Refusals leave the directory as it was.
    for path in ("F.TXT", "NOPE", "..\\..\\..", "deep", "C:\\SUB\\F.TXT\\"):
        s.op("chdir", path, 0xFF)
    s.getdir(0, "SUB/DEEP/")
    s.nl()
    s.op("chdir", "..", 0)
    s.getdir(0, "SUB/")
    s.op("chdir", "DEEP\\..\\.\\DEEP\\", 0)
    s.getdir(0, "SUB/DEEP/")
    s.op("chdir", "\\SUB//DEEP", 0)  # doubled separators become one
    s.getdir(0, "SUB/DEEP/")
    s.op("chdir", "\\", 0)
    s.getdir(0, "")
    s.op("chdir", "..", 0xFF)
    s.getdir(0, "")
    s.nl()
    # A relative path now resolves below the directory changed to.
    s.op("chdir", "SUB", 0)
    s.op("mkdir", "MADE", 0)
    s.op("chdir", "C:", 0)
    s.getdir(0, "SUB/")
    s.op("chdir", "\\SUB\\MADE", 0)
    s.getdir(0, "SUB/MADE/")
    s.nl()
    return s


def chdir_check(rundir, result):
    if not os.path.isdir(os.path.join(rundir, "SUB", "MADE")):
        return "MADE was not made below SUB"
    return None


def make_remove_steps():
    s = Steps()
    for name, path, expected in (("mkdir", "NEW", 0), ("mkdir", "NEW", FAIL), ("mkdir", "NEW\\IN", 0),
                                 ("mkdir", "X:\\NEW", 0xFF), ("mkdir", "..\\NEW", 0xFF),
                                 ("mkdir", "sub\\LOW", FAIL), ("mkdir", "NONE\\A", FAIL)):
        s.op(name, path, expected)
    s.nl()
    for name, path, expected in (("rmdir", "NEW", FAIL), ("rmdir", "NEW\\IN", 0), ("rmdir", "new", FAIL),
                                 ("rmdir", "NEW", 0), ("rmdir", "NEW", FAIL), ("rmdir", "X:NEW", 0xFF),
                                 ("rmdir", "SUB\\F", FAIL), ("rmdir", "\\..", 0xFF)):
        s.op(name, path, expected)
    s.nl()
    return s


def mode_0755_check(rundir, result):
    """Runs the program again with a file-creation mask of 0: the directory
    it makes gets exactly the permission bits 0755."""
    os.rmdir(os.path.join(rundir, "NEW"))
    p = subprocess.run([zoktest.ZOK, "prog"], cwd=rundir, env=zoktest.clean_env(rundir, {}),
                       capture_output=True, preexec_fn=lambda: os.umask(0), timeout=10)
    if p.returncode != 0 or p.stdout != b"0000 \n\n":
        return "status %d, stdout %r" % (p.returncode, p.stdout)
    mode = stat.S_IMODE(os.stat(os.path.join(rundir, "NEW")).st_mode)
    return None if mode == 0o755 else "NEW has mode %o" % mode


def make_remove_check(rundir, result):
    if os.path.exists(os.path.join(rundir, "NEW")):
        return "NEW is still there"
    if os.path.exists(os.path.join(rundir, "sub", "LOW")):
        return "the directory was made under a recovered name"
    return None


def working_drive_steps():
    s = Steps()
    s.drive(2)
    s.op("chdir", "Q:\\X", 0xFF)  # unmapped drive: working drive Q, nothing to report
    s.drive(0x10)
    s.getdir(0xFF, "")
    s.op("chdir", "1:X", 0xFF)  # no letter at all
    s.drive(0xFF)
    s.getdir(0xFF, "")
    s.op("chdir", "SUB", 0)
    s.drive(2)
    s.getdir(0, "SUB/")
    s.nl()
    # Only C is mapped: selection of anything else keeps C.
    for number in (2, 0, 3, 25, 26, 30, 0x0102):
        s.select(number, 2)
    s.op("mkdir", "ON_C", 0)
    s.drive(2)
    s.nl()
    return s


def ram_letter_steps(resolved):
    """The RAM drive on R: a file on it, then directory services and a search
    on R:, whose paths give resolved (0 where R is mapped, 255 where not)."""
    s = Steps()
    s.row("RDsetup R, 16 sectors", call("RDsetup", "#'R'", "#16") + SHOW, 0)
    s.row("fopen R:0, w", call("fopen", s.text("R:0"), s.text("w")) + SHOW + call("fclose", "#11"), 0x0B)
    s.op("chdir", "R:\\", resolved)
    s.op("chdir", "R:0", 0xFF)
    s.op("mkdir", "R:X", resolved)
    s.row("findfirst R:*", call("findfirst", s.text("R:*"), "#buf", "#0x37") + SHOW, resolved)
    s.drive(0x11)
    s.getdir(resolved, "")
    s.nl()
    return s


def getdir_wrap_steps():
    # A buffer two bytes before the end of the data space: the text runs on
    # at data address 0.
    s = Steps()
    s.op("chdir", "ABC", 0)
    s.row("getdir at 0xFFFE", call("getdir", "#0xFFFE") + SHOW + """        ldi #0xFFFE
        ldb [i]
        call pch
        ldi #0xFFFF
        ldb [i]
        call pch
        ldi #0
        call pstr
""", "0000 ABC/")
    s.nl()
    return s


def long_names():
    """Directory names whose host paths are 126 and 127 characters long: the
    first leaves room for the drive text's trailing slash, the second not."""
    return "L" * (125 - rundir_length()), "M" * (126 - rundir_length())


def long_steps():
    fits, too_long = long_names()
    s = Steps()
    s.op("chdir", too_long, 0xFF)
    s.getdir(0, "")
    s.op("chdir", fits, 0)
    s.getdir_bare(0, fits + "/")
    s.nl()
    return s


# A working directory longer than a drive mapping holds: drive C is mounted on
# "." instead, so the program still finds its files below it.
DEEP_CWD = "w" * 70 + "/" + "x" * 70


def deep_cwd_steps():
    s = Steps()
    s.getdir(0, "")
    s.op("chdir", "SUB", 0)
    s.getdir(0, "SUB/")
    s.op("mkdir", "NEW", 0)
    s.op("chdir", "C:\\", 0)
    s.getdir(0, "")
    return s


def one_mkdir():
    s = Steps(data="")
    s.op("mkdir", "NEW", 0)
    s.nl()
    return s


CASES = [
    deep_cwd_steps().case(
        "a working directory too long for drive C: C is mounted on '.'",
        path=DEEP_CWD + "/prog.zok", dirs=[DEEP_CWD + "/SUB"], cwd=DEEP_CWD,
        also=lambda rundir, r: None if os.path.isdir(os.path.join(rundir, DEEP_CWD, "SUB", "NEW"))
        else "SUB/NEW was not made below the working directory"),
    chdir_steps().case("nested changes with '..', refusals and the program's form of the directory",
                       dirs=["SUB/DEEP", "SUB/deep2"], files={"SUB/F.TXT": "f"}, also=chdir_check),
    make_remove_steps().case("making and removing directories: refusals of the host and of resolution",
                             dirs=["SUB"], files={"SUB/F": "x"}, also=make_remove_check),
    ram_letter_steps(0xFF).case(
        "directory services take the RAM drive's letter as an ordinary drive: unmapped, it fails"),
    one_mkdir().case("mkdir asks the host for the permission bits 0755", also=mode_0755_check),
    working_drive_steps().case(
        "the working drive, getdir on an unusable drive, and selection with one drive", dirs=["SUB"],
        also=lambda d, r: None if os.path.isdir(os.path.join(d, "SUB", "ON_C")) else "ON_C missing"),
    getdir_wrap_steps().case("getdir into a buffer at the end of the data space wraps to address 0",
                             head="low: ds 8", dirs=["ABC"]),
    long_steps().case("a directory whose drive text would not fit its trailing slash is refused",
                      dirs=list(long_names())),
]


def two_drives_steps():
    s = Steps()
    s.op("chdir", "D:\\X", 0)
    s.drive(3)
    s.getdir(0, "X/")
    s.op("mkdir", "ON_C", 0)  # no drive named: still C
    s.drive(2)
    s.getdir(0, "")
    s.nl()
    s.op("chdir", "D:Y", 0)  # relative to D's directory
    s.op("chdir", "SUB", 0)
    s.op("chdir", "D:", 0)
    s.getdir(0, "X/Y/")
    s.op("chdir", "C:", 0)
    s.getdir(0, "SUB/")
    s.nl()
    s.select(3, 3)
    s.drive(2)  # selection alone is no resolution
    s.op("mkdir", "ON_D", 0)
    s.drive(3)
    s.getdir(0, "X/Y/")
    s.op("chdir", "C:\\", 0)
    s.getdir(0, "")
    s.select(2, 3)
    s.op("mkdir", "ON_C2", 0)
    s.select(40, 3)
    s.select(0x0203, 3)
    s.op("mkdir", "ON_D2", 0)
    s.nl()
    return s


def two_drives_check(rundir, result):
    want = ["ON_C", "ON_C2", "d/X/Y/ON_D", "d/X/Y/ON_D2"]
    missing = [p for p in want if not os.path.isdir(os.path.join(rundir, p))]
    return "missing: %s" % missing if missing else None


def first_drive_steps():
    s = Steps()
    s.drive(1)
    s.getdir(0, "")
    s.op("mkdir", "M", 0)  # a path without a drive still goes to C
    s.drive(2)
    s.nl()
    return s


def highest_drive_steps():
    s = Steps(data="")
    s.select(0, 0x19)
    s.op("mkdir", "M", 0)
    s.nl()
    return s


def chdir_getdir_steps(first, first_dir, second):
    """Two changes of directory, each followed by the directory as the
    program reads it."""
    s = Steps()
    s.op("chdir", first, 0)
    s.getdir_bare(0, first_dir)
    s.op("chdir", second, 0)
    s.getdir_bare(0, "")
    s.nl()
    return s


OPTION_CASES = [
    first_drive_steps().case(
        "before any path is resolved, the working drive is the drive mapped last",
        argv=["-DD{RUNDIR}/d", "-DB{RUNDIR}/b", "prog"], dirs=["d", "b"],
        also=lambda d, r: None if os.path.isdir(os.path.join(d, "M")) else "M was not made on C"),
    two_drives_steps().case("per-drive current directories across two mapped drives",
                            argv=["-DD{RUNDIR}/d", "prog"], dirs=["SUB", "d/X/Y"], also=two_drives_check),
    highest_drive_steps().case(
        "selection reports the highest mapped drive among B to Z; A is never counted",
        argv=["-DA{RUNDIR}/a", "-DB{RUNDIR}", "-DZ{RUNDIR}", "prog"], dirs=["a"],
        also=lambda d, r: None if os.path.isdir(os.path.join(d, "a", "M")) else "A was not selected"),
    ram_letter_steps(0).case(
        "directory services take the RAM drive's letter as an ordinary drive: mapped, it works",
        argv=["-DR{RUNDIR}/r", "prog"], dirs=["r"],
        also=lambda d, r: None if os.path.isdir(os.path.join(d, "r", "X")) else "r/X was not made"),
    chdir_getdir_steps("D:X", "X/", "D:\\").case(
        "a directory of a drive mapped with doubled slashes keeps its root",
        argv=["-DD{RUNDIR}//d//", "prog"], dirs=["d/X"]),
    chdir_getdir_steps("R:\\tmp", "tmp/", "R:..").case(
        "a drive mapped onto the host root changes to its root and below", argv=["-DR/", "prog"]),
]

CASES += OPTION_CASES

if __name__ == "__main__":
    run_file(CASES)
