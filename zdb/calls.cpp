// The system-call trace: one line per call, as strace writes one per system
// call of a Unix program:
//
//     0013 fopen("IN.TXT", "r") = 4 (host "/home/u/in.txt")
//     0013 fopen("NOPE", "r") = 0 (host "/home/u/nope": No such file or directory)
//
// The arguments are decoded by the kinds beside each entry of the one call
// table (vm/syscalls.def, vm/syscall_kinds.h); the groups are the folders the
// handlers live in, found in the sources when zdb is built.
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "fs/fs.h"
#include "streams/streams.h"
#include "vm/machine.h"
#include "vm/syscall_kinds.h"
#include "vm/syscalls.h"
#include "zdb/zdb.h"

// Handler name of each call, from the same table.
#define SYSCALL(num, name, fn, ...) #fn,
static const char *const Handler[LIB_COUNT] = {
#include "vm/syscalls.def"
};
#undef SYSCALL

// Handler name -> folder, generated from the sources (zdb/CMakeLists.txt).
struct HandlerFolder {
    const char *handler, *folder;
};
static const HandlerFolder Folders[] = {
#include "zdb_folders.inc"
};

static bool Traced[256];
static bool TracedSet;

const char *CallGroup(uint8_t number) {
    if (number >= LIB_COUNT) return "";
    for (const HandlerFolder &f : Folders)
        if (strcmp(f.handler, Handler[number]) == 0) return f.folder;
    return "";
}

// Whether call n belongs to the word: its name, its group, "file" or "all".
static bool call_matches(uint8_t n, const std::string &word) {
    const char *group = CallGroup(n);
    if (word == "all" || word == LibKinds[n].name || word == group) return true;
    return word == "file" && (strcmp(group, "fs") == 0 || strcmp(group, "streams") == 0);
}

bool SelectCalls(const char *list, std::string *bad) {
    bool chosen[256] = {};
    std::string text = list;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string word = text.substr(start, comma - start);
        bool known = false;
        for (unsigned n = 0; n < LIB_COUNT; n++)
            if (call_matches((uint8_t)n, word)) chosen[n] = known = true;
        if (!known) {
            if (bad) *bad = word;
            return false;
        }
        start = comma + 1;
    }
    memcpy(Traced, chosen, sizeof Traced);
    TracedSet = true;
    return true;
}

void ListCalls(FILE *out) {
    for (unsigned n = 0; n < LIB_COUNT; n++)
        fprintf(out, "%3u %-13s %s\n", n, LibKinds[n].name, CallGroup((uint8_t)n));
}

static bool call_traced(uint8_t n) { return !TracedSet || Traced[n]; }

// ---- Values as the trace shows them ----

static void append(std::string &s, const char *fmt, unsigned v) {
    char buf[32];
    snprintf(buf, sizeof buf, fmt, v);
    s += buf;
}

static void escape_byte(std::string &s, uint8_t b, char quote) {
    switch (b) {
    case '\n': s += "\\n"; return;
    case '\r': s += "\\r"; return;
    case '\t': s += "\\t"; return;
    case '\\': s += "\\\\"; return;
    }
    if (b == (uint8_t)quote) {
        s += '\\';
        s += quote;
    } else if (b < 0x20 || b >= 0x7F) {
        append(s, "\\x%02x", b);
    } else {
        s += (char)b;
    }
}

std::string QuoteText(uint16_t addr, size_t max) {
    std::string s = "\"";
    for (uint32_t i = 0; i < DATA_SIZE; i++) {
        uint8_t b = MemData[(uint16_t)(addr + i)];
        if (b == 0) return s + "\"";
        if (i == max) return s + "\"...";
        escape_byte(s, b, '"');
    }
    return s + "\"...";  // no NUL in the whole data space
}

static std::string char_text(uint16_t v) {
    if (v > 0xFF) {
        std::string s;
        append(s, "0x%04X", v);
        return s;
    }
    std::string s = "'";
    escape_byte(s, (uint8_t)v, '\'');
    return s + "'";
}

static std::string word_at(uint16_t addr) {
    std::string s;
    append(s, "0x%04X", addr);
    return s;
}

