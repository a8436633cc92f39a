"""The heap: block layout, first fit, splitting, merging in every release
order, the heap end and room left, exhaustion, calloc, realloc in place and
by move, and chains that a program has broken. Addresses are printed
relative to __end, where the program's heap work area starts.

Most programs are lists of lines of rows (label, code, what it prints), as
tests/harness/rows.py runs them: a failure names the row."""
import itertools
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from rows import rows_case  # noqa: E402
from zoktest import case, run_file  # noqa: E402
from libcalls import DEC, HEX, NL, call, dump, program  # noqa: E402

REL = "        sub #__end\n" + HEX  # ACC as an offset from the heap work area


def keep(name):
    return "        st %s\n" % name


def hdr(label, n=3):
    """Dumps the header of the block whose address is in the word at label."""
    return "        ld %s\n        sub #3\n        tai\n        ld #%d\n        call pmem\n" % (label, n)


def fill(label, text):
    """Copies text into the block whose address is in the word at label."""
    return call("strcpy", label, "#t_" + text)


def texts(*ts):
    return "\n".join('t_%s: dz "%s"' % (t, t) for t in ts)


VARS = "\n".join("%s: dw 0" % v for v in ("a", "b", "c", "d", "e", "g", "n", "r1", "r2"))

LAYOUT = [
    [("malloc 10", call("malloc", 10) + keep("a") + REL, 9),
     ("its header", dump("__end+6", 3), "02 0A 00 "),
     ("the end tag behind it", dump("__end+19", 1), "00 ")],
    [("malloc 0", call("malloc", 0) + REL, 0x16),
     ("its header", dump("__end+19", 3), "02 00 00 "),
     ("the end tag behind it", dump("__end+22", 1), "00 ")],
]

REUSE = [
    [("malloc 10, 20 and 5; free of the 20 keeps ACC",
      call("malloc", 10) + keep("a") + call("malloc", 20) + keep("b") + call("malloc", 5) + keep("c") +
      call("free", "b", acc=0x5A5A) + HEX, 0x5A5A),
     ("header of the free block", hdr("b"), "01 14 00 ")],
    # 17 <= 20 <= 17 + 3: the whole block, and its header keeps 20.
    [("malloc 17 takes the whole block", call("malloc", 17) + REL, 0x16),
     ("its header keeps 20", hdr("b"), "02 14 00 ")],
    [("free, then malloc 16", call("free", "b") + call("malloc", 16) + REL, 0x16),
     ("its header", hdr("b"), "02 10 00 "),
     # 20 = 16 + 4: split, a free block of size 1 follows.
     ("the free block of 1 split off behind it",
      "        ld b\n        add #16\n        tai\n        ld #3\n        call pmem\n", "01 01 00 "),
     ("malloc 1", call("malloc", 1) + REL, 0x29),
     ("malloc 1", call("malloc", 1) + REL, 0x35)],
]


def merge_rows(order):
    body = (call("malloc", 4) + keep("a") + call("malloc", 6) + keep("b") + call("malloc", 8) + keep("c") +
            call("malloc", 10) + keep("d") + call("malloc", 2) + keep("e"))
    for v in order:
        body += call("free", v)
    return [("malloc 4, 6, 8, 10, 2; free %s: one merged block" % ", ".join(order), body + hdr("b"), "01 1E 00 "),
            ("the last block is in use", hdr("e"), "02 02 00 "),
            ("free a and e: the heap is empty",
             call("free", "a") + call("free", "e") + dump("__end+6", 1), "00 ")]


MERGES = [merge_rows(p) for p in itertools.permutations("bcd")]

HEAP_END = [
    [("malloc 4, 6, 8: room left shrinks by",
      call("coreleft") + keep("r1") +
      call("malloc", 4) + keep("a") + call("malloc", 6) + keep("b") + call("malloc", 8) + keep("c") +
      call("coreleft") + keep("r2") + "        ld r1\n        sub r2\n" + DEC, "27 "),
     ("free of b: room left grows by", call("free", "b") + call("coreleft") + "        sub r2\n" + DEC, "0 "),
     # Releasing c also takes the free block b below it off the heap.
     ("free of c: room left grows by", call("free", "c") + call("coreleft") + "        sub r2\n" + DEC, "20 "),
     ("the heap ends where b was", hdr("b", 1), "00 "),
     ("malloc 1 comes where b was", call("malloc", 1) + "        sub b\n" + HEX, 0)],
    [("free of a and b: the heap is empty",
      call("free", "a") + call("free", "b") + dump("__end+6", 1), "00 "),
     ("room left is as at the start", call("coreleft") + "        sub r1\n" + HEX, 0)],
    # A heap end 101 bytes below SP leaves 1 byte of room, 100 or less none.
    [("a heap end 101 bytes below SP: room left",
      "        tsa\n        sub #__end+110\n        pusha\n        sys malloc\n        addsp 2\n" + keep("a") +
      call("coreleft") + HEX, 1),
     ("malloc 0, room left", call("malloc", 0) + call("coreleft") + HEX, 0),
     ("malloc 0x1000 fails, room left", call("malloc", 0x1000) + call("coreleft") + HEX, 0)],
]

