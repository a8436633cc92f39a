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
from zfiles import NL, SHOW, call, program, rundir_length  # noqa: E402


class Steps:
    """Builds a program from steps; each step prints its result words."""

    def __init__(self):
        self.code = ""
        self.texts = {}

    def text(self, value):
        label = "t%d" % len(self.texts)
        self.texts[label] = value
        return "#" + label

    def op(self, name, path):
        self.code += call(name, self.text(path)) + SHOW

    def getdir(self):
        # Result word, then the text between brackets.
        self.code += call("getdir", "#buf") + SHOW + """        ld #'['
        call pch
        ldi #buf
        call pstr
        ld #']'
        call pch
        call psp
"""

    def drive(self):
        self.code += "        sys get_drive\n" + SHOW

    def select(self, number):
        self.code += call("set_drive", "#%d" % number) + SHOW

    def nl(self):
        self.code += NL

    def program(self, head=""):
        return program(self.code, self.texts, "buf: ds 130", head)


def chdir_steps():
    s = Steps()
    for path in ("SUB", "DEEP"):
        s.op("chdir", path)
    s.getdir()
    s.nl()
    # Refusals leave the directory as it was.
    for path in ("F.TXT", "NOPE", "..\\..\\..", "deep", "C:\\SUB\\F.TXT\\"):
        s.op("chdir", path)
    s.getdir()
    s.nl()
    s.op("chdir", "..")
    s.getdir()
    s.op("chdir", "DEEP\\..\\.\\DEEP\\")
    s.getdir()
    s.op("chdir", "\\SUB//DEEP")  # doubled separators become one
    s.getdir()
    s.op("chdir", "\\")
    s.getdir()
    s.op("chdir", "..")
    s.getdir()
    s.nl()
    # A relative path now resolves below the directory changed to.
    s.op("chdir", "SUB")
    s.op("mkdir", "MADE")
    s.op("chdir", "C:")
    s.getdir()
    s.op("chdir", "\\SUB\\MADE")
    s.getdir()
    s.nl()
    return s.program()


def chdir_check(rundir, result):
    if not os.path.isdir(os.path.join(rundir, "SUB", "MADE")):
        return "MADE was not made below SUB"
    return None


def make_remove_steps():
    s = Steps()
    for name, path in (("mkdir", "NEW"), ("mkdir", "NEW"), ("mkdir", "NEW\\IN"), ("mkdir", "X:\\NEW"),
                       ("mkdir", "..\\NEW"), ("mkdir", "sub\\LOW"), ("mkdir", "NONE\\A")):
        s.op(name, path)
    s.nl()
    for name, path in (("rmdir", "NEW"), ("rmdir", "NEW\\IN"), ("rmdir", "new"), ("rmdir", "NEW"),
                       ("rmdir", "NEW"), ("rmdir", "X:NEW"), ("rmdir", "SUB\\F"), ("rmdir", "\\..")):
        s.op(name, path)
    s.nl()
    return s.program()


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
    s.drive()
    s.op("chdir", "Q:\\X")  # unmapped drive: working drive Q, nothing to report
    s.drive()
    s.getdir()
    s.op("chdir", "1:X")  # no letter at all
    s.drive()
    s.getdir()
    s.op("chdir", "SUB")
    s.drive()
    s.getdir()
    s.nl()
    # Only C is mapped: selection of anything else keeps C.
    for number in (2, 0, 3, 25, 26, 30, 0x0102):
        s.select(number)
    s.op("mkdir", "ON_C")
    s.drive()
    s.nl()
    return s.program()


def ram_letter_steps():
    """The RAM drive on R: a file on it, then directory services and a search on R:."""
    s = Steps()
    s.code += call("RDsetup", "#'R'", "#16") + SHOW
    s.code += call("fopen", s.text("R:0"), s.text("w")) + SHOW + call("fclose", "#11")
    for path in ("R:\\", "R:0"):
        s.op("chdir", path)
    s.op("mkdir", "R:X")
    s.code += call("findfirst", s.text("R:*"), "#buf", "#0x37") + SHOW
    s.drive()
    s.getdir()
    s.nl()
    return s.program()


