"""Helpers for the file and stream tests: assembler snippets for system calls,
texts in the data section, and a probe whether the start-up options (-D, -L,
-U, -R, -$) are built into the interpreter under test."""
import os
import tempfile

from zoktest import PRELUDE


def call(name, *args):
    """Pushes args in source order, calls system call name, drops the args."""
    out = ["        push %s" % a for a in args]
    out.append("        sys %s" % name)
    if args:
        out.append("        addsp %d" % (2 * len(args)))
    return "\n".join(out) + "\n"


# Prints ACC as four hex digits and a blank (ACC is kept).
SHOW = "        st _keep\n        call phex\n        call psp\n        ld _keep\n"
NL = "        call pnl\n"


def dz(text):
    """A dz directive for text (Latin-1), every awkward byte escaped."""
    out = []
    for ch in text:
        o = ord(ch)
        if ch in '\\"' or o < 32 or o > 126:
            out.append("\\x%02X" % o)
        else:
            out.append(ch)
    return 'dz "%s"' % "".join(out)


def program(code, texts=None, data="", head=""):
    """A whole program: init, code, exit, the print routines, then texts
    (label -> text) and further data lines; head holds the data lines that
    come first, from data address 0 on."""
    lines = [".data", head, ".code", "        init", code, "        sys exit", PRELUDE, ".data", "_keep: dw 0"]
    for label, text in (texts or {}).items():
        lines.append("%s: %s" % (label, dz(text)))
    lines.append(data)
    return "\n".join(lines) + "\n"


def write_n(stream, count, tag):
    """Writes count bytes, byte i being i & 255, with putc to stream (a data
    label or #number) and stops at the first failed write; leaves the number
    written in _i. Needs the words _i and _r."""
    return """        clr
        st _i
w_{t}:  ld _i
        sub #{n}
        jz wd_{t}
{put}        and #0xFF00
        jnz wd_{t}
        ld _i
        inc
        st _i
        jmp w_{t}
wd_{t}:
""".format(t=tag, n=count, put=call("putc", "_i", stream))


def read_all(stream, tag):
    """Reads stream to its end with getc and prints the number of bytes and
    the number that differ from the pattern of write_n. Needs _i, _r, _bad."""
    return """        clr
        st _i
        st _bad
r_{t}:  {get}        st _r
        and #0xFF00
        jnz rd_{t}
        ld _i
        and #0xFF
        sub _r
        jz ro_{t}
        ld _bad
        inc
        st _bad
ro_{t}: ld _i
        inc
        st _i
        jmp r_{t}
rd_{t}: ld _i
        call phex
        call psp
        ld _bad
        call phex
        call psp
""".format(t=tag, get=call("getc", stream).lstrip())


COUNTERS = "_i: dw 0\n_r: dw 0\n_bad: dw 0\n_s: dw 0"


def rundir_length():
    """Length of the scratch directory path the harness runs each case in."""
    return len(os.path.join(tempfile.gettempdir(), "zok-e2e-")) + 8
