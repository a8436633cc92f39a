"""Terminal faults found by use, each shown in a real pseudo-terminal:
raw mode must not harm the other programs on the same terminal (no flag on
the shared open file, not even after SIGKILL; a pipeline reader after a key
wait loses nothing); a background or stopped zok ends on the first ending
signal and never stops itself on the terminal; the user's `stty min`/`time`
settings do not end key waits; a hung-up terminal does; the crashes of the
interpreter itself (a host stack overflow, the fault signals) give the
terminal back."""
import fcntl
import os
import shlex
import shutil
import signal
import subprocess
import sys
import termios
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from console import TtyRun, run_checks  # noqa: E402
from hostbuild import is_32bit  # noqa: E402
from zoktest import PRELUDE  # noqa: E402

# Enters raw mode, then waits for a key and prints its code.
WAIT_KEY = "  init\n  sys kbtst\n  sys kbget\n  call pdec\n  ld #','\n  call pch\n  sys exit\n" + PRELUDE

# The same for a decoded keystroke.
WAIT_KEYCODE = "  init\n  sys vgetc\n  call pdec\n  ld #','\n  call pch\n  sys exit\n" + PRELUDE

# Writes "w" (shown at the first keyboard poll, which flushes it), enters
# raw mode and waits for a key.
MARK_AND_WAIT = ("  init\n  ld #'w'\n  call pch\n  sys kbtst\n  sys kbget\n  call pdec\n  sys exit\n"
                 + PRELUDE)

# Enters raw mode (writing "w" as above) and ends at once.
MARK_AND_END = "  init\n  ld #'w'\n  call pch\n  sys kbtst\n  sys exit\n" + PRELUDE

# After a key, prints LINES numbered lines, LINES first and 1 last.
LINES = 10000
FILL = " " + "x" * 50
BIG = ("  init\n  sys kbget\n  ld #%d\n  st cnt\nl:\n  ld cnt\n  call pdec\n  ld #fill\n  tai\n"
       "  call pstr\n  call pnl\n  ld cnt\n  dec\n  st cnt\n  jnz l\n  sys exit\n"
       ".data\ncnt: dw 0\nfill: dz \"%s\"\n" % (LINES, FILL) + PRELUDE)


def sanitized(zok):
    with open(zok, "rb") as f:
        return b"__asan_init" in f.read()


def ended(t, want_status, timeout=10):
    status = t.wait(timeout)
    if status is None:
        return "did not end (state %r)" % t.state()
    if status != want_status:
        return "status %r, expected %r; output %r" % (status, want_status, t.output()[-200:])
    return t.restored()


# ------------------------------------------------- item 1: no shared flag
# The terminal's open file is shared by the shell and every program on it:
# raw mode must not set O_NONBLOCK there, and a key still arrives.
def check_raw_mode_sets_no_flag_on_the_shared_terminal(ctx):
    ctx["build"](WAIT_KEY)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        if t.until(t.nonblocking, 1):
            return "O_NONBLOCK set on the terminal's open file during a key wait"
        t.type(b"q")
        return ended(t, 0) or (None if b"113," in t.output() else "output %r" % t.output())


# Nothing can be done at SIGKILL: nothing may then be left on the open file
# that the next command would trip over.
def check_sigkill_leaves_no_flag(ctx):
    ctx["build"](WAIT_KEY)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        os.kill(t.pid, signal.SIGKILL)
        if t.wait() != 128 + signal.SIGKILL:
            return "not ended by SIGKILL"
        if t.nonblocking():
            return "O_NONBLOCK left on the terminal's open file"
    return None


