"""Helpers for console tests that the case table cannot express: a program
on a pseudo-terminal under job control (its own foreground process group in
a session whose leader waits for it, as under an interactive shell), with the
terminal's attributes readable from outside, and a runner for check
functions.

    with TtyRun(zok, ["prog"], rundir) as t:
        t.wait_raw(); t.type(b"\\x03"); t.wait()
        t.stty()           # `stty -g` of the terminal now
        t.nonblocking()    # O_NONBLOCK on the terminal's open file
        t.output()         # bytes written to the terminal so far

ignore lists signals that the program inherits as ignored, as from a parent
that ignored them; orphaned=True runs the program as the leader of its own
session, a process group that stop signals do not stop. job="background"
starts it as a background job (its own process group, the terminal kept by
the session leader); job="shell" starts it in the foreground and, as a shell
does, takes the terminal back when the program stops. stty lists settings
applied to the terminal before the start (the user's own). env adds to the
program's environment.

A check file defines functions check_*(ctx) that return None or a reason,
and ends with  run_checks(globals()); ctx has zok, rundir and
build(src) to assemble prog.zok in rundir.
"""
import fcntl
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zoktest  # noqa: E402

# The session leader: takes the terminal, starts the program in a new
# process group in the foreground (or, for a background job, leaves the
# terminal to itself), prints its pid and waits for it. Its exit status is
# the program's, or 128 + the signal that ended it. It survives the hangup of
# the terminal, so that the program's own end is seen. With orphaned, the
# program leads a session of its own instead, so its process group has no
# parent in its session (as under a terminal emulator without a shell): the
# kernel does not stop it on a stop signal.
LAUNCHER = r"""
import os, sys, fcntl, termios, signal
tty, out = int(sys.argv[1]), int(sys.argv[2])
ignored = [int(s) for s in sys.argv[3].split(",") if s]
orphaned = sys.argv[4] == "1"
job = sys.argv[5]
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
signal.signal(signal.SIGHUP, signal.SIG_IGN)
if not orphaned:
    os.setsid()
    fcntl.ioctl(tty, termios.TIOCSCTTY, 0)
pid = os.fork()
if pid == 0:
    if orphaned:
        os.setsid()
        fcntl.ioctl(tty, termios.TIOCSCTTY, 0)
    else:
        os.setpgid(0, 0)
        if job != "background":
            os.tcsetpgrp(tty, os.getpgrp())
    for s in (signal.SIGTTOU, signal.SIGHUP, signal.SIGPIPE, signal.SIGINT, signal.SIGQUIT):
        signal.signal(s, signal.SIG_DFL)
    for s in ignored:
        signal.signal(s, signal.SIG_IGN)
    os.dup2(tty, 0)
    os.dup2(out if out >= 0 else tty, 1)
    os.execv(sys.argv[6], sys.argv[6:])
if not orphaned:
    try:
        os.setpgid(pid, pid)
    except OSError:
        pass
if out >= 0:
    os.close(out)
os.write(1, b"%d\n" % pid)
os.close(1)
while True:
    _, status = os.waitpid(pid, os.WUNTRACED if job == "shell" else 0)
    if not os.WIFSTOPPED(status):
        break
    os.tcsetpgrp(tty, os.getpgrp())
sys.exit(128 + os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status))
"""


class TtyRun:
    def __init__(self, zok, argv, rundir, stdout_pipe=False, ignore=(), orphaned=False,
                 job="foreground", stty=(), env=None):
        self.master, self.slave = pty.openpty()
        if stty:
            subprocess.run(["stty"] + list(stty), stdin=self.slave, check=True)
        self.before = self.stty()
        self.out_r = self.out_w = -1
        if stdout_pipe:
            self.out_r, self.out_w = os.pipe()
        env = zoktest.clean_env(rundir, env or {})
        self.proc = subprocess.Popen(
            [sys.executable, "-c", LAUNCHER, str(self.slave), str(self.out_w),
             ",".join(str(int(s)) for s in ignore), "1" if orphaned else "0", job, zok] + argv,
            cwd=rundir, env=env, pass_fds=[self.slave] + ([self.out_w] if stdout_pipe else []),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if stdout_pipe:
            os.close(self.out_w)
        self.pid = int(self.proc.stdout.readline())
        self.buf = bytearray()
        self.lock = threading.Lock()
        self.reading = threading.Event()
        self.reading.set()
        self.stopping = False
        self.reader = threading.Thread(target=self._drain, daemon=True)
        self.reader.start()

    def _drain(self):
        while not self.stopping:
            if not self.reading.wait(0.1):
                continue
            # Never blocked in a read: hang_up must be able to close the
            # master, and a read under way would keep it open.
            ready, _, _ = select.select([self.master], [], [], 0.1)
            if not ready:
                continue
            try:
                data = os.read(self.master, 4096)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.buf += data

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            try:
                os.kill(self.pid, 9)
            except ProcessLookupError:
                pass
            self.proc.wait()
        self.proc.stderr.close()
        self.proc.stdout.close()
        self.stopping = True
        self.reader.join(1)
        for fd in (self.slave, self.out_r, self.master):
            if fd >= 0:
                os.close(fd)

    def stty(self):
        return subprocess.run(["stty", "-g"], stdin=self.slave, capture_output=True, check=True).stdout.strip()

    def nonblocking(self):
        return bool(fcntl.fcntl(self.slave, fcntl.F_GETFL) & os.O_NONBLOCK)

    def echo(self):
        return bool(termios.tcgetattr(self.slave)[3] & termios.ECHO)

    def canonical(self):
        return bool(termios.tcgetattr(self.slave)[3] & termios.ICANON)

    def hold_output(self):
        """Stops reading the terminal, as a terminal that cannot keep up:
        what is written to it fills its buffers and then has to wait."""
        self.reading.clear()
        time.sleep(0.1)  # a read already under way takes what is there

    def release_output(self):
        self.reading.set()

    def foreground(self):
        """The process group in the terminal's foreground."""
        return os.tcgetpgrp(self.master)

    def hang_up(self):
        """Closes the terminal's master side: the terminal is hung up."""
        self.stopping = True
        self.reader.join()
        os.close(self.master)
        self.master = -1

    def output(self):
        with self.lock:
            return bytes(self.buf)

    def type(self, data):
        os.write(self.master, data)

    def state(self):
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return None

    def until(self, test, timeout=5):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if test():
                return True
            time.sleep(0.02)
        return False

    def wait_raw(self):
        return self.until(lambda: not self.echo() and not self.canonical())

    def wait(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def restored(self):
        """None when the terminal is as before the run, else what differs."""
        if self.stty() != self.before:
            return "stty -g %r, before %r" % (self.stty(), self.before)
        if self.nonblocking():
            return "O_NONBLOCK left on"
        return None


def run_checks(space):
    args = zoktest.runner_args()
    checks = sorted((n, f) for n, f in space.items() if n.startswith("check_") and callable(f))
    results = []
    for name, fn in checks:
        if args.k not in name:
            continue
        rundir = tempfile.mkdtemp(prefix="zok-con-")
        ctx = {"zok": zoktest.ZOK, "rundir": rundir,
               "build": lambda src, d=rundir: zoktest.assemble(src, os.path.join(d, "prog.zok"), d)}
        try:
            why = fn(ctx)
        except AssertionError as e:
            why = str(e) or "assertion failed"
        finally:
            shutil.rmtree(rundir, ignore_errors=True)
        results.append((name, why))
    zoktest.report(results, args.v)
