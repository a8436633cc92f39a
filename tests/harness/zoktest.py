"""End-to-end test harness: each case assembles its program sources with zasm,
runs the real zok binary in a fresh scratch directory and checks standard
output, standard error, exit status and the files left behind.

A test file builds a list of cases with case(...) and ends with
    if __name__ == "__main__": run_file(CASES)
and is run as  python3 FILE --zok PATH --zasm PATH [-k SUBSTRING] [-v].

Case fields (all optional but name):
  src          assembler text for prog.zok, or {relative path: text}
  raw          {relative path: bytes}: program or data files written as is
  files        {relative path: str or bytes} created before the run
  dirs         [relative directories] created before the run
  setup        callable(rundir) run after the files are written
  argv         command line after the interpreter          default ["prog"]
  stdin        str or bytes on standard input (a pipe)      default empty
  stdin_from   path, relative to where the process runs, opened as standard
               input instead (a directory gives read errors)
  stdout_to    path opened as standard output instead of the captured pipe
               (e.g. "/dev/full"; a relative path is a file of the run
               directory, read back as the standard output checked), or
               CLOSED_PIPE: a pipe whose reading end is closed before the run,
               as after "| true" has ended
  preexec      callable run in the child just before zok starts (e.g. to
               ignore a signal as a parent shell may)
  cwd          relative directory the process runs in         default the run directory
  env          {name: value or None (removed)} over a small clean environment
  exe          relative path of a copy of zok to run instead (made by the harness)
  tty          True: stdin/stdout are a pseudo-terminal (raw, byte-exact)
  keys         with tty: [(delay seconds, bytes)] typed in order
  timeout      seconds                                       default 10
  stdout       exact text;  stdout_re: regex of the whole output (DOTALL)
  stdout_has   [texts that must occur];  stdout_not: [texts that must not]
  stderr       exact text                                   default ""
  stderr_any   True: standard error is not checked
  status       exit status or list of them                  default 0
               (-N: ended by signal N)
  expect_files {relative path: exact content, or None: must not exist}
  check        callable(rundir, result) -> None or a failure reason
With ZOKTEST_ZDB set to the path of zdb, every case runs under "zdb -t" (the
trace to a file beside the run directory) and must give the same results:
the tracer may not change what a program does.
Texts are bytes as Latin-1 characters. "{RUNDIR}" and "{ZOK}" are replaced in
argv, env values, file contents and expected texts.
"""
import argparse
import concurrent.futures
import errno
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import termios
import tty as ttymod

ZOK = None
ZASM = None
ZDB = os.environ.get("ZOKTEST_ZDB")
CLOSED_PIPE = "closed pipe"

# Small routines that test programs append to their code: phex prints ACC as
# four hex digits, pdec (examples/pdec.inc) prints ACC in unsigned decimal,
# pstr prints the text at INDEX, pch prints ACC's low byte, psp a blank and pnl
# a newline. They use only the processor's port 0, so they work before and
# without the library.
PDEC_INC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples",
                        "pdec.inc")
PRELUDE = r"""
.code
phex:   st _phv
        ld #4
        st _phn
_phl:   ld _phv
        shr #12
        add #_hexd
        tai
        ldb [i]
        out 0
        ld _phv
        shl #4
        st _phv
        ld _phn
        dec
        st _phn
        jnz _phl
        ret
.data
_hexd:  db "0123456789ABCDEF"
include "%s"
pstr:   ldb [i]
        jz _psd
        out 0
        tia
        inc
        tai
        jmp pstr
_psd:   ret
pch:    out 0
        ret
psp:    ld #' '
        out 0
        ret
pnl:    ld #10
        out 0
        ret
_phv = pdec_val         ; phex works in pdec's two words
_phn = pdec_digits
.code
""" % PDEC_INC.replace("\\", "\\\\").replace('"', '\\"')

# Prints every string of the argument frame, the path first, each in <...>.
SHOW_ARGS = """
        init
        ld [sp+0]
        st _ap
        ld [sp+2]
        st _an
_al:    ld _an
        jz _ad
        ld #'<'
        out 0
        ld _ap
        tai
        ldi [i]
        call pstr
        ld #'>'
        out 0
        ld _ap
        add #2
        st _ap
        ld _an
        dec
        st _an
        jmp _al
_ad:    sys exit
.data
_ap:    dw 0
_an:    dw 0
""" + PRELUDE


def case(name, **fields):
    fields["name"] = name
    return fields


def lat(s):
    return s if isinstance(s, bytes) else s.encode("latin-1")


def subst(s, ctx):
    if isinstance(s, bytes):
        return s.replace(b"{RUNDIR}", ctx["RUNDIR"].encode()).replace(b"{ZOK}", ctx["ZOK"].encode())
    return s.replace("{RUNDIR}", ctx["RUNDIR"]).replace("{ZOK}", ctx["ZOK"])


