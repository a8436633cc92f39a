"""The heap: block layout, first fit, splitting, merging in every release
order, the heap end and room left, exhaustion, calloc, realloc in place and
by move, and chains that a program has broken. Addresses are printed
relative to __end, where the program's heap work area starts."""
import itertools
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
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

LAYOUT = (
    call("malloc", 10) + keep("a") + REL + dump("__end+6", 3) + dump("__end+19", 1) + NL +
    call("malloc", 0) + REL + dump("__end+19", 3) + dump("__end+22", 1) + NL
)

REUSE = (
    call("malloc", 10) + keep("a") + call("malloc", 20) + keep("b") + call("malloc", 5) + keep("c") +
    call("free", "b", acc=0x5A5A) + HEX + hdr("b") + NL +
    # 17 <= 20 <= 17 + 3: the whole block, and its header keeps 20.
    call("malloc", 17) + REL + hdr("b") + NL +
    call("free", "b") + call("malloc", 16) + REL + hdr("b") +
    # 20 = 16 + 4: split, a free block of size 1 follows.
    "        ld b\n        add #16\n        tai\n        ld #3\n        call pmem\n" +
    call("malloc", 1) + REL + call("malloc", 1) + REL + NL
)


def merge_prog(order):
    body = (call("malloc", 4) + keep("a") + call("malloc", 6) + keep("b") + call("malloc", 8) + keep("c") +
            call("malloc", 10) + keep("d") + call("malloc", 2) + keep("e"))
    for v in order:
        body += call("free", v)
    body += hdr("b") + hdr("e") + call("free", "a") + call("free", "e") + dump("__end+6", 1) + NL
    return body


MERGES = "".join(merge_prog(p) for p in itertools.permutations("bcd"))

HEAP_END = (
    call("coreleft") + keep("r1") +
    call("malloc", 4) + keep("a") + call("malloc", 6) + keep("b") + call("malloc", 8) + keep("c") +
    call("coreleft") + keep("r2") + "        ld r1\n        sub r2\n" + DEC +
    call("free", "b") + call("coreleft") + "        sub r2\n" + DEC +
    # Releasing c also takes the free block b below it off the heap.
    call("free", "c") + call("coreleft") + "        sub r2\n" + DEC + hdr("b", 1) +
    call("malloc", 1) + "        sub b\n" + HEX + NL +
    call("free", "a") + call("free", "b") + dump("__end+6", 1) + call("coreleft") + "        sub r1\n" + HEX + NL +
    # A heap end 101 bytes below SP leaves 1 byte of room, 100 or less none.
    "        tsa\n        sub #__end+110\n        pusha\n        sys malloc\n        addsp 2\n" + keep("a") +
    call("coreleft") + HEX + call("malloc", 0) + call("coreleft") + HEX +
    call("malloc", 0x1000) + call("coreleft") + HEX + NL
)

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


CALLOC = (
    call("memset", "#__end+9", 0xEE, 24466) +
    call("calloc", 300, 300) + REL + dump("__end+6", 3) +
    call("memchr", "#__end+9", 0xEE, 24464) + HEX + dump("__end+9+24464", 2) + NL +
    call("calloc", 65534, 1) + HEX + call("calloc", 0, 5) + REL + NL
)

REALLOC = (
    # The only block shrinks and grows in place.
    call("malloc", 10) + keep("a") + fill("a", "012345678") + call("realloc", 4, "a") + REL +
    hdr("a", 8) + NL +
    call("realloc", 8, "a") + REL + hdr("a", 12) + call("free", "a") + NL +
    # Growing behind a block in use moves the contents to the end.
    call("malloc", 4) + keep("a") + fill("a", "abc") + call("malloc", 4) + keep("b") + fill("b", "wxy") +
    call("realloc", 10, "a") + keep("c") + "        sub b\n" + HEX + hdr("a") + hdr("c", 13) + NL +
    call("free", "b") + call("free", "c") + dump("__end+6", 1) + NL +
    # A hole below: the block moves down into the merged run, which splits.
    call("malloc", 10) + keep("a") + call("malloc", 4) + keep("b") + fill("b", "wxy") +
    call("malloc", 2) + keep("c") + call("free", "a") +
    call("realloc", 6, "b") + "        sub a\n" + HEX + hdr("a", 12) + NL +
    call("free", "a") + call("free", "c") + NL +
    # The new end tag (then the split-off header) falls inside the old
    # contents: the contents move first, so they arrive whole.
    call("malloc", 4) + keep("a") + call("malloc", 10) + keep("b") + fill("b", "ABCDEFGHI") +
    call("free", "a") + call("realloc", 8, "b") + "        sub a\n" + HEX + hdr("a", 12) + NL +
    call("free", "a") + call("malloc", 2) + keep("a") + call("malloc", 10) + keep("b") + fill("b", "ABCDEFGHI") +
    call("malloc", 1) + keep("c") + call("free", "a") +
    call("realloc", 6, "b") + "        sub a\n" + HEX + hdr("a", 12) + NL +
    call("free", "a") + call("free", "c") + NL +
    # A failed resize returns 0, copies nothing and leaves the block released.
    call("malloc", 10) + keep("a") + call("malloc", 1) + keep("g") +
    call("realloc", 65535, "a") + HEX + hdr("a") + call("free", "g") + dump("__end+6", 1) + NL
)

