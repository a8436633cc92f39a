#!/usr/bin/env python3
"""Differential test of the two forms of the processor: random programs, each
run by zok-state (an instruction budget, and at exit a ZOK-STATE line with
the registers, the instruction count and a hash of the data space) once with
ZOK_CPU=plain and once on the pre-decoded form. Standard output, standard
error (with that line) and the exit status must be the same.

    python3 tests/diff/run.py --zok-state build/zok-state [--count N] [--seed S] [-v]

The programs mix every opcode and mode with operands near the edges (data
addresses 0 and 0xFFFF, the stack, the code size N), jumps and calls into
their own code and past N into the data space they write, computed targets
(RET, JMPA, SWITCH tables), and a few system calls that only work on the
data space. Each runs in a scratch directory with an empty environment.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def opcode_rows():
    """Mode operations (base, imm_bytes) and single instructions (opcode,
    operand kind) from the processor's own table."""
    modes, singles = [], []
    with open(os.path.join(ROOT, "vm", "opcodes.def")) as f:
        for line in f:
            m = re.match(r"KT_MODE_OP\((\w+), (0x[0-9A-F]+), (\w+), (\d)", line)
            if m:
                modes.append((m.group(1), int(m.group(2), 16), int(m.group(4))))
            m = re.match(r"KT_SINGLE_OP\((\w+), (\d+), (\w+),", line)
            if m:
                singles.append((m.group(1), int(m.group(2)), m.group(3)))
    return modes, singles


def syscall_numbers(names):
    nums = {}
    with open(os.path.join(ROOT, "vm", "syscalls.def")) as f:
        for line in f:
            m = re.match(r"SYSCALL\((\d+), (\w+),", line)
            if m and m.group(2) in names:
                nums[m.group(2)] = int(m.group(1))
    return nums


MODES, SINGLES = opcode_rows()
# Calls that touch only the data space and the registers.
SAFE = syscall_numbers({"exit", "putchar", "strlen", "strcpy", "strcat", "strcmp", "setjmp",
                        "longjmp", "toupper", "tolower", "atoi", "itoa", "malloc", "free"})


def edge_word(rng, n):
    return rng.choice([0, 1, 2, 0xFFFF, 0xFFFE, 0xFFFD, rng.randrange(0x10000),
                       rng.randrange(64), 0xFF00 + rng.randrange(256), n, n - 1,
                       rng.randrange(0xFFE0, 0x10000)]) & 0xFFFF


def instruction(rng, n, targets):
    """The bytes of one random instruction of a program with code size n."""
    r = rng.random()
    if r < 0.55:
        name, base, imm = rng.choice(MODES)
        mode = rng.randrange(8)
        op = [base + mode]
        if mode == 0:
            if imm == 2:
                w = edge_word(rng, n)
                op += [w & 0xFF, w >> 8]
            else:
                op.append(rng.randrange(256))
        elif mode == 1:
            w = edge_word(rng, n)
            op += [w & 0xFF, w >> 8]
        elif mode in (3, 4):
            op.append(rng.choice([0, 1, 2, 4, 255, rng.randrange(256)]))
        return op
    name, code, kind = rng.choice(SINGLES)
    if name == "SYS":
        return [255, rng.choice(list(SAFE.values()))]
    if name in ("OUT", "IN"):
        return [code, 0 if rng.random() < 0.95 else rng.randrange(256)]
    if kind == "WORD":
        t = rng.choice(targets) if rng.random() < 0.8 else edge_word(rng, n)
        return [code, t & 0xFF, t >> 8]
    if kind == "REL":
        return [code, rng.choice([0xFE, 0xFC, 2, 0, rng.randrange(256)])]
    if kind == "BYTE":
        return [code, rng.choice([0, 2, 4, 255, rng.randrange(256)])]
    return [code]


def program(rng):
    n = rng.randrange(24, 400)
    targets = [rng.randrange(n + 24) for _ in range(12)]
    data_size = rng.randrange(0, 96)
    # LDI #heap; SYS 0: open the library first.
    code = [0x90, data_size & 0xFF, data_size >> 8, 0xFF, 0]
    while len(code) < n:
        code += instruction(rng, n, targets)
    code = code[:n]
    data = []
    # Code past N: instructions the program may also rewrite, and switch tables.
    while len(data) < data_size:
        if rng.random() < 0.3:
            t = rng.choice(targets)
            data += [t & 0xFF, t >> 8, rng.randrange(4), 0]
        else:
            data += instruction(rng, n, targets)
    data = data[:data_size]
    size = len(code)
    return bytes([0, size & 0xFF, size >> 8] + code + data)


def run(exe, path, cwd, plain):
    env = {"PATH": "/nonexistent", "HOME": cwd}
    if plain:
        env["ZOK_CPU"] = "plain"
    try:
        r = subprocess.run([exe, path], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        return None
    return r.returncode, r.stdout, r.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zok-state", required=True)
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="directory to keep the programs that differ in")
    ap.add_argument("-v", action="store_true")
    args = ap.parse_args()
    exe = os.path.abspath(args.zok_state)
    rng = random.Random(args.seed)
    differ = timeouts = 0
    instructions = 0
    for i in range(args.count):
        image = program(rng)
        work = tempfile.mkdtemp(prefix="zok-diff-")
        try:
            path = os.path.join(work, "p.zok")
            with open(path, "wb") as f:
                f.write(image)
            plain = run(exe, "p", work, True)
            shutil.rmtree(work)
            os.makedirs(work)
            with open(path, "wb") as f:
                f.write(image)
            fast = run(exe, "p", work, False)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        if plain is None or fast is None:
            timeouts += 1
            if (plain is None) != (fast is None):
                differ += 1
                print("program %d: only one form timed out" % i)
            continue
        m = re.search(rb"COUNT=(\d+)", plain[2])
        instructions += int(m.group(1)) if m else 0
        if plain != fast:
            differ += 1
            print("program %d differs:\n  plain %r\n  fast  %r" % (i, plain[:3], fast[:3]))
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                with open(os.path.join(args.keep, "diff-%d.zok" % i), "wb") as f:
                    f.write(image)
        elif args.v:
            print("program %d: same (%s)" % (i, plain[2].decode("latin-1").strip()[-80:]))
    print("%d programs, %d VM instructions, %d differ, %d timed out in both forms"
          % (args.count, instructions, differ, timeouts))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