def getdir_wrap_steps():
    # A buffer two bytes before the end of the data space: the text runs on
    # at data address 0.
    s = Steps()
    s.op("chdir", "ABC")
    s.code += call("getdir", "#0xFFFE") + SHOW + """        ldi #0xFFFE
        ldb [i]
        call pch
        ldi #0xFFFF
        ldb [i]
        call pch
        ldi #0
        call pstr
"""
    s.nl()
    return s.program(head="low: ds 8")


def long_names():
    """Directory names whose host paths are 126 and 127 characters long: the
    first leaves room for the drive text's trailing slash, the second not."""
    return "L" * (125 - rundir_length()), "M" * (126 - rundir_length())


def long_steps():
    fits, too_long = long_names()
    s = Steps()
    s.op("chdir", too_long)
    s.getdir()
    s.op("chdir", fits)
    s.code += call("getdir", "#buf") + SHOW + "        ldi #buf\n        call pstr\n"
    s.nl()
    return s.program()


# A working directory longer than a drive mapping holds: drive C is mounted on
# "." instead, so the program still finds its files below it.
DEEP_CWD = "w" * 70 + "/" + "x" * 70


def deep_cwd_steps():
    s = Steps()
    s.getdir()
    s.op("chdir", "SUB")
    s.getdir()
    s.op("mkdir", "NEW")
    s.op("chdir", "C:\\")
    s.getdir()
    return s.program()


CASES = [
    case("a working directory too long for drive C: C is mounted on '.'",
         src={DEEP_CWD + "/prog.zok": deep_cwd_steps()}, dirs=[DEEP_CWD + "/SUB"], cwd=DEEP_CWD,
         stdout="0000 [] 0000 0000 [SUB/] 0000 0000 0000 [] \n",
         check=lambda rundir, r: None if os.path.isdir(os.path.join(rundir, DEEP_CWD, "SUB", "NEW"))
         else "SUB/NEW was not made below the working directory"),
    case("nested changes with '..', refusals and the program's form of the directory",
         src=chdir_steps(), dirs=["SUB/DEEP", "SUB/deep2"], files={"SUB/F.TXT": "f"},
         stdout="0000 0000 0000 [SUB/DEEP/] \n"
                "00FF 00FF 00FF 00FF 00FF 0000 [SUB/DEEP/] \n"
                "0000 0000 [SUB/] 0000 0000 [SUB/DEEP/] 0000 0000 [SUB/DEEP/] "
                "0000 0000 [] 00FF 0000 [] \n"
                "0000 0000 0000 0000 [SUB/] 0000 0000 [SUB/MADE/] \n\n",
         check=chdir_check),
    case("making and removing directories: refusals of the host and of resolution",
         src=make_remove_steps(), dirs=["SUB"], files={"SUB/F": "x"},
         stdout="0000 FFFF 0000 00FF 00FF FFFF FFFF \n"
                "FFFF 0000 FFFF 0000 FFFF 00FF FFFF 00FF \n\n",
         check=make_remove_check),
    case("directory services take the RAM drive's letter as an ordinary drive: unmapped, it fails",
         src=ram_letter_steps(), stdout="0000 000B 00FF 00FF 00FF 00FF 0011 00FF [] \n\n"),
    case("mkdir asks the host for the permission bits 0755",
         src=program(call("mkdir", "#t0") + SHOW + NL, {"t0": "NEW"}), stdout="0000 \n\n",
         check=mode_0755_check),
    case("the working drive, getdir on an unusable drive, and selection with one drive",
         src=working_drive_steps(), dirs=["SUB"],
         stdout="0002 00FF 0010 00FF [] 00FF 00FF 00FF [] 0000 0002 0000 [SUB/] \n"
                "0002 0002 0002 0002 0002 0002 0002 0000 0002 \n\n",
         check=lambda d, r: None if os.path.isdir(os.path.join(d, "SUB", "ON_C")) else "ON_C missing"),
    case("getdir into a buffer at the end of the data space wraps to address 0",
         src=getdir_wrap_steps(), dirs=["ABC"], stdout="0000 0000 ABC/\n\n"),
    case("a directory whose drive text would not fit its trailing slash is refused",
         src=long_steps(), dirs=list(long_names()),
         stdout="00FF 0000 [] 0000 0000 %s/\n\n" % long_names()[0]),
]


