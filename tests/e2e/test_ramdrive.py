"""The RAM drive: set-up and its size rule, the RAM-drive file names, the ten
files, sectors chained across many sectors, a drive that fills up, sector
reuse, and the open, close, erase and rewind rules."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from zfiles import COUNTERS, NL, SHOW, call, program, read_all, write_n  # noqa: E402


def setup(size, letter="#'R'"):
    return call("RDsetup", letter, "#%d" % size) + SHOW


def fopen(name, mode):
    return call("fopen", name, mode) + "        st _s\n" + SHOW


def prog(code, **texts):
    base = {"r": "r", "w": "w", "rv": "rv"}
    base.update({"n%d" % d: "R:%d" % d for d in range(10)})
    base.update(texts)
    return program(code, base, COUNTERS)


def copy_in(d, text_label):
    return fopen("#n%d" % d, "#w") + call("fputs", text_label, "_s") + call("fclose", "_s")


TEN = (setup(16) + NL
       + "".join(fopen("#n%d" % d, "#w") for d in range(10)) + NL
       + "".join(call("putc", "#'%d'" % d, "#%d" % (d + 11)) + SHOW for d in range(10)) + NL
       + "".join(call("fclose", "#%d" % (d + 11)) for d in range(10))
       + "".join(fopen("#n%d" % d, "#r") + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW
                 for d in (0, 5, 9)))

SIZES = "".join(
    fopen("#n0", "#w") + write_n("_s", n, "s%d" % n) + call("fclose", "_s")
    + fopen("#n0", "#r") + read_all("_s", "t%d" % n) + call("fclose", "_s") + NL
    for n in (0, 1, 254, 255, 508, 509, 5000))

FULL = (setup(4) + NL
        + fopen("#n0", "#w") + write_n("_s", 1000, "a") + "        ld _i\n" + SHOW + call("fclose", "_s") + NL
        + fopen("#n0", "#r") + read_all("_s", "b") + call("fclose", "_s") + NL
        + fopen("#n1", "#w") + fopen("#n0", "#w") + write_n("_s", 300, "c") + call("fclose", "_s") + NL
        + fopen("#n1", "#w") + write_n("_s", 1000, "d") + "        ld _i\n" + SHOW + call("fclose", "_s")
        + fopen("#n1", "#r") + read_all("_s", "e") + call("fclose", "_s") + NL)

RULES = (setup(16) + NL
         + fopen("#n3", "#w") + fopen("#n3", "#w") + fopen("#n3", "#r") + call("delete", "#n3") + SHOW
         + call("getc", "#14") + SHOW + call("putc", "#'a'", "#14") + SHOW + call("putc", "#'b'", "#14")
         + call("rewind", "#14") + call("putc", "#'c'", "#14") + call("fclose", "#14") + SHOW
         + call("fclose", "#14") + SHOW + NL
         + fopen("#n3", "#r") + call("putc", "#'x'", "_s") + SHOW + call("getc", "_s") + SHOW
         + call("getc", "_s") + SHOW + call("rewind", "_s") + call("getc", "_s") + SHOW
         + call("fseek", "_s", "#0", "#0", "#0") + SHOW + call("fflush", "_s") + SHOW
         + call("ftell", "_s", "#_r", "#_i") + SHOW + call("fclose", "_s") + NL
         + call("delete", "#n3") + SHOW + fopen("#n3", "#r") + call("delete", "#n3") + SHOW + NL
         + fopen("#n4", "#w") + call("fclose", "_s") + fopen("#n4", "#r") + call("getc", "_s") + SHOW + NL
         + fopen("#n5", "#w") + call("putc", "#0", "_s") + call("putc", "#255", "_s") + call("fclose", "_s")
         + fopen("#n5", "#r") + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW
         + NL)

NAMES = (setup(16) + NL
         + "".join(fopen("#x%d" % i, "#w") + call("fclose", "_s") for i in range(7)) + NL)
NAME_TEXTS = {"x0": "R:\\7", "x1": "R:/3.", "x2": "R:12", "x3": "r:1", "x4": "R:1.TXT", "x5": "R:A",
              "x6": "R:"}

SETUP = (setup(2049) + fopen("#n0", "#rv") + fopen("#n0", "#w") + NL
         + setup(2048) + fopen("#n0", "#w") + write_n("_s", 60000, "big") + "        ld _i\n" + SHOW
         + call("fclose", "_s") + NL
         + setup(1) + fopen("#n0", "#w") + NL
         + setup(16) + fopen("#n0", "#w") + setup(16) + call("putc", "#'a'", "#11") + SHOW
         + call("fclose", "#11") + SHOW + fopen("#n0", "#r") + NL
         + setup(16, "#0") + fopen("#n0", "#wv") + setup(0) + NL)

CAPTURE = (setup(16) + fopen("#n0", "#w") + call("setCapture", "_s") + call("puts", "#cap")
           + call("fclose", "_s") + SHOW + call("setCapture", "#0") + call("fclose", "_s") + SHOW + NL
           + fopen("#n0", "#r") + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW
           + call("getc", "_s") + SHOW + NL)

# String and block writes on a drive of two data sectors: fputs gives the
# last character written (0 for an empty text, all ones when a write fails),
# fput and fwrite stop at the first byte that finds no room, and the reads
# give back what was stored.
STRINGS = (setup(3) + fopen("#n0", "#w") + call("fputs", "#ab", "_s") + SHOW + call("fputs", "#empty", "_s") + SHOW
           + call("fclose", "_s") + fopen("#n0", "#r") + call("fputs", "#ab", "_s") + SHOW
           + call("fget", "#_buf", "#10", "_s") + SHOW + call("fclose", "_s") + NL
           + fopen("#n1", "#w") + call("fput", "#_buf", "#300", "_s") + SHOW
           + call("fputs", "#ab", "_s") + SHOW + call("fwrite", "#_buf", "#3", "#1", "_s") + SHOW
           + call("fclose", "_s") + fopen("#n1", "#r") + call("fread", "#_buf", "#4", "#100", "_s") + SHOW
           + call("fread", "#_buf", "#4", "#100", "_s") + SHOW + NL)

# The largest drive: sectors 1 to 2047 hold data, the last of them named by
# the bitmap's last bit. Nine files of 60000 bytes do not all fit.
LARGEST = (setup(2048) + NL
           + "".join(fopen("#n%d" % d, "#w") + write_n("_s", 60000, "f%d" % d) + "        ld _i\n" + SHOW
                     + call("fclose", "_s") for d in range(9)) + NL
           + fopen("#n8", "#r") + read_all("_s", "g") + NL)
# Each full file takes 237 sectors, the last holding 56 bytes; the ninth gets
# the sectors that are left.
NINTH = (2047 - 8 * -(-60000 // 254)) * 254

# Erasing gives a file's sectors back: the three data sectors of a drive of
# four hold a second file of the same size afterwards.
ERASE_REUSE = (setup(4) + fopen("#n0", "#w") + write_n("_s", 1000, "a") + "        ld _i\n" + SHOW
               + call("fclose", "_s") + call("delete", "#n0") + SHOW + NL
               + fopen("#n1", "#w") + write_n("_s", 1000, "b") + "        ld _i\n" + SHOW + call("fclose", "_s") + NL)

# The mode letters on a RAM-drive name: a mode without r, w or a is a read
# open, a is a write open that empties the file like w, and other letters
# are passed over; a mode too long for the host mode opens nothing.
RAM_MODES = (setup(16) + fopen("#n3", "#w") + call("fputs", "#xy", "_s") + call("fclose", "_s") + NL
             + fopen("#n3", "#b") + call("getc", "_s") + SHOW + call("putc", "#'q'", "_s") + SHOW
             + call("fclose", "_s") + NL
             + fopen("#n3", "#a") + call("putc", "#'z'", "_s") + SHOW + call("fclose", "_s") + NL
             + fopen("#n3", "#empty") + call("getc", "_s") + SHOW + call("getc", "_s") + SHOW
             + call("fclose", "_s") + NL
             + fopen("#n3", "#long") + fopen("#n4", "#long") + fopen("#n3", "#rplus")
             + call("getc", "_s") + SHOW + NL)

CASES = [
    case("mode letters on a RAM-drive name: no access letter reads, a rewrites",
         src=prog(RAM_MODES, b="b", a="a", empty="", long="w" + "b" * 15, rplus="+br", xy="xy"),
         stdout="0000 000E \n000E 0078 FFFF \n000E 007A \n000E 007A FFFF \n0000 0000 000E 007A \n\n"),
    case("the ten RAM-drive files are open at once and keep their contents",
         src=prog(TEN),
         stdout="0000 \n000B 000C 000D 000E 000F 0010 0011 0012 0013 0014 \n"
                "0030 0031 0032 0033 0034 0035 0036 0037 0038 0039 \n"
                "000B 0030 FFFF 0010 0035 FFFF 0014 0039 FFFF \n"),
    case("file lengths at the sector boundaries and across many sectors",
         src=prog(setup(64) + NL + SIZES),
         stdout="0000 \n" + "".join("000B 000B %04X 0000 \n" % n for n in (0, 1, 254, 255, 508, 509, 5000)) + "\n"),
    case("a full drive keeps the bytes written; a rewrite releases sectors for reuse",
         src=prog(FULL),
         stdout="0000 \n000B 02FA \n000B 02FA 0000 \n0000 000B \n000C 00FE 000C 00FE 0000 \n\n"),
    case("open, close, erase and rewind rules",
         src=prog(RULES),
         stdout="0000 \n000E 0000 0000 FFFF FFFF 0061 0000 00FF \n"
                "000E FFFF 0061 0062 0061 00FF 00FF 0000 \n"
                "0000 0000 FFFF \n000F 000F FFFF \n0010 0010 0000 00FF FFFF \n\n"),
    case("RAM-drive names: letter, colon, optional separator, one digit, optional dot",
         src=prog(NAMES, **NAME_TEXTS), stdout="0000 \n0012 000E 0000 0000 0000 0000 0000 \n\n"),
    case("set-up: the size rule, a failed set-up, and every set-up discards the files",
         src=prog(SETUP, wv="wv"),
         stdout="FFFF R:0: open(r) failed!\n0000 0000 \n0000 000B EA60 \n0000 0000 \n"
                "0000 000B 0000 FFFF 00FF 0000 \n0000 R:0: open(w) failed!\n0000 0000 \n\n"),
    case("capture into a RAM-drive file",
         src=prog(CAPTURE, cap="cap"),
         stdout="0000 000B cap0000 0000 \n000B 0063 0061 0070 FFFF \n\n"),
    case("RAM-drive string and block writes: results, and a drive that fills up",
         src=program(STRINGS, dict({"n%d" % d: "R:%d" % d for d in range(2)}, r="r", w="w", ab="ab", empty=""),
                     COUNTERS + "\n_buf: ds 300"),
         stdout="0000 000B 0062 0000 000B FFFF 0002 \n000C 00FE FFFF 0000 000C 0040 0000 \n\n"),
    case("a drive of 2048 sectors holds 2047 sectors of data",
         src=prog(LARGEST),
         stdout="0000 \n" + "000B EA60 000C EA60 000D EA60 000E EA60 000F EA60 0010 EA60 0011 EA60 0012 EA60 "
                "0013 %04X \n0013 %04X 0000 \n\n" % (NINTH, NINTH)),
    case("erasing a file frees its sectors for the next file",
         src=prog(ERASE_REUSE), stdout="0000 000B 02FA 0000 \n000C 02FA \n\n"),
]

if __name__ == "__main__":
    run_file(CASES)
