"""Allocation failures with a result of their own: runs each program below on
the failure-injection build once for every host allocation it makes, with
that allocation failing, and checks every run in which the failure shows (its
mark is on standard output) against what the program must do then. Each
program must show its failure in at least one run.

    python3 tests/failalloc/targeted.py --zok build-failalloc/zok \
        --zasm build-failalloc/tools/zasm
"""
import argparse
import importlib.util
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")
sys.path.insert(0, os.path.join(HERE, "..", "harness"))
import zoktest  # noqa: E402

spec = importlib.util.spec_from_file_location("test_process", os.path.join(E2E, "test_process.py"))
process = importlib.util.module_from_spec(spec)
spec.loader.exec_module(process)
spec = importlib.util.spec_from_file_location("test_far", os.path.join(E2E, "test_far.py"))
far = importlib.util.module_from_spec(spec)
spec.loader.exec_module(far)

# Each target: the case to run, the mark of the failure on standard output,
# and what the run must show when the mark is there.
TARGETS = [
    # No host memory for the nested program's block: the caller goes on with
    # 1, as for a missing program, its data (the name string) and stack (the
    # return of its subroutine) untouched.
    (zoktest.case("nested load without host memory",
                  src={"prog.zok": process.caller("sub", "a"), "sub.zok": process.SHOWARGS}),
     b":sub.zok load failed!",
     dict(stdout=":sub.zok load failed!\n=1\nsub\n", status=0)),
    # The first program's block: the process ends with status 255.
    (zoktest.case("first load without host memory", src=process.SHOWARGS),
     b"load failed!",
     dict(stdout=":prog.zok load failed!\n", status=255)),
    # No host memory for the command text (or for starting the shell):
    # system gives 0xFFFF and the command does not run.
    (zoktest.case("host command without host memory", src=process.system_prog("echo ran > made")),
     b"<FFFF",
     dict(stdout="<FFFF\n", status=0, expect_files={"made": None})),
    # No host memory for a far segment: 0 at once, no later slot is tried,
    # and the slot stays free for the next allocation.
    (zoktest.case("far segment without host memory", src=far.program(far.alloc(16) + far.alloc(16))),
     b"0000 0001 ",
     dict(stdout="0000 0001 \n", status=0)),
    # No host memory for a resized segment: 255, and the segment keeps its
    # contents and its size (offset 16 stays outside it).
    (zoktest.case("far resize without host memory",
                  src=far.program(far.alloc(1) + far.poke(1, 0, 0x5A) + far.resize(1, 4) +
                                  far.peek(1, 0) + far.poke(1, 16, 7) + far.peek(1, 16))),
     b"0001 005A 00FF ",
     dict(stdout="0001 005A 00FF 005A 0007 0000 \n", status=0)),
]

_outcomes = []
_check_case = zoktest.check_case


def _capture(c, code, out, err, rundir, ctx):
    why = _check_case(c["expect"], code, out, err, rundir, ctx) if c["mark"] in out else None
    _outcomes.append((c["mark"] in out, why))
    return why


def run(c, env):
    c2 = dict(c)
    c2["env"] = dict(c.get("env", {}), **env)
    return zoktest.run_case(c2)


def allocations(c):
    fd, path = tempfile.mkstemp(prefix="zok-failalloc-")
    os.close(fd)
    try:
        run(c, {"ZOK_FAILALLOC_COUNT": path})
        with open(path) as f:
            lines = f.read().split()
        return int(lines[-1]) if lines else 0
    finally:
        os.unlink(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zok", required=True)
    ap.add_argument("--zasm", required=True)
    args = ap.parse_args()
    zoktest.ZOK = os.path.abspath(args.zok)
    zoktest.ZASM = os.path.abspath(args.zasm)
    zoktest.check_case = _capture
    failed = 0
    for c, mark, expect in TARGETS:
        c = dict(c, mark=mark, expect=dict(c, **expect))
        total = allocations(c)
        problems, shown = [], 0
        for n in range(1, total + 1):
            del _outcomes[:]
            why = run(c, {"ZOK_FAILALLOC_N": str(n)})
            marked = bool(_outcomes) and _outcomes[0][0]
            if marked:
                shown += 1
                if why:
                    problems.append("n=%d: %s" % (n, why))
            elif why and not _outcomes:
                problems.append("n=%d: %s" % (n, why))  # timed out or killed
        if not shown:
            problems.append("no run of %d allocations showed %r" % (total, mark))
        status = "FAIL" if problems else "ok  "
        print("%s %s: %d allocations, %d runs show the failure" % (status, c["name"], total, shown))
        for p in problems[:5]:
            print("     " + p)
        failed += bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
