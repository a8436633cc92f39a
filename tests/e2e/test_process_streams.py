"""Nested programs and what they share with their caller: the stream table,
which every exit closes from stream 4 up, and the heap, which is the caller's
own again after a nested run."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import PRELUDE, case, run_file  # noqa: E402


def program(body, data=""):
    return "        init\n" + body + "\n        sys exit\n.data\n_pad: dw 0\n" + data + "\n" + PRELUDE


def sc(name, *args, show=True):
    """Calls name with args in push order; prints ACC in hex and a blank."""
    lines = ["        push %s" % (("#%d" % a) if isinstance(a, int) else a) for a in args]
    lines += ["        sys %s" % name, "        addsp %d" % (2 * len(args))]
    if show:
        lines += ["        call phex", "        call psp"]
    return "\n".join(lines) + "\n"


def fputs(text, stream):
    # the result is only told to be non-negative; a failure is 0xFFFF
    return sc("fputs", text, stream, show=False) + """
        cmp #0xFFFF
        call phex
        call psp
"""


def exec_sub():
    return sc("exec", "#subname", "#subargs")


NAMES = 'subname: dz "sub"\nsubargs: dz ""\nw: dz "w"\nfa: dz "a.txt"\nfb: dz "b.txt"\n' \
        'fc: dz "c.txt"\ntext: dz "caller"\n'

# The caller opens a.txt (stream 4) and writes to it without closing; the
# nested program opens b.txt (stream 5) and ends without closing it. Both are
# closed by the nested exit: the caller's write to 4 fails afterwards, both
# files hold their text, and the caller's next open gets stream 4 again.
OPEN_CALLER = program(sc("fopen", "#fa", "#w") + fputs("#text", 4) + exec_sub()
                      + fputs("#text", 4) + sc("fopen", "#fc", "#w"), NAMES)
OPEN_SUB = program(sc("fopen", "#fb", "#w") + fputs("#text", 5) + "        ld #3\n",
                   'w: dz "w"\nfb: dz "b.txt"\ntext: dz "nested"\n')
ABORT_SUB = program(sc("fopen", "#fb", "#w") + fputs("#text", 5) + """
        push #msg
        sys abort
""", 'w: dz "w"\nfb: dz "b.txt"\ntext: dz "nested"\nmsg: dz "gave up"\n')
HALT_SUB = program(fputs("#text", 4) + """
        push #3
        sys halt
""", 'text: dz "-nested"\n')

# The caller's heap: two blocks, a nested program that allocates in its own
# heap, then a third block that must follow the second as the second followed
# the first.
HEAP_CALLER = program("""
        push #10
        sys malloc
        addsp 2
        st a1
        push #10
        sys malloc
        addsp 2
        st a2
""" + exec_sub() + """
        push #10
        sys malloc
        addsp 2
        sub a2
        st d2
        ld a2
        sub a1
        cmp d2
        call phex
""", NAMES + "a1: dw 0\na2: dw 0\nd2: dw 0\n")
HEAP_SUB = program("""
        push #200
        sys malloc
        addsp 2
        push #300
        sys malloc
        addsp 2
        jz bad
        ld #'m'
        call pch
bad:    ld #3
""")

CASES = [
    case("a nested exit closes every stream from 4 up",
         src={"prog.zok": OPEN_CALLER, "sub.zok": OPEN_SUB},
         stdout="0004 0000 0005 0000 \n0003 0001 0004 \n",
         expect_files={"a.txt": "caller", "b.txt": "nested", "c.txt": ""}),
    case("a nested abort closes every stream from 4 up",
         src={"prog.zok": OPEN_CALLER, "sub.zok": ABORT_SUB},
         stdout="0004 0000 0005 0000 \n00FF 0001 0004 \n", stderr="gave up",
         expect_files={"a.txt": "caller", "b.txt": "nested"}),
    case("a nested halt leaves the host to flush the caller's file",
         src={"prog.zok": OPEN_CALLER, "sub.zok": HALT_SUB},
         stdout="0004 0000 0000 ", status=3,
         expect_files={"a.txt": "caller-nested"}),
    case("after a nested run the caller allocates from its own heap",
         src={"prog.zok": HEAP_CALLER, "sub.zok": HEAP_SUB},
         stdout="m\n0003 0001\n"),
]

# A failed open with the mode letter q ends the nested program as its exit
# does: its caller gets 255, nothing after the open runs, and every stream
# from 4 up is closed.
QUIT_SUB = program(sc("fopen", "#fb", "#w") + fputs("#text", 5) + sc("fopen", "#none", "#rq", show=False) + """
        ld #'X'
        call pch
""", 'w: dz "w"\nfb: dz "b.txt"\ntext: dz "nested"\nnone: dz "none.txt"\nrq: dz "rq"\n')

CASES += [
    case("a nested open with q that fails gives its caller 255 and closes every stream from 4 up",
         src={"prog.zok": OPEN_CALLER, "sub.zok": QUIT_SUB},
         stdout="0004 0000 0005 0000 \n00FF 0001 0004 \n",
         expect_files={"a.txt": "caller", "b.txt": "nested"}),
]

if __name__ == "__main__":
    run_file(CASES)
