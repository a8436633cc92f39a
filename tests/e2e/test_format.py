"""Formatted output and input: the formatter's conversions, flags, widths and
cuts, the argument walk of the variadic calls, and the scanner."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from libcalls import DEC, HEX, NL, asm_string, call, dump, program, show  # noqa: E402


def sprintf_table(rows):
    """One program: for each (format, args) row, sprintf into buf and print
    "[text] length" on its own line. String arguments become data labels."""
    body, data = [], ["buf: ds 300"]
    for n, (fmt, args) in enumerate(rows):
        data.append("f%d: dz %s" % (n, asm_string(fmt)))
        ops = []
        for k, a in enumerate(args):
            if isinstance(a, str):
                data.append("s%d_%d: dz %s" % (n, k, asm_string(a)))
                ops.append("#s%d_%d" % (n, k))
            else:
                ops.append(a & 0xFFFF)
        body.append(call("sprintf", "#buf", "#f%d" % n, *ops, variadic=True))
        body.append("        call pdec\n" + show("buf") + NL)
    return program("".join(body), "\n".join(data))


def expected_lines(rows):
    return "".join("%d[%s]\n" % (len(t), t) for t in rows) + "\n"


# The formatter's own rules, each row: format, arguments, text.
FIELD_ROWS = [
    ("%5d", [42], "   42"),
    ("%-5d", [42], "42   "),
    ("%05d", [-42], "-0042"),
    ("%5d", [-42], "-  42"),
    ("%-5d|", [-42], "-42  |"),
    ("%2d", [12345], "12"),
    ("%2d", [-123], "-1"),
    ("%1d", [-5], "-5"),
    ("%d", [0x8000], "-32768"),
    ("%d", [0xFFFF], "-1"),
    ("%u", [0xFFFF], "65535"),
    ("%d %u %x %o", [0, 0, 0, 0], "0 0 0 0"),
    ("%x", [255], "FF"),
    ("%x", [0xABCD], "ABCD"),
    ("%04x", [10], "000A"),
    ("%o", [8], "10"),
    ("%o", [0xFFFF], "177777"),
    ("%3s", ["abcdef"], "abc"),
    ("%-6s|", ["ab"], "ab    |"),
    ("%06s", ["ab"], "0000ab"),
    ("%s|%s", ["", "xy"], "|xy"),
    ("%c", [0x4142], "B"),
    ("a%cb", [0], "ab"),
    ("%3c|%-3c|", [0x41, 0x42], "  A|B  |"),
    ("%%", [], "%"),
    ("%5%", [], "    %"),
    ("%%%d", [9], "%9"),
    ("%ld%d", [7], "ld7"),
    ("%q%d", [5], "q5"),
    ("%-03d", [7], "700"),
    ("%65538d|%65536d|", [7, 8], " 7|8|"),
    ("%--3d|%d", [4], "-3d|4"),
    ("%0d", [3], "3"),
    ("abc%", [1], "abc"),
    ("ab%5", [1], "ab     "),
    ("ab%-3", [1], "ab   "),
    ("%d,%s,%c,%x", [-1, "zz", 0x21, 0x1F], "-1,zz,!,1F"),
    ("\x80\xff%s", ["\x90"], "\x80\xff\x90"),
]


def host_rows():
    """Formats on which this formatter and the host's printf agree by
    definition: no cut (width 0 or at least the text's length) and, for
    negative numbers, the sign first ('0' padding or left-justified)."""
    rows = []
    for conv, py in (("d", "d"), ("u", "d"), ("x", "X"), ("o", "o")):
        for flag in ("", "-", "0"):
            for width in ("", "1", "4", "7"):
                for v in (0, 1, 42, 4095, 32767, 0xFFFF, -1, -300):
                    if v < 0 and (conv != "d" or flag == ""):
                        continue
                    if conv == "d" and v > 32767:
                        continue
                    if flag and not width:
                        continue
                    text = ("%" + flag + width + py) % v
                    if width and len(text) > int(width):
                        continue
                    rows.append(("%" + flag + width + conv, [v], text))
    return rows


HOST_ROWS = host_rows()

LONG = "x" * 200


CASES = [
    case("formatter field rules",
         src=sprintf_table([(f, a) for f, a, _ in FIELD_ROWS]),
         stdout=expected_lines([t for _, _, t in FIELD_ROWS])),
    case("formatter agrees with host printf",
         src=sprintf_table([(f, a) for f, a, _ in HOST_ROWS]),
         stdout=expected_lines([t for _, _, t in HOST_ROWS])),
    # printf writes to standard output and returns the length; fprintf to a
    # stream that is not open still returns the length and writes nothing.
    case("printf and fprintf",
         src=program(call("printf", "#f1", -7, "#hi", variadic=True) + DEC + NL +
                     call("fprintf", 3, "#f2", 5, variadic=True) + DEC + NL +
                     call("fprintf", 2, "#f2", 6, variadic=True) + DEC + NL +
                     call("fprintf", 99, "#f2", 7, variadic=True) + DEC + NL +
                     call("fprintf", 9, "#f2", 8, variadic=True) + DEC + NL,
                     'f1: dz "%d|%s", 10\nf2: dz "x=%d"\nhi: dz "hi"'),
         stdout="-7|hi\n6 \n3 \nx=63 \n3 \n3 \n\n", stderr="x=5"),
    # Texts for Buffer are cut at 127 characters, also wide fields; sprintf
    # writes into the data space and keeps the whole text.
    case("long texts",
         src=program(call("printf", "#fs", "#long", variadic=True) + DEC + NL +
                     call("printf", "#fw", 1, variadic=True) + DEC + NL +
                     call("sprintf", "#buf", "#fs", "#long", variadic=True) + DEC +
                     call("strlen", "#buf") + DEC + NL +
                     call("sprintf", "#buf", "#fw", 1, variadic=True) + DEC + NL,
                     'fs: dz "<%s>"\nfw: dz "%300d"\nlong: dz "' + LONG + '"\nbuf: ds 400'),
         stdout="<" + LONG[:126] + "127 \n" + " " * 127 + "127 \n202 202 \n300 \n\n"),
    # System call 18 takes the list's address: the format lies just below it.
    case("format from an argument list",
         src=program(call("_format_", "#lst+6", "#buf") + DEC + show("buf") + NL,
                     'buf: ds 20\nfmt: dz "%d-%d"\nlst: dw 5, 9, fmt'),
         stdout="3 [9-5]\n\n"),
    # sprintf at the top of the data space stops so that the NUL is the last
    # byte: nothing wraps round to data address 0.
    case("sprintf at the end of the data space",
         src=program(dump("0", 1) + call("sprintf", 0xFFFA, "#fmt", 123, variadic=True) + DEC +
                     dump("0xFFFA", 6) + dump("0", 1) + NL,
                     'fmt: dz "ab%dcd"'),
         stdout_re=r"([0-9A-F]{2}) 5 61 62 31 32 33 00 \1 \n\n"),
]


def scan_case(name, text, fmt, kinds, count):
    """sscanf of text with fmt into destinations d0..; kinds lists per
    destination 'w' (print the word) or a byte count to dump; count is the
    expected result. The destinations start filled with 0xEE."""
    body = call("memset", "#d0", 0xEE, 64)
    dests = ["#d%d" % k for k in range(len(kinds))]
    body += call("sscanf", "#inp", "#fmt", *dests, variadic=True) + HEX
    for k, kind in enumerate(kinds):
        if kind == "w":
            body += "        ld d%d\n" % k + HEX
        else:
            body += dump("d%d" % k, kind)
    data = "inp: dz %s\nfmt: dz %s\n" % (asm_string(text), asm_string(fmt))
    data += "\n".join("d%d: ds 16" % k for k in range(4))
    return case(name, src=program(body + NL, data), stdout=count + "\n\n")


SCANS = [
    ("blanks then number and word", "  12 abc", "%d %s", ["w", 4], "0002 000C 61 62 63 00 "),
    ("width splits digits", "12345", "%3d%d", ["w", "w"], "0002 007B 002D "),
    ("no 0x prefix", "0x1F", "%x", ["w"], "0001 0000 "),
    ("unsigned takes no sign", "-7", "%u", ["w"], "0000 0000 "),
    ("negative", "-12", "%d", ["w"], "0001 FFF4 "),
    ("lone minus", "-", "%d", ["w"], "0000 0000 "),
    ("c keeps the blank", " x", "%c", [2], "0001 20 EE "),
    ("c with width ends with NUL", "abc", "%2c", [3], "0001 61 62 00 "),
    ("c wider than the input", "ab", "%5c", [4], "0001 61 62 00 EE "),
    ("c at the end of input", "", "%c", [2], "0000 00 EE "),
    ("literal mismatch passed over", "1;2", "%d,%d", ["w", "w"], "0001 0001 0000 "),
    ("literal match", "1,2", "%d,%d", ["w", "w"], "0002 0001 0002 "),
    ("blanks before a literal are skipped", "1 \t,2", "%d,%d", ["w", "w"], "0002 0001 0002 "),
    ("binary", "101", "%b", ["w"], "0001 0005 "),
    ("octal stops at 9", "19", "%o", ["w"], "0001 0001 "),
    ("hex cases and wrap", "ff FFFF 70000", "%x%x%u", ["w", "w", "w"], "0003 00FF FFFF 1170 "),
    ("letters beyond the base", "z G", "%x%x", ["w", "w"], "0000 0000 0000 "),
    ("unknown conversion gives 0", "12", "%d %ld", ["w"], "0000 000C "),
    ("percent at the end gives 0", "5", "%d%", ["w"], "0000 0005 "),
    ("percent item takes a destination", "5%6", "%d%%%d", ["w", 2, "w"], "0002 0005 EE EE 0006 "),
    ("string width", "abcdef", "%3s%s", [4, 4], "0002 61 62 63 00 64 65 66 00 "),
    ("empty input stores", "", "%d%s", ["w", 2], "0000 0000 00 EE "),
    ("tab is blank, CR is not", "\t7 \r8", "%d%d", ["w", "w"], "0001 0007 0000 "),
    ("line feed is no blank", "a\nb c", "%s", [4], "0001 61 0A 62 00 "),
    ("single digit width", "12 34", "%1d%d", ["w", "w"], "0002 0001 0002 "),
    ("c with width starts before the blanks", " ab", "%3c", [5], "0001 20 61 62 00 EE "),
    ("the sign is no digit of the width", "-123", "%2d%d", ["w", "w"], "0002 FFF4 0003 "),
    ("colon and at-sign are no digits", "12:@", "%d%c%x", ["w", 1, "w"], "0002 000C 3A 0000 "),
    ("an item without digits leaves the input", "2 8", "%b%o%x", ["w", "w", "w"],
     "0002 0000 0002 0008 "),
]
CASES += [scan_case("sscanf " + n, t, f, k, c) for n, t, f, k, c in SCANS]

# Stores at the end of the data space go on at data address 0, which is the
# program's first data byte (z0). A word at 0xFFFF has its high byte at 0.
SCAN_WRAP = (
    ".data\nz0: db 0xEE, 0xEE, 0xEE, 0xEE, 0xEE\n.code\n" +
    call("sscanf", "#hexin", "#fx", 0xFFFF, variadic=True) + HEX + dump("0xFFFF", 1) + dump("0", 3) + NL +
    call("sscanf", "#strin", "#fs", 0xFFFE, variadic=True) + HEX + dump("0xFFFE", 2) + dump("0", 3) + NL +
    call("sscanf", "#strin", "#fc", 0xFFFF, variadic=True) + HEX + dump("0xFFFF", 1) + dump("0", 4) + NL)

# Destinations inside the input: the scanner reads a copy of the input, so
# the second item still sees "defg" after the first one overwrote it, and a
# number stored over the digits after it does not change them.
SCAN_INSIDE = (
    call("sscanf", "#inp", "#fss", "#inp+4", "#inp", variadic=True) + HEX + dump("inp", 9) + NL +
    call("sscanf", "#num", "#fdd", "#num+2", "#w", variadic=True) + HEX + "        ld w\n" + HEX +
    dump("num", 6) + NL)

CASES += [
    case("sscanf stores wrap at the end of the data space",
         src=program(SCAN_WRAP, 'hexin: dz "1234"\nstrin: dz "abc"\nfx: dz "%x"\nfs: dz "%s"\nfc: dz "%3c"'),
         stdout="0001 34 12 EE EE \n0001 61 62 63 00 EE \n0001 61 62 63 00 EE \n\n"),
    case("sscanf destinations inside its input",
         src=program(SCAN_INSIDE, 'inp: dz "abc defg"\nnum: dz "1 234"\nfss: dz "%s%s"\nfdd: dz "%d%d"\n'
                     'w: dw 0'),
         stdout="0002 64 65 66 67 00 62 63 00 00 \n0002 00EA 31 20 01 00 34 00 \n\n"),
]

CASES += [
    # scanf reads one line per call (CR dropped); at end of input it gives
    # 0xFFFF and stores nothing.
    case("scanf lines then end of input",
         src=program(call("scanf", "#f1", "#w1", "#s1", variadic=True) + HEX +
                     "        ld w1\n" + HEX + show("s1") + NL +
                     call("scanf", "#f2", "#w2", variadic=True) + HEX + "        ld w2\n" + HEX + NL +
                     call("scanf", "#f2", "#w3", variadic=True) + HEX + "        ld w3\n" + HEX + NL +
                     call("fscanf", 99, "#f2", "#w3", variadic=True) + HEX + NL,
                     'f1: dz "%d %s"\nf2: dz "%d"\nw1: dw 0\ns1: ds 20\nw2: dw 0\nw3: dw 0xEEEE'),
         stdin="12 ab\n7\r\n",
         stdout="0002 000C [ab]\n0001 0007 \nFFFF EEEE \nFFFF \n\n"),
    case("fscanf on standard input",
         src=program(call("fscanf", 1, "#f", "#w", variadic=True) + HEX + "        ld w\n" + HEX + NL,
                     'f: dz "%x"\nw: dw 0'),
         stdin="beef\n", stdout="0001 BEEF \n\n"),
]

# ACC, not the depth of the stack, says where the first argument lies: the
# word pushed before it is never read. printf and fprintf on the standard
# streams are copied to the capture stream; sprintf writes no stream.
VARIADIC = (
    call("sprintf", 0x1111, "#buf", "#fd", 5, acc=3) + DEC + show("buf") + NL +
    call("sscanf", 0x2222, "#nine", "#fd", "#w", acc=3) + HEX + "        ld w\n" + HEX + NL)
CAPTURED = (
    call("fopen", "#nm", "#mw") + "        st strm\n" + call("setCapture", "strm") +
    call("printf", "#fd", 1, variadic=True) + call("fprintf", 3, "#fd", 2, variadic=True) +
    call("fprintf", 2, "#fd", 3, variadic=True) + call("sprintf", "#buf", "#fd", 4, variadic=True) +
    call("setCapture", 0) + call("fclose", "strm"))

CASES += [
    case("variadic calls find their first argument by ACC",
         src=program(VARIADIC, 'buf: ds 20\nfd: dz "%d"\nnine: dz "9"\nw: dw 0'),
         stdout="1 [5]\n0001 0009 \n\n"),
    case("printf and fprintf are copied to the capture stream",
         src=program(CAPTURED, 'nm: dz "CAP"\nmw: dz "w"\nfd: dz "<%d>"\nstrm: dw 0\nbuf: ds 20'),
         stdout="<1><3>\n", stderr="<2>", expect_files={"CAP": "<1><2><3>"}),
]


def file_round_trip(name):
    """fprintf two lines into the file name, then fscanf them back: a line
    that converts nothing gives 0, the end of the file 0xFFFF."""
    scan = "        ld w\n" + HEX + show("t") + NL
    body = (call("RDsetup", ord("R"), 16) + call("fopen", "#nm", "#mw") + "        st strm\n" +
            call("fprintf", "strm", "#f1", 12, "#ab", variadic=True) + DEC +
            call("fprintf", "strm", "#f2", variadic=True) + DEC + NL + call("fclose", "strm") +
            call("fopen", "#nm", "#mr") + "        st strm\n" +
            call("fscanf", "strm", "#f3", "#w", "#t", variadic=True) + HEX + scan +
            call("fscanf", "strm", "#f4", "#w", variadic=True) + HEX + scan +
            call("fscanf", "strm", "#f4", "#w", variadic=True) + HEX + scan)
    data = ('nm: dz "%s"\nmw: dz "w"\nmr: dz "r"\nf1: dz "%%d-%%s", 10\nf2: dz "x", 10\n'
            'f3: dz "%%d-%%s"\nf4: dz "%%d"\nab: dz "ab"\nstrm: dw 0\nw: dw 0\nt: ds 20' % name)
    return program(body, data)


FILE_OUT = "6 2 \n0002 000C [ab]\n0000 0000 [ab]\nFFFF 0000 [ab]\n\n"

CASES += [
    case("fprintf and fscanf on a host file", src=file_round_trip("F"), stdout=FILE_OUT,
         expect_files={"F": "12-ab\nx\n"}),
    case("fprintf and fscanf on a RAM-drive file", src=file_round_trip("R:0"), stdout=FILE_OUT),
    # An empty line is a line: it gives 0, not the end of input. A line of
    # more than 127 characters is read in two parts.
    case("scanf: empty line and a line longer than 127 characters",
         src=program("".join(call("scanf", "#f", "#t", variadic=True) + HEX + show("t") + NL
                             for _ in range(4)),
                     'f: dz "%s"\nt: ds 140'),
         stdin="\n" + "L" * 130 + "\n",
         stdout="0000 []\n0001 [%s]\n0001 [LLL]\nFFFF [LLL]\n\n" % ("L" * 127)),
]

if __name__ == "__main__":
    run_file(CASES)
