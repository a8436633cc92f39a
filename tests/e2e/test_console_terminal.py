"""Console: the terminal is left as the user had it on every way out (normal
end, fatal error, the handled signals, a broken pipe, also when the parent
ignored SIGPIPE), leaves the signals the parent ignored ignored, comes back
raw after a stop and continue, shows the program's output before each key
wait and each delay, loses no output that the terminal held back, still takes
keys after Ctrl+D ended a stream read, and a small form program works in a
real terminal (tmux)."""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from console import TtyRun, run_checks  # noqa: E402
from zoktest import PRELUDE  # noqa: E402

# Enters raw mode, then waits for a key and prints its code.
WAIT_KEY = "  init\n  sys kbtst\n  sys kbget\n  call pdec\n  ld #','\n  call pch\n  sys exit\n" + PRELUDE


def ended(t, want_status):
    status = t.wait()
    if status is None:
        return "did not end"
    if status != want_status:
        return "status %r, expected %r; output %r" % (status, want_status, t.output()[-200:])
    return t.restored()


# ended(), and then the whole output must pass output_ok.
def ended_with(t, want_status, output_ok):
    why = ended(t, want_status)
    if not why and not output_ok(t.output()):
        why = "output %r" % t.output()
    return why


# Types q to a WAIT_KEY program: it must print its code and end normally
# with the terminal restored.
def reads_q_and_ends(t):
    t.type(b"q")
    return ended_with(t, 0, lambda out: b"113," in out)


def check_normal_end_restores(ctx):
    ctx["build"](WAIT_KEY)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        t.type(b"z")
        return ended_with(t, 0, lambda out: b"122," in out)


def check_fatal_error_restores(ctx):
    ctx["build"]("  init\n  sys kbget\n  sys beep\n  sys exit\n.data\n  dw 0\n")
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        t.type(b"k")
        return ended_with(t, 255, lambda out: b"Library function(81) is limited" in out)


def signal_check(ctx, send, sig):
    ctx["build"](WAIT_KEY)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        send(t)
        why = ended(t, 128 + sig)
        if not why and t.proc.stderr.read():
            why = "wrote to standard error"
        return why


def check_ctrl_c_restores(ctx):
    return signal_check(ctx, lambda t: t.type(b"\x03"), signal.SIGINT)


def check_ctrl_backslash_restores(ctx):
    return signal_check(ctx, lambda t: t.type(b"\x1c"), signal.SIGQUIT)


def check_sigterm_restores(ctx):
    return signal_check(ctx, lambda t: os.kill(t.pid, signal.SIGTERM), signal.SIGTERM)


def check_sighup_restores(ctx):
    return signal_check(ctx, lambda t: os.kill(t.pid, signal.SIGHUP), signal.SIGHUP)


# The other signals whose default ends the process restore the terminal too
# (a CPU-time limit, an alarm or user signal from outside, an abort).
def check_other_ending_signals_restore(ctx):
    for sig in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU, signal.SIGABRT):
        why = signal_check(ctx, lambda t: os.kill(t.pid, sig), sig)
        if why:
            return "%s: %s" % (signal.Signals(sig).name, why)
    return None


def check_stop_and_continue(ctx):
    ctx["build"](WAIT_KEY)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        t.type(b"\x1a")  # Ctrl+Z
        if not t.until(lambda: t.state() == "T"):
            return "not stopped (state %r)" % t.state()
        why = t.restored()
        if why:
            return "while stopped: " + why
        os.kill(t.pid, signal.SIGCONT)
        if not t.wait_raw():
            return "raw mode not back after SIGCONT"
        return reads_q_and_ends(t)


# A process group with no parent in its session is not stopped by Ctrl+Z, and
# no SIGCONT follows: the program must take raw mode back by itself and read
# the next key at once.
def check_stop_in_an_orphaned_group_keeps_raw_mode(ctx):
    ctx["build"](WAIT_KEY)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], orphaned=True) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        t.type(b"\x1a")  # Ctrl+Z
        time.sleep(0.3)
        if t.state() == "T":
            return "stopped although the group is orphaned"
        if not t.wait_raw():
            return "raw mode not back after the stop signal"
        return reads_q_and_ends(t)


