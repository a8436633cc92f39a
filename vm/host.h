// Start-up, the program loader and the interpreter's own host messages.
#pragma once
#include <csetjmp>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <termios.h>

enum { BUF_SIZE = 128 };  // host paths, lines and messages: 127 characters and a NUL

// Buffer has one owner at a time: start-up's drive C text, then the option
// pass (the option-file name, then each of its lines), then the loader (each
// candidate path, then the path as opened, which it stacks as argv[0]), and
// while the program runs the formatted I/O calls (lib/format.cpp) and a
// nested program's load. Nothing reads it across those hand-overs.
extern char Buffer[BUF_SIZE];
extern char HomeDir[BUF_SIZE];  // home-directory list, ';'-separated
// The text being parsed: an option text (CmdArg), a nested program's
// argument text (parse); its owner sets it before each use.
extern const char *Ptr;
extern struct termios Itty;     // terminal attributes of standard input at start
extern uint8_t KBflag;          // 'U' while the terminal is in raw mode

// The whole run of the interpreter, from the host's preparation to the
// process's end (vm/start.cpp): zok's main and zdb call it.
int zok_main(int argc, char **argv);

// Loader. ktgo1 gives 0, LOAD_NOT_FOUND or LOAD_FAILED (no memory for the
// block); both failures have printed their message and left the machine state
// as it was.
enum { LOAD_NOT_FOUND = 255, LOAD_FAILED = 254 };
enum { MAX_ARGS = 256 };  // strings stack_index turns into the pointer array
uint16_t ktgo1(const char *name);
// Builds one candidate path for name in out (BUF_SIZE bytes), with ext added
// when the name has no extension. A name with a directory part is taken as
// it is (result 15). Otherwise the next element of the home-directory list
// comes first: *list is the caller's cursor in that list, where null starts
// at the first element of HomeDir and "" is an empty list (the name alone);
// it is left past the element used. Result 255 when a further element
// follows, 0 after the last one.
uint16_t Home(char *out, const char *name, const char *ext, const char **list);
// Whether count argument strings of bytes bytes in all (NULs included) fit
// the argument frame above the program-file path that ktgo1 stacked: the
// strings, their pointers, argc and argv inside the data space, and at most
// MAX_ARGS strings with the path.
bool frame_fits(size_t count, size_t bytes);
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
