"""Character, string, line and block transfers: line reads of host files,
RAM-drive files and standard input, end-of-file results, item counts, and
block and line transfers that run past data address 0xFFFF.

Each program is a list of lines of rows (label, code, what it prints), as
tests/harness/rows.py runs them: a failure names the row."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from rows import on, rows_case, shown  # noqa: E402
from zoktest import run_file  # noqa: E402
from zfiles import COUNTERS, call, program  # noqa: E402

FAIL = 0xFFFF  # what a failed call gives
CLOSE = call("fclose", "_s")

_tags = iter(range(10000))


def line(stream, size, buf="#buf"):
    """fgets; prints [text] when the buffer's address came back, 0 at the end."""
    t = next(_tags)
    return call("fgets", buf, "#%d" % size, stream) + """        jz e{t}
        ld #'['
        call pch
        ldi {b}
        call pstr
        ld #']'
        call pch
        sjmp n{t}
e{t}:   ld #'0'
        call pch
n{t}:
""".format(t=t, b=buf)


def read_line(stream, size, expected):
    """A row of fgets into buf: [text], or 0 at the end."""
    return ("fgets of %d from %s" % (size, stream.lstrip("#")), line(stream, size), expected)


def opened(name, mode, expected, before="", after=""):
    """Opens name with mode (labels of texts); the stream goes to _s."""
    return shown("fopen %s, %s" % (name.lstrip("#"), mode.lstrip("#")),
                 before + call("fopen", name, mode) + "        st _s\n", expected, after)


def prog(code, **texts):
    base = {"r": "r", "w": "w"}
    base.update(texts)
    return program(code, base, COUNTERS + "\nbuf: ds 400", head="pad: ds 16")


def build(**texts):
    return lambda code: prog(code, **texts)


LONG = "L" * 300

LINES = [
    [opened("#f", "#r", 4)],
    [read_line("_s", 10, "[ABC]"), read_line("_s", 3, "[ABC]"), read_line("_s", 3, "[DE]"),
     read_line("_s", 10, "[]"), read_line("_s", 10, "[last]"), read_line("_s", 0, "0"),
     read_line("_s", 10, "0"), read_line("_s", 10, "0")],
    [read_line("#9", 10, "0"), read_line("#21", 10, "0")],
    [opened("#g", "#r", 5)],
    [read_line("_s", 127, "[%s]" % ("L" * 127))],
    [read_line("_s", 127, "[%s]" % ("L" * 127))],
    [read_line("_s", 127, "[%s]" % ("L" * 46))],
    [read_line("_s", 127, "0")],
]

RAM_LINES = [
    [opened("#n0", "#w", 0x0B, before=call("RDsetup", "#'R'", "#16")),
     opened("#n0", "#r", 0x0B, before=call("fputs", "#crlf", "_s") + CLOSE)],
    [read_line("_s", 10, "[ABC\r]"), read_line("_s", 10, "[]"), read_line("_s", 10, "[X]"),
     read_line("_s", 10, "0")],
]

ITEMS = [
    [opened("#f", "#r", 4),
     on("fread of 3 items of 4", "fread", "#buf", "#4", "#3", "_s", expected=3),
     on("fread of 3 items of 4 at the end", "fread", "#buf", "#4", "#3", "_s", expected=0),
     shown("rewind, fread of 3 items of 0", call("rewind", "_s") + call("fread", "#buf", "#0", "#3", "_s"), 0),
     on("fget of 100", "fget", "#buf", "#100", "_s", expected=0x0A)],
    [on("fwrite of 3 items of 2 to standard output", "fwrite", "#msg", "#2", "#3", "#2",
        expected="abcdef0003 "),
     on("fput to stream 21", "fput", "#msg", "#6", "#21", expected=0),
     on("fput to stream 9", "fput", "#msg", "#6", "#9", expected=0)],
]

