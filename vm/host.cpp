// The interpreter's own message functions and the terminal restore that every
// way out of the process goes through.
#include "vm/host.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "console/console.h"
#include "options/options.h"
#include "streams/streams.h"
#include "vm/syscalls.h"

char Buffer[BUF_SIZE];
char HomeDir[BUF_SIZE];
const char *Ptr;
struct termios Itty;
uint8_t KBflag;
#ifdef ZOK_FUZZ
jmp_buf *ExitHome;
#endif

void Pc(int ch) {
    if (putc(ch, stdout) == EOF) NoteWriteFailed(stdout);
}

void Ps(const char *text) {
    while (*text) Pc((unsigned char)*text++);
}

// Appends one character while room is left; the caller terminates the text.
static void format_put(char *out, size_t cap, size_t *len, char ch) {
    if (*len + 1 < cap) out[*len] = ch;
    (*len)++;
}

// Digits of value in base, most significant first, into digits[]; returns count.
static int format_digits(char *digits, uint32_t value, unsigned base) {
    char rev[16];
    int n = 0;
    do {
        rev[n++] = "0123456789ABCDEF"[value % base];
        value /= base;
    } while (value);
    for (int i = 0; i < n; i++) digits[i] = rev[n - 1 - i];
    digits[n] = 0;
    return n;
}

uint16_t _Format_(char *out, size_t cap, const char *fmt, va_list args) {
    size_t len = 0;
    char digits[40];
    while (*fmt) {
        char ch = *fmt++;
        if (ch != '%') {
            format_put(out, cap, &len, ch);
            continue;
        }
        bool left = false;
        char pad = ' ';
        unsigned width = 0;
        if (*fmt == '-') { left = true; fmt++; }
        if (*fmt == '0') pad = '0';
        while (*fmt >= '0' && *fmt <= '9') {
            width = width * 10 + (unsigned)(*fmt++ - '0');
            if (width > 1000) width = 1000;  // no field is wider than the buffer anyway
        }
        char conv = *fmt;
        if (conv) fmt++;
        const char *text = digits;
        bool negative = false;
        switch (conv) {
        case 'c':
            digits[0] = (char)va_arg(args, int);
            digits[1] = 0;
            break;
        case 'd': {
            int v = va_arg(args, int);
            uint32_t u = (uint32_t)(int32_t)(int16_t)(uint16_t)v;
            if (u & 0x8000) { negative = true; u = (uint32_t)(-(int32_t)u); }
            format_digits(digits, u, 10);
            break;
        }
        case 'o': format_digits(digits, va_arg(args, unsigned), 8); break;
        case 'u': format_digits(digits, va_arg(args, unsigned), 10); break;
        case 'x': format_digits(digits, va_arg(args, unsigned), 16); break;
        case 's':
            text = va_arg(args, const char *);
            if (!text) text = "";
            break;
        case 0:
            digits[0] = 0;
            break;
        default:
            digits[0] = conv;
            digits[1] = 0;
            break;
        }
        if (negative) {
            format_put(out, cap, &len, '-');
            if (width) width--;
        }
        size_t tlen = 0;
        while (text[tlen]) tlen++;
        if (width && !left)
            for (size_t i = tlen; i < width; i++) format_put(out, cap, &len, pad);
        size_t shown = (width && tlen > width) ? width : tlen;
        for (size_t i = 0; i < shown; i++) format_put(out, cap, &len, text[i]);
        if (left)
            for (size_t i = shown; i < width; i++) format_put(out, cap, &len, pad);
    }
    out[len < cap ? len : cap - 1] = 0;
    return (uint16_t)(len < cap ? len : cap - 1);
}

uint16_t Printf(const char *fmt, ...) {
    char msg[BUF_SIZE];
    va_list args;
    va_start(args, fmt);
    uint16_t n = _Format_(msg, sizeof msg, fmt, args);
    va_end(args);
    Ps(msg);
    return n;
}

void Dprintf(const char *fmt, ...) {
    if (!(Opt & OPT_DEBUG)) return;
    char msg[BUF_SIZE];
    va_list args;
    va_start(args, fmt);
    _Format_(msg, sizeof msg, fmt, args);
    va_end(args);
    Ps(msg);
}

void Error(const char *fmt, ...) {
    char msg[BUF_SIZE];
    va_list args;
    va_start(args, fmt);
    _Format_(msg, sizeof msg, fmt, args);
    va_end(args);
    if (msg[0]) {
        Ps(msg);
        Pc('\n');
    }
    _LIB_exit();
    Exit(-1);
}

void KBstd() {
    if (KBflag != 'U') return;
    TermUser();
    KBflag = 0;
}

volatile sig_atomic_t PipeClosed;

// The host's reason for the last failed write to standard output; -1 when a
// failure was seen without one, 0 while nothing was lost.
static int OutputLost;

void NoteWriteFailed(FILE *f) {
    if (f == stdout) OutputLost = errno > 0 ? errno : -1;
}

static void on_closed_pipe(int) { PipeClosed = 1; }

// Caught, not ignored: a host command started by the program then gets the
// default action back, as every program started from a shell expects. And
// caught even when the parent ignored it, or a program whose output goes
// nowhere would run on for ever.
void CatchClosedPipe() {
    struct sigaction act = {};
    act.sa_handler = on_closed_pipe;
    act.sa_flags = SA_RESTART;
    sigemptyset(&act.sa_mask);
    sigaction(SIGPIPE, &act, nullptr);
}

void EndClosedPipe() { Exit(0); }

// Ends the process as a closed pipe ends any writer that leaves SIGPIPE alone.
static void raise_closed_pipe() {
    signal(SIGPIPE, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGPIPE);
}

// Standard output that lost text ends the process with one line on standard
// error naming it, and never with status 0.
static int report_lost_output(int status) {
    if (!OutputLost) return status;
    fputs("zok: standard output: ", stderr);
    fputs(OutputLost > 0 ? strerror(OutputLost) : "write error", stderr);
    fputc('\n', stderr);
    return (status & 0xFF) ? status : 255;
}

void Exit(int status) {
    KBstd();
#ifdef ZOK_FUZZ
    fflush(stdout);
    fflush(stderr);
    if (ExitHome) longjmp(*ExitHome, 1);
#endif
    // The program's files first: what follows may end the process at once.
    XcloseAll();
    fflush(stderr);
    if (fflush(stdout) != 0) NoteWriteFailed(stdout);
    else if (ferror(stdout) && !OutputLost) OutputLost = -1;
    if (PipeClosed || OutputLost == EPIPE) raise_closed_pipe();
    status = report_lost_output(status);
    exit((uint16_t)status & 0xFF);
}
