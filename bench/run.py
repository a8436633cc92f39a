#!/usr/bin/env python3
"""Benchmark runner for zok.

    python3 bench/run.py [BUILD_DIR] [-n RUNS] [-k NAME] [--no-host]

BUILD_DIR (default "build") must hold zok, zok-count and bench/ with the
assembled kernels and their C references (cmake --build BUILD_DIR). For each
kernel it reports, in one run, the VM instructions executed (from zok-count,
the same in both forms of the processor), host instructions per VM
instruction (perf stat, else callgrind, else n/a), and the best wall time of
RUNS runs of zok (pre-decoded form), of zok with ZOK_CPU=plain, of the C
reference, of the Lua 5.4 twin (lua5.4, bench/lua/) and of the LuaJIT twin
(luajit), with zok's time as a ratio of each. Every output must equal the C
reference's; otherwise the row is marked WRONG and the exit status is 1.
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


LUA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lua")


def lua_script(kernel, jit):
    """The Lua twin of a kernel; LuaJIT has its own where Lua 5.4's integer
    operators are used."""
    if jit:
        own = os.path.join(LUA_DIR, kernel + "-jit.lua")
        if os.path.exists(own):
            return own
    return os.path.join(LUA_DIR, kernel + ".lua")


def best_time(cmd, runs, env=None):
    best = None
    for _ in range(runs):
        t0 = time.perf_counter()
        r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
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

    plain_env = dict(os.environ, ZOK_CPU="plain")
    fast_env = {k: v for k, v in os.environ.items() if k != "ZOK_CPU"}
    header = ("kernel", "VM insns", "host/VM", "via", "zok s", "plain s", "C s", "Lua s", "LuaJIT s",
              "zok/C", "zok/Lua", "zok/LuaJIT", "check")
    rows, wrong = [], False
    for kernel in args.kernel or KERNELS:
        prog = os.path.join(build, "bench", kernel + ".zok")
        ref = os.path.join(build, "bench", kernel + "_c")
        if not (os.path.exists(prog) and os.access(ref, os.X_OK)):
            sys.exit("missing %s or %s: build the bench_kernels target" % (prog, ref))
        count, out = vm_count(zok_count, prog)
        want = run([ref]).stdout.strip()
        outs = {"zok": out.strip(),
                "plain": run([zok, prog], env=plain_env).stdout.strip(),
                "lua": run(["lua5.4", lua_script(kernel, False)]).stdout.strip(),
                "luajit": run(["luajit", lua_script(kernel, True)]).stdout.strip()}
        bad = ["%s %r" % (k, v) for k, v in outs.items() if v != want]
        ok = count is not None and not bad
        wrong = wrong or not ok
        secs = best_time([zok, prog], args.runs, fast_env)
        plain_secs = best_time([zok, prog], args.runs, plain_env)
        c_secs = best_time([ref], args.runs)
        lua_secs = best_time(["lua5.4", lua_script(kernel, False)], args.runs)
        jit_secs = best_time(["luajit", lua_script(kernel, True)], args.runs)
        if args.no_host or count is None:
            per, via = "n/a", "-"
        else:
            per, via = host_per_vm([zok, prog], count)
        rows.append((kernel,
                     "%d" % count if count is not None else "n/a",
                     per, via,
                     "%.3f" % secs, "%.3f" % plain_secs, "%.3f" % c_secs,
                     "%.3f" % lua_secs, "%.3f" % jit_secs,
                     "%.1f" % (secs / c_secs) if c_secs > 0 else "n/a",
                     "%.2f" % (secs / lua_secs) if lua_secs > 0 else "n/a",
                     "%.1f" % (secs / jit_secs) if jit_secs > 0 else "n/a",
                     "ok" if ok else "WRONG: %s vs %r" % (", ".join(bad) or "no count", want)))
        print("done: %s" % kernel, file=sys.stderr)

    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(str(c).rjust(w) if i and i < len(header) - 1 else str(c).ljust(w)
                        for i, (c, w) in enumerate(zip(r, widths))))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
