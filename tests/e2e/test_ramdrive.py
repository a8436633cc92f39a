"""The RAM drive: set-up and its size rule, the RAM-drive file names, the ten
files, sectors chained across many sectors, a drive that fills up, sector
reuse, and the open, close, erase and rewind rules.

Each program is a list of lines of rows (label, code, what it prints), as
tests/harness/rows.py runs them: a failure names the row."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from rows import on, rows_case, shown  # noqa: E402
from zoktest import run_file  # noqa: E402
from zfiles import COUNTERS, call, program, read_all, write_n  # noqa: E402

FAIL = 0xFFFF  # what a failed call gives


def set_up(size, expected=0, letter="#'R'"):
    return shown("RDsetup %s, %d sectors" % (letter.lstrip("#"), size),
                 call("RDsetup", letter, "#%d" % size), expected)


def opened(name, mode, expected, before="", after=""):
    """Opens name with mode (labels of texts); the stream goes to _s."""
    return shown("fopen %s, %s" % (name.lstrip("#"), mode.lstrip("#")),
                 before + call("fopen", name, mode) + "        st _s\n", expected, after)


def written(count, tag, expected, after=""):
    """write_n of count bytes to _s, showing how many were written."""
    return shown("write %d bytes" % count, write_n("_s", count, tag) + "        ld _i\n", expected, after)


def read_back(tag, length, after=""):
    """read_all of _s: the length read and no byte that differs."""
    return ("read back %d bytes" % length, read_all("_s", tag) + after, (length, 0))


CLOSE = call("fclose", "_s")


def prog(code, **texts):
    base = {"r": "r", "w": "w", "rv": "rv"}
    base.update({"n%d" % d: "R:%d" % d for d in range(10)})
    base.update(texts)
    return program(code, base, COUNTERS)


def build(**texts):
    return lambda code: prog(code, **texts)


TEN = [
    [set_up(16)],
    [opened("#n%d" % d, "#w", 11 + d) for d in range(10)],
    [on("putc '%d' to stream %d" % (d, d + 11), "putc", "#'%d'" % d, "#%d" % (d + 11), expected=0x30 + d)
     for d in range(10)],
    [row for d in (0, 5, 9) for row in (
        opened("#n%d" % d, "#r", 11 + d,
               before="".join(call("fclose", "#%d" % (s + 11)) for s in range(10)) if d == 0 else ""),
        on("getc of R:%d" % d, "getc", "_s", expected=0x30 + d),
        on("getc of R:%d at its end" % d, "getc", "_s", expected=FAIL))],
]

SIZE_LENGTHS = (0, 1, 254, 255, 508, 509, 5000)
SIZES = [[set_up(64)]] + [
    [opened("#n0", "#w", 0x0B),
     opened("#n0", "#r", 0x0B, before=write_n("_s", n, "s%d" % n) + CLOSE),
     read_back("t%d" % n, n, after=CLOSE)]
    for n in SIZE_LENGTHS]

FULL = [
    [set_up(4)],
    [opened("#n0", "#w", 0x0B), written(1000, "a", 0x2FA, after=CLOSE)],
    [opened("#n0", "#r", 0x0B), read_back("b", 0x2FA, after=CLOSE)],
    [opened("#n1", "#w", 0),
     opened("#n0", "#w", 0x0B, after=write_n("_s", 300, "c") + CLOSE)],
    [opened("#n1", "#w", 0x0C), written(1000, "d", 0xFE, after=CLOSE),
     opened("#n1", "#r", 0x0C), read_back("e", 0xFE, after=CLOSE)],
]

RULES = [
    [set_up(16)],
    [opened("#n3", "#w", 0x0E),
     opened("#n3", "#w", 0),
     opened("#n3", "#r", 0),
     on("delete of an open file", "delete", "#n3", expected=FAIL),
     on("getc of a write stream", "getc", "#14", expected=FAIL),
     on("putc 'a'", "putc", "#'a'", "#14", expected=0x61),
     shown("putc 'b', rewind, putc 'c', fclose",
           call("putc", "#'b'", "#14") + call("rewind", "#14") + call("putc", "#'c'", "#14")
           + call("fclose", "#14"), 0),
     on("fclose of a closed stream", "fclose", "#14", expected=0xFF)],
    [opened("#n3", "#r", 0x0E),
     on("putc to a read stream", "putc", "#'x'", "_s", expected=FAIL),
     on("getc", "getc", "_s", expected=0x61),
     on("getc", "getc", "_s", expected=0x62),
     shown("rewind, getc", call("rewind", "_s") + call("getc", "_s"), 0x61),
     on("fseek", "fseek", "_s", "#0", "#0", "#0", expected=0xFF),
     on("fflush", "fflush", "_s", expected=0xFF),
     on("ftell", "ftell", "_s", "#_r", "#_i", expected=0, after=CLOSE)],
    [on("delete of a closed file", "delete", "#n3", expected=0),
     opened("#n3", "#r", 0),
     on("delete of a file that is gone", "delete", "#n3", expected=FAIL)],
    [opened("#n4", "#w", 0x0F),
     opened("#n4", "#r", 0x0F, before=CLOSE),
     on("getc of an empty file", "getc", "_s", expected=FAIL)],
    [opened("#n5", "#w", 0x10),
     opened("#n5", "#r", 0x10, before=call("putc", "#0", "_s") + call("putc", "#255", "_s") + CLOSE),
     on("getc", "getc", "_s", expected=0),
     on("getc", "getc", "_s", expected=0xFF),
     on("getc at the end", "getc", "_s", expected=FAIL)],
]

# name text, stream it opens for writing (0: none)
NAME_ROWS = [("R:\\7", 0x12), ("R:/3.", 0x0E), ("R:12", 0), ("r:1", 0), ("R:1.TXT", 0), ("R:A", 0), ("R:", 0)]
NAMES = [
    [set_up(16)],
    [shown("fopen %s, w" % text, call("fopen", "#x%d" % i, "#w") + "        st _s\n", stream, after=CLOSE)
     for i, (text, stream) in enumerate(NAME_ROWS)],
]
NAME_TEXTS = {"x%d" % i: text for i, (text, _) in enumerate(NAME_ROWS)}

SETUP = [
    [set_up(2049, FAIL),
     opened("#n0", "#rv", "R:0: open(r) failed!\n0000 "),
     opened("#n0", "#w", 0)],
    [set_up(2048), opened("#n0", "#w", 0x0B), written(60000, "big", 0xEA60, after=CLOSE)],
    [set_up(1), opened("#n0", "#w", 0)],
    [set_up(16), opened("#n0", "#w", 0x0B), set_up(16),
     on("putc to the file the set-up discarded", "putc", "#'a'", "#11", expected=FAIL),
     on("fclose of it", "fclose", "#11", expected=0xFF),
     opened("#n0", "#r", 0)],
    [set_up(16, letter="#0"),
     opened("#n0", "#wv", "R:0: open(w) failed!\n0000 "),
     set_up(0)],
]

CAPTURE = [
    [set_up(16), opened("#n0", "#w", 0x0B),
     shown("setCapture, puts, fclose", call("setCapture", "_s") + call("puts", "#cap") + CLOSE, "cap0000 "),
     shown("setCapture off, fclose again", call("setCapture", "#0") + CLOSE, 0)],
    [opened("#n0", "#r", 0x0B),
     on("getc", "getc", "_s", expected=0x63),
     on("getc", "getc", "_s", expected=0x61),
     on("getc", "getc", "_s", expected=0x70),
     on("getc at the end", "getc", "_s", expected=FAIL)],
]

# String and block writes on a drive of two data sectors: fputs gives the
# last character written (0 for an empty text, all ones when a write fails),
# fput and fwrite stop at the first byte that finds no room, and the reads
# give back what was stored.
STRINGS = [
    [set_up(3), opened("#n0", "#w", 0x0B),
     on("fputs \"ab\"", "fputs", "#ab", "_s", expected=0x62),
     on("fputs \"\"", "fputs", "#empty", "_s", expected=0),
     opened("#n0", "#r", 0x0B, before=CLOSE),
     on("fputs to a read stream", "fputs", "#ab", "_s", expected=FAIL),
     on("fget of 10", "fget", "#_buf", "#10", "_s", expected=2, after=CLOSE)],
    [opened("#n1", "#w", 0x0C),
     on("fput of 300 bytes", "fput", "#_buf", "#300", "_s", expected=0xFE),
     on("fputs on a full drive", "fputs", "#ab", "_s", expected=FAIL),
     on("fwrite on a full drive", "fwrite", "#_buf", "#3", "#1", "_s", expected=0),
     opened("#n1", "#r", 0x0C, before=CLOSE),
     on("fread of 100 items of 4", "fread", "#_buf", "#4", "#100", "_s", expected=0x40),
     on("fread at the end", "fread", "#_buf", "#4", "#100", "_s", expected=0)],
]

# The largest drive: sectors 1 to 2047 hold data, the last of them named by
# the bitmap's last bit. Nine files of 60000 bytes do not all fit.
# Each full file takes 237 sectors, the last holding 56 bytes; the ninth gets
# the sectors that are left.
NINTH = (2047 - 8 * -(-60000 // 254)) * 254
LARGEST = [
    [set_up(2048)],
    [row for d in range(9) for row in (
        opened("#n%d" % d, "#w", 0x0B + d),
        written(60000, "f%d" % d, 60000 if d < 8 else NINTH, after=CLOSE))],
    [opened("#n8", "#r", 0x13), read_back("g", NINTH)],
]

# Erasing gives a file's sectors back: the three data sectors of a drive of
# four hold a second file of the same size afterwards.
ERASE_REUSE = [
    [set_up(4), opened("#n0", "#w", 0x0B), written(1000, "a", 0x2FA),
     shown("fclose, delete", CLOSE + call("delete", "#n0"), 0)],
    [opened("#n1", "#w", 0x0C), written(1000, "b", 0x2FA, after=CLOSE)],
]

# The mode letters on a RAM-drive name: a mode without r, w or a is a read
# open, a is a write open that empties the file like w, and other letters
# are passed over; a mode too long for the host mode opens nothing.
RAM_MODES = [
    [set_up(16), opened("#n3", "#w", 0x0E, after=call("fputs", "#xy", "_s") + CLOSE)],
    [opened("#n3", "#b", 0x0E),
     on("getc under mode b", "getc", "_s", expected=0x78),
     on("putc under mode b", "putc", "#'q'", "_s", expected=FAIL, after=CLOSE)],
    [opened("#n3", "#a", 0x0E),
     on("putc under mode a", "putc", "#'z'", "_s", expected=0x7A, after=CLOSE)],
    [opened("#n3", "#empty", 0x0E),
     on("getc under an empty mode", "getc", "_s", expected=0x7A),
     on("getc at the end", "getc", "_s", expected=FAIL, after=CLOSE)],
    [opened("#n3", "#long", 0), opened("#n4", "#long", 0), opened("#n3", "#rplus", 0x0E),
     on("getc under mode +br", "getc", "_s", expected=0x7A)],
]


def strings_program(code):
    texts = dict({"n%d" % d: "R:%d" % d for d in range(2)}, r="r", w="w", ab="ab", empty="")
    return program(code, texts, COUNTERS + "\n_buf: ds 300")


CASES = [
    rows_case("mode letters on a RAM-drive name: no access letter reads, a rewrites", RAM_MODES,
              build(b="b", a="a", empty="", long="w" + "b" * 15, rplus="+br", xy="xy")),
    rows_case("the ten RAM-drive files are open at once and keep their contents", TEN, build()),
    rows_case("file lengths at the sector boundaries and across many sectors", SIZES, build()),
    rows_case("a full drive keeps the bytes written; a rewrite releases sectors for reuse", FULL, build()),
    rows_case("open, close, erase and rewind rules", RULES, build()),
    rows_case("RAM-drive names: letter, colon, optional separator, one digit, optional dot", NAMES,
              build(**NAME_TEXTS)),
    rows_case("set-up: the size rule, a failed set-up, and every set-up discards the files", SETUP,
              build(wv="wv")),
    rows_case("capture into a RAM-drive file", CAPTURE, build(cap="cap")),
    rows_case("RAM-drive string and block writes: results, and a drive that fills up", STRINGS,
              strings_program),
    rows_case("a drive of 2048 sectors holds 2047 sectors of data", LARGEST, build()),
    rows_case("erasing a file frees its sectors for the next file", ERASE_REUSE, build()),
]

if __name__ == "__main__":
    run_file(CASES)