// The value of argument word v of kind k, read before the call.
static std::string arg_text(ArgKind k, uint16_t v) {
    std::string s;
    switch (k) {
    case A_TEXT:
    case A_FMT:
        return QuoteText(v, 64);
    case A_LONG: {
        uint32_t l = (uint32_t)load_word(MemData, v) | ((uint32_t)load_word(MemData, (uint16_t)(v + 2)) << 16);
        char buf[40];
        snprintf(buf, sizeof buf, "0x%04X=[%ld]", v, (long)(int32_t)l);
        return buf;
    }
    case A_STREAM:
    case A_WORD:
    case A_COUNT:
    case A_DRIVE:
        append(s, "%u", v);
        return s;
    case A_INT: {
        char buf[16];
        snprintf(buf, sizeof buf, "%d", (int16_t)v);
        return buf;
    }
    case A_CHAR:
        return char_text(v);
    case A_UNUSED:
        return "-";
    default:  // addresses, bit patterns, segments
        return word_at(v);
    }
}

static std::string result_text(ResultKind k, uint16_t v) {
    char buf[32];
    switch (k) {
    case R_INT:
    case R_CMP:
        snprintf(buf, sizeof buf, "%d", (int16_t)v);
        return buf;
    case R_CHAR:
        if (v == 0xFFFF) return "-1 (EOF)";
        return char_text(v);
    case R_KEY:
    case R_ADDR:
    case R_SEG:
        snprintf(buf, sizeof buf, "0x%04X", v);
        return buf;
    default:
        snprintf(buf, sizeof buf, "%u", v);
        return buf;
    }
}

// A result that says the call failed, for which the host's error is shown.
static bool result_failed(ResultKind k, uint16_t v) {
    switch (k) {
    case R_STREAM:
    case R_ADDR: return v == 0;
    case R_STATUS: return v != 0;
    case R_CHAR:
    case R_WORD:
    case R_COUNT: return v == 0xFFFF;
    default: return false;
    }
}

// ---- The pending line of each program depth ----

struct PendingCall {
    bool active;
    bool written;       // the first part went out before a nested line
    uint8_t number;
    uint16_t pc, sp;
    std::string head;   // "0013 fopen(" ... up to the word addresses
    std::vector<std::string> parts;
    std::vector<int> word_out;  // argument index -> slot of a word the call stores
    char drwork[BUF_SIZE];
    int saved_errno;
};
static std::vector<PendingCall> Pending;

static void write_line(const std::string &s) {
    fputs(s.c_str(), TraceOut);
    fputc('\n', TraceOut);
    fflush(TraceOut);
}

static std::string call_line(const PendingCall &p, bool with_outs) {
    std::string s = p.head;
    for (size_t i = 0; i < p.parts.size(); i++) {
        if (i) s += ", ";
        s += p.parts[i];
        if (with_outs && p.word_out[i] >= 0) {
            // The word the call stored at the address it was given.
            uint16_t addr = load_word(MemData, (uint16_t)(p.sp + 2 * p.word_out[i]));
            append(s, "->[%u]", load_word(MemData, addr));
        }
    }
    return s + ")";
}

void CallUnfinished(unsigned depth) {
    if (depth >= Pending.size()) return;
    PendingCall &p = Pending[depth];
    if (p.active && !p.written) {
        write_line(call_line(p, false) + " <unfinished ...>");
        p.written = true;
    }
}

// A nested line is about to be written: the lines of the outer runs waiting
// for their result go out first, marked unfinished.
static void flush_outer(unsigned depth) { OuterLinesOut(depth); }