def assemble(src, out_path, workdir):
    src_path = out_path + ".s"
    with open(src_path, "w", encoding="latin-1") as f:
        f.write(src)
    r = subprocess.run([ZASM, "-o", out_path, src_path], capture_output=True, cwd=workdir)
    os.unlink(src_path)
    if r.returncode != 0:
        raise AssertionError("zasm failed: " + r.stderr.decode("latin-1").strip())


def clean_env(rundir, extra):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": rundir, "TERM": "xterm", "LANG": "C"}
    for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "ZOK_CPU"):
        if k in os.environ:
            env[k] = os.environ[k]
    for k, v in (extra or {}).items():
        if v is None:
            env.pop(k, None)
        else:
            env[k] = v
    return env


def spawn(cmd, **kw):
    """Popen that waits out ETXTBSY: a freshly copied executable can still be
    open for writing in a child that another thread forked and that has not
    reached its exec yet."""
    for attempt in range(50):
        try:
            return subprocess.Popen(cmd, **kw)
        except OSError as e:
            if e.errno != errno.ETXTBSY or attempt == 49:
                raise
            time.sleep(0.02)


def open_stdout(stdout_to, rundir):
    """The descriptor standard output goes to, subprocess.PIPE, or None for a
    closed pipe (made in the child by closed_pipe_stdout)."""
    if not stdout_to:
        return subprocess.PIPE
    if stdout_to == CLOSED_PIPE:
        return None
    return os.open(os.path.join(rundir, stdout_to), os.O_WRONLY | os.O_CREAT, 0o644)


def closed_pipe_stdout(then=None):
    """A preexec function that puts standard output on a new pipe whose
    reading end it closes at once. Made in the child, the pipe has no other
    reader: a pipe made here in the harness would be copied, for an instant,
    into a child another thread is starting, and a write in that instant
    would succeed."""
    def make():
        r, w = os.pipe()
        os.dup2(w, 1)
        os.close(r)
        os.close(w)
        if then:
            then()
    return make


def run_pipe(cmd, rundir, env, stdin, timeout, stdin_from=None, stdout_to=None, preexec=None):
    source = os.open(os.path.join(rundir, stdin_from), os.O_RDONLY) if stdin_from else subprocess.PIPE
    sink = open_stdout(stdout_to, rundir)
    if stdout_to == CLOSED_PIPE:
        preexec = closed_pipe_stdout(preexec)
    try:
        p = spawn(cmd, cwd=rundir, env=env, stdin=source, stdout=sink,
                  stderr=subprocess.PIPE, start_new_session=True, preexec_fn=preexec)
    finally:
        if stdin_from:
            os.close(source)
        if sink is not None and sink != subprocess.PIPE:
            os.close(sink)
    try:
        out, err = p.communicate(None if stdin_from else stdin, timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, 9)
        p.communicate()
        return None, b"", b"", "timed out"
    if stdout_to and stdout_to != CLOSED_PIPE and not os.path.isabs(stdout_to):
        with open(os.path.join(rundir, stdout_to), "rb") as f:
            out = f.read()
    return p.returncode, out or b"", err, None


def run_tty(cmd, rundir, env, keys, timeout):
    """Runs cmd with stdin and stdout on the slave side of a new pseudo-terminal
    (output processing off, so bytes arrive exactly) and stderr on a pipe."""
    master, slave = pty.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    p = spawn(cmd, cwd=rundir, env=env, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
              start_new_session=True, preexec_fn=lambda: _take_tty(slave))
    os.close(slave)
    out = bytearray()
    start = time.monotonic()
    pending = list(keys or [])
    next_at = start + (pending[0][0] if pending else 0)
    reason = None
    while True:
        now = time.monotonic()
        if now - start > timeout:
            reason = "timed out"
            os.killpg(p.pid, 9)
            break
        wait = 0.05
        if pending:
            wait = max(0.0, min(wait, next_at - now))
        r, _, _ = select.select([master], [], [], wait)
        if r:
            try:
                data = os.read(master, 4096)
            except OSError as e:
                if e.errno != errno.EIO:
                    raise
                data = b""
            if not data:
                if p.poll() is not None:
                    break
            out += data
        if pending and time.monotonic() >= next_at:
            os.write(master, pending.pop(0)[1])
            if pending:
                next_at = time.monotonic() + pending[0][0]
        if p.poll() is not None and not r:
            # drain what is left
            while select.select([master], [], [], 0.05)[0]:
                try:
                    data = os.read(master, 4096)
                except OSError:
                    break
                if not data:
                    break
                out += data
            break
    err = p.stderr.read()
    p.wait()
    os.close(master)
    return p.returncode, bytes(out), err, reason


def _take_tty(fd):
    import fcntl
    fcntl.ioctl(fd, termios.TIOCSCTTY, 0)


