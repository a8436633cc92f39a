"""VM instructions per call of each soft-float run-time function (zcc's C
library, zcc/lib/softfloat.c), and the code each one adds to a program;
then a double kernel (c/mandel.c) timed under zok beside its native build,
Lua 5.4 and LuaJIT.

  python3 bench/softfloat.py [BUILD_DIR] [-n RUNS]     (default build, 3)

For each function a small C program compiled by zcc -O2 calls it N times on
16 operand sets of ordinary numbers (random significands, exponents near 1,
no NaNs or infinities); zok-count counts the instructions, and the same loop
without the call is subtracted. Code bytes: the program's size minus that of
the same program without the call (the function and everything it reaches).

The kernel runs once under zok; the host C build (cc -O2) runs it REPEAT
times and Lua 5.4 and LuaJIT their own repeats (each kernel's argument), and
their best times of RUNS runs are divided by the repeats: times per grid.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

N = 2000

# name, C type of operands, number of operands, result type
FUNCS = [
    ("fadd64", "uint64_t", 2, "uint64_t"), ("fsub64", "uint64_t", 2, "uint64_t"),
    ("fmul64", "uint64_t", 2, "uint64_t"), ("fdiv64", "uint64_t", 2, "uint64_t"),
    ("frem64", "uint64_t", 2, "uint64_t"), ("fsqrt64", "uint64_t", 1, "uint64_t"),
    ("fma64", "uint64_t", 3, "uint64_t"), ("fcmp64", "uint64_t", 2, None),
    ("fadd32", "uint32_t", 2, "uint32_t"), ("fmul32", "uint32_t", 2, "uint32_t"),
    ("fdiv32", "uint32_t", 2, "uint32_t"), ("fsqrt32", "uint32_t", 1, "uint32_t"),
    ("fma32", "uint32_t", 3, "uint32_t"), ("fcmp32", "uint32_t", 2, None),
    ("fext", "uint32_t", 1, "uint64_t"), ("ftrunc", "uint64_t", 1, "uint32_t"),
    ("sitof64", "int64_t", 1, "uint64_t"), ("sitof32", "int64_t", 1, "uint32_t"),
    ("f64tosi", "uint64_t", 1, "int64_t"), ("f32tosi", "uint32_t", 1, "int64_t"),
]


def operand(ctype, rng):
    sign = rng.getrandbits(1)
    if ctype == "uint64_t":
        return (sign << 63) | ((1023 + rng.randint(-20, 20)) << 52) | rng.getrandbits(52)
    if ctype == "uint32_t":
        return (sign << 31) | ((127 + rng.randint(-20, 20)) << 23) | rng.getrandbits(23)
    return rng.getrandbits(rng.randint(1, 62)) * (-1 if sign else 1)


def source(func, ctype, arity, rtype, with_call, rng):
    suffix = "LL" if ctype == "int64_t" else "ULL"
    rows = []
    for k in range(arity):
        vals = ", ".join("%d%s" % (operand(ctype, rng), suffix) for _ in range(16))
        rows.append("static %s v%d[16] = {%s};" % (ctype, k, vals))
    args = ", ".join("&v%d[i & 15]" % k for k in range(arity))
    if rtype is None:
        decl = "int __zcc_%s(const %s *, const %s *, int);" % (func, ctype, ctype)
        call = "sink ^= __zcc_%s(%s, 4);" % (func, args)
    else:
        decl = "void __zcc_%s(%s *, %s);" % (func, rtype, ", ".join("const %s *" % ctype for _ in range(arity)))
        call = "__zcc_%s(&r, %s); sink ^= (unsigned)r;" % (func, args)
    body = call if with_call else "sink ^= (unsigned)v0[i & 15];"
    return """#include <stdint.h>
%s
%s
volatile unsigned sink;
int main(void)
{
    %s r = 0;
    for (int i = 0; i < %d; i++) {
        %s
    }
    return (int)r & 0;
}
""" % (decl, "\n".join(rows), rtype or "int", N, body)


def measure(zcc, zok_count, work, name, text):
    src = os.path.join(work, name + ".c")
    prog = os.path.join(work, name + ".zok")
    with open(src, "w") as f:
        f.write(text)
    subprocess.run([zcc, "-O2", "-o", prog, src], check=True)
    r = subprocess.run([zok_count, prog], capture_output=True, text=True, cwd=work)
    m = re.search(r"^ZOK-COUNT (\d+)$", r.stderr, re.M)
    return int(m.group(1)), os.path.getsize(prog)


def best_time(cmd, runs, cwd=None):
    best, out = None, None
    for _ in range(runs):
        t0 = time.perf_counter()
        r = subprocess.run(cmd, capture_output=True, text=True, cwd=cwd, check=True)
        t = time.perf_counter() - t0
        best = t if best is None else min(best, t)
        out = r.stdout.strip()
    return best, out


def kernel(build, work, runs):
    here = os.path.dirname(os.path.abspath(__file__))
    zcc, zok, zok_count = (os.path.join(build, p) for p in ("zcc/zcc", "zok", "zok-count"))
    src, lua = os.path.join(here, "c", "mandel.c"), os.path.join(here, "lua", "mandel.lua")
    prog, native = os.path.join(work, "mandel.zok"), os.path.join(work, "mandel_c")
    subprocess.run([zcc, "-O2", "-o", prog, src], check=True)
    subprocess.run(["cc", "-O2", "-o", native, src], check=True)
    r = subprocess.run([zok_count, prog], capture_output=True, text=True, cwd=work)
    count = int(re.search(r"^ZOK-COUNT (\d+)$", r.stderr, re.M).group(1))
    rows = [("zok", [zok, prog], 1), ("C", [native, "2000"], 2000),
            ("Lua 5.4", ["lua5.4", lua, "40"], 40), ("LuaJIT", ["luajit", lua, "400"], 400)]
    times, outs = {}, set()
    for name, cmd, repeat in rows:
        t, out = best_time(cmd, runs, cwd=work)
        times[name] = t / repeat
        outs.add(out)
    print()
    print("mandel (48 x 32 grid, double): %d VM instructions; %s" % (
        count, "outputs agree" if len(outs) == 1 else "OUTPUTS DIFFER: %s" % sorted(outs)))
    print()
    print("| zok s | C s | Lua s | LuaJIT s | zok/C | zok/Lua | zok/LuaJIT |")
    print("|------:|----:|------:|---------:|------:|--------:|-----------:|")
    z = times["zok"]
    print("| %.3f | %.6f | %.5f | %.6f | %.0f | %.0f | %.0f |" % (
        z, times["C"], times["Lua 5.4"], times["LuaJIT"], z / times["C"], z / times["Lua 5.4"], z / times["LuaJIT"]))
    return len(outs) == 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("-n", type=int, default=3)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    zcc, zok_count = os.path.join(build, "zcc", "zcc"), os.path.join(build, "zok-count")
    print("| Function | VM insns per call | code bytes |")
    print("|----------|------------------:|-----------:|")
    with tempfile.TemporaryDirectory() as work:
        for func, ctype, arity, rtype in FUNCS:
            rng = random.Random(func)
            base = measure(zcc, zok_count, work, "b", source(func, ctype, arity, rtype, False, random.Random(func)))
            full = measure(zcc, zok_count, work, "f", source(func, ctype, arity, rtype, True, rng))
            print("| %s | %d | %d |" % (func, round((full[0] - base[0]) / N), full[1] - base[1]))
        ok = kernel(build, work, args.n)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