# zok prog | cat: cat writes to the terminal that zok reads its keys from.
# While the terminal does not keep up, cat's writes must wait, not fail, so
# that every line arrives.
def check_pipeline_reader_after_a_key_wait_loses_nothing(ctx):
    ctx["build"](BIG)
    cmd = "%s prog | cat; echo rc=$?" % shlex.quote(ctx["zok"])
    with TtyRun("/bin/sh", ["-c", cmd], ctx["rundir"]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        t.hold_output()
        t.type(b"g")
        # Long enough for cat to fill the terminal's buffers, or to fail.
        t.until(lambda: t.proc.poll() is not None, 2)
        t.release_output()
        why = ended(t, 0, 30)
        out = t.output()
        lines = out.count(FILL.encode())
        if not why and (lines != LINES or b"\r\n1" + FILL.encode() not in out or b"rc=0" not in out):
            why = "%d lines of %d, ending %r" % (lines, LINES, out[-120:])
        return why


# ------------------------------------- item 2: background and stopped zok
# A background job that asks for raw mode leaves the terminal to the
# foreground (no SIGTTOU stop, settings unchanged) and ends on the first
# ending signal, or by itself.
BACKGROUND_CASES = [
    ("SIGTERM", MARK_AND_WAIT, signal.SIGTERM, 128 + signal.SIGTERM),
    ("SIGINT", MARK_AND_WAIT, signal.SIGINT, 128 + signal.SIGINT),
    ("SIGHUP", MARK_AND_WAIT, signal.SIGHUP, 128 + signal.SIGHUP),
    ("own end", MARK_AND_END, None, 0),
]


def check_background_job_ends_on_the_first_signal(ctx):
    for name, src, sig, status in BACKGROUND_CASES:
        ctx["build"](src)
        with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], job="background") as t:
            if not t.until(lambda: b"w" in t.output() or t.state() in ("T", None)):
                return "%s: never polled (state %r)" % (name, t.state())
            if t.state() == "T":
                return "%s: stopped itself on the terminal" % name
            if sig is not None:
                if t.stty() != t.before:
                    return "%s: terminal changed from the background" % name
                os.killpg(t.pid, sig)
            why = ended(t, status)
            if why:
                return "%s: %s" % (name, why)
    return None


# Keys typed while zok is in the background are the foreground program's:
# zok does not take them and goes on waiting.
def check_background_job_leaves_the_keys_to_the_foreground(ctx):
    ctx["build"](MARK_AND_WAIT)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], job="background") as t:
        if not t.until(lambda: b"w" in t.output()):
            return "never polled (state %r)" % t.state()
        t.type(b"x\n")

        def waiting():
            return int.from_bytes(fcntl.ioctl(t.slave, termios.FIONREAD, b"\0\0\0\0"), "little")
        if not t.until(lambda: waiting() == 2):
            return "typed line not in the terminal's input"
        time.sleep(0.8)  # a few keyboard polls
        if waiting() != 2 or t.proc.poll() is not None:
            return "the key was taken: %d bytes left, output %r" % (waiting(), t.output())
        os.killpg(t.pid, signal.SIGTERM)
        return ended(t, 128 + signal.SIGTERM)


# Ctrl+Z, then as a shell's kill %1 (SIGTERM, then SIGCONT so the job can
# take it) or bg and kill -INT %1: zok ends at once with the signal's status
# and the terminal as the user had it.
STOPPED_CASES = [
    ("kill", [signal.SIGTERM, signal.SIGCONT], 128 + signal.SIGTERM),
    ("kill -HUP", [signal.SIGHUP, signal.SIGCONT], 128 + signal.SIGHUP),
    ("bg, then kill -INT", [signal.SIGCONT, None, signal.SIGINT], 128 + signal.SIGINT),
]


def check_stopped_job_ends_on_the_first_signal(ctx):
    ctx["build"](WAIT_KEY)
    for name, signals, status in STOPPED_CASES:
        with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], job="shell") as t:
            if not t.wait_raw():
                return "%s: raw mode never entered" % name
            t.type(b"\x1a")  # Ctrl+Z
            if not t.until(lambda: t.state() == "T" and t.foreground() != t.pid):
                return "%s: not stopped, or the terminal not back with the shell" % name
            for sig in signals:
                if sig is None:
                    time.sleep(0.5)  # running in the background for a few polls
                else:
                    os.killpg(t.pid, sig)
            why = ended(t, status)
            if why:
                return "%s: %s" % (name, why)
    return None


# ---------------------------------------- item 3: the user's VMIN and VTIME
# Raw mode sets the read settings it needs: with the user's min and time, a
# key wait neither ends before a key (a read of 0 bytes is no end of input)
# nor misses one, and a special key still decodes. The user's settings come
# back at the end.
STTY_CASES = [["min", "0", "time", "0"], ["min", "0", "time", "5"], ["min", "3", "time", "0"]]