def check_case(c, code, out, err, rundir, ctx):
    def exp(key):
        return lat(subst(c[key], ctx))

    status = c.get("status", 0)
    allowed = status if isinstance(status, list) else [status]
    if code not in allowed:
        return "status %r, expected %r; stdout %r stderr %r" % (code, status, out[-300:], err[-300:])
    if "stdout" in c and out != exp("stdout"):
        return "stdout %r, expected %r" % (out[:600], exp("stdout")[:600])
    if "stdout_re" in c and not re.fullmatch(exp("stdout_re"), out, re.S):
        return "stdout %r does not match %r" % (out[:600], exp("stdout_re")[:300])
    for t in c.get("stdout_has", []):
        if lat(subst(t, ctx)) not in out:
            return "stdout %r lacks %r" % (out[:600], t)
    for t in c.get("stdout_not", []):
        if lat(subst(t, ctx)) in out:
            return "stdout %r has %r" % (out[:600], t)
    if not c.get("stderr_any"):
        want = lat(subst(c.get("stderr", ""), ctx))
        if err != want:
            return "stderr %r, expected %r" % (err[:600], want[:300])
    for path, content in c.get("expect_files", {}).items():
        full = os.path.join(rundir, path)
        if content is None:
            if os.path.lexists(full):
                return "file %s exists" % path
            continue
        if not os.path.isfile(full):
            return "file %s missing" % path
        with open(full, "rb") as f:
            got = f.read()
        if got != lat(subst(content, ctx)):
            return "file %s holds %r, expected %r" % (path, got[:300], lat(subst(content, ctx))[:300])
    if "check" in c:
        return c["check"](rundir, {"status": code, "stdout": out, "stderr": err})
    return None


def is_script(path):
    with open(path, "rb") as f:
        return f.read(2) == b"#!"


def run_case(c):
    rundir = tempfile.mkdtemp(prefix="zok-e2e-")
    try:
        ctx = {"RUNDIR": rundir, "ZOK": ZOK}
        for d in c.get("dirs", []):
            os.makedirs(os.path.join(rundir, d), exist_ok=True)
        srcs = c.get("src")
        if isinstance(srcs, str):
            srcs = {"prog.zok": srcs}
        for path, text in (srcs or {}).items():
            full = os.path.join(rundir, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            assemble(text, full, rundir)
        for table in ("raw", "files"):
            for path, content in c.get(table, {}).items():
                full = os.path.join(rundir, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "wb") as f:
                    f.write(subst(lat(content), ctx))
        exe = ZOK
        if "exe" in c:
            exe = os.path.join(rundir, c["exe"])
            os.makedirs(os.path.dirname(exe), exist_ok=True)
            shutil.copy(ZDB or ZOK, exe)
            ctx["ZOK"] = exe
        if "setup" in c:
            c["setup"](rundir)
        cmd = [exe]
        if ZDB and not is_script(exe):  # a launcher script runs zok itself
            cmd = [exe if "exe" in c else ZDB, "-t", "-o", rundir + ".trace", "--"]
        argv = [subst(a, ctx) for a in c.get("argv", ["prog"])]
        env = clean_env(rundir, {k: (subst(v, ctx) if v is not None else None)
                                 for k, v in c.get("env", {}).items()})
        timeout = c.get("timeout", 10)
        if c.get("tty"):
            code, out, err, why = run_tty(cmd + argv, rundir, env, c.get("keys"), timeout)
        else:
            stdin = lat(c.get("stdin", b""))
            code, out, err, why = run_pipe(cmd + argv, os.path.join(rundir, c.get("cwd", "")),
                                           env, stdin, timeout, c.get("stdin_from"),
                                           c.get("stdout_to"), c.get("preexec"))
        if why:
            return why
        status = c.get("status", 0)
        if code is not None and code < 0 and code not in (status if isinstance(status, list) else [status]):
            return "killed by signal %d; stderr %r" % (-code, err[-500:])
        return check_case(c, code, out, err, rundir, ctx)
    except AssertionError as e:
        return str(e)
    finally:
        shutil.rmtree(rundir, ignore_errors=True)
        if ZDB and os.path.exists(rundir + ".trace"):
            os.remove(rundir + ".trace")


def runner_args():
    """Reads a test file's command line and takes the binaries from it."""
    global ZOK, ZASM
    ap = argparse.ArgumentParser()
    ap.add_argument("--zok", required=True)
    ap.add_argument("--zasm", required=True)
    ap.add_argument("-k", default="")
    ap.add_argument("-v", action="store_true")
    args = ap.parse_args()
    ZOK = os.path.abspath(args.zok)
    ZASM = os.path.abspath(args.zasm)
    return args


def report(results, verbose):
    """Prints the failures of (name, why) results and ends with the status."""
    failed = 0
    for name, why in results:
        if why:
            failed += 1
            print("FAIL %s: %s" % (name, why))
        elif verbose:
            print("ok   %s" % name)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    sys.exit(1 if failed or not results else 0)


def run_file(cases):
    args = runner_args()
    names = [c["name"] for c in cases]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        print("duplicate case names: %s" % sorted(dup))
        sys.exit(2)
    chosen = [c for c in cases if args.k in c["name"]]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(16, (os.cpu_count() or 2) * 2)) as ex:
        results = list(ex.map(run_case, chosen))
    report([(c["name"], why) for c, why in zip(chosen, results)], args.v)
