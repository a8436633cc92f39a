// The terminal's mode. KBflag says whether the program wants raw mode; the
// functions here bring the terminal into the matching state, but only when
// that cannot harm zok or another program:
// - raw mode is termios alone. The terminal's open file is shared with the
//   shell, the other commands of a pipeline and background jobs, so no flag
//   is ever set on it (O_NONBLOCK there made their reads and writes fail);
//   reads never wait because raw mode asks for VMIN 0 and VTIME 0.
// - a process outside the terminal's foreground process group is stopped by
//   SIGTTOU when it changes the attributes, and the terminal belongs to
//   someone else then anyway: zok leaves it alone until it is in the
//   foreground again (SIGCONT, or the next keyboard poll).
// Everything here is async-signal-safe: the signal handlers use it.
#include <csignal>
#include <termios.h>
#include <unistd.h>

#include "console/console.h"
#include "vm/host.h"

// Set at start-up: standard input is a terminal. Descriptor 0 is never
// replaced later (stream 1 reopens put another host file in its slot).
static volatile sig_atomic_t StdinIsTty;
// The terminal holds the raw settings that zok applied.
static volatile sig_atomic_t TermIsRaw;

void TermInit() { StdinIsTty = isatty(0); }

bool TermBackground() {
    if (!StdinIsTty) return false;
    // Fails when the terminal is not the controlling terminal of zok's
    // session: then no job control applies to it.
    pid_t owner = tcgetpgrp(0);
    return owner != -1 && owner != getpgrp();
}

bool TermHoldsRaw() { return TermIsRaw; }

// SIGTTOU is blocked for the call: should zok have been moved to the
// background after the check, the change is made rather than zok stopped.
static bool apply(const struct termios *settings) {
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    bool done = tcsetattr(0, TCSANOW, settings) == 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return done;
}

void TermRaw() {
    if (KBflag != 'U' || !StdinIsTty || TermBackground()) return;
    struct termios raw = Itty;
    raw.c_lflag &= ~(tcflag_t)(ECHO | ICANON);
    // The user's own VMIN and VTIME would make reads wait (min 1 and more)
    // or time out; a poll tells whether a byte is there.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // Marked first: a signal that comes while the mode changes still finds
    // a terminal to restore.
    TermIsRaw = 1;
    if (!apply(&raw)) TermIsRaw = 0;
}

void TermUser() {
    if (!TermIsRaw || TermBackground()) return;
    apply(&Itty);
    TermIsRaw = 0;
}
