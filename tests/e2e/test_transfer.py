"""Character, string, line and block transfers: line reads of host files,
RAM-drive files and standard input, end-of-file results, item counts, and
block and line transfers that run past data address 0xFFFF."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from zfiles import COUNTERS, NL, SHOW, call, program  # noqa: E402

_tags = iter(range(10000))


def fopen(name, mode):
    return call("fopen", name, mode) + "        st _s\n" + SHOW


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


def prog(code, **texts):
    base = {"r": "r", "w": "w"}
    base.update(texts)
    return program(code, base, COUNTERS + "\nbuf: ds 400", head="pad: ds 16")


LINES = (fopen("#f", "#r") + NL + line("_s", 10) + line("_s", 3) + line("_s", 3) + line("_s", 10)
         + line("_s", 10) + line("_s", 0) + line("_s", 10) + line("_s", 10) + NL
         + line("#9", 10) + line("#21", 10) + NL
         + fopen("#g", "#r") + NL + line("_s", 127) + NL + line("_s", 127) + NL + line("_s", 127) + NL
         + line("_s", 127) + NL)

RAM_LINES = (call("RDsetup", "#'R'", "#16") + fopen("#n0", "#w") + call("fputs", "#crlf", "_s")
             + call("fclose", "_s") + fopen("#n0", "#r") + NL
             + line("_s", 10) + line("_s", 10) + line("_s", 10) + line("_s", 10) + NL)

ITEMS = (fopen("#f", "#r") + call("fread", "#buf", "#4", "#3", "_s") + SHOW
         + call("fread", "#buf", "#4", "#3", "_s") + SHOW + call("rewind", "_s")
         + call("fread", "#buf", "#0", "#3", "_s") + SHOW + call("fget", "#buf", "#100", "_s") + SHOW + NL
         + call("fwrite", "#msg", "#2", "#3", "#2") + SHOW + call("fput", "#msg", "#6", "#21") + SHOW
         + call("fput", "#msg", "#6", "#9") + SHOW + NL)

WRAP = (fopen("#f", "#r") + call("fget", "#0xFFF8", "#16", "_s") + SHOW
        + fopen("#o1", "#w") + call("fput", "#0xFFF8", "#16", "_s") + SHOW + call("fclose", "_s")
        + fopen("#o2", "#w") + call("fput", "#0", "#8", "_s") + SHOW + call("fclose", "_s") + NL
        + call("fgets", "#0xFFFC", "#10", "#4") + SHOW
        + fopen("#o3", "#w") + call("fput", "#0", "#5", "_s") + SHOW + call("fclose", "_s") + NL
        + call("rewind", "#4") + call("fread", "#0xFFFE", "#4", "#2", "#4") + SHOW
        + fopen("#o4", "#w") + call("fwrite", "#0xFFFE", "#4", "#2", "_s") + SHOW + call("fclose", "_s") + NL)

STDIN = (call("getchar") + SHOW + line("#1", 20) + call("gets", "#buf", "#20") + """        jz gz
        ldi #buf
        call pstr
