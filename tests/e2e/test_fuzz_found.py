"""Faults the fuzz targets found, as behaviour of the interpreter itself:
products of two 16-bit values, which overflowed a host int in the multiply
opcode and in calloc, must wrap modulo 65536; reopening a standard stream
again and again, or repeating the start-up call after a reopen, must not
leak the file that the reopen put in the slot (this
file lowers the descriptor limit of the runs so that a leak shows). GCC narrows these products
before its sanitizer looks, so the undefined behaviour itself shows only in
the clang fuzz build: the raw inputs in tests/fuzz/regressions/ replay it."""
import os
import resource
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from zoktest import case, run_file  # noqa: E402
from libcalls import HEX, NL, call, dump, program  # noqa: E402

# (left, right): products whose true value is far beyond 32 bits signed.
PRODUCTS = [(65535, 65530), (65530, 65526), (65535, 65535), (0x8000, 2), (255, 257)]

MUL_IMMEDIATE = "".join("        ld #%d\n        mul #%d\n" % p + HEX for p in PRODUCTS) + NL
MUL_DIRECT = "".join("        ld #%d\n        st w\n        ld #%d\n        mul w\n" % (b, a) + HEX
                     for a, b in PRODUCTS) + NL


def want(pairs):
    return " ".join("%04X" % (a * b % 65536) for a, b in pairs) + " \n"


# calloc takes the product modulo 65536: 65530 x 65526 is a block of 60
# (0x3C) bytes, all cleared (memchr finds no 0xEE in it).
CALLOC = (
    call("memset", "#__end+9", 0xEE, 64) +
    call("calloc", 65530, 65526) + "        sub #__end\n" + HEX +
    dump("__end+7", 2) + call("memchr", "#__end+9", 0xEE, 60) + HEX + NL
)

# Stream 2 reopened onto a file 1000 times, then written: every reopen must
# succeed (a leaked descriptor per reopen exhausts the limit of 256), and the
# file holds what was written after the last one. After each reopen, `between`
# runs: the repeated start-up call makes stream 2 standard output again and
# must close the file it takes out of the slot.
def reopen_loop(between=""):
    return ("        ld #1000\n        st n\n"
            "again:  " + call("freopen", 2, "#fname", 0, "#fmode").lstrip() +
            "        cmp #2\n        jnz ok\n        ld bad\n        inc\n        st bad\n"
            "ok:     " + between + "        ld n\n        dec\n        st n\n        jnz again\n" +
            call("fputs", "#tail", 2) + "        ld bad\n" + HEX + NL)


REOPENS = reopen_loop()
REINITS = reopen_loop("init\n")
REOPEN_DATA = 'n: dw 0\nbad: dw 0\nfname: dz "x.txt"\nfmode: dz "w"\ntail: dz "z"'

resource.setrlimit(resource.RLIMIT_NOFILE, (256, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))

CASES = [
    case("mul_immediate_wraps", src=program(MUL_IMMEDIATE), stdout=want(PRODUCTS) + "\n"),
    case("mul_direct_wraps", src=program(MUL_DIRECT, "w: dw 0"), stdout=want(PRODUCTS) + "\n"),
    case("calloc_product_wraps", src=program(CALLOC), stdout="0009 3C 00 0000 \n\n"),
    case("reopen_standard_stream_repeatedly", src=program(REOPENS, REOPEN_DATA),
         stdout="0000 \n\n", expect_files={"x.txt": "z"}),
    case("reopen_then_init_repeatedly", src=program(REINITS, REOPEN_DATA),
         stdout="z0000 \n\n", expect_files={"x.txt": ""}),
]

if __name__ == "__main__":
    run_file(CASES)