WRAP = [
    [opened("#f", "#r", 4),
     on("fget of 16 to 0xFFF8", "fget", "#0xFFF8", "#16", "_s", expected=0x10),
     opened("#o1", "#w", 5),
     on("fput of 16 from 0xFFF8", "fput", "#0xFFF8", "#16", "_s", expected=0x10, after=CLOSE),
     opened("#o2", "#w", 5),
     on("fput of 8 from 0", "fput", "#0", "#8", "_s", expected=8, after=CLOSE)],
    [on("fgets of 10 to 0xFFFC", "fgets", "#0xFFFC", "#10", "#4", expected=0xFFFC),
     opened("#o3", "#w", 5),
     on("fput of 5 from 0", "fput", "#0", "#5", "_s", expected=5, after=CLOSE)],
    [shown("rewind, fread of 2 items of 4 to 0xFFFE",
           call("rewind", "#4") + call("fread", "#0xFFFE", "#4", "#2", "#4"), 2),
     opened("#o4", "#w", 5),
     on("fwrite of 2 items of 4 from 0xFFFE", "fwrite", "#0xFFFE", "#4", "#2", "_s", expected=2,
        after=CLOSE)],
]

STDIN = [
    [on("getchar", "getchar", expected=0x68),
     read_line("#1", 20, "[ello]"),
     ("gets of 20", call("gets", "#buf", "#20") + """        jz gz
        ldi #buf
        call pstr
gz:
""", "world"),
     on("getc of standard input at its end", "getc", "#1", expected=FAIL),
     on("getchar at the end", "getchar", expected=FAIL),
     read_line("#1", 20, "0"),
     on("fget of 9 at the end", "fget", "#buf", "#9", "#1", expected=0)],
]

CHARS = [
    [on("putc to stream 0", "putc", "#'x'", "#0", expected=FAIL),
     on("putc to stream 21", "putc", "#'x'", "#21", expected=FAIL),
     on("getc of stream 0", "getc", "#0", expected=FAIL),
     on("getc of stream 21", "getc", "#21", expected=FAIL),
     on("putc to stream 9", "putc", "#'x'", "#9", expected=FAIL),
     on("fputs to stream 9", "fputs", "#msg", "#9", expected=FAIL)],
    [on("putc 0x141 to standard output", "putc", "#0x141", "#2", expected="A0041 "),
     on("putchar 0x242", "putchar", "#0x242", expected="B0042 "),
     shown("puts of an empty text: the high bit", call("puts", "#empty") + "        and #0x8000\n", 0),
     on("putc 'e' to standard error, then fputs there", "putc", "#'e'", "#3", expected=0x65,
        after=call("fputs", "#msg", "#3"))],
    [opened("#b", "#w", 4, after=call("putc", "#0", "_s") + call("putc", "#255", "_s") + CLOSE),
     opened("#b", "#r", 4),
     on("getc", "getc", "_s", expected=0),
     on("getc", "getc", "_s", expected=0xFF),
     on("getc at the end", "getc", "_s", expected=FAIL)],
]

# The stream is the whole word of its slot and the character the low byte of
# its slot; 0x104 names no stream, also for getc and putc on host files.
WORDS = [
    [opened("#b", "#w", 4),
     on("putc 0x141", "putc", "#0x141", "_s", expected=0x41),
     on("putc 0x1FF", "putc", "#0x1FF", "_s", expected=0xFF),
     on("putc to 0x104", "putc", "#'x'", "#0x104", expected=FAIL),
     on("fputs to 0x104", "fputs", "#msg", "#0x104", expected=FAIL),
     on("fput to 0x104", "fput", "#msg", "#3", "#0x104", expected=0, after=CLOSE)],
    [opened("#b", "#r", 4),
     on("getc of 0x104", "getc", "#0x104", expected=FAIL),
     read_line("#0x104", 10, "0"),
     on("fget of 0x104", "fget", "#buf", "#3", "#0x104", expected=0),
     on("getc", "getc", "_s", expected=0x41),
     on("getc", "getc", "_s", expected=0xFF),
     on("getc at the end", "getc", "_s", expected=FAIL)],
]

