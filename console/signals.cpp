// The terminal goes back to the user's own settings on every way out of the
// process, including the signals that end or stop it and the crashes of the
// interpreter itself. Only async-signal-safe calls (the terminal functions,
// sigaction, sigprocmask, raise) are made in the handlers, which run on a
// stack of their own so that a host stack overflow is handled too.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "console/console.h"
#include "vm/host.h"

// What an ending signal did before zok caught it: the default, or the
// handler of a tool such as a sanitizer, which then gets the signal after
// the terminal is restored.
static struct sigaction Before[NSIG];

// The handlers' own stack. 64 KiB is far more than they need, on every
// host's signal frame size.
alignas(16) static char HandlerStack[64 * 1024];

static bool is_fault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE; }

// Restores the terminal, then ends the process as the signal would have.
// A fault the processor raised comes again when its instruction is retried,
// so returning is enough; a signal sent from outside (or by abort) is
// raised again.
static void on_ending_signal(int sig, siginfo_t *info, void *) {
    sigaction(sig, &Before[sig], nullptr);
    TermUser();
    if (is_fault(sig) && info && info->si_code > 0) return;
    raise(sig);
}

static void on_stop(int sig) {
    int saved = errno;
    TermUser();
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
    TermRaw();
    errno = saved;
}

// Continued, in the foreground or not: raw mode is applied again only when
// zok owns the terminal; a stop that zok did not see (SIGSTOP) may have let
// the shell put its own settings back.
static void on_continue(int) {
    int saved = errno;
    TermRaw();
    errno = saved;
}

static bool ignored_now(const struct sigaction &act) {
    return !(act.sa_flags & SA_SIGINFO) && act.sa_handler == SIG_IGN;
}

// Stop and continue: left alone when the user's shell had them ignored.
static void catch_stop(int sig, void (*handler)(int)) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0 || ignored_now(old)) return;
    struct sigaction act = {};
    act.sa_handler = handler;
    act.sa_flags = SA_RESTART | SA_ONSTACK;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
}

// A signal the user's shell had ignored stays ignored. The action found is
// kept for the handler to hand the signal on to.
static void catch_ending(int sig) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0) return;
    if (ignored_now(old)) return;
    Before[sig] = old;
    struct sigaction act = {};
    act.sa_sigaction = on_ending_signal;
    act.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
}

// A stack the tool already gave the handlers (a sanitizer's) is kept.
static void use_handler_stack() {
    stack_t now;
    if (sigaltstack(nullptr, &now) == 0 && !(now.ss_flags & SS_DISABLE)) return;
    stack_t own = {};
    own.ss_sp = HandlerStack;
    own.ss_size = sizeof HandlerStack;
    sigaltstack(&own, nullptr);
}

static void restore_at_exit() { KBstd(); }

void ConsoleInit() {
    TermInit();
    use_handler_stack();
    const int fatal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (int sig : fatal) catch_ending(sig);
    // SIGPIPE is caught by CatchClosedPipe (vm/host.cpp), which main calls
    // next: the program's files are closed before the process ends by it.
    // A file grown past the host's file size limit must fail the write (the
    // call's failure result), not end the process with the other streams'
    // buffered data lost and the terminal left raw.
    signal(SIGXFSZ, SIG_IGN);
    // The other signals whose default ends the process (a CPU-time limit, an
    // alarm or user signal sent from outside, an abort, the faults of a
    // crash, a host stack overflow among them) give the terminal back first
    // as well.
    const int ending[] = {SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
                          SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
    for (int sig : ending) catch_ending(sig);
    catch_stop(SIGTSTP, on_stop);
    catch_stop(SIGCONT, on_continue);
    atexit(restore_at_exit);
}
