"""zcc end to end: C programs compiled by zcc at -O0 and -O2 and run by the
real zok; their output, standard error, exit status and files are checked.

  python3 tests/zcc/run.py --zcc PATH --zok PATH --zasm PATH [-k SUBSTRING] [-v]

- portable/: programs whose behaviour does not depend on the width of int;
  each must print exactly what the same program prints built natively by the
  host C compiler (cc).
- progs/: programs tied to the machine (16-bit int, argv, exit status, files),
  with the expected results in the table CASES below.
- BAD: input zcc must refuse with status 1 and one clear message.
- -S: the assembler text zcc writes assembles with zasm to the same bytes.
- libm/progs/: programs of math.h's approximations; each must print under zok
  exactly what it prints built natively with the same library (zcc/lib/math.c,
  its names renamed beside the host's libm: libm/include/math.h).
- ir/: operations on integers of odd widths, written as LLVM text (C gives
  few of them): their results as LLVM defines them.
- softfloat/onzok.c: the soft-float run-time under zok gives the same bits as
  natively (tests/zcc/softfloat/check.c compares it natively with the FPU).
- csmith/found/: random programs that once showed a fault (tests/zcc/csmith.py
  keeps them): their -O0 and -O2 builds must print the same.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = ["-O0", "-O2"]

# name, arguments after the program name, stdin, stdout, stderr, status, files left behind
# (None: must not exist; text: the file's content), other programs of progs/ built beside it
CASES = [
    dict(name="widths", stdout=(
        "char 1 short 2 int 2 long 4 llong 8 ptr 2\n"
        "-32768 32767 65535 -2147483648 4294967295\n"
        "300 14464 0 1\n"
        "-5536 60000\n"
        "-16 240\n"
        "0 0\n"
        "1 -16384\n")),
    dict(name="args", argv=["one", "two words", "3"], stdout=(
        "argv[0]=args.zok\nargv[1]=one\nargv[2]=two words\nargv[3]=3\nbye\n"), status=14),
    dict(name="files", stdin="first\nsecond\n", stdout=(
        "read: line 1\nread: line 2\nread: line 3\nread: tail\neof 1\nat 5 char 1\n"
        "fread 5 line \nungetc 1 1\nmissing null\nrename 0 remove 0 remove again -1\n"
        "stdin: first\nstdin: second\n"),
        stderr="to stderr 42\n", files={"out.txt": None, "moved.txt": None}),
    dict(name="abort", stdout="before\n",
         stderr="Assertion failed: argc == 5, file {SRC}, line 11\n", status=134),
    dict(name="machine", stdout=(
        "MACHINE -FF 2\ncoreleft plenty\ndelay 0\nyear ok 1 month ok 1\n951825600 2 59 29\n")),
    # A C program run by another through exec returns to it with its status;
    # the first program still ends with its own status and no added newline.
    dict(name="nested", children=["nestchild"], stdout=(
        "parent start\n"
        "child exit[child atexit]\nexit -> 7\n"
        "child return[child atexit]\nreturn -> 5\n"
        "child abort\nabort -> 134\n"
        "child _Exit\n_Exit -> 44\n"
        "child deepchild return[child atexit]\ngrandchild -> 5;[child atexit]\ndeep -> 11\n"
        "child.txt: written, never closed\n"
        "parent endparent atexit\n"), status=3),
    dict(name="nestchild", argv=["exit"], stdout="child exit[child atexit]", status=7,
         files={"child.txt": "written, never closed"}),
    dict(name="builtins", stdout="objsize 65535 0 10\nconstant 0 1\ncycles 0\n"),
    dict(name="addrs", stdout="1 1 1 1 1 1 1 1 1 1 0\n"),
    dict(name="longs", stdout="2147483648 -2147483648\n2147483647 1\n4294967295\n-14285 -5 70000\n"),
    dict(name="floats", stdout="2 1e+98 000000000000\n1 40200000 aaaa 5555\n"),
]

# Programs zcc must refuse: source text, a text its message must contain.
BAD = [
    ("syntax", "int main(void) { return 0 }\n", "error:"),
    ("undeclared", "int main(void) { return nosuch; }\n", "error:"),
    ("asm", "int main(void) {\n  __asm__(\"nop\");\n  return 0;\n}\n",
     "bad.c:2: error: inline assembly cannot run on this machine"),
    ("tls", "_Thread_local int t;\nint main(void) { return t; }\n", "thread-local storage is not supported"),
    ("undefined", "int nothere(int);\nint main(void) { return nothere(1); }\n",
     "undefined reference to 'nothere'"),
    ("cgoto", "int main(int c, char **v) {\n  void *p = c > 1 ? &&a : &&b;\n  goto *p;\na:\n  return 1;\nb:\n"
     "  return 2;\n}\n", "computed goto is not supported"),
    ("atomic", "int x;\nint main(void) { return __atomic_fetch_add(&x, 1, 0); }\n", "atomic operations are not supported"),
    ("toobig", "char a[33000], b[32000];\nint main(void) { return a[1] + b[2]; }\n",
     "does not fit"),
    # Mixed signedness at 64 bits makes clang check the overflow in 65 bits.
    ("mixedovf64", "int main(int argc, char **argv) {\n  long long r;\n"
     "  return __builtin_add_overflow((long long)argc, 1ull << 63, &r);\n}\n",
     "bad.c:3: error: integers of 65 bits are not supported"),
    ("vla", "#include <stdio.h>\nint main(int argc, char **argv) {\n  char buf[argc * 10];\n"
     "  buf[0] = 0;\n  return printf(\"%s\", buf);\n}\n", "variable-length arrays are not supported"),
]

ZCC = ZOK = ZASM = ZDB = None


def compile_c(src, out, level, extra=()):
    return subprocess.run([ZCC, level, "-o", out, *extra, src], capture_output=True, text=True, timeout=120)


def run_zok(rundir, prog, argv=(), stdin=""):
    return subprocess.run([ZOK, prog, *argv], cwd=rundir, input=stdin.encode("latin-1"), capture_output=True,
                          timeout=60)


def native_output(src, work, argv=(), extra=()):
    exe = os.path.join(work, "native")
    subprocess.run(["cc", "-w", "-O1", "-o", exe, src, *extra, "-lm"], check=True, capture_output=True)
    return subprocess.run([exe, *argv], cwd=work, capture_output=True, timeout=60).stdout


LIBM = os.path.join(HERE, "libm")


def check_native(src, level, extra=(), what="the native build"):
    """The program prints under zok what its native build prints."""
    with tempfile.TemporaryDirectory() as work:
        want = native_output(src, work, extra=extra)
        c = compile_c(src, os.path.join(work, "p.zok"), level)
        if c.returncode:
            return "zcc failed: " + c.stderr
        r = run_zok(work, "p")
        if r.returncode:
            return "status %d" % r.returncode
        if r.stdout != want:
            return "output differs from %s:\n%s" % (what, first_difference(want, r.stdout))
    return None


def check_portable(name, level):
    return check_native(os.path.join(HERE, "portable", name), level)


def check_libm(name, level):
    """Natively built with zcc's own math.c, renamed beside the host's libm."""
    extra = ["-fno-builtin", "-ffp-contract=off", "-I", os.path.join(LIBM, "include"),
             os.path.join(HERE, "..", "..", "zcc", "lib", "math.c"), os.path.join(LIBM, "host-softfloat.c")]
    return check_native(os.path.join(LIBM, "progs", name), level, extra, "the native build of the library")


def first_difference(want, got):
    w, g = want.decode("latin-1").split("\n"), got.decode("latin-1").split("\n")
    for i, (a, b) in enumerate(zip(w, g)):
        if a != b:
            return "line %d: want %r\n         got  %r" % (i + 1, a, b)
    return "lengths differ: want %d lines, got %d" % (len(w), len(g))


def check_case(case, level):
    src = os.path.join(HERE, "progs", case["name"] + ".c")
    with tempfile.TemporaryDirectory() as work:
        prog = os.path.join(work, case["name"] + ".zok")
        c = compile_c(src, prog, level)
        if c.returncode:
            return "zcc failed: " + c.stderr
        for child in case.get("children", ()):
            c = compile_c(os.path.join(HERE, "progs", child + ".c"), os.path.join(work, child + ".zok"), level)
            if c.returncode:
                return "zcc failed on %s: %s" % (child, c.stderr)
        r = run_zok(work, case["name"], case.get("argv", ()), case.get("stdin", ""))
        out, err = r.stdout.decode("latin-1"), r.stderr.decode("latin-1")
        if out != case["stdout"]:
            return "stdout %r, want %r" % (out, case["stdout"])
        want_err = case.get("stderr", "").replace("{SRC}", src)
        if err != want_err:
            return "stderr %r, want %r" % (err, want_err)
        if r.returncode != case.get("status", 0):
            return "status %d, want %d" % (r.returncode, case.get("status", 0))
        for path, content in case.get("files", {}).items():
            full = os.path.join(work, path)
            if content is None and os.path.exists(full):
                return path + " should not exist"
            if content is not None and (not os.path.exists(full) or open(full).read() != content):
                return path + " should hold %r" % content
    return None


def check_bad(name, text, want):
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "bad.c")
        with open(src, "w") as f:
            f.write(text)
        out = os.path.join(work, "bad.zok")
        c = subprocess.run([ZCC, "-O0", "-o", out, "bad.c"], cwd=work, capture_output=True, text=True, timeout=60)
        if c.returncode != 1:
            return "status %d, want 1 (stderr %r)" % (c.returncode, c.stderr)
        if want not in c.stderr:
            return "stderr %r lacks %r" % (c.stderr, want)
        if "internal error" in c.stderr or "Assertion" in c.stderr:
            return "zcc broke: " + c.stderr
        if os.path.exists(out):
            return "a program file was left behind"
    return None


def check_text(name, level):
    """-S: zasm makes the same bytes from the text as zcc does directly."""
    src = os.path.join(HERE, "portable", name)
    with tempfile.TemporaryDirectory() as work:
        direct, text, again = (os.path.join(work, n) for n in ("d.zok", "t.s", "t.zok"))
        for args in ([], ["-S"]):
            c = compile_c(src, text if args else direct, level, args)
            if c.returncode:
                return "zcc failed: " + c.stderr
        a = subprocess.run([ZASM, "-o", again, text], capture_output=True, text=True)
        if a.returncode:
            return "zasm refused the text: " + a.stderr[:500]
        if open(direct, "rb").read() != open(again, "rb").read():
            return "zasm made other bytes from the -S text"
    return None


MAP_SRC = "int sq(int x) {\n    return x * x;\n}\nint main(void) {\n    int t = 0;\n" \
          "    for (int i = 0; i < 3; i++)\n        t += sq(i);\n    return t;\n}\n"


def check_map():
    """-g: zdb reads zcc's map, stops at a source line and names the functions."""
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "sq.c")
        with open(src, "w") as f:
            f.write(MAP_SRC)
        c = compile_c(src, os.path.join(work, "sq.zok"), "-O0", ["-g"])
        if c.returncode:
            return "zcc failed: " + c.stderr
        with open(os.path.join(work, "s.zdb"), "w") as f:
            f.write("break sq.c:2\ncontinue\nbt\ncontinue\ncontinue\ncontinue\n")
        r = subprocess.run([ZDB, "-x", "s.zdb", "sq"], cwd=work, capture_output=True, text=True, timeout=60)
        out = r.stdout
        if "Breakpoint 1 at" not in out or out.count("Breakpoint 1.") != 3:
            return "the breakpoint at sq.c:2 did not stop three times:\n" + out[-800:]
        if not re.search(r"#0 .*<sq\+\d+ \S*sq\.c:2>", out) or not re.search(r"#1 .*<main\+\d+ \S*sq\.c:7>", out):
            return "bt does not name sq at line 2 and main at line 7:\n" + out[-800:]
        if r.returncode != 5:
            return "status %d, expected the program's 5" % r.returncode
    return None