# Carriage returns are dropped wherever they stand and do not count towards
# the size; a file that ends in carriage returns alone ends at end of file.
CR_LINES = [
    [opened("#f", "#r", 4), read_line("_s", 2, "[AB]"), read_line("_s", 2, "[]"),
     read_line("_s", 2, "[CD]"), read_line("_s", 2, "[E]"), read_line("_s", 2, "0")],
    [opened("#g", "#r", 5), read_line("_s", 10, "0")],
]

# A file opened for reading takes no writes, though putc still reports the
# character; one opened for writing reads as end of file.
WRONG_WAY = [
    [opened("#f", "#r", 4),
     on("putc to a read stream", "putc", "#'x'", "_s", expected=0x78),
     on("fputs to a read stream", "fputs", "#msg", "_s", expected=FAIL),
     on("fput to a read stream", "fput", "#msg", "#3", "_s", expected=0),
     on("fwrite to a read stream", "fwrite", "#msg", "#1", "#3", "_s", expected=0),
     on("getc", "getc", "_s", expected=0x61, after=CLOSE)],
    [opened("#g", "#w", 4),
     on("getc of a write stream", "getc", "_s", expected=FAIL),
     read_line("_s", 10, "0"),
     on("fget of a write stream", "fget", "#buf", "#5", "_s", expected=0),
     on("fread of a write stream", "fread", "#buf", "#1", "#5", "_s", expected=0, after=CLOSE)],
]

EMPTY_STDIN = [
    [on("getchar", "getchar", expected=FAIL),
     read_line("#1", 20, "0"),
     on("gets of 20", "gets", "#buf", "#20", expected=0),
     on("fget of 9", "fget", "#buf", "#9", "#1", expected=0),
     on("getc of standard input", "getc", "#1", expected=FAIL)],
]

CASES = [
    rows_case("host line reads: CR dropped, long lines split, empty lines, last line without newline",
              LINES, build(f="F", g="G"), files={"F": "ABC\r\nABCDE\n\nlast", "G": LONG + "\r\n"}),
    rows_case("host line reads drop carriage returns anywhere; a file ending in them alone is at its end",
              CR_LINES, build(f="F", g="G"), files={"F": "A\rB\r\r\nCD\r\rE\n\r", "G": "\r\r"}),
    rows_case("writes to a file opened for reading fail, reads of one opened for writing end at once",
              WRONG_WAY, build(f="F", g="G", msg="msg"), files={"F": "abc"},
              expect_files={"F": "abc", "G": ""}),
    rows_case("RAM-drive line reads keep the carriage return",
              RAM_LINES, build(n0="R:0", crlf="ABC\r\n\nX")),
    rows_case("items count when they moved a byte; blocks to and from streams",
              ITEMS, build(f="F", msg="abcdef"), files={"F": "0123456789"}),
    rows_case("block and line transfers past 0xFFFF go on at data address 0",
              WRAP, build(f="F", o1="O1", o2="O2", o3="O3", o4="O4"),
              files={"F": "0123456789ABCDEFabcdefgh\n"},
              expect_files={"O1": "0123456789ABCDEF", "O2": "89ABCDEF", "O3": "efgh\x00", "O4": "01234567"}),
    rows_case("standard input from a pipe", STDIN, build(), line_end="", stdin="hello\nworld\r\n"),
    rows_case("standard input from an empty pipe", EMPTY_STDIN, build(), line_end=""),
    rows_case("character and string writes: results, standard error, bytes 0 and 255",
              CHARS, build(msg="msg", empty="", b="B"), stderr="emsg"),
    rows_case("the stream is the whole slot word, the character its low byte",
              WORDS, build(msg="msg", b="B"), expect_files={"B": "A\xff"}),
]

if __name__ == "__main__":
    run_file(CASES)
