"""Host-memory failure sweep: runs the end-to-end test programs on the
failure-injection build of zok (cmake -DZOK_FAILALLOC=ON) once to count the
host allocations each makes, then, for every n from 1 to that count, once
with the n-th allocation failing and once with every allocation from the n-th
on failing.

Every run must end on its own: no signal, no hang, no sanitizer report. A run
whose result differs from the case's expectation must end either with the
case's own status (the program went on after a call gave its failure result),
or with status 0 (the program ended after a failure result changed its
course, or a help screen), or with status 255 and a message on standard
output (a fatal error, a program file that could not be opened or loaded) or
zok's report on standard error that standard output lost it.

    python3 tests/failalloc/run.py --zok build-failalloc/zok \
        --zasm build-failalloc/tools/zasm [--files test_a.py,test_b.py] [-k NAME] [-v]
"""
import argparse
import concurrent.futures
import importlib.util
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")
sys.path.insert(0, os.path.join(HERE, "..", "harness"))
import zoktest  # noqa: E402

# Texts that only a sanitizer or glibc's heap checks write.
REPORTS = (b"runtime error:", b"AddressSanitizer", b"double free", b"corrupted",
           b"free(): ", b"malloc(): ", b"realloc(): ")


class Outcome:
    def __init__(self, code, out, err, verdict):
        self.code, self.out, self.err, self.verdict = code, out, err, verdict


_check_case = zoktest.check_case


def _capture(c, code, out, err, rundir, ctx):
    return Outcome(code, out, err, _check_case(c, code, out, err, rundir, ctx))


zoktest.check_case = _capture


def load_cases(path):
    spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return getattr(mod, "CASES", [])


def run_with(c, env_extra):
    c2 = dict(c)
    env = dict(c.get("env", {}))
    env.update(env_extra)
    c2["env"] = env
    for attempt in range(5):
        try:
            return zoktest.run_case(c2)
        except OSError as e:
            # A copied interpreter ("exe") can still be open for writing in
            # a process that another thread is just starting: try again.
            if e.errno != 26 or attempt == 4:
                raise


def count_allocations(c):
    fd, path = tempfile.mkstemp(prefix="zok-failalloc-")
    os.close(fd)
    os.chmod(path, 0o666)  # also for a zok that runs as another user
    try:
        r = run_with(c, {"ZOK_FAILALLOC_COUNT": path})
        with open(path) as f:
            lines = f.read().split()
        # The interpreter of the case ends last; programs it starts through
        # the shell append their counts before it.
        return r, int(lines[-1]) if lines else 0
    finally:
        os.unlink(path)


def expected_statuses(c):
    s = c.get("status", 0)
    return s if isinstance(s, list) else [s]


def judge(c, n, r):
    """None when the run with allocation n failing ended soundly."""
    if not isinstance(r, Outcome):
        return "n=%d: %s" % (n, r)
    for t in REPORTS:
        if t in r.err or t in r.out:
            return "n=%d: report %r" % (n, (r.err or r.out)[-400:])
    if r.verdict is None or r.code in expected_statuses(c) or r.code == 0:
        return None
    # A fatal message on standard output, or zok's report that standard
    # output (a full disk, say) lost it.
    if r.code == 255 and (r.out.strip() or b"zok: standard output: " in r.err):
        return None
    return "n=%d: status %r, stdout %r, stderr %r" % (n, r.code, r.out[-200:], r.err[-200:])


def sweep(c):
    """Returns (allocation count, [failure reasons])."""
    base, total = count_allocations(c)
    if not isinstance(base, Outcome) or base.verdict is not None:
        return total, ["without injection: %s" % (base.verdict if isinstance(base, Outcome) else base)]
    problems = []
    for n in range(1, total + 1):
        for extra in ({}, {"ZOK_FAILALLOC_ALL": "1"}):
            why = judge(c, n, run_with(c, dict(extra, ZOK_FAILALLOC_N=str(n))))
            if why:
                problems.append(why + (" (and every later one)" if extra else ""))
    return total, problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zok", required=True)
    ap.add_argument("--zasm", required=True)
    ap.add_argument("--files", default="", help="comma-separated e2e test files (default: all)")
    ap.add_argument("-k", default="")
    ap.add_argument("-v", action="store_true")
    args = ap.parse_args()
    zoktest.ZOK = os.path.abspath(args.zok)
    zoktest.ZASM = os.path.abspath(args.zasm)
    names = args.files.split(",") if args.files else sorted(
        f for f in os.listdir(E2E) if f.startswith("test_") and f.endswith(".py"))
    chosen = []
    for name in names:
        for c in load_cases(os.path.join(E2E, name)):
            if args.k in c["name"]:
                chosen.append((name, c))
    workers = min(16, (os.cpu_count() or 2) * 2)
    failed = runs = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as ex:
        for (name, c), (total, problems) in zip(chosen, ex.map(lambda nc: sweep(nc[1]), chosen)):
            runs += 2 * total + 1
            if problems:
                failed += 1
                print("FAIL %s: %s: %d allocations" % (name, c["name"], total))
                for p in problems[:5]:
                    print("     " + p)
            elif args.v:
                print("ok   %s: %s: %d allocations" % (name, c["name"], total))
    print("%d cases, %d runs, %d failed" % (len(chosen), runs, failed))
    sys.exit(1 if failed or not chosen else 0)


if __name__ == "__main__":
    main()
