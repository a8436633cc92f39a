"""Strings, bytes, character classes and case: results, edge cases,
overlapping copies, wrapping at the end of the data space, and texts that
have no NUL anywhere in the data space.

Most programs are lists of lines of rows (label, code, what it prints), as
tests/harness/rows.py runs them: a failure names the row."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from rows import rows_case  # noqa: E402
from zoktest import case, run_file  # noqa: E402
from libcalls import DEC, HEX, NL, call, dump, program, show  # noqa: E402


def off(label):
    """Prints ACC minus the address of label, in hex."""
    return "        sub #%s\n" % label + HEX


def acc_kept(name, *args):
    """Makes a call that must leave ACC alone, with 0x5A5A in ACC."""
    return call(name, *args, acc=0x5A5A) + HEX


COPY = [
    # strcpy returns the destination; strncpy pads with NULs or writes none.
    [("strcpy", call("memset", "#d", 0xEE, 24) + call("strcpy", "#d", "#abc") + off("d"), 0),
     ("d", dump("d", 5), "61 62 63 00 EE ")],
    [("strncpy of 6", call("memset", "#d", 0xEE, 24) + call("strncpy", "#d", "#abc", 6) + off("d"), 0),
     ("d padded with NULs", dump("d", 7), "61 62 63 00 00 00 EE ")],
    [("strncpy of 3: no NUL", call("memset", "#d", 0xEE, 24) + call("strncpy", "#d", "#abc", 3) + dump("d", 4),
      "61 62 63 EE "),
     ("strncpy of 0 writes nothing", call("strncpy", "#d", "#abc", 0) + dump("d", 1), "61 ")],
    [("strcat", call("strcpy", "#d", "#abc") + call("strcat", "#d", "#xy") + off("d"), 0),
     ("d", show("d"), "[abcxy]"),
     ("strcat of an empty text", call("strcat", "#d", "#empty") + show("d"), "[abcxy]")],
    # stpcpy takes its source from slot 0 and returns the NUL's address.
    [("stpcpy gives the NUL's address", call("memset", "#d", 0xEE, 24) + call("stpcpy", "#d", "#abc") + off("d"), 3),
     ("d", dump("d", 5), "61 62 63 00 EE "),
     ("stpcpy of an empty text", call("stpcpy", "#d", "#empty") + off("d"), 0)],
]

COMPARE_PAIRS = [("abc", "abc", "0000"), ("abc", "abd", "FFFF"), ("abd", "abc", "0001"),
                 ("ab", "abc", "FFFF"), ("abc", "ab", "0001"), ("", "", "0000"),
                 ("\x80", "a", "0001"), ("a", "\xff", "FFFF")]


def compare_rows():
    """The rows and the texts they compare."""
    lines, data = [[], [], []], ""
    for n, (a, b, r) in enumerate(COMPARE_PAIRS):
        data += "a%d: dz %s\nb%d: dz %s\n" % (n, lit(a), n, lit(b))
        lines[0].append(("strcmp of %r and %r" % (a, b), call("strcmp", "#a%d" % n, "#b%d" % n) + HEX, int(r, 16)))
    for s, p, r in (("hello", "he", 1), ("hello", "", 1), ("he", "hello", 0), ("", "", 1), ("hex", "hey", 0)):
        data += "p_%s_%s: dz %s\n" % (s or "e", p or "e", lit(p))
        data += "s_%s_%s: dz %s\n" % (s or "e", p or "e", lit(s))
        lines[1].append(("strbeg of %r with %r" % (s, p),
                         call("strbeg", "#s_%s_%s" % (s or "e", p or "e"), "#p_%s_%s" % (s or "e", p or "e")) + HEX, r))
    # memcmp compares unsigned; count 0 is equal whatever the bytes.
    data += "m1: db 1, 0x80, 3\nm2: db 1, 0x7F, 4\n"
    lines[2] = [("memcmp of 0 bytes", call("memcmp", "#m1", "#m2", 0) + HEX, 0),
                ("memcmp of 1 byte", call("memcmp", "#m1", "#m2", 1) + HEX, 0),
                ("memcmp of 0x80 with 0x7F", call("memcmp", "#m1", "#m2", 2) + HEX, 1),
                ("memcmp of 0x7F with 0x80", call("memcmp", "#m2", "#m1", 2) + HEX, 0xFFFF)]
    return lines, data


def lit(s):
    from libcalls import asm_string
    return asm_string(s)


SEARCH = [
    [("strchr of 'c'", call("strchr", "#hay", ord("c")) + off("hay"), 6),
     ("strchr of NUL", call("strchr", "#hay", 0) + off("hay"), 7),
     ("strchr of 'z'", call("strchr", "#hay", ord("z")) + HEX, 0),
     ("strchr of 0x163 looks for 'c'", call("strchr", "#hay", 0x163) + off("hay"), 6)],
    [("strstr", call("strstr", "#hay", "#pat") + off("hay"), 3),
     ("strstr of a text not there", call("strstr", "#hay", "#nopat") + HEX, 0),
     ("strstr of an empty text", call("strstr", "#hay", "#empty") + off("hay"), 0),
     ("strstr of an empty text in an empty text", call("strstr", "#empty", "#empty") + HEX, 0),
     ("strstr of a longer text", call("strstr", "#pat", "#hay") + HEX, 0),
     ("strstr of itself", call("strstr", "#hay", "#hay") + off("hay"), 0)],
    [("memchr of 0 bytes", call("memchr", "#hay", ord("c"), 0) + HEX, 0),
     ("memchr of 3 bytes", call("memchr", "#hay", ord("c"), 3) + HEX, 0),
     ("memchr of 7 bytes", call("memchr", "#hay", ord("c"), 7) + off("hay"), 6),
     ("memchr of 0x100 finds the NUL", call("memchr", "#hay", 0x100, 9) + off("hay"), 7)],
]

MEMORY = [
    # memcpy with overlap in both directions gives what a separate buffer gives.
    [("memcpy upwards over itself",
      call("strcpy", "#d", "#letters") + call("memcpy", "#d+2", "#d", 5) + off("d+2"), 0),
     ("d", show("d"), "[ababcdeh]"),
     ("memcpy downwards over itself",
      call("strcpy", "#d", "#letters") + call("memcpy", "#d", "#d+2", 5) + off("d"), 0),
     ("d", show("d"), "[cdefgfgh]"),
     ("memcpy onto itself", call("strcpy", "#d", "#letters") + call("memcpy", "#d", "#d", 5) + show("d"),
      "[abcdefgh]"),
     ("memcpy of 0 bytes", call("memcpy", "#d", "#abc", 0) + show("d"), "[abcdefgh]")],
    [("memset of 0x141 writes 'A'", call("memset", "#d", 0x141, 3) + off("d"), 0),
     ("d", show("d"), "[AAAdefgh]"),
     ("memset of 0 bytes", call("memset", "#d", 0, 0) + show("d"), "[AAAdefgh]")],
]

CASE_CALLS = [
    [("toupper of 0x161", call("toupper", 0x161) + HEX, 0x41),
     ("toupper of 0xFFFF", call("toupper", 0xFFFF) + HEX, 0xFF),
     ("toupper of '{'", call("toupper", ord("{")) + HEX, 0x7B),
     ("tolower of 'A'", call("tolower", ord("A")) + HEX, 0x61),
     ("tolower of '['", call("tolower", ord("[")) + HEX, 0x5B),
     ("tolower of 0xC4", call("tolower", 0xC4) + HEX, 0xC4)],
    [("strupr keeps ACC", call("strcpy", "#d", "#mixed") + acc_kept("strupr", "#d"), 0x5A5A),
     ("d", show("d"), "[AZ09\xe4{`@]"),
     ("strlwr keeps ACC", acc_kept("strlwr", "#d"), 0x5A5A),
     ("d", show("d"), "[az09\xe4{`@]")],
    # strrev and strset keep ACC and the length; strset with 0 clears.
    [("strrev keeps ACC", call("strcpy", "#d", "#letters") + acc_kept("strrev", "#d"), 0x5A5A),
     ("d", show("d"), "[hgfedcba]"),
     ("strrev of an odd length", call("strcpy", "#d", "#abc") + acc_kept("strrev", "#d"), 0x5A5A),
     ("d", show("d"), "[cba]"),
     ("strrev of an empty text", acc_kept("strrev", "#empty"), 0x5A5A),
     ("the empty text", show("empty"), "[]")],
    [("strset of 0x178 keeps ACC", acc_kept("strset", "#d", 0x178), 0x5A5A),
     ("d", show("d"), "[xxx]"),
     ("strset of 0 clears", call("strset", "#d", 0) + dump("d", 4), "00 00 00 00 ")],
]

INTEGERS = [
    [("min of -1 and 1", call("min", 0xFFFF, 1) + HEX, 0xFFFF),
     ("max of -1 and 1", call("max", 0xFFFF, 1) + HEX, 1),
     ("min of 0x8000 and 0x7FFF", call("min", 0x8000, 0x7FFF) + HEX, 0x8000),
     ("max of 5 and 5", call("max", 5, 5) + HEX, 5)],
    [("abs of -5", call("abs", 0xFFFB) + HEX, 5),
     ("abs of 5", call("abs", 5) + HEX, 5),
     ("abs of 0x8000", call("abs", 0x8000) + HEX, 0x8000),
     ("abs of 0", call("abs", 0) + HEX, 0)],
    [("sqrt of %d" % v, call("sqrt", v) + DEC, "%d " % r)
     for v, r in ((0, 0), (1, 1), (2, 1), (3, 2), (6, 2), (7, 3), (90, 9), (65280, 255), (65281, 256),
                  (65535, 256))],
]

CONCAT = [
    [("concat of four texts",
      call("memset", "#d", 0xEE, 24) + call("concat", "#d", "#abc", "#empty", "#xy", "#abc", variadic=True) + HEX, 0),
     ("d", show("d"), "[abcxyabc]")],
    [("concat of no texts", call("concat", "#d", variadic=True) + HEX, 0),
     ("d is empty", dump("d", 2), "00 62 ")],
    # With 0 in ACC there is no destination: nothing is written.
    [("concat with 0 in ACC", call("memset", "#d", 0xEE, 4) + call("concat", acc=0) + HEX, 0),
     ("d is untouched", dump("d", 2), "EE EE ")],
]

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


STRDUP_PAST_END_ROWS = [
    [("strdup of %r at __end+%d" % (text, at),
      "        clr\n        stb __end+6\n" + call("strcpy", "#__end+%d" % at, "#t_" + text) +
      call("strdup", "#__end+%d" % at) + off("__end"), 9),
     ("the new block", dump("__end+6", len(text) + 4),
      "02 %02X 00 %s00 " % (len(text) + 1, "".join("%02X " % ord(c) for c in text)))]
    for at, text in STRDUP_PAST_END]
STRDUP_PAST_END_TEXTS = "\n".join('t_%s: dz "%s"' % (t, t) for _, t in STRDUP_PAST_END)


DATA = ('d: ds 32\nabc: dz "abc"\nxy: dz "xy"\nempty: db 0\nhay: dz "aabaabc"\npat: dz "aabc"\n'
        'nopat: dz "abd"\nletters: dz "abcdefgh"\nmixed: dz "aZ09", 0xE4, "{`@"\n')

# Wrapping: "abc" starting at 0xFFFE continues at data address 0, which is
# this program's first data byte.
WRAP = [
    [("strlen from 0xFFFE", "        ld #'a'\n        stb 0xFFFE\n        ld #'b'\n        stb 0xFFFF\n" +
      call("strlen", 0xFFFE) + DEC, "3 "),
     ("strcpy from 0xFFFE", call("strcpy", "#d", 0xFFFE) + show("d"), "[abc]"),
     ("strupr from 0xFFFE: the end", call("strupr", 0xFFFE) + dump("0xFFFE", 2), "41 42 "),
     ("the start", dump("0", 2), "43 00 "),
     ("memcpy to 0xFFFF: the end", call("memcpy", 0xFFFF, "#d", 3) + dump("0xFFFF", 1), "61 "),
     ("the start", dump("0", 3), "62 63 00 ")],
]


def wrap_build(code):
    return program(".data\nz0: db 'c', 0, 0, 0\n.code\n" + code, DATA)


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


def wrap_overlap_rows():
    """Each copy's rows, checked against a copy through a separate buffer."""
    lines = []
    for name, dst, src, count in WRAP_OVERLAPS:
        setup = "".join("        ld #%d\n        stb %d\n" % (c, a) for a, c in wrap_window().items())
        args = (dst, src) if count is None else (dst, src, count)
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
        lines.append([("%s to %04X from %04X" % (name, dst, src), setup + call(name, *args) + HEX, acc),
                      ("0xFFFA to 0x0009", dump(WRAP_START, 16),
                       "".join("%02X " % mem[(WRAP_START + k) & 0xFFFF] for k in range(16)))])
    return lines