def check_cli():
    """--help and --version answer on standard output with status 0."""
    for flag, want in (("--help", "usage: zcc"), ("--version", "zcc (zok) ")):
        r = subprocess.run([ZCC, flag], capture_output=True, text=True, timeout=30)
        if r.returncode or not r.stdout.startswith(want) or r.stderr:
            return "%s gave status %d, %r" % (flag, r.returncode, r.stdout + r.stderr)
    return None


def check_example():
    """The bundled C example compiles and prints what the README promises."""
    src = os.path.join(HERE, "..", "..", "examples", "hello.c")
    with tempfile.TemporaryDirectory() as work:
        c = compile_c(src, os.path.join(work, "hello.zok"), "-O2")
        if c.returncode:
            return "zcc failed: " + c.stderr
        r = run_zok(work, "hello", ["one"])
        want = b"Hello from C on zok!\nargument 1: one\n"
        if (r.returncode, r.stdout) != (0, want):
            return "status %d, output %r" % (r.returncode, r.stdout)
        # mandel.c computes in doubles: the same picture and area as natively
        src = os.path.join(HERE, "..", "..", "examples", "mandel.c")
        c = compile_c(src, os.path.join(work, "mandel.zok"), "-O2")
        if c.returncode:
            return "zcc failed on mandel.c: " + c.stderr
        r = run_zok(work, "mandel", ["40", "12"])
        want = native_output(src, work, ["40", "12"])
        if (r.returncode, r.stdout) != (0, want):
            return "mandel.c: status %d, output differs from the native build:\n%s" % (
                r.returncode, first_difference(want, r.stdout))
    return None


