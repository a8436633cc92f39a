// What the arguments and the result of each system call are, taken from the
// kinds in vm/syscalls.def: enough for a tracer to print a call as
// fopen("IN.TXT", "r") = 4, and for the library reference to list it.
#pragma once
#include <cstdint>

// Argument kinds. A call with n fixed arguments finds the k-th pushed one
// (k = 0 first) in slot n - 1 - k. The three variadic kinds stand for the
// rest of the arguments; their number of words is in ACC at the call.
enum ArgKind : uint8_t {
    A_END = 0,   // ends a call's list (never written in the table)
    A_TEXT,      // data address of a NUL-terminated text the call reads
    A_BUF,       // data address of a buffer or block the call reads or fills
    A_WORDOUT,   // data address of a 16-bit word the call stores
    A_LONG,      // data address of a 4-byte long value
    A_STREAM,    // stream number (1-3 standard, 4-10 files, 11-20 RAM drive)
    A_WORD,      // unsigned 16-bit value
    A_INT,       // signed 16-bit value (a base: negative for signed output)
    A_CHAR,      // character: its low byte (the class tests look at all 16 bits)
    A_COUNT,     // byte count, item count or size
    A_HEX,       // bit pattern: attribute, mask, length word
    A_CODE,      // code address
    A_SEG,       // far segment value
    A_DRIVE,     // drive number, 0 = A
    A_FMT,       // data address of a format text
    A_ARGLIST,   // data address just above a pushed format and its values
    A_UNUSED,    // a word the call does not read
    A_VALUES,    // variadic: the values of the format's conversions
    A_OUTS,      // variadic: data addresses the scanner stores into
    A_TEXTS,     // variadic: data addresses of texts
    A_KIND_COUNT
};

// Result kinds: what the call leaves in ACC.
enum ResultKind : uint8_t {
    R_NONE = 0,  // ACC is left as the program had it
    R_WORD,      // unsigned 16-bit value
    R_INT,       // signed 16-bit value
    R_BOOL,      // 1 or 0
    R_CMP,       // three-way: negative (0xFFFF), 0 or positive
    R_CHAR,      // byte 0-255, or 0xFFFF for end of file / failure (0: no key)
    R_KEY,       // key code: a byte, or a special key 0x100-0x2FF
    R_STREAM,    // stream number, 0 when the open failed
    R_ADDR,      // data address, 0 when nothing was found or made
    R_COUNT,     // number of bytes, items, digits or conversions
    R_STATUS,    // 0 on success, 255 or 0xFFFF on failure
    R_DRIVE,     // drive number, 0 = A
    R_SEG,       // far segment value, 0 when none was given
    R_NORETURN,  // the call does not come back to the instruction after it
    R_RESUME,    // resumes at a saved point with the value in ACC
    R_KIND_COUNT
};

enum { SYSCALL_MAX_ARGS = 8 };

struct SyscallKinds {
    uint8_t number;
    const char *name;
    ResultKind result;
    ArgKind args[SYSCALL_MAX_ARGS + 1];  // push order, ended by A_END
};

#define SYSCALL_ARGS(...) {__VA_ARGS__}
#define SYSCALL(num, name, fn, result, args) {num, #name, result, SYSCALL_ARGS args},
constexpr SyscallKinds LibKinds[] = {
#include "vm/syscalls.def"
};
#undef SYSCALL
#undef SYSCALL_ARGS

static_assert(sizeof LibKinds / sizeof LibKinds[0] == 144, "one kinds entry per system call");

// The names used in listings and traces.
constexpr const char *ArgKindName[A_KIND_COUNT] = {
    "", "text", "buffer", "word address", "long address", "stream", "word", "int",
    "char", "count", "bits", "code address", "segment", "drive", "format",
    "argument list", "unused", "values...", "addresses...", "texts..."};
constexpr const char *ResultKindName[R_KIND_COUNT] = {
    "unchanged", "word", "int", "bool", "three-way", "char", "key", "stream",
    "address", "count", "status", "drive", "segment", "does not return", "resumes"};

inline bool ArgKindIsVariadic(ArgKind k) { return k == A_VALUES || k == A_OUTS || k == A_TEXTS; }

// Number of argument kinds listed for a call (a variadic kind counts as one).
inline int SyscallArgCount(const SyscallKinds &k) {
    int n = 0;
    while (n < SYSCALL_MAX_ARGS && k.args[n] != A_END) n++;
    return n;
}