def wrap_overlap_build(code):
    return program(".data\nz0: ds 16\n.code\n" + code)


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


OVERLAP_ROWS = [
    [("%s to d+%d from d+%d" % (name, dst, src),
      call("memset", "#d", 0xEE, 24) + call("strcpy", "#d", "#six") +
      call(name, "#d+%d" % dst, "#d+%d" % src) + off("d"), int(acc, 16)),
     ("d", dump("d", 14), mem)]
    for name, dst, src, acc, mem in OVERLAPS]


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
def build(data=""):
    return lambda code: program(code, data)


COMPARES, COMPARE_TEXTS = compare_rows()

CASES = [
    rows_case("copies", COPY, build(DATA)),
    rows_case("overlapping copies in both directions", OVERLAP_ROWS, build(DATA + 'six: dz "abcdef"\n')),
    rows_case("compares", COMPARES, build(COMPARE_TEXTS)),
    rows_case("searches", SEARCH, build(DATA)),
    rows_case("memory copies and fills", MEMORY, build(DATA)),
    rows_case("case conversion, reverse and set", CASE_CALLS, build(DATA)),
    rows_case("integers", INTEGERS, build()),
    case("sqrt on both sides of every midpoint", src=sqrt_prog(), stdout=sqrt_expect()),
    rows_case("concat", CONCAT, build(DATA)),
    # The big block's address depends on the program's size.
    case("strdup", src=program(STRDUP, DATA),
         stdout_re="0000 02 04 00 61 62 63 00 00 \n0000 02 01 00 00 00 \n"
                "[0-9A-F]{4} 0000 0000 \n\n"),
    rows_case("strdup of a string where the new block's headers go", STRDUP_PAST_END_ROWS,
              build(STRDUP_PAST_END_TEXTS)),
    rows_case("strings wrap at the end of the data space", WRAP, wrap_build),
    rows_case("overlapping copies that wrap at the end of the data space", wrap_overlap_rows(),
              wrap_overlap_build),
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
