// Raw keyboard mode, the one-byte look-ahead and the decoding of escape
// sequences into key codes.
#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

#include "console/console.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

uint8_t KBpend;

// The line editor numbers its editing keys by their index here.
const int32_t Kval2[KVAL_COUNT] = {
    0x248, 0x250, 0x24B, 0x24D, 0x249, 0x251, 0x247, 0x24F, 0x174, 0x184,
    0x252, 0x253, 0x008, 0x13B, 0x13C, 0x13D, 0x13E, 0x13F, 0x140, 0x141,
    0x142, 0x143, 0x144, 0x286, 0x276, 0x277, 0x275, 0x273, 0x274,
};
enum {
    K_UP, K_DOWN, K_LEFT, K_RIGHT, K_PGUP, K_PGDN, K_HOME, K_END, K_8, K_9,
    K_INS, K_DEL, K_BS, K_F1, K_F2, K_F3, K_F4, K_F5, K_F6, K_F7, K_F8, K_F9,
    K_F10, K_CPGUP, K_CPGDN, K_CHOME, K_CEND, K_CLEFT, K_CRIGHT,
};

enum { POLL_MS = 250, SEQ_MS = 150, ESC = 0x1B };

// Set once standard input can deliver no more bytes (end of a file or pipe,
// or a terminal that went away): a wait for a key would never end.
static bool KBended;

void KBtty() {
    if (KBflag == 'U') return;
    KBflag = 'U';
    TermRaw();
}

// Whether stdin's buffer still holds bytes read from the host earlier: a
// poll of descriptor 0 does not see them.
static bool bytes_buffered() {
#ifdef __GLIBC__
    return stdin->_IO_read_ptr < stdin->_IO_read_end;
#else
#error "bytes_buffered needs the C library's stream buffer layout"
#endif
}

// What the last poll of standard input reported.
static short PollEvents;

// Whether a read of standard input returns at once: a byte is there, or the
// input has ended or failed. Keys typed while zok is in the background
// belong to the foreground program and are left to it.
static bool input_waiting() {
    PollEvents = 0;
    if (TermBackground()) return false;
    struct pollfd p = {0, POLLIN, 0};
    if (poll(&p, 1, 0) != 1) return false;
    PollEvents = p.revents;
    return true;
}

// After a read of standard input that gave no byte: whether no byte can
// ever come. A terminal in raw mode reads 0 bytes when nothing was typed; it
// has ended only when it was hung up.
static bool input_ended() {
    if (ferror(stdin)) return !(errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    if (isatty(0)) return PollEvents & (POLLHUP | POLLERR);
    return true;
}

uint8_t KBhit() {
    KBtty();
    if (KBpend) return KBpend;
    // What the program wrote must be visible while it waits for the user.
    if (fflush(stdout) != 0) NoteWriteFailed(stdout);
    // Raw mode waits while zok is in the background; it comes with the
    // foreground.
    if (!TermHoldsRaw()) TermRaw();
    if (!bytes_buffered() && !input_waiting()) return 0;
    // An end of input that a stream read met earlier (Ctrl+D on a terminal)
    // must not hide the keys typed since: the host is asked again.
    clearerr(stdin);
    int ch = getchar();
    if (ch != EOF) {
        KBpend = (uint8_t)ch;
    } else {
        if (input_ended()) KBended = true;
        clearerr(stdin);
    }
    return KBpend;
}

uint8_t KBget1() {
    uint8_t b = KBhit();
    while (!b) {
        if (KBended) Error("!:Input ended");
        USsleep(POLL_MS);
        b = KBhit();
    }
    KBpend = 0;
    return b;
}

uint8_t KBget2() {
    for (int poll = 0; poll < 4; poll++) {
        if (poll) USsleep(SEQ_MS);
        uint8_t b = KBhit();
        if (b) {
            KBpend = 0;
            return b;
        }
    }
    return 0;
}

bool ISvcc(uint8_t b) { return (b >= '0' && b <= '9') || b == ';'; }

// A key that a sequence names by its final byte alone.
struct FinalKey {
    uint8_t final;
    int index;
};
static const FinalKey Ss3Keys[] = {  // ESC O x
    {'F', K_END}, {'H', K_HOME}, {'P', K_F1}, {'Q', K_F2}, {'R', K_F3}, {'S', K_F4},
};
static const FinalKey CsiKeys[] = {  // ESC [ x
    {'A', K_UP}, {'B', K_DOWN}, {'C', K_RIGHT}, {'D', K_LEFT}, {'F', K_END}, {'H', K_HOME},
};
static const FinalKey CtrlKeys[] = {  // ESC [ 1 ; 5 x
    {'C', K_CRIGHT}, {'D', K_CLEFT}, {'F', K_CEND}, {'H', K_CHOME},
};

// The key code for the final byte b in a table; ESC when none has it (no
// key's code is ESC).
template <size_t N>
static uint16_t final_key(const FinalKey (&keys)[N], uint8_t b) {
    for (const FinalKey &k : keys)
        if (k.final == b) return (uint16_t)Kval2[k.index];
    return ESC;
}

static uint16_t decode_ss3(uint8_t d) { return final_key(Ss3Keys, d); }

struct TildeKey {
    const char *param;
    int index;
};
static const TildeKey TildeKeys[] = {
    {"1", K_HOME}, {"2", K_INS},   {"3", K_DEL},   {"4", K_END},     {"5", K_PGUP},
    {"6", K_PGDN}, {"15", K_F5},   {"17", K_F6},   {"18", K_F7},     {"19", K_F8},
    {"20", K_F9},  {"21", K_F10},  {"5;5", K_CPGUP}, {"6;5", K_CPGDN},
};

static bool same_text(const char *a, const char *b) {
    while (*a && *a == *b) a++, b++;
    return *a == *b;
}

// ESC [ with a parameter string S ended by the byte t.
static uint16_t decode_csi_param(const char *param, uint8_t t) {
    if (t == '~')
        for (const TildeKey &k : TildeKeys)
            if (same_text(param, k.param)) return (uint16_t)Kval2[k.index];
    if (same_text(param, "1;5")) return final_key(CtrlKeys, t);
    return ESC;
}

// ESC [ d ...
static uint16_t decode_csi(uint8_t d) {
    uint16_t key = final_key(CsiKeys, d);
    if (key != ESC) return key;
    // The parameter string starts with d (even a time-out's 0, which
    // matches nothing) and holds at most 4 bytes.
    char param[5] = {(char)d, 0, 0, 0, 0};
    int len = 1;
    uint8_t t;
    for (;;) {
        t = KBget2();
        if (!ISvcc(t) || len >= 4) break;
        param[len++] = (char)t;
    }
    return decode_csi_param(param, t);
}

uint16_t Vkey() {
    uint8_t b = KBget1();
    if (b == 0x7F) return 8;
    if (b == 0x0D) return 10;
    if (b != ESC) return b;
    uint8_t c = KBget2();
    if (c == 'O') return decode_ss3(KBget2());
    if (c == '[') return decode_csi(KBget2());
    return ESC;
}

void LIBbeep() {
    Limit();
    Pc(7);
}

void LIBkbget() { ACC = KBget1(); }

void LIBkbhit() { ACC = KBhit(); }

void LIBkbtst() {
    uint8_t b = KBhit();
    KBpend = 0;
    ACC = b;
}

void LIBVgetc() { ACC = Vkey(); }

void ConsoleReset() {
    KBpend = 0;
    KBended = false;
    Vxpos = Vypos = 0;
    VgsIns = 0;
}
