"""Far segments and raw memory: the table of ten slots, far-address
resolution with pages, segment ends, resize, copy, and reads of the code
space."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import PRELUDE, case, run_file  # noqa: E402


def program(body, data=""):
    return "        init\n" + body + "\n        sys exit\n.data\n_pad: dw 0\n" + data + "\n" + PRELUDE


def sc(name, *args):
    """Calls name with args in push order (the last is slot 0) and prints ACC
    in hex and a blank. An int is an immediate, a str an operand as written."""
    lines = ["        push %s" % (("#%d" % a) if isinstance(a, int) else a) for a in args]
    lines += ["        sys %s" % name]
    if args:
        lines += ["        addsp %d" % (2 * len(args))]
    lines += ["        call phex", "        call psp"]
    return "\n".join(lines) + "\n"


def steps_case(name, steps, data=""):
    """steps: (snippet, expected ACC); one program, one line of results."""
    body = "".join(snippet for snippet, _ in steps)
    expected = "".join("%04X " % v for _, v in steps) + "\n"
    return case(name, src=program(body, data), stdout=expected)


def alloc(par):
    return sc("alloc_seg", par)


def free(seg):
    return sc("free_seg", seg)


def poke(seg, off, val):
    return sc("poke", seg, off, val)


def pokew(seg, off, val):
    return sc("pokew", seg, off, val)


def peek(seg, off):
    return sc("peek", seg, off)


def peekw(seg, off):
    return sc("peekw", seg, off)


def resize(seg, par):
    return sc("resize_seg", par, seg)


def copy(dseg, doff, sseg, soff, count):
    return sc("copy_seg", count, soff, sseg, doff, dseg)


# Segments belong to the process: a nested program reads the caller's
# segment and takes the next slot, and what it leaves stays for the caller.
def exec_sub():
    return "        push #name\n        push #text\n        sys exec\n        addsp 4\n"


NESTED_FAR = {
    "prog.zok": program(alloc(1) + poke(1, 3, 0x41) + exec_sub() + peek(2, 5) + alloc(1) + free(2),
                        'name: dz "sub"\ntext: dz ""'),
    "sub.zok": program(peek(1, 3) + alloc(1) + poke(2, 5, 0x42), "big: ds 300"),
}

CASES = [
    steps_case("slots are taken lowest first and reused", [
        (alloc(1), 1), (alloc(1), 2), (free(1), 0), (alloc(1), 1), (alloc(1), 3),
        (free(2), 0), (free(2), 255), (alloc(0), 0), (alloc(1), 2),
    ]),
    steps_case("ten slots and no eleventh", [(alloc(1), n) for n in range(1, 11)] + [
        (alloc(1), 0), (free(5), 0), (alloc(1), 5), (alloc(1), 0),
        (free(10), 0), (free(0x1A), 255), (alloc(2), 10),
    ]),
    steps_case("segment values that name no slot", [
        (alloc(16), 1), (free(0), 255), (free(0x10), 255), (free(11), 255),
        (free(15), 255), (free(3), 255), (peek(0, 0), 0), (peek(11, 0), 0),
        (poke(11, 0, 0x77), 0x77), (peekw(0x1B, 0), 0),
    ]),
    steps_case("bytes and words at the end of a 256-byte segment", [
        (alloc(16), 1),
        (poke(1, 255, 0x1AB), 0x1AB), (peek(1, 255), 0xAB),
        (poke(1, 256, 0x55), 0x55), (peek(1, 256), 0), (peek(0x11, 0), 0),
        (peekw(1, 256), 0), (poke(0x11, 0, 0x66), 0x66),
        (pokew(1, 0, 0x1234), 0x1234), (peek(1, 0), 0x34), (peek(1, 1), 0x12),
        (peekw(1, 0), 0x1234),
        # a word at the last byte keeps its second byte inside the segment
        (pokew(1, 255, 0xBBCC), 0xBBCC), (peek(1, 255), 0xCC), (peekw(1, 255), 0x00CC),
    ]),
    steps_case("pages reach beyond 64 KiB", [
        (alloc(4096), 1),
        (poke(1, 0xFFFF, 0x5A), 0x5A), (peek(0xFF1, 0xFF), 0x5A), (peek(0x1001, 0), 0),
        (alloc(0x1100), 2),
        (poke(0x1002, 0x10, 0x99), 0x99), (peek(0xFF2, 0x110), 0x99),
        (poke(0x10F2, 0xFF, 0x42), 0x42), (peek(0x10F2, 0xFF), 0x42),
        (peek(0x1102, 0), 0),
        (free(0xFF2), 0), (peek(0xFF2, 0x110), 0), (free(2), 255),
    ]),
    steps_case("the largest segment", [
        (alloc(0xFFFF), 1),
        (poke(0xFFF1, 0xEF, 7), 7), (peek(0xFFF1, 0xEF), 7), (peekw(0xFFF1, 0xEF), 7),
        (peek(0xFFF1, 0xF0), 0), (poke(0xFFF1, 0xF0, 8), 8), (peekw(0xFFF1, 0xEF), 7),
        (free(0xFFF1), 0), (peek(0xFFF1, 0xEF), 0),
    ]),
    steps_case("resize keeps contents and moves the end", [
        (alloc(2), 1), (pokew(1, 0, 0x2211), 0x2211), (poke(1, 31, 0x33), 0x33),
        (resize(1, 1), 0), (peekw(1, 0), 0x2211), (peek(1, 15), 0), (peek(1, 16), 0),
        (poke(1, 16, 9), 9), (peek(1, 16), 0),
        (resize(1, 32), 0), (peekw(1, 0), 0x2211), (poke(1, 511, 0x44), 0x44),
        (peek(1, 511), 0x44), (peek(1, 512), 0),
        (resize(1, 0), 255), (peek(1, 511), 0x44),
        (resize(2, 4), 255), (resize(0x21, 4), 255), (resize(0x11, 4), 0),
        (peekw(1, 0), 0x2211), (poke(1, 63, 1), 1), (peek(1, 63), 1),
        (peek(1, 64), 0), (free(1), 0), (resize(1, 4), 255),
    ]),
    steps_case("copy between and within segments", [
        (alloc(16), 1), (alloc(16), 2),
        # ACC is left as the program had it: the last word pushed
        (poke(1, 0, 0x41), 0x41), (poke(1, 1, 0x42), 0x42), (poke(1, 2, 0x43), 0x43),
        (copy(2, 10, 1, 0, 3), 2), (peek(2, 10), 0x41), (peek(2, 12), 0x43), (peek(2, 13), 0),
        (copy(2, 20, 1, 0, 0), 2), (peek(2, 20), 0),
        # overlapping, destination above: the first byte repeats
        (copy(1, 1, 1, 0, 4), 1), (peek(1, 1), 0x41), (peek(1, 4), 0x41), (peek(1, 5), 0),
        # destination below the source: a plain move
        (poke(1, 6, 0x61), 0x61), (poke(1, 7, 0x62), 0x62),
        (copy(1, 5, 1, 6, 2), 1), (peek(1, 5), 0x61), (peek(1, 6), 0x62),
        # an invalid end on either side copies nothing
        (copy(3, 0, 1, 0, 2), 3), (copy(2, 0, 1, 256, 2), 2), (peek(2, 0), 0),
        (copy(2, 256, 1, 0, 2), 2),
        # ranges running past a segment's end stop there
        (poke(1, 255, 0x5A), 0x5A), (copy(2, 0, 1, 250, 20), 2),
        (peek(2, 5), 0x5A), (peek(2, 6), 0),
        (copy(2, 254, 1, 0, 20), 2), (peek(2, 254), 0x41), (peek(2, 255), 0x41),
        (copy(2, 0, 2, 0, 0xFFFF), 2),
    ]),
    steps_case("code space reads", [
        (sc("MemReadCode1", "#known"), 0x12), (sc("MemReadCode2", "#known"), 0x3412),
        (sc("MemReadCode1", "#known+1"), 0x34),
        (sc("MemReadCode1", 0), 0x90),  # init begins with ldi #__end
        (sc("MemReadCode1", "#codeend+dbyte"), 0xC3),
        (sc("MemReadCode2", "#codeend+dbyte"), 0xD4C3),
        (sc("MemReadCode1", "#codeend-1"), 0xEE),
        # code address 0xFFFF is data address 0xFFFF - N; the word read there
        # takes its high byte from code address 0
        ("        ld #0xAB\n        stb 0xFFFF-codeend\n" + sc("MemReadCode1", 0xFFFF), 0xAB),
        (sc("MemReadCode2", 0xFFFF), 0x90AB),
    ], "dbyte: db 0xC3, 0xD4"),
    case("segments outlive a nested program", src=NESTED_FAR,
         stdout="0001 0041 0041 0002 0042 \n0042 0003 0000 \n"),
]

# the code the program knows: a byte pair it never runs, and the end of code
for c in CASES:
    if c["name"] == "code space reads":
        c["src"] = c["src"] + "\n.code\nknown: db 0x12, 0x34\n        db 0xEE\ncodeend:\n"


if __name__ == "__main__":
    run_file(CASES)