def two_drives_steps():
    s = Steps()
    s.op("chdir", "D:\\X")
    s.drive()
    s.getdir()
    s.op("mkdir", "ON_C")  # no drive named: still C
    s.drive()
    s.getdir()
    s.nl()
    s.op("chdir", "D:Y")  # relative to D's directory
    s.op("chdir", "SUB")
    s.op("chdir", "D:")
    s.getdir()
    s.op("chdir", "C:")
    s.getdir()
    s.nl()
    s.select(3)
    s.drive()  # selection alone is no resolution
    s.op("mkdir", "ON_D")
    s.drive()
    s.getdir()
    s.op("chdir", "C:\\")
    s.getdir()
    s.select(2)
    s.op("mkdir", "ON_C2")
    s.select(40)
    s.select(0x0203)
    s.op("mkdir", "ON_D2")
    s.nl()
    return s.program()


def two_drives_check(rundir, result):
    want = ["ON_C", "ON_C2", "d/X/Y/ON_D", "d/X/Y/ON_D2"]
    missing = [p for p in want if not os.path.isdir(os.path.join(rundir, p))]
    return "missing: %s" % missing if missing else None


def first_drive_steps():
    s = Steps()
    s.drive()
    s.getdir()
    s.op("mkdir", "M")  # a path without a drive still goes to C
    s.drive()
    s.nl()
    return s.program()


OPTION_CASES = [
    case("before any path is resolved, the working drive is the drive mapped last",
         argv=["-DD{RUNDIR}/d", "-DB{RUNDIR}/b", "prog"], src=first_drive_steps(), dirs=["d", "b"],
         stdout="0001 0000 [] 0000 0002 \n\n",
         check=lambda d, r: None if os.path.isdir(os.path.join(d, "M")) else "M was not made on C"),
    case("per-drive current directories across two mapped drives",
         argv=["-DD{RUNDIR}/d", "prog"], src=two_drives_steps(), dirs=["SUB", "d/X/Y"],
         stdout="0000 0003 0000 [X/] 0000 0002 0000 [] \n"
                "0000 0000 0000 0000 [X/Y/] 0000 0000 [SUB/] \n"
                "0003 0002 0000 0003 0000 [X/Y/] 0000 0000 [] 0003 0000 0003 0003 0000 \n\n",
         check=two_drives_check),
    case("selection reports the highest mapped drive among B to Z; A is never counted",
         argv=["-DA{RUNDIR}/a", "-DB{RUNDIR}", "-DZ{RUNDIR}", "prog"], dirs=["a"],
         src=program(call("set_drive", "#0") + SHOW + call("mkdir", "#t0") + SHOW + NL, {"t0": "M"}),
         stdout="0019 0000 \n\n",
         check=lambda d, r: None if os.path.isdir(os.path.join(d, "a", "M")) else "A was not selected"),
    case("directory services take the RAM drive's letter as an ordinary drive: mapped, it works",
         argv=["-DR{RUNDIR}/r", "prog"], dirs=["r"], src=ram_letter_steps(),
         stdout="0000 000B 0000 00FF 0000 0000 0011 0000 [] \n\n",
         check=lambda d, r: None if os.path.isdir(os.path.join(d, "r", "X")) else "r/X was not made"),
    case("a directory of a drive mapped with doubled slashes keeps its root",
         argv=["-DD{RUNDIR}//d//", "prog"], dirs=["d/X"],
         src=program(call("chdir", "#t0") + SHOW + call("getdir", "#buf") + SHOW
                     + "        ldi #buf\n        call pstr\n" + call("chdir", "#t1") + SHOW
                     + call("getdir", "#buf") + SHOW + "        ldi #buf\n        call pstr\n" + NL,
                     {"t0": "D:X", "t1": "D:\\"}, "buf: ds 130"),
         stdout="0000 0000 X/0000 0000 \n\n"),
    case("a drive mapped onto the host root changes to its root and below",
         argv=["-DR/", "prog"],
         src=program(call("chdir", "#t0") + SHOW + call("getdir", "#buf") + SHOW
                     + "        ldi #buf\n        call pstr\n" + call("chdir", "#t1") + SHOW
                     + call("getdir", "#buf") + SHOW + "        ldi #buf\n        call pstr\n" + NL,
                     {"t0": "R:\\tmp", "t1": "R:.."}, "buf: ds 130"),
         stdout="0000 0000 tmp/0000 0000 \n\n"),
]

CASES += OPTION_CASES

if __name__ == "__main__":
    run_file(CASES)