// The arguments of the call at pc as words and their text, from the stack.
static void decode_call(PendingCall &p, uint16_t pc, uint16_t sp, uint16_t acc) {
    const SyscallKinds &k = LibKinds[p.number];
    int fixed = SyscallArgCount(k);
    bool variadic = fixed > 0 && ArgKindIsVariadic(k.args[fixed - 1]);
    int total = variadic ? acc : fixed;
    if (variadic) fixed--;
    p.parts.clear();
    p.word_out.clear();
    char head[64];
    snprintf(head, sizeof head, "%04X %3u %s(", pc, p.number, k.name);
    p.head = head;
    // Push order: argument j is the word at SP + 2 * (total - 1 - j).
    int shown = total < fixed ? fixed : total;
    if (shown > fixed + 16) shown = fixed + 16;
    for (int j = 0; j < shown; j++) {
        int slot = total - 1 - j;
        uint16_t v = load_word(MemData, (uint16_t)(sp + 2 * slot));
        ArgKind kind = j < fixed ? k.args[j] : k.args[fixed];
        if (j >= total) {
            p.parts.push_back("?");  // ACC gave fewer words than the call takes
            p.word_out.push_back(-1);
            continue;
        }
        switch (kind) {
        case A_VALUES: kind = A_HEX; break;
        case A_OUTS: kind = A_BUF; break;
        case A_TEXTS: kind = A_TEXT; break;
        default: break;
        }
        p.parts.push_back(arg_text(kind, v));
        p.word_out.push_back(kind == A_WORDOUT ? slot : -1);
    }
    if (variadic && total > shown) p.parts.push_back("...");
    if (variadic && total > shown) p.word_out.push_back(-1);
}

std::string CallText(uint16_t pc) {
    PendingCall p{};
    p.number = MemCode[(uint16_t)(pc + 1)];
    if (p.number >= LIB_COUNT) {
        char buf[48];
        snprintf(buf, sizeof buf, "%04X sys %u (no such call)", pc, p.number);
        return buf;
    }
    p.sp = SP;
    decode_call(p, pc, SP, ACC);
    return call_line(p, false);
}

void CallBefore(unsigned depth) {
    uint8_t number = MemCode[(uint16_t)(PC + 1)];
    if (number >= LIB_COUNT || !call_traced(number)) return;
    if (Pending.size() <= depth) Pending.resize(depth + 1);
    PendingCall &p = Pending[depth];
    p.active = true;
    p.written = false;
    p.number = number;
    p.pc = PC;
    p.sp = SP;
    decode_call(p, PC, SP, ACC);
    p.head = DepthPrefix(depth) + p.head;
    memcpy(p.drwork, DRwork, sizeof p.drwork);
    ResultKind r = LibKinds[number].result;
    if (r == R_NORETURN) {
        flush_outer(depth);
        write_line(call_line(p, false) + " = ?");
        p.active = false;
        return;
    }
    p.saved_errno = errno;  // put back after the call when it sets none
    errno = 0;
}

// The host side of a call that resolved a drive path (the resolved path
// changed, or a stream was opened): the host path, and the host's error when
// the call failed.
static std::string host_text(const PendingCall &p, uint16_t result) {
    const SyscallKinds &k = LibKinds[p.number];
    bool resolved = strncmp(p.drwork, DRwork, BUF_SIZE) != 0 || k.result == R_STREAM;
    if (!resolved || !DRwork[0]) return "";
    std::string path = DRwork;
    // A stream that was opened: the host's own name of the file.
    if (k.result == R_STREAM && Xhost(result)) {
        char link[64], real[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(Xhost(result)));
        ssize_t n = readlink(link, real, sizeof real - 1);
        if (n > 0) path.assign(real, (size_t)n);
    }
    std::string s = " (host \"";
    for (char c : path) escape_byte(s, (uint8_t)c, '"');
    s += "\"";
    int err = errno;
    if (err && result_failed(k.result, result)) {
        s += ": ";
        s += strerror(err);
    }
    return s + ")";
}

void CallAfter(unsigned depth) {
    FlushPending(depth + 1);
    if (depth >= Pending.size() || !Pending[depth].active) return;
    PendingCall &p = Pending[depth];
    p.active = false;
    ResultKind r = LibKinds[p.number].result;
    std::string line = p.written ? DepthPrefix(depth) + "<... " + LibKinds[p.number].name + " resumed>"
                                 : call_line(p, true);
    if (r != R_NONE) line += " = " + result_text(r, ACC);
    line += host_text(p, ACC);
    if (errno == 0) errno = p.saved_errno;
    flush_outer(depth);
    write_line(line);
}

void FlushPending(unsigned depth) {
    for (size_t d = depth; d < Pending.size(); d++) {
        PendingCall &p = Pending[d];
        if (!p.active) continue;
        p.active = false;
        write_line(p.written ? DepthPrefix((unsigned)d) + "<... " + LibKinds[p.number].name + " resumed> = ?"
                             : call_line(p, false) + " = ?");
    }
}
