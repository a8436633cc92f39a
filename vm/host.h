// Start-up, the program loader and the interpreter's own host messages.
#pragma once
#include <csetjmp>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <termios.h>

enum { BUF_SIZE = 128 };  // host paths, lines and messages: 127 characters and a NUL

extern char Buffer[BUF_SIZE];   // program-file path; option-file name and lines
extern char HomeDir[BUF_SIZE];  // home-directory list, ';'-separated
extern const char *Ptr;         // shared text cursor
extern struct termios Itty;     // terminal attributes of standard input at start
extern uint8_t KBflag;          // 'U' while the terminal is in raw mode

// Loader. ktgo1 gives 0, LOAD_NOT_FOUND or LOAD_FAILED (no memory for the
// block); both failures have printed their message and left the machine state
// as it was.
enum { LOAD_NOT_FOUND = 255, LOAD_FAILED = 254 };
enum { MAX_ARGS = 256 };  // strings stack_index turns into the pointer array
uint16_t ktgo1(const char *name);
uint16_t Home(char *out, const char *name, const char *ext);
void stack_string(const char *text);
void stack_value(uint16_t word);
void stack_index(uint16_t end);

// Host messages, all on standard output.
void Pc(int ch);
void Ps(const char *text);
uint16_t Printf(const char *fmt, ...);
void Dprintf(const char *fmt, ...);
[[noreturn]] void Error(const char *fmt, ...);
[[noreturn]] void Exit(int status);
#ifdef ZOK_FUZZ
// Fuzz harness only: while set, Exit returns here instead of ending the
// process, so one process can run input after input.
extern jmp_buf *ExitHome;
#endif
void KBstd();

// Ways out of the process. Every one ends through Exit, which first closes
// the program's files, so that neither a closed pipe nor a full disk on
// standard output can cost them their data.
//
// A write to a pipe without a reader only sets PipeClosed (the SIGPIPE
// handler that CatchClosedPipe installs); the run then ends at the next
// check, and Exit ends the process by SIGPIPE once the files are safe.
extern volatile sig_atomic_t PipeClosed;
void CatchClosedPipe();
[[noreturn]] void EndClosedPipe();
inline void CheckClosedPipe() {
    if (__builtin_expect(PipeClosed != 0, 0)) EndClosedPipe();
}
// Records that a write to f failed; for standard output the host's reason
// is reported when the process ends, which then does not end with status 0.
void NoteWriteFailed(FILE *f);
// The message formatter: at most cap - 1 characters and a NUL are written.
uint16_t _Format_(char *out, size_t cap, const char *fmt, va_list args);