def broken_pipe_check(ctx, ignore):
    ctx["build"]("  init\n  sys kbtst\nloop:\n  push #'x'\n  sys vputc\n  addsp 2\n  push #13\n"
                 "  sys vputc\n  addsp 2\n  jmp loop\n.data\n  dw 0\n")
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], stdout_pipe=True, ignore=ignore) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        os.close(t.out_r)
        t.out_r = -1
        why = ended(t, 128 + signal.SIGPIPE)
        if not why and t.proc.stderr.read():
            why = "wrote to standard error"
        return why


def check_broken_pipe_ends_quietly(ctx):
    return broken_pipe_check(ctx, ())


# A parent that ignored SIGPIPE does not make the program write on forever.
def check_broken_pipe_ends_quietly_when_the_parent_ignored_it(ctx):
    return broken_pipe_check(ctx, [signal.SIGPIPE])


# Other signals the parent ignored stay ignored: Ctrl+C does not end the
# program, which goes on to read the next key.
def check_ignored_interrupt_stays_ignored(ctx):
    ctx["build"](WAIT_KEY)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"], ignore=[signal.SIGINT, signal.SIGTERM]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        t.type(b"\x03")
        os.kill(t.pid, signal.SIGTERM)
        return reads_q_and_ends(t)


def check_output_shown_before_key_wait(ctx):
    prompt = "  init\n  push #p\n  sys vputs\n  addsp 2\n  sys kbget\n  call pdec\n  sys exit\n.data\np: dz \"name?\"\n"
    ctx["build"](prompt + PRELUDE)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.until(lambda: b"name?" in t.output(), 3):
            return "prompt not shown while waiting: %r" % t.output()
        t.type(b"a")
        return ended_with(t, 0, lambda out: out.startswith(b"name?97"))


# Text written before a delay of three seconds is on the terminal while the
# delay runs: it shows up well before the program ends, and before the text
# written after the delay.
def check_output_shown_before_delay(ctx):
    ctx["build"]("  init\n  push #b\n  sys puts\n  addsp 2\n  push #3000\n  sys delay\n  addsp 2\n"
                 "  push #a\n  sys puts\n  addsp 2\n  sys exit\n.data\nb: dz \"before\"\na: dz \"after\"\n")
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.until(lambda: t.proc.poll() is not None or b"before" in t.output(), 15):
            return "neither output nor an end: %r" % t.output()
        out, seen = t.output(), time.monotonic()
        if b"before" not in out:
            return "nothing shown before the end: %r" % out
        if b"after" in out:
            return "the text came only with the text after the delay: %r" % out
        status = t.wait(15)
        left = time.monotonic() - seen
        if status != 0:
            return "status %r, output %r" % (status, t.output())
        if left < 1.0:
            return "shown only %.2f s before the end of a 3 s delay" % left
        if not t.output().startswith(b"beforeafter"):
            return "output %r" % t.output()
        return t.restored()



# Ctrl+D ends a stream read of standard input on a terminal, but not the
# keyboard: the key typed afterwards still reaches a key wait.
def check_key_after_end_of_a_stream_read(ctx):
    ctx["build"]("  init\nl:\n  sys getchar\n  inc\n  jnz l\n  sys kbget\n  call pdec\n  sys exit\n"
                 ".data\n  dw 0\n" + PRELUDE)
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        time.sleep(0.3)
        t.type(b"ab\n")
        time.sleep(0.3)
        t.type(b"\x04")
        if not t.wait_raw():
            return "raw mode never entered: %r" % t.output()
        t.type(b"k")
        return ended_with(t, 0, lambda out: out.endswith(b"107\r\n"))


