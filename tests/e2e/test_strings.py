"""Strings, bytes, character classes and case: results, edge cases,
overlapping copies, wrapping at the end of the data space, and texts that
have no NUL anywhere in the data space."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from libcalls import DEC, HEX, NL, call, dump, program, show  # noqa: E402


def off(label):
    """Prints ACC minus the address of label, in hex."""
    return "        sub #%s\n" % label + HEX


def acc_kept(name, *args):
    """Makes a call that must leave ACC alone, with 0x5A5A in ACC."""
    return call(name, *args, acc=0x5A5A) + HEX


COPY = (
    # strcpy returns the destination; strncpy pads with NULs or writes none.
    call("memset", "#d", 0xEE, 24) +
    call("strcpy", "#d", "#abc") + off("d") + dump("d", 5) + NL +
    call("memset", "#d", 0xEE, 24) +
    call("strncpy", "#d", "#abc", 6) + off("d") + dump("d", 7) + NL +
    call("memset", "#d", 0xEE, 24) +
    call("strncpy", "#d", "#abc", 3) + dump("d", 4) +
    call("strncpy", "#d", "#abc", 0) + dump("d", 1) + NL +
    call("strcpy", "#d", "#abc") + call("strcat", "#d", "#xy") + off("d") + show("d") +
    call("strcat", "#d", "#empty") + show("d") + NL +
    # stpcpy takes its source from slot 0 and returns the NUL's address.
    call("memset", "#d", 0xEE, 24) +
    call("stpcpy", "#d", "#abc") + off("d") + dump("d", 5) +
    call("stpcpy", "#d", "#empty") + off("d") + NL
)

COMPARE_PAIRS = [("abc", "abc", "0000"), ("abc", "abd", "FFFF"), ("abd", "abc", "0001"),
                 ("ab", "abc", "FFFF"), ("abc", "ab", "0001"), ("", "", "0000"),
                 ("\x80", "a", "0001"), ("a", "\xff", "FFFF")]


def compare_prog():
    body, data = "", ""
    for n, (a, b, _) in enumerate(COMPARE_PAIRS):
        data += "a%d: dz %s\nb%d: dz %s\n" % (n, lit(a), n, lit(b))
        body += call("strcmp", "#a%d" % n, "#b%d" % n) + HEX
    body += NL
    for s, p in (("hello", "he"), ("hello", ""), ("he", "hello"), ("", ""), ("hex", "hey")):
        data += "p_%s_%s: dz %s\n" % (s or "e", p or "e", lit(p))
        data += "s_%s_%s: dz %s\n" % (s or "e", p or "e", lit(s))
        body += call("strbeg", "#s_%s_%s" % (s or "e", p or "e"), "#p_%s_%s" % (s or "e", p or "e")) + HEX
    body += NL
    # memcmp compares unsigned; count 0 is equal whatever the bytes.
    data += "m1: db 1, 0x80, 3\nm2: db 1, 0x7F, 4\n"
    body += (call("memcmp", "#m1", "#m2", 0) + HEX + call("memcmp", "#m1", "#m2", 1) + HEX +
             call("memcmp", "#m1", "#m2", 2) + HEX + call("memcmp", "#m2", "#m1", 2) + HEX + NL)
    return program(body, data)


def lit(s):
    from libcalls import asm_string
    return asm_string(s)


SEARCH = (
    call("strchr", "#hay", ord("c")) + off("hay") +
    call("strchr", "#hay", 0) + off("hay") +
    call("strchr", "#hay", ord("z")) + HEX +
    call("strchr", "#hay", 0x163) + off("hay") + NL +
    call("strstr", "#hay", "#pat") + off("hay") +
    call("strstr", "#hay", "#nopat") + HEX +
    call("strstr", "#hay", "#empty") + off("hay") +
    call("strstr", "#empty", "#empty") + HEX +
    call("strstr", "#pat", "#hay") + HEX +
    call("strstr", "#hay", "#hay") + off("hay") + NL +
    call("memchr", "#hay", ord("c"), 0) + HEX +
    call("memchr", "#hay", ord("c"), 3) + HEX +
    call("memchr", "#hay", ord("c"), 7) + off("hay") +
    call("memchr", "#hay", 0x100, 9) + off("hay") + NL
)

MEMORY = (
    # memcpy with overlap in both directions gives what a separate buffer gives.
    call("strcpy", "#d", "#letters") + call("memcpy", "#d+2", "#d", 5) + off("d+2") + show("d") +
    call("strcpy", "#d", "#letters") + call("memcpy", "#d", "#d+2", 5) + off("d") + show("d") +
    call("strcpy", "#d", "#letters") + call("memcpy", "#d", "#d", 5) + show("d") +
    call("memcpy", "#d", "#abc", 0) + show("d") + NL +
    call("memset", "#d", 0x141, 3) + off("d") + show("d") + call("memset", "#d", 0, 0) + show("d") + NL
)

CASE_CALLS = (
    call("toupper", 0x161) + HEX + call("toupper", 0xFFFF) + HEX + call("toupper", ord("{")) + HEX +
    call("tolower", ord("A")) + HEX + call("tolower", ord("[")) + HEX + call("tolower", 0xC4) + HEX + NL +
    call("strcpy", "#d", "#mixed") + acc_kept("strupr", "#d") + show("d") +
    acc_kept("strlwr", "#d") + show("d") + NL +
    # strrev and strset keep ACC and the length; strset with 0 clears.
    call("strcpy", "#d", "#letters") + acc_kept("strrev", "#d") + show("d") +
    call("strcpy", "#d", "#abc") + acc_kept("strrev", "#d") + show("d") +
    acc_kept("strrev", "#empty") + show("empty") + NL +
    acc_kept("strset", "#d", 0x178) + show("d") + call("strset", "#d", 0) + dump("d", 4) + NL
)

INTEGERS = (
    call("min", 0xFFFF, 1) + HEX + call("max", 0xFFFF, 1) + HEX + call("min", 0x8000, 0x7FFF) + HEX +
    call("max", 5, 5) + HEX + NL +
    call("abs", 0xFFFB) + HEX + call("abs", 5) + HEX + call("abs", 0x8000) + HEX + call("abs", 0) + HEX + NL +
    "".join(call("sqrt", v) + DEC for v in (0, 1, 2, 3, 6, 7, 90, 65280, 65281, 65535)) + NL
)

CONCAT = (
    call("memset", "#d", 0xEE, 24) +
    call("concat", "#d", "#abc", "#empty", "#xy", "#abc", variadic=True) + HEX + show("d") + NL +
    call("concat", "#d", variadic=True) + HEX + dump("d", 2) + NL +
    # With 0 in ACC there is no destination: nothing is written.
    call("memset", "#d", 0xEE, 4) + call("concat", acc=0) + HEX + dump("d", 2) + NL
)

STRDUP = (
    # An empty heap gives the first block at UniMem + 9, here __end + 9.
    call("strdup", "#abc") + off("__end+9") + dump("__end+6", 8) + NL +
    call("strdup", "#empty") + off("__end+16") + dump("__end+13", 5) + NL +
    # Fill the heap up to 0xFFFC: no room for another block and its end tag.
    call("malloc", "#0xFFFF-__end-23") + HEX + call("strdup", "#abc") + HEX +
    call("strdup", "#empty") + HEX + NL
)

# strdup of a string that lies past the heap end, where the new block's header
# and end tag go: (offset of the string from __end, text). The copy is the
# string as it stood at the call.
STRDUP_PAST_END = [(7, "ab"), (8, "wxyz"), (11, "ABCDEFGH")]


def strdup_past_end_prog():
    body = ""
    for at, text in STRDUP_PAST_END:
        body += ("        clr\n        stb __end+6\n" + call("strcpy", "#__end+%d" % at, "#t_" + text) +
                 call("strdup", "#__end+%d" % at) + off("__end") + dump("__end+6", len(text) + 4) + NL)
    return program(body, "\n".join('t_%s: dz "%s"' % (t, t) for _, t in STRDUP_PAST_END))


def strdup_past_end_expect():
    return "".join("0009 02 %02X 00 %s00 \n" % (len(t) + 1, "".join("%02X " % ord(c) for c in t))
                   for _, t in STRDUP_PAST_END) + "\n"


DATA = ('d: ds 32\nabc: dz "abc"\nxy: dz "xy"\nempty: db 0\nhay: dz "aabaabc"\npat: dz "aabc"\n'
        'nopat: dz "abd"\nletters: dz "abcdefgh"\nmixed: dz "aZ09", 0xE4, "{`@"\n')

# Wrapping: "abc" starting at 0xFFFE continues at data address 0, which is
# this program's first data byte.
WRAP = (
    "        ld #'a'\n        stb 0xFFFE\n        ld #'b'\n        stb 0xFFFF\n" +
    call("strlen", 0xFFFE) + DEC + call("strcpy", "#d", 0xFFFE) + show("d") +
    call("strupr", 0xFFFE) + dump("0xFFFE", 2) + dump("0", 2) +
    call("memcpy", 0xFFFF, "#d", 3) + dump("0xFFFF", 1) + dump("0", 3) + NL
)


def wrap_prog():
    return program(".data\nz0: db 'c', 0, 0, 0\n.code\n" + WRAP, DATA)


# Overlapping copies whose ranges run past 0xFFFF: the text "ABCDEFGHIJK" lies
# from 0xFFFA to data address 4 (the program's first data bytes), EE bytes
# behind it. (call, destination, source, count or None for a string copy).
# The address comparison alone picks the wrong direction when one range
# wraps, so the result is checked against a copy through a separate buffer.
WRAP_START = 0xFFFA
WRAP_OVERLAPS = [
    ("memcpy", 0xFFFE, 0xFFFC, 6), ("memcpy", 0x0001, 0xFFFD, 6), ("memcpy", 0xFFFC, 0x0000, 5),
    ("strcpy", 0x0001, 0xFFFD, None), ("stpcpy", 0x0000, 0xFFFE, None), ("strcpy", 0xFFFE, 0xFFFC, None),
]


def wrap_window():
    return {(WRAP_START + k) & 0xFFFF: c for k, c in enumerate(b"ABCDEFGHIJK\0\xee\xee\xee\xee")}


def wrap_overlap_prog():
    body = ""
    for name, dst, src, count in WRAP_OVERLAPS:
        body += "".join("        ld #%d\n        stb %d\n" % (c, a) for a, c in wrap_window().items())
        args = (dst, src) if count is None else (dst, src, count)
        body += call(name, *args) + HEX + dump(WRAP_START, 16) + NL
    return program(".data\nz0: ds 16\n.code\n" + body)


def wrap_overlap_expect():
    out = ""
    for name, dst, src, count in WRAP_OVERLAPS:
        mem = wrap_window()
        n = count
        if n is None:
            n = 0
            while mem[(src + n) & 0xFFFF]:
                n += 1
            n += 1
        moved = [mem[(src + i) & 0xFFFF] for i in range(n)]
        for i, c in enumerate(moved):
            mem[(dst + i) & 0xFFFF] = c
        acc = (dst + n - 1) & 0xFFFF if name == "stpcpy" else dst
        out += "%04X " % acc + "".join("%02X " % mem[(WRAP_START + k) & 0xFFFF] for k in range(16)) + "\n"
    return out + "\n"


def nonul(*calls_and_expect):
    """Programs that fill the whole data space with 'A' (no NUL anywhere),
    make one call with arguments free of 0 bytes and print ACC in decimal.
    The pushed arguments themselves are the only other bytes."""
    out = []
    for name, args, variadic, want in calls_and_expect:
        body = (call("memset", 1, 0x41, 0xFFFF) + "        ld #0x41\n        stb 0\n" +
                "".join("        push #%d\n" % a for a in args) +
                ("        ld #%d\n" % len(args) if variadic else "        ld #0x4343\n") +
                "        sys %s\n        call pdec\n" % name)
        out.append(case("no NUL in the data space: %s %s" % (name, args), src=program(body),
                        stdout=want + "\n"))
    return out


# Overlapping copies: d holds "abcdef"; (call, destination offset, source
# offset, ACC minus d, the first 14 bytes of d afterwards). The length is
# fixed before copying, so nothing runs away and the result is as through a
# separate buffer in both directions.
OVERLAPS = [
    ("strcpy", 2, 0, "0002", "61 62 61 62 63 64 65 66 00 EE EE EE EE EE "),
    ("strcpy", 0, 2, "0000", "63 64 65 66 00 66 00 EE EE EE EE EE EE EE "),
    ("strcat", 0, 0, "0000", "61 62 63 64 65 66 61 62 63 64 65 66 00 EE "),
    ("strcat", 0, 2, "0000", "61 62 63 64 65 66 63 64 65 66 00 EE EE EE "),
    ("strcat", 3, 0, "0003", "61 62 63 64 65 66 61 62 63 64 65 66 00 EE "),
    ("stpcpy", 1, 0, "0007", "61 61 62 63 64 65 66 00 EE EE EE EE EE EE "),
    ("stpcpy", 0, 3, "0003", "64 65 66 00 65 66 00 EE EE EE EE EE EE EE "),
]


def overlap_prog():
    body = ""
    for name, dst, src, _, _ in OVERLAPS:
        body += (call("memset", "#d", 0xEE, 24) + call("strcpy", "#d", "#six") +
                 call(name, "#d+%d" % dst, "#d+%d" % src) + off("d") + dump("d", 14) + NL)
    return program(body, DATA + 'six: dz "abcdef"\n')


# sqrt rounds to the nearer integer: k*k and k*k + k give k, k*k + k + 1
# already gives k + 1 (the square root's midpoint lies between the last two).
SQRT_VALUES = [v for k in range(256) for v in (k * k, k * k + k, k * k + k + 1)] + [65535]


def sqrt_prog():
    body = "        clr\n        st n\n"
    body += "next:   ld n\n        shl #1\n        add #vals\n        tai\n        ld [i]\n        st x\n"
    body += call("sqrt", "x") + DEC
    # CMP leaves 0 in ACC when the values differ: go on until n = count.
    body += "        ld n\n        inc\n        st n\n        cmp #%d\n        jz next\n" % len(SQRT_VALUES) + NL
    data = "vals: dw %s\nn: dw 0\nx: dw 0" % ", ".join(str(v) for v in SQRT_VALUES)
    return program(body, data)


def sqrt_expect():
    def nearest(x):
        r = int(x ** 0.5)
        while r * r > x:
            r -= 1
        while (r + 1) * (r + 1) <= x:
            r += 1
        return r + 1 if (r + 1) * (r + 1) - x <= x - r * r else r
    return "".join("%d " % nearest(v) for v in SQRT_VALUES) + "\n\n"


A, B = 0x4141, 0x4242
CASES = [
    case("copies", src=program(COPY, DATA),
         stdout="0000 61 62 63 00 EE \n0000 61 62 63 00 00 00 EE \n61 62 63 EE 61 \n"
                "0000 [abcxy][abcxy]\n0003 61 62 63 00 EE 0000 \n\n"),
    case("overlapping copies in both directions", src=overlap_prog(),
         stdout="".join(acc + " " + mem + "\n" for _, _, _, acc, mem in OVERLAPS) + "\n"),
    case("compares", src=compare_prog(),
         stdout=" ".join(r for _, _, r in COMPARE_PAIRS) + " \n0001 0001 0000 0001 0000 \n"
                "0000 0000 0001 FFFF \n\n"),
    case("searches", src=program(SEARCH, DATA),
         stdout="0006 0007 0000 0006 \n0003 0000 0000 0000 0000 0000 \n0000 0000 0006 0007 \n\n"),
    case("memory copies and fills", src=program(MEMORY, DATA),
         stdout="0000 [ababcdeh]0000 [cdefgfgh][abcdefgh][abcdefgh]\n0000 [AAAdefgh][AAAdefgh]\n\n"),
    case("case conversion, reverse and set", src=program(CASE_CALLS, DATA),
         stdout="0041 00FF 007B 0061 005B 00C4 \n5A5A [AZ09\xe4{`@]5A5A [az09\xe4{`@]\n"
                "5A5A [hgfedcba]5A5A [cba]5A5A []\n5A5A [xxx]00 00 00 00 \n\n"),
    case("integers", src=program(INTEGERS),
         stdout="FFFF 0001 8000 0005 \n0005 0005 8000 0000 \n0 1 1 2 2 3 9 255 256 256 \n\n"),
    case("sqrt on both sides of every midpoint", src=sqrt_prog(), stdout=sqrt_expect()),
    case("concat", src=program(CONCAT, DATA),
         stdout="0000 [abcxyabc]\n0000 00 62 \n0000 EE EE \n\n"),
    # The big block's address depends on the program's size.
    case("strdup", src=program(STRDUP, DATA),
         stdout_re="0000 02 04 00 61 62 63 00 00 \n0000 02 01 00 00 00 \n"
                "[0-9A-F]{4} 0000 0000 \n\n"),
    case("strdup of a string where the new block's headers go", src=strdup_past_end_prog(),
         stdout=strdup_past_end_expect()),
    case("strings wrap at the end of the data space", src=wrap_prog(),
         stdout="3 [abc]41 42 43 00 61 62 63 00 \n\n"),
    case("overlapping copies that wrap at the end of the data space", src=wrap_overlap_prog(),
         stdout=wrap_overlap_expect()),
]

CASES += nonul(("strlen", [A], False, "65535"),
               ("strcmp", [A, A], False, "0"),
               ("strstr", [A, B], False, "0"),
               ("strstr", [B, B], False, str(B)),
               ("strcpy", [A, B], False, str(A)),
               ("strcat", [A, B], False, str(A)),
               ("stpcpy", [A, B], False, str(A - 1)),
               ("strdup", [A], False, "0"),
               ("strrev", [A], False, str(0x4343)),
               ("atox", [A], False, str(0xAAAA)),
               ("sprintf", [A, B], True, str(0xFFFF - A)),
               ("sscanf", [A, B], True, "0"))

if __name__ == "__main__":
    run_file(CASES)