EXHAUST = (
    "        clr\n        st n\n"
    "more:   push #1000\n        sys malloc\n        addsp 2\n        jz full\n"
    "        ld n\n        inc\n        st n\n        jmp more\n"
    "full:   ld n\n" + DEC + "        ld #__end\n" + DEC + NL +
    # Release every block: the heap is empty again.
    "        ld #__end+9\n        st a\n"
    "rel:    ld n\n        jz empty\n        dec\n        st n\n" + call("free", "a") +
    "        ld a\n        add #1003\n        st a\n        jmp rel\n"
    "empty:" + dump("__end+6", 1) + NL +
    call("malloc", 65533) + HEX + call("malloc", 65534) + HEX + call("malloc", 65535) + HEX +
    # The largest block ends at 65534 with its end tag at 65535.
    call("malloc", "#65535-__end-8") + HEX + call("malloc", "#65535-__end-9") + REL +
    dump("0xFFFF", 1) + NL
)


def exhaust_check(rundir, result):
    lines = result["stdout"].decode().split("\n")
    count, end = (int(x) for x in lines[0].split())
    want = (65535 - (end + 6)) // 1003
    if count != want:
        return "made %d blocks of 1000, expected %d" % (count, want)
    if lines[1] != "00 " or lines[2] != "0000 0000 0000 0000 0009 00 ":
        return "unexpected %r" % lines[1:3]
    return None


CALLOC = [
    [("calloc 300 x 300 over a filled area",
      call("memset", "#__end+9", 0xEE, 24466) + call("calloc", 300, 300) + REL, 9),
     ("its header", dump("__end+6", 3), "02 90 5F "),
     ("memchr of 0xEE in it finds none", call("memchr", "#__end+9", 0xEE, 24464) + HEX, 0),
     ("the block is zeroed up to its end tag", dump("__end+9+24464", 2), "00 EE ")],
    [("calloc 65534 x 1 fails", call("calloc", 65534, 1) + HEX, 0),
     ("calloc 0 x 5", call("calloc", 0, 5) + REL, 0x5F9C)],
]

REALLOC = [
    # The only block shrinks and grows in place.
    [("realloc of the only block to 4",
      call("malloc", 10) + keep("a") + fill("a", "012345678") + call("realloc", 4, "a") + REL, 9),
     ("header and contents", hdr("a", 8), "02 04 00 30 31 32 33 00 ")],
    [("realloc of it to 8", call("realloc", 8, "a") + REL, 9),
     ("header and contents", hdr("a", 12) + call("free", "a"), "02 08 00 30 31 32 33 00 35 36 37 00 ")],
    # Growing behind a block in use moves the contents to the end.
    [("realloc to 10 behind a block in use moves it behind that block",
      call("malloc", 4) + keep("a") + fill("a", "abc") + call("malloc", 4) + keep("b") + fill("b", "wxy") +
      call("realloc", 10, "a") + keep("c") + "        sub b\n" + HEX, 7),
     ("the old block is free", hdr("a"), "01 04 00 "),
     ("the new block and the one below it", hdr("c", 13), "02 0A 00 61 62 63 00 02 04 00 77 78 79 ")],
    [("free of both: the heap is empty", call("free", "b") + call("free", "c") + dump("__end+6", 1), "00 ")],
    # A hole below: the block moves down into the merged run, which splits.
    [("realloc to 6 with a hole below moves down",
      call("malloc", 10) + keep("a") + call("malloc", 4) + keep("b") + fill("b", "wxy") +
      call("malloc", 2) + keep("c") + call("free", "a") +
      call("realloc", 6, "b") + "        sub a\n" + HEX, 0),
     ("header, contents and the split-off rest", hdr("a", 12), "02 06 00 77 78 79 00 02 02 01 08 00 ")],
    [("free of both", call("free", "a") + call("free", "c"), "")],
    # The new end tag (then the split-off header) falls inside the old
    # contents: the contents move first, so they arrive whole.
    [("realloc to 8 down over its own contents",
      call("malloc", 4) + keep("a") + call("malloc", 10) + keep("b") + fill("b", "ABCDEFGHI") +
      call("free", "a") + call("realloc", 8, "b") + "        sub a\n" + HEX, 0),
     ("header and the whole contents", hdr("a", 12), "02 08 00 41 42 43 44 45 46 47 48 00 ")],
    [("realloc to 6 down, the split-off header inside the old contents",
      call("free", "a") + call("malloc", 2) + keep("a") + call("malloc", 10) + keep("b") +
      fill("b", "ABCDEFGHI") + call("malloc", 1) + keep("c") + call("free", "a") +
      call("realloc", 6, "b") + "        sub a\n" + HEX, 0),
     ("header, contents and the split-off rest", hdr("a", 12), "02 06 00 41 42 43 44 45 46 01 06 00 ")],
    [("free of both", call("free", "a") + call("free", "c"), "")],
    # A failed resize returns 0, copies nothing and leaves the block released.
    [("realloc to 65535 fails", call("malloc", 10) + keep("a") + call("malloc", 1) + keep("g") +
      call("realloc", 65535, "a") + HEX, 0),
     ("the block is released", hdr("a"), "01 0A 00 "),
     ("free of the other: the heap is empty", call("free", "g") + dump("__end+6", 1), "00 ")],
]