gz:
""" + call("getc", "#1") + SHOW + call("getchar") + SHOW + line("#1", 20) + call("fget", "#buf", "#9", "#1") + SHOW)

CHARS = (call("putc", "#'x'", "#0") + SHOW + call("putc", "#'x'", "#21") + SHOW + call("getc", "#0") + SHOW
         + call("getc", "#21") + SHOW + call("putc", "#'x'", "#9") + SHOW + call("fputs", "#msg", "#9") + SHOW + NL
         + call("putc", "#0x141", "#2") + SHOW + call("putchar", "#0x242") + SHOW + call("puts", "#empty")
         + "        and #0x8000\n" + SHOW + call("putc", "#'e'", "#3") + SHOW + call("fputs", "#msg", "#3") + NL
         + fopen("#b", "#w") + call("putc", "#0", "_s") + call("putc", "#255", "_s") + call("fclose", "_s")
         + fopen("#b", "#r") + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW + NL)

# The stream is the whole word of its slot and the character the low byte of
# its slot; 0x104 names no stream, also for getc and putc on host files.
WORDS = (fopen("#b", "#w") + call("putc", "#0x141", "_s") + SHOW + call("putc", "#0x1FF", "_s") + SHOW
         + call("putc", "#'x'", "#0x104") + SHOW + call("fputs", "#msg", "#0x104") + SHOW
         + call("fput", "#msg", "#3", "#0x104") + SHOW + call("fclose", "_s") + NL
         + fopen("#b", "#r") + call("getc", "#0x104") + SHOW + line("#0x104", 10) + call("fget", "#buf", "#3", "#0x104")
         + SHOW + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW + NL)

LONG = "L" * 300

# Carriage returns are dropped wherever they stand and do not count towards
# the size; a file that ends in carriage returns alone ends at end of file.
CR_LINES = (fopen("#f", "#r") + line("_s", 2) + line("_s", 2) + line("_s", 2) + line("_s", 2) + line("_s", 2)
            + NL + fopen("#g", "#r") + line("_s", 10) + NL)

# A file opened for reading takes no writes, though putc still reports the
# character; one opened for writing reads as end of file.
WRONG_WAY = (fopen("#f", "#r") + call("putc", "#'x'", "_s") + SHOW + call("fputs", "#msg", "_s") + SHOW
             + call("fput", "#msg", "#3", "_s") + SHOW + call("fwrite", "#msg", "#1", "#3", "_s") + SHOW
             + call("getc", "_s") + SHOW + call("fclose", "_s") + NL
             + fopen("#g", "#w") + call("getc", "_s") + SHOW + line("_s", 10) + call("fget", "#buf", "#5", "_s")
             + SHOW + call("fread", "#buf", "#1", "#5", "_s") + SHOW + call("fclose", "_s") + NL)

CASES = [
    case("host line reads: CR dropped, long lines split, empty lines, last line without newline",
         src=prog(LINES, f="F", g="G"), files={"F": "ABC\r\nABCDE\n\nlast", "G": LONG + "\r\n"},
         stdout="0004 \n[ABC][ABC][DE][][last]000\n00\n0005 \n[%s]\n[%s]\n[%s]\n0\n\n"
                % ("L" * 127, "L" * 127, "L" * 46)),
    case("host line reads drop carriage returns anywhere; a file ending in them alone is at its end",
         src=prog(CR_LINES, f="F", g="G"), files={"F": "A\rB\r\r\nCD\r\rE\n\r", "G": "\r\r"},
         stdout="0004 [AB][][CD][E]0\n0005 0\n\n"),
    case("writes to a file opened for reading fail, reads of one opened for writing end at once",
         src=prog(WRONG_WAY, f="F", g="G", msg="msg"), files={"F": "abc"},
         stdout="0004 0078 FFFF 0000 0000 0061 \n0004 FFFF 00000 0000 \n\n",
         expect_files={"F": "abc", "G": ""}),
    case("RAM-drive line reads keep the carriage return",
         src=prog(RAM_LINES, n0="R:0", crlf="ABC\r\n\nX"),
         stdout="000B 000B \n[ABC\r][][X]0\n\n"),
    case("items count when they moved a byte; blocks to and from streams",
         src=prog(ITEMS, f="F", msg="abcdef"), files={"F": "0123456789"},
         stdout="0004 0003 0000 0000 000A \nabcdef0003 0000 0000 \n\n"),
    case("block and line transfers past 0xFFFF go on at data address 0",
         src=prog(WRAP, f="F", o1="O1", o2="O2", o3="O3", o4="O4"),
         files={"F": "0123456789ABCDEFabcdefgh\n"},
         stdout="0004 0010 0005 0010 0005 0008 \nFFFC 0005 0005 \n0002 0005 0002 \n\n",
         expect_files={"O1": "0123456789ABCDEF", "O2": "89ABCDEF", "O3": "efgh\x00", "O4": "01234567"}),
    case("standard input from a pipe",
         src=prog(STDIN), stdin="hello\nworld\r\n",
         stdout="0068 [ello]worldFFFF FFFF 00000 \n"),
    case("standard input from an empty pipe",
         src=prog(call("getchar") + SHOW + line("#1", 20) + call("gets", "#buf", "#20") + SHOW
                  + call("fget", "#buf", "#9", "#1") + SHOW + call("getc", "#1") + SHOW),
         stdout="FFFF 00000 0000 FFFF \n"),
    case("character and string writes: results, standard error, bytes 0 and 255",
         src=prog(CHARS, msg="msg", empty="", b="B"),
         stdout="FFFF FFFF FFFF FFFF FFFF FFFF \nA0041 B0042 0000 0065 \n0004 0004 0000 00FF FFFF \n\n",
         stderr="emsg"),
    case("the stream is the whole slot word, the character its low byte",
         src=prog(WORDS, msg="msg", b="B"),
         stdout="0004 0041 00FF FFFF FFFF 0000 \n0004 FFFF 00000 0041 00FF FFFF \n\n", expect_files={"B": "A\xff"}),
]

if __name__ == "__main__":
    run_file(CASES)
