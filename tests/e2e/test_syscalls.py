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

# No call moves SP: calls never remove their arguments. Every call that
# returns is made with eight argument words of 0 (texts at data address 0
# are empty, counts and stream numbers are 0) and 8 in ACC for the variadic
# ones; a call that moved SP prints its number after "SP". The scratch area
# at address 0 is cleared before each call, as some calls write results
# there. Left out: the calls that end the run or the process, wait for keys,
# jump (longjmp), start programs or commands, or remove a directory.
NOT_RETURNING = {1, 76, 82, 91, 92, 93, 101, 102, 103, 104, 129, 138, 139, 140, 141}


def sp_kept(number):
    return ("        push #0\n        push #0\n        push #512\n        ld #0\n        sys memset\n"
            "        addsp 6\n" + "        push #0\n" * 8 + "        tsa\n        st sp_before\n"
            "        ldi #__end\n        ld #8\n        sys %d\n        tsa\n        sub sp_before\n"
            "        jz sp_ok%d\n        ld #'S'\n        out 0\n        ld #'P'\n        out 0\n"
            "        ld #%d\n        call pdec\nsp_ok%d: addsp 16\n" % (number, number, number, number))


SP_KEPT = (".data\nscratch: ds 512\nsp_before: dw 0\n.code\n        init\n"
           + "".join(sp_kept(n) for n in range(144) if n not in NOT_RETURNING)
           + "        ld #'k'\n        out 0\n        sys exit\n" + PRELUDE)

CASES += [
    case("no call moves SP", src=SP_KEPT, argv=["-M", "prog"], stdout_has=["k\n"], stdout_not=["SP"],
         stderr_any=True),
]

if __name__ == "__main__":
    run_file(CASES)