# printf and scanf with a format made at run time, in a program with no
# float or double: the floating conversions are left out, so %g prints as
# written and %f reads nothing; the same program with one double takes them in.
NO_FLOAT = r"""#include <stdio.h>
int main(void)
{
    static volatile char g = 'g', f = 'f';  /* no format text the compiler can see */
    char fmt[4] = {'%', g, '\n', 0}, in[3] = {'%', f, 0};
    long bits[2] = {0, 0};
    printf(fmt, 1L, 2L);
    printf("read %d\n", sscanf("1.5", in, bits));
    return 0;
}
"""
WITH_FLOAT = "volatile double d = 1.5;\n" + NO_FLOAT.replace("return 0;", "printf(\"%g\\n\", d);\n    return 0;")


def check_float_left_out():
    with tempfile.TemporaryDirectory() as work:
        sizes = []
        for name, text in (("nofloat", NO_FLOAT), ("float", WITH_FLOAT)):
            src = os.path.join(work, name + ".c")
            with open(src, "w") as f:
                f.write(text)
            c = compile_c(src, os.path.join(work, name + ".zok"), "-O2", ["-w"])
            if c.returncode:
                return "zcc failed: " + c.stderr
            sizes.append(os.path.getsize(os.path.join(work, name + ".zok")))
        r = run_zok(work, "nofloat")
        if r.stdout != b"%g\nread 0\n":
            return "output %r" % r.stdout
        r = run_zok(work, "float")
        if not r.stdout.endswith(b"\n1.5\n"):
            return "with a double: output %r" % r.stdout
        if sizes[0] + 8000 > sizes[1]:
            return "sizes %d and %d: the floating conversions were not left out" % tuple(sizes)
    return None


