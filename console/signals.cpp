// The terminal goes back to the user's own settings on every way out of the
// process, including the signals that end or stop it. Only async-signal-safe
// calls (tcsetattr, fcntl, sigaction, raise) are made in the handlers.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "console/console.h"
#include "vm/host.h"

// The user's settings, without touching KBflag: after a stop raw mode must
// come back when it was in force.
static void terminal_to_user() {
    tcsetattr(0, TCSANOW, &Itty);
    int flags = fcntl(0, F_GETFL);
    if (flags != -1) fcntl(0, F_SETFL, flags & ~O_NONBLOCK);
}

static void terminal_to_raw() {
    struct termios raw = Itty;
    raw.c_lflag &= ~(tcflag_t)(ECHO | ICANON);
    tcsetattr(0, TCSANOW, &raw);
    int flags = fcntl(0, F_GETFL);
    if (flags != -1) fcntl(0, F_SETFL, flags | O_NONBLOCK);
}

// Restores the terminal, then ends the process as the signal would have
// (the handler was reset to the default on entry).
static void on_fatal_signal(int sig) {
    if (KBflag == 'U') terminal_to_user();
    raise(sig);
}

static void on_stop(int sig) {
    int saved = errno;
    if (KBflag == 'U') terminal_to_user();
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction mine;
    sigaction(sig, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);  // stops here until SIGCONT
    sigaction(sig, &mine, nullptr);
    // An orphaned process group is not stopped at all, and no SIGCONT then
    // comes to bring raw mode back.
    if (KBflag == 'U') terminal_to_raw();
    errno = saved;
}

static void on_continue(int) {
    int saved = errno;
    if (KBflag == 'U') terminal_to_raw();
    errno = saved;
}

// A signal the user's shell had ignored stays ignored, unless always is set.
static void catch_signal(int sig, void (*handler)(int), int flags, bool always = false) {
    struct sigaction old;
    if (!always && sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    struct sigaction act = {};
    act.sa_handler = handler;
    act.sa_flags = flags;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
}

static bool has_default_action(int sig) {
    struct sigaction old;
    return sigaction(sig, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL;
}

static void restore_at_exit() { KBstd(); }

void ConsoleInit() {
    const int fatal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (int sig : fatal) catch_signal(sig, on_fatal_signal, SA_RESETHAND | SA_NODEFER);
    // A broken pipe on standard output ends the process quietly, as SIGPIPE
    // does by default, with the terminal given back; even when the parent
    // ignored SIGPIPE, for otherwise a program would run on writing nowhere.
    catch_signal(SIGPIPE, on_fatal_signal, SA_RESETHAND | SA_NODEFER, true);
    // A file grown past the host's file size limit must fail the write (the
    // call's failure result), not end the process with the other streams'
    // buffered data lost and the terminal left raw.
    signal(SIGXFSZ, SIG_IGN);
    // The other signals whose default ends the process (a CPU-time limit, an
    // alarm or user signal sent from outside, an abort, the faults of a
    // crash) give the terminal back first as well; one that a tool such as a
    // sanitizer already handles is left to it.
    const int ending[] = {SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
                          SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
    for (int sig : ending)
        if (has_default_action(sig)) catch_signal(sig, on_fatal_signal, SA_RESETHAND | SA_NODEFER);
    catch_signal(SIGTSTP, on_stop, SA_RESTART);
    catch_signal(SIGCONT, on_continue, SA_RESTART);
    atexit(restore_at_exit);
}
