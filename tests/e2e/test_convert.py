"""Number conversions (atoi, atox, itoa, atol, ltoa) in every base at the
extremes of 16 and 32 bits, bases that cannot convert, and the character
class calls swept over every value they can meet."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from libcalls import HEX, NL, asm_string, call, dump, program, show  # noqa: E402


def to_base(v, base):
    digits = ""
    while True:
        d = v % base
        digits = chr(ord("0") + d + (7 if d > 9 else 0)) + digits
        v //= base
        if v == 0:
            return digits


def expect_text(value, base, bits):
    """What a conversion writes: a signed base takes the sign off a negative
    value; a base below 2 writes nothing."""
    mask = (1 << bits) - 1
    sign = ""
    if base & 0x8000:
        base = (-base) & 0x7FFF
        if base >= 2 and value >> (bits - 1) & 1:
            sign, value = "-", (-value) & mask
    if base < 2:
        return "", 0
    t = to_base(value, base)
    return sign + t, len(t)


BASES = [2, 8, 10, 16, 36, -2, -8, -10, -16, -36]
ITOA = [(v, b) for v in (0, 1, 0x7FFF, 0x8000, 0xFFFF) for b in BASES]
ITOA += [(36, 37), (5, 0), (5, 1), (0xFFFF, 0xFFFF), (0xFFFF, 0x8000)]
LTOA = [(v, b) for v in (0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x12345678) for b in BASES]
LTOA += [(7, 0), (0xFFFFFFFF, 0xFFFF), (0xFFFFFFFF, 0x8000)]


def itoa_prog():
    body = ""
    for v, b in ITOA:
        body += call("memset", "#out", 0xEE, 40) + call("itoa", v, "#out", b & 0xFFFF) + HEX + show("out") + NL
    return program(body, "out: ds 40")


def itoa_expect():
    out = ""
    for v, b in ITOA:
        t, n = expect_text(v, b & 0xFFFF, 16)
        out += "%04X [%s]\n" % (n, t)
    return out + "\n"


# In bases above 208 a digit's byte '0' + d wraps past 0xFF; the 7 for the
# letters is added only when that byte lies above '9'. (value, base)
BIG_BASES = [(208, 209), (217, 300), (250, 251), (200, 201), (0x7FFE, 0x7FFF)]


def big_base_prog():
    body = ""
    for v, b in BIG_BASES:
        body += call("memset", "#out", 0xEE, 4) + call("itoa", v, "#out", b) + HEX + dump("out", 2) + NL
    return program(body, "out: ds 4")


def big_base_expect():
    out = ""
    for v, _ in BIG_BASES:
        byte = (ord("0") + v) & 0xFF
        if byte > ord("9"):
            byte = (byte + 7) & 0xFF
        out += "0001 %02X 00 \n" % byte
    return out + "\n"


def ltoa_prog():
    body, data = "", ["out: ds 40"]
    for n, (v, b) in enumerate(LTOA):
        data.append("l%d: dw %d, %d" % (n, v & 0xFFFF, v >> 16))
        body += call("memset", "#out", 0xEE, 40) + call("ltoa", "#l%d" % n, "#out", b & 0xFFFF, acc=0x5A5A)
        body += HEX + show("out") + NL
    return program(body, "\n".join(data))


def ltoa_expect():
    return "".join("5A5A [%s]\n" % expect_text(v, b & 0xFFFF, 32)[0] for v, b in LTOA) + "\n"


ATOI = [("-12abc", 0xFFF4), ("70000", 4464), ("+5", 0), (" 5", 0), ("", 0), ("007", 7),
        ("65535", 0xFFFF), ("-", 0), ("--1", 0), ("12 3", 12)]
ATOX = [("1fz", 31), ("FFFF", 0xFFFF), ("0x10", 0), ("-1", 0xFFFF), ("10000", 0), ("aBcD", 0xABCD),
        ("g", 0)]
ATOL = [("-1", 10, 0xFFFFFFFF), ("4294967296", 10, 0), ("4294967295", 10, 0xFFFFFFFF),
        ("2147483648", 10, 0x80000000), ("-2147483648", 10, 0x80000000), ("ff", 16, 255),
        ("DEADbeef", 16, 0xDEADBEEF), ("101", 2, 5), ("102", 2, 2), ("777", 8, 511),
        ("12", 0, 0), ("0", 1, 0), ("1z", 36, 1), ("G", 36, 0), ("11", 0x8000, 0x8001), ("x", 10, 0)]


def atoi_prog():
    body, data = "", []
    for n, (t, _) in enumerate(ATOI + ATOX):
        data.append("t%d: dz %s" % (n, asm_string(t)))
        body += call("atoi" if n < len(ATOI) else "atox", "#t%d" % n) + HEX
    body += NL
    data.append("dst: ds 4")
    for n, (t, base, _) in enumerate(ATOL):
        data.append("u%d: dz %s" % (n, asm_string(t)))
        body += call("atol", "#u%d" % n, "#dst", base, acc=0x5A5A) + HEX + dump("dst", 4) + NL
    return program(body, "\n".join(data))


def atoi_expect():
    out = "".join("%04X " % v for _, v in ATOI + ATOX) + "\n"
    for _, _, v in ATOL:
        out += "5A5A " + "".join("%02X " % (v >> (8 * k) & 0xFF) for k in range(4)) + "\n"
    return out + "\n"


# Class calls in the order of the mask bits, most significant first.
CLASSES = [
    ("isascii", lambda c: c <= 127),
    ("isalpha", lambda c: 65 <= c <= 90 or 97 <= c <= 122),
    ("islower", lambda c: 97 <= c <= 122),
    ("isupper", lambda c: 65 <= c <= 90),
    ("isdigit", lambda c: 48 <= c <= 57),
    ("isxdigit", lambda c: 48 <= c <= 57 or 65 <= c <= 70 or 97 <= c <= 102),
    ("isalnum", lambda c: 48 <= c <= 57 or 65 <= c <= 90 or 97 <= c <= 122),
    ("isgraph", lambda c: 33 <= c <= 126),
    ("iscntrl", lambda c: c <= 31 or c == 127),
    ("ispunct", lambda c: 33 <= c <= 126 and not (48 <= c <= 57 or 65 <= c <= 90 or 97 <= c <= 122)),
    ("isprint", lambda c: 32 <= c <= 126),
    ("isspace", lambda c: c in (9, 10, 32)),
]
SWEEP = list(range(0, 0x140)) + [0x141, 0x161, 0x130, 0x8041, 0xFF20, 0xFFFF]


def classes_prog():
    """For each value of SWEEP, one mask word of the twelve class results."""
    body = "        clr\n        st n\n"
    body += "next:   ld n\n        shl #1\n        add #vals\n        tai\n        ld [i]\n        st ch\n"
    body += "        clr\n        st mask\n"
    for name, _ in CLASSES:
        body += call(name, "ch") + "        st t\n        ld mask\n        shl #1\n        or t\n        st mask\n"
    body += "        ld mask\n" + HEX
    # CMP leaves 0 in ACC when the values differ: go on until n = count.
    body += "        ld n\n        inc\n        st n\n        cmp #%d\n        jz next\n" % len(SWEEP) + NL
    data = "vals: dw %s\nn: dw 0\nch: dw 0\nmask: dw 0\nt: dw 0" % ", ".join(str(v) for v in SWEEP)
    return program(body, data)


def classes_expect():
    def mask(c):
        m = 0
        for _, f in CLASSES:
            m = m * 2 + (1 if f(c) else 0)
        return m
    return "".join("%04X " % mask(c) for c in SWEEP) + "\n\n"


CASES = [
    case("itoa in every base", src=itoa_prog(), stdout=itoa_expect()),
    case("ltoa in every base", src=ltoa_prog(), stdout=ltoa_expect()),
    case("digits of bases above 208 are bytes", src=big_base_prog(), stdout=big_base_expect()),
    case("atoi atox atol", src=atoi_prog(), stdout=atoi_expect()),
    case("character classes", src=classes_prog(), stdout=classes_expect()),
]

if __name__ == "__main__":
    run_file(CASES)