def check_user_read_settings_do_not_end_key_waits(ctx):
    ctx["build"](WAIT_KEYCODE)
    for settings in STTY_CASES:
        name = " ".join(settings)
        with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], stty=settings) as t:
            if not t.wait_raw():
                return "%s: raw mode never entered, output %r" % (name, t.output())
            if t.until(lambda: t.proc.poll() is not None, 1):
                return "%s: ended before a key: %r" % (name, t.output())
            t.type(b"\x1b[A")
            why = ended(t, 0)
            if not why and not t.output().startswith(b"584,"):
                why = "output %r" % t.output()
            if why:
                return "%s: %s" % (name, why)
    return None


# A terminal that was hung up is a real end of input: the key wait ends with
# "!:Input ended" (status 255) instead of polling forever.
def check_hung_up_terminal_ends_a_key_wait(ctx):
    ctx["build"](WAIT_KEY)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], ignore=[signal.SIGHUP]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        t.hang_up()
        status = t.wait()
        if status != 255:
            return "status %r after the hangup" % status
    return None


# ------------------------------------ item 9: crashes of the interpreter
def stderr_reader(t):
    """Reads the program's standard error while it runs (a sanitizer's
    report of a deep stack could fill the pipe); call the result for it."""
    got = []
    reader = threading.Thread(target=lambda: got.append(t.proc.stderr.read()), daemon=True)
    reader.start()

    def text():
        reader.join(10)
        return got[0] if got else b""
    return text


def crash_ended(t, sig, zok, stderr):
    """The crash ended zok by its signal (or, in a sanitizer build whose
    tool handles the signal, through the tool's report), with the terminal
    given back."""
    status = t.wait(30)
    if status is None:
        return "did not end (state %r)" % t.state()
    by_tool = sanitized(zok) and status == 1 and b"AddressSanitizer" in stderr()
    if status != 128 + sig and not by_tool:
        return "status %r, output %r, stderr %r" % (status, t.output()[-200:], stderr()[:300])
    return t.restored()


# The fault signals, sent while zok waits for a key in raw mode.
def check_fault_signals_restore_the_terminal(ctx):
    ctx["build"](WAIT_KEY)
    for sig in (signal.SIGSEGV, signal.SIGBUS, signal.SIGILL, signal.SIGFPE):
        with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
            stderr = stderr_reader(t)
            if not t.wait_raw():
                return "%s: raw mode never entered" % sig.name
            os.kill(t.pid, sig)
            why = crash_ended(t, sig, ctx["zok"], stderr)
            if why:
                return "%s: %s" % (sig.name, why)
    return None


# A host library whose usleep, once the file "overflow.now" exists, recurses
# without end: the interpreter's host stack overflows during a key wait, in
# raw mode. Until then it sleeps as usleep does.
OVERFLOW_LIB = r"""
#include <time.h>
#include <unistd.h>
static int deeper(volatile int n) {
    volatile char pad[256];
    pad[0] = (char)n;
    return deeper(n + 1) + pad[0];
}
int usleep(useconds_t us) {
    if (access("overflow.now", F_OK) == 0) return deeper((int)us);
    struct timespec ts = {(time_t)(us / 1000000), (long)(us % 1000000) * 1000};
    return nanosleep(&ts, 0);
}
"""


def check_host_stack_overflow_restores_the_terminal(ctx):
    cc = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    if not cc:
        print("note: no C compiler, stack overflow check not run")
        return None
    lib = os.path.join(ctx["rundir"], "overflow.so")
    src = os.path.join(ctx["rundir"], "overflow.c")
    with open(src, "w") as f:
        f.write(OVERFLOW_LIB)
    flags = ["-m32"] if is_32bit(ctx["zok"]) else []
    r = subprocess.run([cc, "-O0", "-shared", "-fPIC"] + flags + ["-o", lib, src], capture_output=True)
    if r.returncode != 0:
        return "cannot build the library: %r" % r.stderr[-300:]
    ctx["build"](WAIT_KEY)
    asan = os.environ.get("ASAN_OPTIONS", "")
    env = {"LD_PRELOAD": lib, "ASAN_OPTIONS": (asan + ":" if asan else "") + "verify_asan_link_order=0"}
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], env=env) as t:
        stderr = stderr_reader(t)
        if not t.wait_raw():
            return "raw mode never entered"
        open(os.path.join(ctx["rundir"], "overflow.now"), "w").close()
        return crash_ended(t, signal.SIGSEGV, ctx["zok"], stderr)


if __name__ == "__main__":
    run_checks(globals())