def odd_width_expected():
    """What tests/zcc/ir/oddwidths.c prints, from LLVM's rules for integers of
    M bits (two's complement, results cut to M bits)."""
    def cut(v, m):
        return v & ((1 << m) - 1)

    def signed(v, m):
        v = cut(v, m)
        return v - (1 << m) if v >> (m - 1) else v

    def op(name, x, y, m):
        ux, uy, sx, sy = cut(x, m), cut(y, m), signed(x, m), signed(y, m)
        quot = abs(sx) // abs(sy) * (1 if (sx < 0) == (sy < 0) else -1) if sy else 0
        return cut({"add": ux + uy, "sub": ux - uy, "mul": ux * uy, "and": ux & uy, "or": ux | uy,
                    "xor": ux ^ uy, "shl": ux << uy, "lshr": ux >> uy, "ashr": sx >> uy,
                    "udiv": ux // uy if uy else 0, "sdiv": quot, "urem": ux % uy if uy else 0,
                    "srem": sx - quot * sy}[name], m)

    a = [0, 1, -1, 300, -300, 32767, -32768, 255, -7]
    b = [1, 2, 3, 7, 15, 16, 300, 32768, 65535]
    la = [0, 1, -1, 2147483647, -2147483648, 70000, -70000]
    lb = [1, 3, 31, 32, 4294967295, 2147483648, 100000]
    lines = []
    for name in ["add", "sub", "mul", "and", "or", "xor", "shl", "lshr", "ashr", "udiv", "sdiv", "urem", "srem"]:
        shift = name in ("shl", "lshr", "ashr")
        words = [name]
        words += [str(signed(op(name, x, y & 15 if shift else y, 17), 17)) for x in a for y in b]
        words += [str(op(name, x, y & 31 if shift else y, 33)) for x in la for y in lb]
        words += [str(signed(op(name, x, (y & 7) if shift else (y | 1) if "div" in name or "rem" in name else y, 9), 9))
                  for x in a for y in b]
        lines.append(" ".join(words))
    words = []
    for x in a:
        for y in b:
            m = x if cut(x, 17) > y else y
            acc = x
            for _ in range(y & 15):
                acc = cut(acc * 3 + 1, 17)
            words += [str(signed(m + 1, 17)), str(signed(acc, 17))]
    lines.append(" " + " ".join(words))
    return "\n".join(lines) + "\n"


