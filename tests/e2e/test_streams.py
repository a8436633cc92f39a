"""The stream table and the file operations: stream numbers and the full
table, the mode letters, close, flush, seek, tell, rewind, delete, rename,
capture and reopen, checked on the program's results and on the files left
on disk."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from zfiles import NL, SHOW, call, program  # noqa: E402


def fopen(name, mode):
    return call("fopen", name, mode) + "        st _s\n" + SHOW


def freopen(name, mode, stream):
    return call("freopen", stream, name, "#0", mode) + SHOW


DATA = "_s: dw 0\n_lo: dw 0xAAAA\n_hi: dw 0xAAAA\n_w: dz \"W\""
# A line buffer at a known data address, for the results of fgets and gets.
BUF = 0x10
BUF_HEAD = "_pad: ds 16\n_buf: ds 24"


def prog(code, **texts):
    return program(code, texts, DATA)


def show_tell(stream):
    return call("ftell", stream, "#_hi", "#_lo") + SHOW + "        ld _lo\n" + SHOW + "        ld _hi\n" + SHOW


NUMBERING = (
    "".join(fopen("#f%d" % i, "#w") for i in range(4))
    + call("fclose", "#5") + SHOW
    + "".join(fopen("#f%d" % i, "#w") for i in range(4, 9)))

MODES = [  # (mode text, name, expected output)
    ("rv", "NO", "{RUNDIR}/NO: open(r) failed!\n0000 "),
    ("rvb", "NO", "{RUNDIR}/NO: open(rb) failed!\n0000 "),
    ("Rv", "NO", "{RUNDIR}/NO: open() failed!\n0000 "),
    ("wbv", "NOPE/X", "{RUNDIR}/NOPE/X: open(wb) failed!\n0000 "),
    ("rw+av", "NOPE/X", "{RUNDIR}/NOPE/X: open(a+) failed!\n0000 "),
    ("v", "E", "{RUNDIR}/E: open() failed!\n0000 "),
    ("r" + "b" * 14, "E", "0004 "),
    ("r" + "b" * 15 + "v", "E", "E: open(r" + "b" * 14 + ") failed!\n0000 "),
    ("vr", "..\\E", "..\\E: open(r) failed!\n0000 "),
]


def modes_case():
    code, texts = "", {}
    for i, (mode, name, _) in enumerate(MODES):
        texts["m%d" % i], texts["n%d" % i] = mode, name
        code += call("fopen", "#n%d" % i, "#m%d" % i) + SHOW + "        st _s\n" + call("fclose", "_s") + NL
    return case("the mode letters build the host mode; v reports the failure",
                src=program(code, texts, DATA), files={"E": "e"},
                stdout="".join(out + "\n" for _, _, out in MODES) + "\n")


SEEK = (
    fopen("#d", "#r")
    + call("fseek", "_s", "#0xFFFF", "#0xFFFF", "#2") + SHOW
    + call("getc", "_s") + SHOW + show_tell("_s") + NL
    + call("fseek", "_s", "#0", "#3", "#0") + SHOW + call("getc", "_s") + SHOW
    + call("rewind", "_s") + call("getc", "_s") + SHOW + NL
    + call("fseek", "_s", "#1", "#2", "#0") + SHOW + show_tell("_s") + call("getc", "_s") + SHOW + NL
    + call("fseek", "_s", "#0", "#0", "#7") + SHOW
    + call("fseek", "#11", "#0", "#0", "#0") + SHOW
    + call("fseek", "#9", "#0", "#0", "#0") + SHOW
    + "        push #9\n        ld #0x1234\n        sys rewind\n        addsp 2\n" + SHOW + NL
    + "        ld #0xAAAA\n        st _lo\n        st _hi\n" + show_tell("#9") + show_tell("#11") + NL)

CAPTURE = (
    fopen("#cap", "#w") + NL
    + call("setCapture", "_s")
    + call("putchar", "#'a'") + call("puts", "#bc") + call("putc", "#'e'", "#3")
    + call("fwrite", "#_w", "#1", "#1", "#2") + call("fputs", "#f", "#2")
    + call("fclose", "_s") + SHOW
    + call("setCapture", "#2") + call("putchar", "#'g'")
    + call("setCapture", "#0") + call("putchar", "#'h'")
    + call("fclose", "_s") + SHOW
    + call("setCapture", "_s") + call("putchar", "#'i'") + NL
    + fopen("#cap2", "#w") + call("setCapture", "_s") + call("puts", "#z"))

# Reopen: the new file takes the stream's slot. A RAM-drive name fails (0)
# and leaves the file as it was; a RAM-drive open that fails acts on its
# failure letters as any failed open does.
REOPEN = (
    fopen("#f1", "#w") + freopen("#f2", "#w", "_s") + call("fputs", "#two", "_s") + call("fclose", "_s") + NL
    + fopen("#f1", "#r") + fopen("#f3", "#w") + freopen("#no", "#r", "_s") + call("fputs", "#x", "_s") + SHOW
    + freopen("#f1", "#r", "#11") + freopen("#f1", "#r", "#0") + NL
    + call("RDsetup", "#'R'", "#4") + SHOW + fopen("#r0", "#w") + call("fputs", "#x", "_s") + call("fclose", "_s")
    + freopen("#r0", "#w", "#4") + call("fputs", "#x", "#4") + SHOW
    + fopen("#r0", "#r") + call("getc", "_s") + SHOW + NL
    + freopen("#r1", "#rv", "#4") + NL
    + freopen("#out", "#w", "#2") + call("puts", "#moved") + call("putchar", "#'!'"))

# Reopening the capture stream: the old file is closed (its text can be read
# back while the program still runs), the reopened stream takes the capture
# and the slot the open used on the way is free again.
CAPTURE_REOPEN = (
    fopen("#c1", "#w") + call("setCapture", "_s") + call("putchar", "#'a'") + call("fputs", "#b", "_s")
    + freopen("#c2", "#w", "_s") + call("putchar", "#'c'") + call("fputs", "#d", "_s")
    + fopen("#c1", "#r") + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW
    + call("fclose", "_s") + SHOW
    + call("fclose", "#4") + SHOW + call("putchar", "#'e'") + NL
    + call("setCapture", "#0") + call("fclose", "#4") + SHOW + call("putchar", "#'f'")
    + fopen("#c3", "#w"))

# Stream 1 reopened onto a file: getc, fgets and gets read the file, getchar
# still reads the host's standard input. Stream 3 reopened writes the file. A
# reopen that fails leaves a standard stream on its old handle.
STANDARD_REOPEN = (
    freopen("#f", "#r", "#1") + call("getc", "#1") + SHOW + call("getchar") + SHOW
    + call("fgets", "#_buf", "#20", "#1") + SHOW + "        ldi #_buf\n        call pstr\n"
    + call("gets", "#_buf", "#20") + SHOW + "        ldi #_buf\n        call pstr\n"
    + call("getc", "#1") + SHOW + call("getchar") + SHOW + NL
    + freopen("#e", "#w", "#3") + call("putc", "#'x'", "#3") + call("fputs", "#y", "#3")
    + freopen("#no", "#r", "#2") + call("puts", "#y") + call("putc", "#'z'", "#3") + NL)

# Seeking from the current position and with an origin the host does not
# know; standard input from a pipe cannot seek or tell.
SEEK_MORE = (
    fopen("#d", "#r") + call("fget", "#_buf", "#5", "_s") + SHOW
    + call("fseek", "_s", "#0xFFFF", "#0xFFFE", "#1") + SHOW + call("getc", "_s") + SHOW
    + call("fseek", "_s", "#0", "#0", "#3") + SHOW + call("getc", "_s") + SHOW + NL
    + call("fseek", "#1", "#0", "#0", "#0") + SHOW + show_tell("#1") + NL)

# Failure letters together: the message comes first, then h ends the process
# (before q could end only the program). (mode, end of output, status)
FAIL_LETTERS = [
    ("qvr", "\n", 0),
    ("hrv", "", 255),
    ("rqh", "", 255),
]


def fail_letters_case(mode, tail, status):
    message = "{RUNDIR}/NO: open(r) failed!\n" if "v" in mode else ""
    return case("failure letters %s: the message, then the end" % mode,
                src=prog(call("putchar", "#'A'") + fopen("#no", "#m") + call("putchar", "#'X'"), no="NO", m=mode),
                stdout="A" + message + tail, status=status)


CASES = [
    case("stream numbers: the first free slot, and an eighth host file fails",
         src=prog(NUMBERING, w="w", **{"f%d" % i: "F%d" % i for i in range(9)}),
         stdout="0004 0005 0006 0007 0000 0005 0008 0009 000A 0000 \n",
         expect_files={"F0": "", "F3": "", "F4": "", "F7": "", "F8": None}),
    modes_case(),
    case("mode letter q ends the program", src=prog(fopen("#no", "#rq") + call("putchar", "#'X'"),
                                                    no="NO", rq="rq"), stdout="\n"),
    case("mode letter h ends the process with status 255",
         src=prog(call("putchar", "#'A'") + fopen("#no", "#rh") + call("putchar", "#'X'"), no="NO", rh="rh"),
         stdout="A", status=255),
    case("w empties a file, a appends, r+ writes in place",
         src=prog(fopen("#a", "#am") + call("fputs", "#t34", "_s") + call("fclose", "_s")
                  + fopen("#b", "#w") + call("fputs", "#n", "_s") + call("fclose", "_s")
                  + fopen("#c", "#rp") + call("fputs", "#n", "_s") + call("fclose", "_s"),
                  a="A", b="B", c="C", am="a", w="w", rp="r+", t34="34", n="N"),
         files={"A": "12", "B": "old", "C": "abc"}, stdout="0004 0004 0004 \n",
         expect_files={"A": "1234", "B": "N", "C": "Nbc"}),
    case("close and flush results; the standard streams stay open",
         src=prog(call("fclose", "#0") + SHOW + call("fclose", "#21") + SHOW + call("fclose", "#11") + SHOW
                  + call("fclose", "#4") + SHOW + call("fclose", "#2") + SHOW + call("fclose", "#1") + SHOW + NL
                  + call("fflush", "#2") + SHOW + call("fflush", "#9") + SHOW + call("fflush", "#11") + SHOW
                  + call("fflush", "#0") + SHOW + call("puts", "#still"),
                  still="still"),
         stdout="00FF 00FF 00FF 0000 0000 0000 \n0000 0000 00FF 00FF still\n"),
    case("seek, tell and rewind; empty slots and RAM-drive streams refuse",
         src=prog(SEEK, d="D", r="r"), files={"D": "0123456789"},
         stdout="0004 0000 0039 0000 000A 0000 \n0000 0033 0030 \n0000 0000 0002 0001 FFFF \n"
                "FFFF 00FF 00FF 1234 \n0000 AAAA AAAA 0000 AAAA AAAA \n\n"),
    case("delete and rename take the name exactly as written",
         src=prog(fopen("#o", "#r") + call("delete", "#o") + SHOW + call("getc", "_s") + SHOW + NL
                  + call("delete", "#lit") + SHOW + call("delete", "#xl") + SHOW + NL
                  + call("rename", "#rb", "#ra") + SHOW + call("rename", "#rb", "#ra") + SHOW,
                  o="O.TXT", r="r", lit="C:\\TMP.TMP", xl="x.tmp", ra="RA", rb="RB"),
         files={"O.TXT": "o", "C:\\TMP.TMP": "1", "TMP.TMP": "2", "X.TMP": "3", "RA": "a", "RB": "b"},
         stdout="0004 0000 006F \n0000 FFFF \n0000 FFFF \n",
         expect_files={"O.TXT": None, "C:\\TMP.TMP": None, "TMP.TMP": "2", "X.TMP": "3", "RA": None, "RB": "a"}),
    case("capture copies character and string writes to the standard streams",
         src=prog(CAPTURE, cap="CAP", cap2="CAP2", w="w", bc="bc", f="f", z="z"),
         stdout="0004 \nabcWf0000 gh0000 i\n0004 z\n", stderr="e",
         expect_files={"CAP": "abcefg", "CAP2": "z"}),
    case("reopen moves the new file into the stream's slot",
         src=prog(REOPEN, f1="F1", f2="F2", f3="F3", no="NO", out="OUT", r0="R:0", r1="R:1", rv="rv", w="w", r="r", two="two",
                  x="x", moved="moved"),
         stdout="0004 0004 \n0004 0005 0000 FFFF 0000 0000 \n0000 000B 0000 FFFF 000B 0078 \nR:1: open(r) failed!\n0000 \n0002 \n",
         expect_files={"F1": "", "F2": "two", "F3": "", "OUT": "moved!"}),
    case("reopening the capture stream closes the old file and keeps the capture",
         src=prog(CAPTURE_REOPEN, c1="CAP1", c2="CAP2", c3="CAP3", w="w", r="r", b="b", d="d"),
         stdout="0004 a0004 c0005 0061 0062 FFFF 0000 0000 e\n0000 f0004 \n",
         expect_files={"CAP1": "ab", "CAP2": "cde", "CAP3": ""}),
    case("a close that fails empties the slot all the same",
         setup=lambda d: os.symlink("/dev/full", os.path.join(d, "full")),
         src=prog(fopen("#full", "#w") + call("fputs", "#x", "_s") + call("fclose", "_s") + SHOW
                  + call("fclose", "_s") + SHOW + fopen("#g", "#w") + call("fputs", "#x", "_s"),
                  full="full", g="G", w="w", x="x"),
         stdout="0004 00FF 0000 0004 \n", expect_files={"G": "x"}),
    case("reopened standard streams; getchar keeps reading standard input",
         src=program(STANDARD_REOPEN, dict(f="F", e="E", no="NO", r="r", w="w", y="y"), DATA, head=BUF_HEAD),
         stdin="pipe\n",
         files={"F": "abc\ndef\nghi"}, stdout="0001 0061 0070 %04X bc%04X def0067 0069 \n0003 0000 y\n\n"
         % (BUF, BUF), expect_files={"E": "xyz"}),
    case("seek from the current position, an unknown origin, and a pipe that cannot seek or tell",
         src=program(SEEK_MORE, dict(d="D", r="r"), DATA, head=BUF_HEAD), files={"D": "0123456789"},
         stdout="0004 0005 0000 0033 FFFF 0034 \nFFFF 0000 FFFF FFFF \n\n"),
    case("delete and rename stay in the host's working directory after a change of directory",
         src=prog(call("chdir", "#sub") + SHOW + call("delete", "#x") + SHOW + call("rename", "#z", "#y") + SHOW
                  + fopen("#x", "#r") + call("getc", "_s") + SHOW,
                  sub="SUB", x="X", y="Y", z="SUB\\Z", r="r"),
         files={"X": "top", "SUB/X": "sub", "Y": "y"},
         stdout="0000 0000 0000 0004 0073 \n",
         expect_files={"X": None, "SUB/X": "sub", "Y": None, "SUB\\Z": "y", "SUB/Z": None}),
    case("mode letter q in a nested program gives its caller 255",
         src={"prog.zok": prog(call("exec", "#sub", "#none") + SHOW, sub="sub", none=""),
              "sub.zok": prog(fopen("#no", "#rq") + call("putchar", "#'X'"), no="NO", rq="rq")},
         stdout="\n00FF \n"),
    case("the capture stream survives a nested program's exit",
         src={"prog.zok": prog(fopen("#cap", "#w") + call("setCapture", "_s") + call("putchar", "#'a'")
                               + call("exec", "#sub", "#none") + call("putchar", "#'c'")
                               + call("fputs", "#d", "_s") + "        and #0x8000\n" + SHOW
                               + call("setCapture", "#0") + call("fclose", "_s") + SHOW,
                               cap="CAP", w="w", sub="sub", none="", d="d"),
              "sub.zok": prog(call("putchar", "#'b'"))},
         stdout="0004 ab\nc0000 0000 \n", expect_files={"CAP": "abcd"}),
]
CASES += [fail_letters_case(*row) for row in FAIL_LETTERS]

# The capture call never writes ACC, whatever its stream number does: off,
# a standard stream (no change), an open file, an empty slot, a RAM-drive
# file that is not open, a number that names no stream.
CAPTURE_ACC = (
    fopen("#cap", "#w") + "".join("        push %s\n        ld #0x5A5A\n        sys setCapture\n"
                                  "        addsp 2\n" % n + SHOW
                                  for n in ("#0", "#2", "_s", "#9", "#11", "#99")))

CASES += [
    case("the capture call leaves ACC as it was", src=prog(CAPTURE_ACC, cap="CAP", w="w"),
         stdout="0004 " + "5A5A " * 6 + "\n", expect_files={"CAP": ""}),
]

if __name__ == "__main__":
    run_file(CASES)
