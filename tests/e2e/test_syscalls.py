"""The system-call gate, the start-up call's two forms and the calls that are
not available on this host."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import PRELUDE, case, run_file  # noqa: E402


def prog(body):
    return body + "\n" + PRELUDE


CASES = [
    case("a call before the start-up call is refused", src=prog("        sys 19"), stdout="!:SysCall 19 1\n",
         status=255),
    case("exit before the start-up call is refused", src=prog("        sys exit"), stdout="!:SysCall 1 1\n",
         status=255),
    case("number 144 is refused after start-up",
         src=prog("        init\n        ld #'b'\n        out 0\n        sys 144"),
         stdout="b!:SysCall 144 144\n", status=255),
    case("number 255 is refused after start-up", src=prog("        init\n        sys 255"),
         stdout="!:SysCall 255 144\n", status=255),
    case("start-up with INDEX 0 and slot 1 = 0 gives 7 and opens nothing",
         src=prog("        push #0\n        push #5\n        ldi #0\n        ld #0x1234\n        sys init\n"
                  "        call phex\n        sys exit"),
         stdout="0007!:SysCall 1 1\n", status=255),
    case("start-up with INDEX 0 and slot 1 not 0 keeps ACC",
         src=prog("        push #3\n        push #5\n        ldi #0\n        ld #0x1234\n        sys init\n"
                  "        call phex\n        sys exit"),
         stdout="1234!:SysCall 1 1\n", status=255),
    case("start-up keeps ACC and exit keeps the run's end",
         src=prog("        ld #0x4321\n        init\n        call phex\n        sys exit\n        ld #'X'\n"
                  "        out 0"),
         stdout="4321\n"),
    case("the limited call without -M names the option that allows it",
         src=prog("        init\n        sys beep"),
         stdout="Library function(81) is limited in this version\nof ZOK - see ZOKLIB.TXT for more details.\n"
                "Use: ZOK -M ... to run anyway!\n", status=255),
] + [
    case("call %d is not available" % n, src=prog("        init\n        ld #'q'\n        out 0\n        sys %d" % n),
         stdout="q?NotImp(%d)\n" % n, status=255) for n in (138, 139, 140, 141)
]

if __name__ == "__main__":
    run_file(CASES)
