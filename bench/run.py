#!/usr/bin/env python3
"""Benchmark runner for zok.

    python3 bench/run.py [BUILD_DIR] [-n RUNS] [-k NAME] [--no-host]

BUILD_DIR (default "build") must hold zok, zok-count and bench/ with the
assembled kernels and their C references (cmake --build BUILD_DIR). For each
kernel it reports the VM instructions executed (from zok-count), the best wall
time of RUNS runs of zok, VM instructions per second, host instructions per VM
instruction (perf stat, else callgrind, else n/a) and the best time of the C
reference. The kernel's output must equal the C reference's; otherwise the
row is marked WRONG and the exit status is 1.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

KERNELS = ["sieve", "fib", "crc32", "bubble"]


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def best_time(cmd, runs):
    best = None
    for _ in range(runs):
        t0 = time.perf_counter()
        r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        t = time.perf_counter() - t0
        if r.returncode != 0:
            raise RuntimeError("%s exited with %d" % (cmd[0], r.returncode))
        best = t if best is None else min(best, t)
    return best


def vm_count(zok_count, prog):
    r = run([zok_count, prog])
    m = re.search(r"^ZOK-COUNT (\d+)$", r.stderr, re.M)
    return (int(m.group(1)) if m else None), r.stdout


def perf_instructions(cmd):
    if not shutil.which("perf"):
        return None
    r = run(["perf", "stat", "-x,", "-e", "instructions:u", "--"] + cmd)
    for line in r.stderr.splitlines():
        fields = line.split(",")
        if len(fields) > 2 and fields[2].startswith("instructions") and fields[0].isdigit():
            return int(fields[0])
    return None


def callgrind_instructions(cmd):
    if not shutil.which("valgrind"):
        return None
    r = run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd)
    m = re.search(r"Collected : (\d+)", r.stderr)
    return int(m.group(1)) if m else None


def host_per_vm(cmd, count):
    """Host (user-space) instructions per VM instruction, and how it was measured."""
    for method, fn in (("perf", perf_instructions), ("callgrind", callgrind_instructions)):
        n = fn(cmd)
        if n:
            return "%.2f" % (n / count), method
    return "n/a", "-"


def main():
    ap = argparse.ArgumentParser(description="Runs the zok benchmark kernels.")
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("-n", "--runs", type=int, default=5, help="timed runs per program")
    ap.add_argument("-k", "--kernel", action="append", choices=KERNELS)
    ap.add_argument("--no-host", action="store_true", help="skip host instruction counts")
    args = ap.parse_args()

    build = os.path.abspath(args.build)
    zok = os.path.join(build, "zok")
    zok_count = os.path.join(build, "zok-count")
    for path in (zok, zok_count):
        if not os.access(path, os.X_OK):
            sys.exit("missing %s: build it with cmake --build %s" % (path, args.build))

    header = ("kernel", "VM insns", "zok s", "VM insns/s", "host/VM", "via", "C s", "zok/C", "check")
    rows, wrong = [], False
    for kernel in args.kernel or KERNELS:
        prog = os.path.join(build, "bench", kernel + ".zok")
        ref = os.path.join(build, "bench", kernel + "_c")
        if not (os.path.exists(prog) and os.access(ref, os.X_OK)):
            sys.exit("missing %s or %s: build the bench_kernels target" % (prog, ref))
        count, out = vm_count(zok_count, prog)
        want = run([ref]).stdout
        ok = count is not None and out.strip() == want.strip()
        wrong = wrong or not ok
        secs = best_time([zok, prog], args.runs)
        c_secs = best_time([ref], args.runs)
        if args.no_host or count is None:
            per, via = "n/a", "-"
        else:
            per, via = host_per_vm([zok, prog], count)
        rows.append((kernel,
                     "%d" % count if count is not None else "n/a",
                     "%.3f" % secs,
                     "%.0fM" % (count / secs / 1e6) if count else "n/a",
                     per, via,
                     "%.3f" % c_secs,
                     "%.0f" % (secs / c_secs) if c_secs > 0 else "n/a",
                     "ok" if ok else "WRONG: %r vs %r" % (out.strip(), want.strip())))
        print("done: %s" % kernel, file=sys.stderr)

    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(str(c).rjust(w) if i and i < 8 else str(c).ljust(w)
                        for i, (c, w) in enumerate(zip(r, widths))))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