# Standard output on the keyboard's terminal in raw mode must wait while the
# terminal holds the output (Ctrl+S) and lose nothing once it goes on
# (Ctrl+Q).
def check_output_held_by_the_terminal_is_not_lost(ctx):
    ctx["build"]("  init\n  sys kbget\n  ld #2000\n  st cnt\nl:\n  push #line\n  sys vputs\n  addsp 2\n"
                 "  ld cnt\n  dec\n  st cnt\n  jnz l\n  push #fin\n  sys vputs\n  addsp 2\n  sys exit\n"
                 ".data\ncnt: dw 0\nline: db \"" + "y" * 60 + "\", 13, 10, 0\nfin: dz \"END\"\n")
    with TtyRun(ctx["zok"], ["prog"], ctx["rundir"]) as t:
        if not t.wait_raw():
            return "raw mode never entered"
        t.type(b"\x13")  # Ctrl+S: the terminal holds the output
        time.sleep(0.3)
        t.type(b"g")
        time.sleep(1.0)
        t.type(b"\x11")  # Ctrl+Q
        why = ended(t, 0)
        lines = t.output().count(b"y" * 60)
        if not why and (lines != 2000 or not t.output().endswith(b"END\r\n")):
            why = "%d lines of 2000, ending %r" % (lines, t.output()[-20:])
        return why

# ------------------------------------------------------------------ tmux
def gotoxy(x, y):
    return "  push #%d\n  push #%d\n  sys vgotoxy\n  addsp 4\n" % (x, y)


def puts(label):
    return "  push #%s\n  sys vputs\n  addsp 2\n" % label


def field(label, width):
    return "  push #%s\n  push #%d\n  sys vgets\n  addsp 4\n" % (label, width)


FORM = ("  init\n  push #0x1E\n  sys vopen\n  addsp 2\n"
        + gotoxy(2, 1) + puts("title") + gotoxy(2, 3) + puts("lname") + gotoxy(9, 3) + field("name", 12)
        + gotoxy(2, 4) + puts("lcity") + gotoxy(9, 4) + field("city", 12)
        + gotoxy(2, 6) + puts("saved") + puts("name") + "  push #'/'\n  sys vputc\n  addsp 2\n" + puts("city")
        + gotoxy(2, 8) + puts("done") + "  sys kbget\n  sys vclose\n  sys exit\n"
        ".data\ntitle: dz \"Customer form\"\nlname: dz \"Name:\"\nlcity: dz \"City:\"\n"
        "saved: dz \"Saved: \"\ndone: dz \"Press a key\"\nname: dz \"\"\n  ds 20\ncity: dz \"Paris\"\n  ds 20\n")


def check_form_in_tmux(ctx):
    if not shutil.which("tmux"):
        print("note: tmux not installed, form check not run")
        return None
    ctx["build"](FORM)
    sock = "zok-console-%d" % os.getpid()
    tmux = ["tmux", "-L", sock, "-f", "/dev/null"]

    def screen():
        r = subprocess.run(tmux + ["capture-pane", "-p", "-t", "form"], capture_output=True)
        return r.stdout.decode("latin-1").split("\n")

    def wait_for(text):
        end = time.monotonic() + 5
        while time.monotonic() < end:
            if any(text in line for line in screen()):
                return True
            time.sleep(0.1)
        return False

    def keys(*k):
        subprocess.run(tmux + ["send-keys", "-t", "form"] + list(k), check=True)
        time.sleep(0.3)

    try:
        subprocess.run(tmux + ["new-session", "-d", "-s", "form", "-x", "80", "-y", "25", "-c", ctx["rundir"],
                               "TERM=xterm %s prog; sleep 0.5" % ctx["zok"]], check=True)
        if not wait_for("Name:"):
            return "form not drawn: %r" % screen()
        keys("B", "o", "x")
        keys("BSpace")
        keys("b", "Enter")
        keys("End")
        keys("BSpace", "BSpace", "BSpace", "BSpace", "BSpace")
        keys("O", "l", "o")
        keys("Home", "Right", "IC", "s", "Enter")
        if not wait_for("Saved:"):
            return "form did not finish: %r" % screen()
        rows = [line.rstrip() for line in screen()]
        want = {1: "  Customer form", 3: "  Name:  Bob", 4: "  City:  Oslo", 6: "  Saved: Bob/Oslo", 8: "  Press a key"}
        for row, text in want.items():
            if rows[row] != text:
                return "row %d is %r, expected %r; screen %r" % (row, rows[row], text, rows[:10])
        keys("q")
        if not wait_for("") or any(r.strip() for r in screen()[:9] if "Press" in r):
            return "screen not cleared at the end: %r" % screen()[:10]
        return None
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True)


if __name__ == "__main__":
    run_checks(globals())
