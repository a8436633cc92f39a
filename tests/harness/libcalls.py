"""Helpers for the library tests: assembler snippets that push arguments and
make a system call, print results and dump data-space bytes.

  call(name, *args, acc=None, variadic=False)
      pushes args in source order (ints as immediates, strings as operands of
      ld, e.g. a label or "#lbl+3"), sets ACC to the argument count
      (variadic) or to acc, makes the call and removes the arguments.
  program(body, data="")  a whole program: init, body, exit, print routines
  HEX / DEC / SP / NL     print ACC in hex (4 digits) / decimal, a blank, a newline
  show(label)             prints the text at label between brackets
  dump(addr, n)           prints n bytes from the data address expression addr
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zoktest import PRELUDE  # noqa: E402

# pbyte prints ACC's low byte as two hex digits; pmem prints ACC bytes from
# INDEX, each as two hex digits and a blank.
EXTRA = r"""
.code
pbyte:  st _pbv
        shr #4
        and #15
        add #_hexd
        tai
        ldb [i]
        out 0
        ld _pbv
        and #15
        add #_hexd
        tai
        ldb [i]
        out 0
        ret
pmem:   st _pmn
_pml:   ld _pmn
        jz _pmd
        dec
        st _pmn
        sti _pmp
        ldb [i]
        call pbyte
        call psp
        ld _pmp
        inc
        tai
        jmp _pml
_pmd:   ret
pbrk:   ld #'['
        out 0
        call pstr
        ld #']'
        out 0
        ret
.data
_pbv:   dw 0
_pmn:   dw 0
_pmp:   dw 0
.code
"""

HEX = "        call phex\n        call psp\n"
DEC = "        call pdec\n        call psp\n"
SP = "        call psp\n"
NL = "        call pnl\n"


def operand(a):
    if isinstance(a, int):
        return "#%d" % a
    return a


def call(name, *args, acc=None, variadic=False):
    out = ["        push %s" % operand(a) for a in args]
    if variadic:
        out.append("        ld #%d" % len(args))
    elif acc is not None:
        out.append("        ld %s" % operand(acc))
    out.append("        sys %s" % name)
    if args:
        out.append("        addsp %d" % (2 * len(args)))
    return "\n".join(out) + "\n"


def show(label):
    return "        ldi #%s\n        call pbrk\n" % label


def dump(addr, n):
    return "        ldi #%s\n        ld #%d\n        call pmem\n" % (addr, n)


def asm_string(text):
    """A dz operand for any bytes: printable runs as strings, others as numbers."""
    parts, run = [], ""
    for ch in text:
        if 32 <= ord(ch) < 127 and ch not in '"\\':
            run += ch
        else:
            if run:
                parts.append('"%s"' % run)
                run = ""
            parts.append(str(ord(ch)))
    if run:
        parts.append('"%s"' % run)
    return ", ".join(parts) if parts else '""'


def program(body, data=""):
    return ("        init\n" + body + "        sys exit\n" + PRELUDE + EXTRA +
            "\n.data\n" + data + "\n")
