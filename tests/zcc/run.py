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
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = ["-O0", "-O2"]

# name, arguments after the program name, stdin, stdout, stderr, status, files left behind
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
    dict(name="longs", stdout="2147483648 -2147483648\n2147483647 1\n4294967295\n-14285 -5 70000\n"),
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
    ("vla", "#include <stdio.h>\nint main(int argc, char **argv) {\n  char buf[argc * 10];\n"
     "  buf[0] = 0;\n  return printf(\"%s\", buf);\n}\n", "variable-length arrays are not supported"),
]

ZCC = ZOK = ZASM = ZDB = None


def compile_c(src, out, level, extra=()):
    return subprocess.run([ZCC, level, "-o", out, *extra, src], capture_output=True, text=True, timeout=120)


def run_zok(rundir, prog, argv=(), stdin=""):
    return subprocess.run([ZOK, prog, *argv], cwd=rundir, input=stdin.encode("latin-1"), capture_output=True,
                          timeout=60)


def native_output(src, work, extra=()):
    exe = os.path.join(work, "native")
    subprocess.run(["cc", "-w", "-O1", "-o", exe, src, *extra, "-lm"], check=True, capture_output=True)
    return subprocess.run([exe], cwd=work, capture_output=True, timeout=60).stdout


LIBM = os.path.join(HERE, "libm")


def check_native(src, level, extra=(), what="the native build"):
    """The program prints under zok what its native build prints."""
    with tempfile.TemporaryDirectory() as work:
        want = native_output(src, work, extra)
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
    jobs.append(("cli --help --version", check_cli, ()))
    jobs.append(("example hello.c", check_example, ()))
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
