#!/usr/bin/env python3
"""Differential test of zcc with csmith's random programs (run by hand).

    python3 tests/zcc/csmith.py --zcc build/zcc/zcc --zok build/zok [-n COUNT] [--seed FIRST] [-j JOBS] [--float]

Each program is compiled at -O0 and at -O2 and run by zok; both runs must
print the same checksum. With --float, a program whose runs differ and
that converts a float to an integer out of its range (undefined in C) is
counted apart. A program that zcc refuses is counted with the first
line of its message; runs longer than the time limit are counted apart. Every
program whose two runs differ, or that makes zcc crash, is copied to
tests/zcc/csmith/found/ (seed in the name), where tests/zcc/run.py checks it
from then on.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RUNTIME = os.path.join(HERE, "csmith")
FOUND = os.path.join(RUNTIME, "found")
# Small programs: the machine has 64 KiB for data and stack together.
CSMITH_OPTS = ["--no-float", "--no-bitfields", "--max-funcs", "4", "--max-array-dim", "2", "--max-array-len-per-dim", "5",
               "--max-struct-fields", "5", "--max-block-depth", "3"]


def one(seed, zcc, zok, timeout, opts=CSMITH_OPTS):
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "p.c")
        g = subprocess.run(["csmith", "--seed", str(seed), "-o", src] + opts, capture_output=True, cwd=work)
        if g.returncode:
            return seed, "csmith failed", None
        outs = []
        for level in ("-O0", "-O2"):
            prog = os.path.join(work, "p%s.zok" % level)
            c = subprocess.run([zcc, level, "-w", "-I", RUNTIME, "-o", prog, src], capture_output=True, text=True,
                               timeout=300)
            if c.returncode != 0:
                msg = (c.stderr.strip().splitlines() or ["status %d" % c.returncode])[-1]
                if c.returncode != 1 or "internal error" in c.stderr:
                    keep(src, seed, "zcc crashed: " + msg)
                    return seed, "zcc crashed", msg
                return seed, "refused", msg.split("error: ", 1)[-1]
            try:
                r = subprocess.run([zok, "p%s" % level], cwd=work, capture_output=True, timeout=timeout)
            except subprocess.TimeoutExpired:
                return seed, "timeout", None
            outs.append((r.returncode, r.stdout))
        if outs[0] != outs[1] and "--float" in opts and converts_out_of_range(zcc, zok, src, work, timeout):
            return seed, "undefined: a float converted to an integer out of range", None
        if outs[0] != outs[1]:
            keep(src, seed, "-O0: %r\n-O2: %r" % tuple(outs))
            return seed, "DIFFERENT", None
        return seed, "same", None


def converts_out_of_range(zcc, zok, src, work, timeout):
    """csmith's float programs may convert a float to an integer type that
    cannot hold it, which C leaves undefined: such a program, built with the
    check for it, stops at the abort (status 134)."""
    prog = os.path.join(work, "checked.zok")
    c = subprocess.run([zcc, "-O0", "-w", "-fsanitize=float-cast-overflow", "-fsanitize-trap=float-cast-overflow",
                        "-I", RUNTIME, "-o", prog, src], capture_output=True, timeout=300)
    if c.returncode:
        return False
    try:
        r = subprocess.run([zok, "checked"], cwd=work, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return False
    return r.returncode == 134


def keep(src, seed, note):
    os.makedirs(FOUND, exist_ok=True)
    dst = os.path.join(FOUND, "seed%d.c" % seed)
    shutil.copy(src, dst)
    with open(dst, "a") as f:
        f.write("\n/* found by tests/zcc/csmith.py:\n%s\n*/\n" % note.replace("*/", "* /"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zcc", required=True)
    ap.add_argument("--zok", required=True)
    ap.add_argument("-n", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-j", type=int, default=4)
    ap.add_argument("--timeout", type=float, default=20)
    ap.add_argument("--float", action="store_true", help="programs with float arithmetic too")
    args = ap.parse_args()
    opts = [o for o in CSMITH_OPTS if not (args.float and o == "--no-float")] + (["--float"] if args.float else [])
    zcc, zok = os.path.abspath(args.zcc), os.path.abspath(args.zok)
    tally = collections.Counter()
    reasons = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        futs = [pool.submit(one, s, zcc, zok, args.timeout, opts) for s in range(args.seed, args.seed + args.n)]
        for f in concurrent.futures.as_completed(futs):
            seed, result, detail = f.result()
            tally[result] += 1
            if detail:
                reasons[re.sub(r"\d+", "N", detail)] += 1
            if result in ("DIFFERENT", "zcc crashed"):
                print("seed %d: %s %s" % (seed, result, detail or ""), flush=True)
    print("programs %d: %s" % (args.n, ", ".join("%s %d" % kv for kv in sorted(tally.items()))))
    for msg, n in reasons.most_common(10):
        print("  %4d  %s" % (n, msg))
    return 1 if tally["DIFFERENT"] or tally["zcc crashed"] else 0


if __name__ == "__main__":
    sys.exit(main())
