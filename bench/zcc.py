#!/usr/bin/env python3
"""The C kernels of bench/c/ compiled by zcc -O2, beside the hand-written ones.

    python3 bench/zcc.py [BUILD_DIR] [-n RUNS] [-k NAME]

BUILD_DIR (default "build") must hold zok, zok-count, zcc/zcc and bench/ with
the assembled kernels and their native C builds (cmake --build BUILD_DIR).
Per kernel: VM instructions of the zcc program and of the hand-written one
and their ratio, best wall times of both under zok, and the native C time.
The zcc program's output must equal the native one's, cut to 16 bits where
the C prints `(unsigned)` of a wider value (crc32).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

KERNELS = ["sieve", "fib", "crc32", "bubble"]


def best_time(cmd, runs, cwd=None):
    best = None
    for _ in range(runs):
        t0 = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=cwd, check=True)
        t = time.perf_counter() - t0
        best = t if best is None else min(best, t)
    return best


def count(zok_count, prog, cwd=None):
    r = subprocess.run([zok_count, prog], capture_output=True, text=True, cwd=cwd)
    m = re.search(r"^ZOK-COUNT (\d+)$", r.stderr, re.M)
    return int(m.group(1)), r.stdout.strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("-n", type=int, default=3)
    ap.add_argument("-k", default="")
    args = ap.parse_args()
    b = os.path.abspath(args.build)
    zok, zok_count, zcc = (os.path.join(b, p) for p in ("zok", "zok-count", "zcc/zcc"))
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "c")
    print("| Kernel | VM insns zcc -O2 | VM insns hand | ratio | zok s (zcc) | zok s (hand) | C s | check |")
    print("|--------|-----------------:|--------------:|------:|------------:|-------------:|----:|-------|")
    bad = 0
    with tempfile.TemporaryDirectory() as work:
        for k in KERNELS:
            if args.k not in k:
                continue
            prog = os.path.join(work, k + ".zok")
            subprocess.run([zcc, "-O2", "-o", prog, os.path.join(src, k + ".c")], check=True)
            n_zcc, out_zcc = count(zok_count, k, cwd=work)
            hand = os.path.join(b, "bench", k)
            n_hand, _ = count(zok_count, hand)
            native = os.path.join(b, "bench", k + "_c")
            out_c = subprocess.run([native], capture_output=True, text=True).stdout.strip()
            if k == "crc32":
                out_c = out_c[-4:].rjust(8, "0")
            ok = out_c == out_zcc
            bad += not ok
            t_zcc = best_time([zok, k], args.n, cwd=work)
            t_hand = best_time([zok, hand], args.n)
            t_c = best_time([native], args.n)
            print("| %s | %d | %d | %.2f | %.2f | %.2f | %.3f | %s |" % (
                k, n_zcc, n_hand, n_zcc / n_hand, t_zcc, t_hand, t_c, "ok" if ok else "WRONG"))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