def check_odd_widths(level):
    """Operations on integers of odd widths, from LLVM text (the C front end
    makes few of them): as LLVM defines them."""
    llvm_as = shutil.which("llvm-as-14") or "/usr/lib/llvm-14/bin/llvm-as"
    ir = os.path.join(HERE, "ir")
    with tempfile.TemporaryDirectory() as work:
        bc = os.path.join(work, "oddwidths.bc")
        subprocess.run([llvm_as, os.path.join(ir, "oddwidths.ll"), "-o", bc], check=True, capture_output=True)
        c = subprocess.run([ZCC, level, "-o", os.path.join(work, "p.zok"), os.path.join(ir, "oddwidths.c"), bc],
                           capture_output=True, text=True, timeout=120)
        if c.returncode:
            return "zcc failed: " + c.stderr
        r = run_zok(work, "p")
        want = odd_width_expected().encode()
        if r.returncode or r.stdout != want:
            return "status %d, output differs:\n%s" % (r.returncode, first_difference(want, r.stdout))
    return None


def check_output_not_a_file():
    """After an error zcc removes only a regular output file: a pipe or a
    symbolic link named as the output (like /dev/null) stays what it was."""
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "big.c")
        with open(src, "w") as f:
            f.write("char a[33000], b[32000];\nint main(void) { return a[1] + b[2]; }\n")
        with open(os.path.join(work, "target"), "w") as f:
            f.write("keep\n")
        os.mkfifo(os.path.join(work, "pipe.zok"))
        os.symlink("target", os.path.join(work, "link.zok"))
        for out, extra in (("pipe.zok", []), ("link.zok", []), ("link.zok", ["-S"])):
            c = compile_c(src, os.path.join(work, out), "-O2", extra)
            path = os.path.join(work, out)
            kept = os.path.islink(path) if out == "link.zok" else stat.S_ISFIFO(os.lstat(path).st_mode)
            if c.returncode != 1 or not kept:
                return "%s %s: status %d, still there: %s" % (out, extra, c.returncode, kept)
        with open(os.path.join(work, "target")) as f:
            if f.read() != "keep\n":
                return "the symbolic link's target was changed"
    return None


