"""The help screens, expanded byte for byte, the banner shown once, and the
separator lines between screens."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import case, run_file  # noqa: E402

MAIN = [
    'use:    ZOK [options] file[.ZOK] [argumnts]',
    '',
    'opts:   -M          - allow liMited libraries                   [see -?M]',
    '        -Hpath      - override path to HomeDir                  [see -?H]',
    '        -Ifile      - load more options from file               [one per line]',
    '*l      -DA-Zpath   - Configure drive (A-Z) to reference path   [see -?D]',
    '*l      -R          - disable filemane Recovert         \\   only one may be',
    '*l      -L          - translate filenames to Lower case  >  used at a time.',
    '*l      -U          - translate filenames to Upper case /    see ZOKLNX.TXT',
    '        -?A         - show All help',
    '',
    '*l notes options available on Linux only!',
]

DRIVES = [
    'Drives:',
    '',
    'ZOK creates a fairly DOS compatible environment, some OSs (like UNIX)',
    'do not have drive letters. -D can be used to make a virtual drive appear',
    'which references a host path:',
    '    eg: -DR/mnt/r       =Make /mnt/r appear to be drive R:',
    'Unless changed, drive C: is set to reference path: /',
]

HOME = [
    'ZOK HomeDir:',
    '',
    "ZOK tracks it's Home directory which is where it will find it's commands, and",
    "also what it presents as the environment variable 'ZOK'.",
    '    This can be set by:',
    '        The -H option                   -Hpath',
    '        ZOK environment variable        ZOK=path ; export ZOK',
    '',
    'If none of the above, ZOK trys to determine the directory where ZOK lines',
    '*if it can* ... argv[0] passed by the OS contains the ZOK executable file',
    'name...  on most OSs this will include the full path to that file, but on',
    "some OS's the path may be missing...    eg: Windows passed argv[0]",
    '    Run by clicking                             =full path',
    '    Run by command specifying a path            =specified path',
    '    Run by name, and found by OS searching PATH =only command name',
    'For this reason, it may be a good idea to run ZOK via a script/batch which',
    'specifies the full path to the executable.',
]

LIMITED = [
    'Allow Limited:',
    '',
    'On some ports of ZOK, I was unable to fully implement all details of the',
    'built in Quill library. The -M cause those library capabilities to become',
    '"no operation", otherwise ZOK willl halt with a message.',
]

BANNER = r"[^\n]+\n[^\n]+\n\n"
# The wording chosen for the banner, checked once.
BANNER_TEXT = ("ZOK - interpreter for Quill program files, Linux edition\n"
               "Runs compiled .ZOK programs on this terminal.\n\n")
SEPARATOR = "-" * 74 + "\n"


def screen(lines):
    return "".join(line + "\n" for line in lines)


def shown(*screens):
    """The whole output: the banner once, then the screens with separators."""
    return BANNER + re.escape(SEPARATOR).join(re.escape(screen(s)) for s in screens)


CASES = [
    case("no program file shows the main screen", argv=[], stdout_re=shown(MAIN)),
    case("only options show the main screen", argv=["-M"], stdout_re=shown(MAIN)),
    case("the banner's wording", argv=[], stdout_re=re.escape(BANNER_TEXT) + re.escape(screen(MAIN))),
    case("all screens with one banner", argv=["-?A", "prog"], stdout_re=shown(MAIN, DRIVES, HOME, LIMITED)),
]

if __name__ == "__main__":
    run_file(CASES)
