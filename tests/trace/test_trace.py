"""The trace build (ZOK_TRACE, zok-trace): one line per instruction on
standard error, before it runs: the code address, the instruction's bytes,
its mnemonic and operand as zasm writes them, and the registers."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import case, run_file  # noqa: E402


def image(code):
    """A program file without header records: Ilib 0, the code size, the code."""
    return b"\x00" + struct.pack("<H", len(code)) + code


# Every operand kind and several modes; the run ends at the undefined opcode.
CODE = bytes([
    0x00, 0x34, 0x12,   # LD #0x1234
    0xDC,               # PUSHA
    0x0C, 0x00,         # LDB [sp+0]   (mode 4 of LDB)
    0xDB, 0x02,         # ADDSP 2
    0xD3, 0x00,         # SJMP 0x000A (the next instruction)
    0x88, 0x05,         # CMPB #5
    0xC8,               # LT
    0x90, 0x00, 0x02,   # LDI #0x0200
    0xAB, 0x03,         # STB [i+3]
    0xD0, 0x15, 0x00,   # JMP 0x0015
    0xEC,               # undefined: the run ends
])

SP0 = 0xFFF1  # below "prog.zok" and the argument frame the loader builds


def line(pc, raw, text, acc, ix, sp, fl, alt=0):
    hexb = " ".join("%02X" % b for b in raw)
    return "%04X  %-8s  %-18s ACC=%04X IX=%04X SP=%04X FL=%02X ALT=%04X\n" % (
        pc, hexb, text, acc, ix, sp, fl, alt)


TRACE = "".join([
    line(0x0000, CODE[0:3], "LD #0x1234", 0, 0, SP0, 0),
    line(0x0003, CODE[3:4], "PUSHA", 0x1234, 0, SP0, 0),
    line(0x0004, CODE[4:6], "LDB [sp+0]", 0x1234, 0, SP0 - 2, 0),
    line(0x0006, CODE[6:8], "ADDSP 2", 0x0034, 0, SP0 - 2, 0),
    line(0x0008, CODE[8:10], "SJMP 0x000A", 0x0034, 0, SP0, 0),
    line(0x000A, CODE[10:12], "CMPB #5", 0x0034, 0, SP0, 0),
    line(0x000C, CODE[12:13], "LT", 0, 0, SP0, 4 + 16),
    line(0x000D, CODE[13:16], "LDI #0x0200", 0, 0, SP0, 4 + 16),
    line(0x0010, CODE[16:18], "STB [i+3]", 0, 0x0200, SP0, 4 + 16),
    line(0x0012, CODE[18:21], "JMP 0x0015", 0, 0x0200, SP0, 4 + 16),
    line(0x0015, CODE[21:22], "?", 0, 0x0200, SP0, 4 + 16),
])

CASES = [
    case("each instruction with its bytes, operand and the registers before it",
         raw={"prog.zok": image(CODE)},
         stdout="ZOK: Unknown opcode EC at 0015\n\n", stderr=TRACE),
]

if __name__ == "__main__":
    run_file(CASES)