def check_softfloat(level):
    """The soft-float run-time as zcc compiles it gives the bits it gives natively."""
    src = os.path.join(HERE, "softfloat", "onzok.c")
    lib = os.path.join(HERE, "..", "..", "zcc", "lib", "softfloat.c")
    with tempfile.TemporaryDirectory() as work:
        exe = os.path.join(work, "native")
        subprocess.run(["cc", "-O1", "-o", exe, src, lib], check=True, capture_output=True)
        want = subprocess.run([exe, "1000"], capture_output=True, timeout=60).stdout
        c = compile_c(src, os.path.join(work, "sf.zok"), level)
        if c.returncode:
            return "zcc failed: " + c.stderr
        r = run_zok(work, "sf", ["1000"])
        if r.returncode or r.stdout != want:
            return "status %d, output differs from the native build:\n%s" % (r.returncode, first_difference(want, r.stdout))
    return None


def check_found(name):
    """A csmith program that once showed a fault: -O0 and -O2 agree."""
    src = os.path.join(HERE, "csmith", "found", name)
    outs = []
    with tempfile.TemporaryDirectory() as work:
        for level in LEVELS:
            prog = os.path.join(work, "p%s.zok" % level)
            c = compile_c(src, prog, level, ["-w", "-I", os.path.join(HERE, "csmith")])
            if c.returncode:
                return "zcc failed: " + c.stderr[-500:]
            r = run_zok(work, "p%s" % level)
            outs.append((r.returncode, r.stdout))
    return None if outs[0] == outs[1] else "-O0 and -O2 differ: %r" % (outs,)


def main():
    global ZCC, ZOK, ZASM, ZDB
    ap = argparse.ArgumentParser()
    ap.add_argument("--zcc", required=True)
    ap.add_argument("--zok", required=True)
    ap.add_argument("--zasm", required=True)
    ap.add_argument("--zdb")
    ap.add_argument("-k", default="")
    ap.add_argument("-v", action="store_true")
    ap.add_argument("-j", type=int, default=4)
    args = ap.parse_args()
    ZCC, ZOK, ZASM = (os.path.abspath(p) for p in (args.zcc, args.zok, args.zasm))
    ZDB = os.path.abspath(args.zdb) if args.zdb else None
    if not shutil.which("cc"):
        print("no host C compiler (cc): the portable programs cannot be compared")
        return 1
    jobs = []
    for name in sorted(os.listdir(os.path.join(HERE, "portable"))):
        if name.endswith(".c"):
            for level in LEVELS:
                jobs.append(("portable %s %s" % (name, level), check_portable, (name, level)))
            jobs.append(("text %s" % name, check_text, (name, "-O2")))
    for name in sorted(os.listdir(os.path.join(LIBM, "progs"))):
        if name.endswith(".c"):
            for level in LEVELS:
                jobs.append(("libm %s %s" % (name, level), check_libm, (name, level)))
    for case in CASES:
        for level in LEVELS:
            jobs.append(("prog %s %s" % (case["name"], level), check_case, (case, level)))
    for level in LEVELS:
        jobs.append(("softfloat on zok %s" % level, check_softfloat, (level,)))
    found = os.path.join(HERE, "csmith", "found")
    for name in sorted(os.listdir(found)) if os.path.isdir(found) else []:
        if name.endswith(".c"):
            jobs.append(("csmith %s" % name, check_found, (name,)))
    for level in LEVELS:
        jobs.append(("odd widths %s" % level, check_odd_widths, (level,)))
    jobs.append(("cli --help --version", check_cli, ()))
    jobs.append(("examples hello.c mandel.c", check_example, ()))
    jobs.append(("floating conversions left out", check_float_left_out, ()))
    jobs.append(("an output that is no regular file stays", check_output_not_a_file, ()))
    if ZDB:
        jobs.append(("map read by zdb", check_map, ()))
    for name, text, want in BAD:
        jobs.append(("bad %s" % name, check_bad, (name, text, want)))
    jobs = [j for j in jobs if args.k in j[0]]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        futures = [(label, pool.submit(fn, *fa)) for label, fn, fa in jobs]
        for label, fut in futures:
            try:
                problem = fut.result()
            except Exception as e:  # a crash of the check itself is a failure too
                problem = "%s: %s" % (type(e).__name__, e)
            if problem:
                failed += 1
                print("FAIL %s: %s" % (label, problem))
            elif args.v:
                print("ok   %s" % label)
    print("%d checks, %d failed" % (len(jobs), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