BROKEN = (
    # Tags other than 0, 1 and 2 count as blocks in use.
    call("malloc", 4) + keep("a") + call("malloc", 4) + keep("b") +
    "        ld #7\n        stb __end+6\n" + call("free", "b") + call("malloc", 4) + "        sub b\n" + HEX +
    call("free", "a") + dump("__end+6", 1) + NL +
    # A size that leads the chain back onto its own header: every walk ends.
    "        ld #2\n        stb __end+6\n        ld #65533\n        st __end+7\n" +
    call("malloc", 1) + HEX + call("coreleft") + HEX + call("free", "#__end+9") + dump("__end+6", 3) + NL +
    # Releasing address 0 marks the byte at 0xFFFD and stays inside the data space.
    "        clr\n        stb __end+6\n" + call("free", 0) + dump("0xFFFD", 1) + call("malloc", 3) + REL + NL
)

# A nested program has its own heap in its own data space; when it ends the
# caller's heap base comes back, so the caller's next block follows its first.
# The nested program's data is larger, so its heap base lies elsewhere.
NESTED = (
    call("malloc", 10) + keep("a") + call("exec", "#t_sub", "#t_") +
    call("malloc", 4) + REL + hdr("a", 1) + dump("__end+19", 3) + NL
)
NESTED_SUB = program(call("malloc", 4) + REL + call("malloc", 2) + REL, "big: ds 300")

# Two blocks of 0x8000 bytes lead round the data space to a header behind the
# first one, 6 bytes past the start: a walk of more than 65536 bytes that
# still ends at an end tag. Room left counts from there; malloc builds its
# block there, and releasing it takes it off the heap again.
ROUND = (
    "        ld #2\n        stb __end+6\n        stb __end+0x8009\n"
    "        ld #0x8000\n        st __end+7\n        st __end+0x800A\n"
    "        clr\n        stb __end+12\n" +
    call("coreleft") + keep("r1") + "        tsa\n        sub r1\n        sub #__end\n" + HEX +
    call("malloc", 1) + keep("a") + REL + dump("__end+12", 4) +
    call("free", "a") + dump("__end+12", 1) + NL
)

# A work area at 0xFFFC: the block list starts at UniMem + 6, which wraps to
# data address 2 (the program's first data bytes are kept free for it).
WRAPPED = (
    ".data\nres: ds 16\n.code\n        ldi #0xFFFC\n        sys 0\n" +
    call("malloc", 4) + keep("a") + HEX + call("malloc", 1) + keep("b") + HEX +
    call("free", "a", acc=0x5A5A) + HEX + call("malloc", 3) + HEX + dump("0", 14) + NL +
    call("free", "b") + dump("9", 1) + call("free", "a") + dump("2", 1) + NL
)

CASES = [
    case("block layout", src=program(LAYOUT, VARS),
         stdout="0009 02 0A 00 00 \n0016 02 00 00 00 \n\n"),
    case("reuse and split", src=program(REUSE, VARS),
         stdout="5A5A 01 14 00 \n0016 02 14 00 \n0016 02 10 00 01 01 00 0029 0035 \n\n"),
    case("merging in every release order", src=program(MERGES, VARS),
         stdout="01 1E 00 02 02 00 00 \n" * 6 + "\n"),
    case("heap end and room left", src=program(HEAP_END, VARS),
         stdout="27 0 20 00 0000 \n00 0000 \n0001 0000 0000 \n\n"),
    case("exhaustion", src=program(EXHAUST, VARS), check=exhaust_check),
    case("calloc", src=program(CALLOC, VARS),
         stdout="0009 02 90 5F 0000 00 EE \n0000 5F9C \n\n"),
    case("realloc", src=program(REALLOC + "", VARS + "\n" + texts("012345678", "abc", "wxy", "ABCDEFGHI")),
         stdout="0009 02 04 00 30 31 32 33 00 \n"
                "0009 02 08 00 30 31 32 33 00 35 36 37 00 \n"
                "0007 01 04 00 02 0A 00 61 62 63 00 02 04 00 77 78 79 \n00 \n"
                "0000 02 06 00 77 78 79 00 02 02 01 08 00 \n\n"
                "0000 02 08 00 41 42 43 44 45 46 47 48 00 \n"
                "0000 02 06 00 41 42 43 44 45 46 01 06 00 \n\n"
                "0000 01 0A 00 00 \n\n"),
    case("a nested program leaves the caller's heap as it was",
         src={"prog.zok": program(NESTED, VARS + "\n" + texts("sub", "")), "sub.zok": NESTED_SUB},
         stdout="0009 0010 \n0016 02 02 04 00 \n\n"),
    case("a chain that runs round past its own start", src=program(ROUND, VARS),
         stdout="0070 000F 02 01 00 00 00 \n\n"),
    case("a work area near the top wraps its block list to address 0", src=program(WRAPPED, VARS),
         stdout="0005 000C 5A5A 0005 00 00 02 04 00 00 00 00 00 02 01 00 00 00 \n00 00 \n\n"),
    case("broken chains", src=program(BROKEN, VARS),
         stdout="0000 01 \n0000 0000 01 FD FF \n01 0009 \n\n"),
]

if __name__ == "__main__":
    run_file(CASES)
