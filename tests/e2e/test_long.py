"""32-bit arithmetic at the overflow edges, the long remainder cell, values
that wrap at the end of the data space, and whole programs whose answers come
from outside: 12!, CRC-32 of "123456789" and the primes below 10000."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from libcalls import HEX, NL, call, dump, program, show  # noqa: E402

M = 0xFFFFFFFF

# (call, first, second, stored, ACC or None when ACC must stay, remainder cell or None)
BINARY = [
    ("longadd", M, 1, 0, 1, None), ("longadd", 1, 1, 2, 0, None),
    ("longadd", 0x7FFFFFFF, 1, 0x80000000, 0, None), ("longadd", 0x80000000, 0x80000000, 0, 1, None),
    ("longadd", 0xFFFF, 1, 0x10000, 0, None),
    ("longsub", 0, 1, M, 1, None), ("longsub", 5, 3, 2, 0, None), ("longsub", 3, 3, 0, 0, None),
    ("longsub", 0x80000000, 1, 0x7FFFFFFF, 0, None), ("longsub", 0x10000, 1, 0xFFFF, 0, None),
    ("longcmp", M, 1, M, 1, None), ("longcmp", 1, M, 1, 0xFFFF, None), ("longcmp", 7, 7, 7, 0, None),
    ("longcmp", 0x10000, 0xFFFF, 0x10000, 1, None),
    ("longmul", 0x10000, 0x10000, 0, None, 0), ("longmul", 12345, 6789, 83810205, None, 83810205),
    ("longmul", M, M, 1, None, 1), ("longmul", 0xFFFF, 0xFFFF, 0xFFFE0001, None, 0xFFFE0001),
    ("longdiv", 7, 2, 3, None, 1), ("longdiv", M, 0x10, 0x0FFFFFFF, None, 15),
    ("longdiv", 0x12345678, 0x10000, 0x1234, None, 0x5678), ("longdiv", 3, 7, 0, None, 3),
    ("longdiv", 5, 0, 0, None, 5), ("longdiv", M, M, 1, None, 0),
    ("longcpy", 1, 0xCAFEBABE, 0xCAFEBABE, None, None),
]

# (call, operand, stored, ACC or None)
UNARY = [
    ("longshl", 0x80000001, 2, 1), ("longshl", 0x40000000, 0x80000000, 0), ("longshl", 0xFFFF, 0x1FFFE, 0),
    ("longshr", 0x80000001, 0x40000000, 1), ("longshr", 2, 1, 0), ("longshr", 0x10000, 0x8000, 0),
    ("longtst", 0, 0, 0), ("longtst", 0x10000, 0x10000, 1), ("longtst", 0x80000000, 0x80000000, 1),
]


# A destination that overlaps the long remainder cell at __end + 2: the result
# is stored first and the remainder cell after it. (call, destination offset
# from the cell, first, second, the 8 bytes from the cell - 1 afterwards).
CELL_OVERLAPS = [
    ("longdiv", 0, 7, 2, "EE 01 00 00 00 EE EE EE"),
    ("longdiv", 1, 0x12345678, 0x10000, "EE 78 56 00 00 00 EE EE"),
    ("longmul", -1, 0x01020304, 2, "08 08 06 04 02 EE EE EE"),
    ("longmul", 3, 0x01020304, 0x100, "EE 00 04 03 02 04 03 02"),
]


def words(v):
    return "%d, %d" % (v & 0xFFFF, v >> 16)


def le(v):
    return "".join("%02X " % (v >> (8 * k) & 0xFF) for k in range(4))


def arith():
    body, data, out = "", [], ""
    for n, (name, a, b, stored, acc, cell) in enumerate(BINARY):
        data.append("x%d: dw %s\ny%d: dw %s" % (n, words(a), n, words(b)))
        body += call("longset", "#__end+2", 0xEEEE) + call(name, "#x%d" % n, "#y%d" % n, acc=0x5A5A)
        body += HEX + dump("x%d" % n, 4) + dump("__end+2", 4) + NL
        out += "%04X %s%s\n" % (0x5A5A if acc is None else acc, le(stored), le(0xEEEE if cell is None else cell))
    for n, (name, a, stored, acc) in enumerate(UNARY):
        data.append("u%d: dw %s" % (n, words(a)))
        body += call(name, "#u%d" % n, acc=0x5A5A) + HEX + dump("u%d" % n, 4) + NL
        out += "%04X %s\n" % (0x5A5A if acc is None else acc, le(stored))
    # longset widens with zeros and returns the value.
    data.append("s: dw 0xAAAA, 0xAAAA")
    body += call("longset", "#s", 0xFFFF) + HEX + dump("s", 4) + NL
    out += "FFFF FF FF 00 00 \n"
    # One address in both slots: both operands are read before the store.
    for name, v, stored, cell in (("longadd", 0x40000001, 0x80000002, None), ("longsub", 9, 0, None),
                                  ("longmul", 3, 9, 9), ("longdiv", 9, 1, 0)):
        data.append("z%s: dw %s" % (name, words(v)))
        body += call("longset", "#__end+2", 0xEEEE) + call(name, "#z" + name, "#z" + name)
        body += dump("z" + name, 4) + dump("__end+2", 4) + NL
        out += le(stored) + le(0xEEEE if cell is None else cell) + "\n"
    return program(body, "\n".join(data)), out + "\n"


ARITH_SRC, ARITH_OUT = arith()


def cell_overlap():
    body, data, out = "", [], ""
    for n, (name, at, a, b, window) in enumerate(CELL_OVERLAPS):
        data.append("ca%d: dw %s\ncb%d: dw %s" % (n, words(a), n, words(b)))
        dest = "#__end+%d" % (2 + at)
        body += call("memset", "#__end+1", 0xEE, 8) + call("longcpy", dest, "#ca%d" % n)
        body += call(name, dest, "#cb%d" % n) + dump("__end+1", 8) + NL
        out += window + " \n"
    return program(body, "\n".join(data)), out + "\n"


CELL_SRC, CELL_OUT = cell_overlap()

# A long value at 0xFFFE continues at data address 0, the program's first
# data byte here.
WRAP = (".data\nz0: db 0xEE, 0xEE, 0xEE, 0xEE\n.code\n" +
        call("longset", 0xFFFE, 0x1234) + dump("0xFFFE", 2) + dump("0", 3) +
        call("longadd", 0xFFFE, "#one") + dump("0xFFFE", 2) + dump("0", 3) +
        call("longcpy", "#cp", 0xFFFE) + dump("cp", 4) + NL)

FACT = (
    call("longset", "#x", 1) + "        ld #2\n        st k\n"
    "floop:  push #t\n        push k\n        sys longset\n        addsp 4\n" +
    call("longmul", "#x", "#t") +
    "        ld k\n        cmp #12\n        jnz fdone\n        ld k\n        inc\n        st k\n        jmp floop\n"
    "fdone:" + call("ltoa", "#x", "#buf", 10) + show("buf") +
    call("longset", "#t", 13) + call("longmul", "#x", "#t") + call("ltoa", "#x", "#buf", 10) + show("buf") +
    call("ltoa", "#x", "#buf", 0xFFF6) + show("buf") + NL
)

# Reflected CRC-32, polynomial 0xEDB88320, a bit at a time with longshr.
CRC = (
    call("longset", "#crc", 0xFFFF) + "        st crc+2\n"
    "        ldi #msg\n        sti p\n"
    "cbyte:  ld p\n        tai\n        ldb [i]\n        jz cend\n        xor crc\n        st crc\n"
    "        ld #8\n        st k\n"
    "cbit:   push #crc\n        sys longshr\n        addsp 2\n        jz cnext\n"
    "        ld crc\n        xor #0x8320\n        st crc\n        ld crc+2\n        xor #0xEDB8\n        st crc+2\n"
    "cnext:  ld k\n        dec\n        st k\n        jnz cbit\n"
    "        ld p\n        inc\n        st p\n        jmp cbyte\n"
    "cend:   ld crc\n        com\n        st crc\n        ld crc+2\n        com\n        st crc+2\n" +
    call("ltoa", "#crc", "#buf", 16) + show("buf") + NL
)

SIEVE = (
    call("malloc", 10000) + "        st arr\n" + call("memset", "arr", 1, 10000) +
    "        ld #2\n        st vi\n"
    "outer:  ld vi\n        mul vi\n        st vj\n        cmp #10000\n        ult\n        jz count\n"
    "        ld arr\n        add vi\n        tai\n        ldb [i]\n        jz nexti\n"
    "inner:  ld vj\n        cmp #10000\n        ult\n        jz nexti\n"
    "        ld arr\n        add vj\n        tai\n        clr\n        stb [i]\n"
    "        ld vj\n        add vi\n        st vj\n        jmp inner\n"
    "nexti:  ld vi\n        inc\n        st vi\n        jmp outer\n"
    "count:  clr\n        st n\n        ld #2\n        st vj\n"
    "cl:     ld vj\n        cmp #10000\n        ult\n        jz done\n"
    "        ld arr\n        add vj\n        tai\n        ldb [i]\n        add n\n        st n\n"
    "        ld vj\n        inc\n        st vj\n        jmp cl\n"
    "done:" + call("printf", "#fmt", "n", variadic=True)
)

DATA = ('x: dw 0, 0\nt: dw 0, 0\nk: dw 0\nbuf: ds 40\ncrc: dw 0, 0\np: dw 0\nmsg: dz "123456789"\n'
        'one: dw 1, 0\ncp: dw 0, 0\narr: dw 0\nvi: dw 0\nvj: dw 0\nn: dw 0\nfmt: dz "%d primes", 10\n')

ROUND = "".join(
    call("atol", "#t%d" % k, "#x", 10) + call("ltoa", "#x", "#buf", 0xFFF6) + show("buf") +
    call("ltoa", "#x", "#buf", 10) + show("buf") + NL for k in range(3))
ROUND_DATA = DATA + 't0: dz "-2147483648"\nt1: dz "2147483647"\nt2: dz "-0"\n'

CASES = [
    case("arithmetic edges and the remainder cell", src=ARITH_SRC, stdout=ARITH_OUT),
    case("a destination overlapping the remainder cell", src=CELL_SRC, stdout=CELL_OUT),
    case("long values wrap at the end of the data space", src=program(WRAP, DATA),
         stdout="34 12 00 00 EE 35 12 00 00 EE 35 12 00 00 \n\n"),
    case("factorials", src=program(FACT, DATA), stdout="[479001600][1932053504][1932053504]\n\n"),
    case("crc-32 of 123456789", src=program(CRC, DATA), stdout="[CBF43926]\n\n"),
    case("sieve below 10000", src=program(SIEVE, DATA), stdout="1229 primes\n\n"),
    case("text round trips", src=program(ROUND, ROUND_DATA),
         stdout="[-2147483648][2147483648]\n[2147483647][2147483647]\n[0][0]\n\n"),
]

if __name__ == "__main__":
    run_file(CASES)