BROKEN = [
    # Tags other than 0, 1 and 2 count as blocks in use.
    [("malloc 4 does not reuse a block tagged 7",
      call("malloc", 4) + keep("a") + call("malloc", 4) + keep("b") +
      "        ld #7\n        stb __end+6\n" + call("free", "b") + call("malloc", 4) + "        sub b\n" + HEX, 0),
     ("free of the first block", call("free", "a") + dump("__end+6", 1), "01 ")],
    # A size that leads the chain back onto its own header: every walk ends.
    [("malloc 1 on a chain that leads back to its header",
      "        ld #2\n        stb __end+6\n        ld #65533\n        st __end+7\n" + call("malloc", 1) + HEX, 0),
     ("coreleft on it", call("coreleft") + HEX, 0),
     ("free on it", call("free", "#__end+9") + dump("__end+6", 3), "01 FD FF ")],
    # Releasing address 0 marks the byte at 0xFFFD and stays inside the data space.
    [("free of address 0 marks 0xFFFD",
      "        clr\n        stb __end+6\n" + call("free", 0) + dump("0xFFFD", 1), "01 "),
     ("malloc 3", call("malloc", 3) + REL, 9)],
]

# A nested program has its own heap in its own data space; when it ends the
# caller's heap base comes back, so the caller's next block follows its first.
# The nested program's data is larger, so its heap base lies elsewhere.
NESTED = [
    [("malloc 10, then a nested program that makes two blocks",
      call("malloc", 10) + keep("a") + call("exec", "#t_sub", "#t_"), "0009 0010 \n"),
     ("malloc 4 after it", call("malloc", 4) + REL, 0x16),
     ("the first block is in use", hdr("a", 1), "02 "),
     ("the new block's header", dump("__end+19", 3), "02 04 00 ")],
]
NESTED_SUB = program(call("malloc", 4) + REL + call("malloc", 2) + REL, "big: ds 300")

# Two blocks of 0x8000 bytes lead round the data space to a header behind the
# first one, 6 bytes past the start: a walk of more than 65536 bytes that
# still ends at an end tag. Room left counts from there; malloc builds its
# block there, and releasing it takes it off the heap again.
ROUND = [
    [("room left from the header behind the first block",
      "        ld #2\n        stb __end+6\n        stb __end+0x8009\n"
      "        ld #0x8000\n        st __end+7\n        st __end+0x800A\n"
      "        clr\n        stb __end+12\n" +
      call("coreleft") + keep("r1") + "        tsa\n        sub r1\n        sub #__end\n" + HEX, 0x70),
     ("malloc 1 is built there", call("malloc", 1) + keep("a") + REL, 0x0F),
     ("its header and the end tag", dump("__end+12", 4), "02 01 00 00 "),
     ("free takes it off the heap", call("free", "a") + dump("__end+12", 1), "00 ")],
]

# A work area at 0xFFFC: the block list starts at UniMem + 6, which wraps to
# data address 2 (the program's first data bytes are kept free for it).
WRAPPED = [
    [("malloc 4 in a work area at 0xFFFC",
      ".data\nres: ds 16\n.code\n        ldi #0xFFFC\n        sys 0\n" +
      call("malloc", 4) + keep("a") + HEX, 5),
     ("malloc 1", call("malloc", 1) + keep("b") + HEX, 0x0C),
     ("free keeps ACC", call("free", "a", acc=0x5A5A) + HEX, 0x5A5A),
     ("malloc 3 reuses the first block", call("malloc", 3) + HEX, 5),
     ("the block list from address 0", dump("0", 14), "00 00 02 04 00 00 00 00 00 02 01 00 00 00 ")],
    [("free of the second block", call("free", "b") + dump("9", 1), "00 "),
     ("free of the first block", call("free", "a") + dump("2", 1), "00 ")],
]


def build(data):
    return lambda code: program(code, data)


CASES = [
    rows_case("block layout", LAYOUT, build(VARS)),
    rows_case("reuse and split", REUSE, build(VARS)),
    rows_case("merging in every release order", MERGES, build(VARS)),
    rows_case("heap end and room left", HEAP_END, build(VARS)),
    case("exhaustion", src=program(EXHAUST, VARS), check=exhaust_check),
    rows_case("calloc", CALLOC, build(VARS)),
    rows_case("realloc", REALLOC, build(VARS + "\n" + texts("012345678", "abc", "wxy", "ABCDEFGHI"))),
    rows_case("a nested program leaves the caller's heap as it was", NESTED,
              lambda code: {"prog.zok": program(code, VARS + "\n" + texts("sub", "")), "sub.zok": NESTED_SUB}),
    rows_case("a chain that runs round past its own start", ROUND, build(VARS)),
    rows_case("a work area near the top wraps its block list to address 0", WRAPPED, build(VARS)),
    rows_case("broken chains", BROKEN, build(VARS)),
]

if __name__ == "__main__":
    run_file(CASES)
