// The debugger: stops before an instruction of the first program (at its
// start, a breakpoint, the end of a step), reads commands and resumes. The
// commands are listed by "help" and in docs/zdb.md.
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "fs/fs.h"
#include "lib/far.h"
#include "streams/streams.h"
#include "vm/machine.h"
#include "vm/opcodes.h"
#include "vm/syscall_kinds.h"
#include "vm/syscalls.h"
#include "zdb/zdb.h"

// Keeps the run state of a debugging session in file-level variables that three entry points
// share. DebugWanted decides, from the mode, the counters and the breakpoint table, whether to
// halt at a pc; DebugStop then prints the reason and hands lines to command() until one returns
// true, having set the mode and counters for the next run. DebugAfter looks at what an executed
// instruction did and sets StopNow, which the following DebugWanted acts on. CmdIn and CmdOut must
// be set before any of this runs, as replies go through say() to CmdOut.
FILE *CmdIn, *CmdOut;
// While this is set, DebugCatchInterrupt leaves Ctrl-C alone and an empty line does not repeat the
// last command.
bool CmdEcho;

// RUN_STOP holds just until the first resuming command; no command sets it again. Later stops come
// from StopNow, the counters or a breakpoint, while Mode keeps the last way of running.
enum RunMode { RUN_STOP, RUN_CONTINUE, RUN_STEP, RUN_NEXT, RUN_LINE, RUN_FINISH, RUN_SYSCALL };
static RunMode Mode = RUN_STOP;  // the first instruction stops
// Stops still to go in the matching mode. Resuming commands set them to 1 or more, so that
// counting down to exactly 0 ends the run.
static unsigned long long StepsLeft, NextsLeft, LinesLeft;
static bool LineOverCalls;  // nextline: calls run through
static bool NextWaiting;  // next: a CALL is running until it returns
// The address and stack level at which a stepped-over CALL counts as returned, and the level that
// "finish" has to rise above.
static uint16_t NextPC, NextSP, FinishSP;
// Carries a stop from DebugAfter, where an instruction has just ended, to DebugWanted before the
// next one. DebugStop clears it, otherwise the program would halt again at once.
static bool StopNow;
// Printed and then cleared by DebugStop. It stays empty when a step, next or line count runs out,
// so those stops show just the location.
static std::string StopReason = "Program stopped at its start.";

enum { MAX_POINTS = 64, MAX_WATCH_BYTES = 4096 };
// One slot serves both kinds of point. A breakpoint leaves the read and write flags false and has
// length 1; a watchpoint keeps a copy of its bytes, because writes are found by comparison.
struct Point {
    bool used;
    bool watch;            // a watchpoint, else a breakpoint
    bool on_read, on_write;
    uint16_t addr, len;    // code address of a breakpoint; data range of a watch
    std::string what;      // how it was given
    std::vector<uint8_t> seen;  // the watched bytes after the last step
};
// Slot 0 stays unused, which lets free_point return 0 for "none left".
static Point Points[MAX_POINTS + 1];  // numbers 1..MAX_POINTS
// Lets DebugWanted test an address with one lookup instead of a search through Points. It is a
// count, not a flag: two breakpoints may share an address, and deleting one must leave the other
// working. MAX_POINTS is 64, so a byte cannot overflow. It must change together with the used flag
// of a breakpoint.
static uint8_t BreakCount[0x10000];  // breakpoints per code address

static void say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void say(const char *fmt, ...) {
    // The program's output and CmdOut are buffered separately; without flushing both, they could
    // appear in the wrong order.
    fflush(stdout);  // the program's own output comes first
    va_list args;
    va_start(args, fmt);
    vfprintf(CmdOut, fmt, args);
    va_end(args);
    fflush(CmdOut);
}

static bool is_syscall_op(uint8_t op) {
    const KT_OpInfo &info = KT_Ops.op[op];
    return info.group == KT_G_SINGLE && info.flow == KT_F_SYSCALL;
}

// Opcodes are recognised by their table name, so the strings here must match KT_Ops exactly. An
// entry without a name matches nothing.
static bool is_op(uint8_t op, const char *name) {
    const char *n = KT_Ops.op[op].name;
    return n && strcmp(n, name) == 0;
}

// ---- Stops ----

// Ctrl-C while the program runs stops it at its next instruction, as
// debuggers do, instead of ending it; only while the commands come from a
// terminal (the prompt itself reads Ctrl-C as a key).
static volatile sig_atomic_t Interrupted;

// Does no more than set a flag, as little else is allowed in a signal handler. DebugWanted picks
// it up before an instruction.
static void on_interrupt(int) { Interrupted = 1; }

void DebugCatchInterrupt() {
    if (CmdEcho || !isatty(fileno(CmdIn))) return;
    struct sigaction act = {};
    act.sa_handler = on_interrupt;
    // A blocking read or write of the program is restarted after Ctrl-C rather than failing with
    // EINTR. The stop therefore comes once that call has finished and another instruction is due.
    act.sa_flags = SA_RESTART;
    sigemptyset(&act.sa_mask);
    sigaction(SIGINT, &act, nullptr);
}

// One "next" from pc: a CALL runs until it has come back, anything else is
// one instruction.
static void arm_next(uint16_t pc) {
    uint8_t op = MemCode[pc];
    NextWaiting = is_op(op, "CALL");
    NextPC = (uint16_t)(pc + KT_Ops.op[op].length);
    NextSP = SP;
}

// The order of the tests matters: Ctrl-C, pending stops and breakpoints come before the counting
// modes, so they also halt inside a call that "next" is running over. The counting modes change
// their counters here, so this must be asked once per instruction.
bool DebugWanted(uint16_t pc) {
    if (Interrupted) {
        Interrupted = 0;
        StopReason = "Interrupted.";
        return true;
    }
    if (StopNow || Mode == RUN_STOP) return true;
    // The search finds the lowest-numbered breakpoint at this address, and that number is reported
    // when several share it.
    if (BreakCount[pc]) {
        for (int n = 1; n <= MAX_POINTS; n++)
            if (Points[n].used && !Points[n].watch && Points[n].addr == pc) {
                StopReason = "Breakpoint " + std::to_string(n) + ".";
                break;
            }
        return true;
    }
    // Halts before the system call runs, with its arguments still on the stack for show_location
    // to print.
    if (Mode == RUN_SYSCALL && is_syscall_op(MemCode[pc])) {
        StopReason = "System call:";
        return true;
    }
    if (Mode == RUN_NEXT) {
        // The address alone is not enough: in a recursive function an inner call may return to the
        // same NextPC, but with SP below NextSP. With NextSP=F000, arriving at 0103 with SP=EFF8
        // is such an inner return and the run goes on.
        if (NextWaiting && !(pc == NextPC && SP >= NextSP)) return false;
        if (--NextsLeft == 0) return true;
        // More steps remain, so the instruction about to run becomes the next one to step over.
        arm_next(pc);
    }
    if (Mode == RUN_LINE) {
        // Line starts inside a called function are passed over here and do not use up LinesLeft.
        // With stepline NextWaiting is false, so lines of called functions count.
        if (NextWaiting && !(pc == NextPC && SP >= NextSP)) return false;
        NextWaiting = false;
        // Instructions in the middle of a line fall through without counting. The && keeps
        // LinesLeft untouched for them.
        if (MapIsLineStart(pc) && --LinesLeft == 0) return true;
        if (LineOverCalls) arm_next(pc);
    }
    return false;
}

static std::string where_text(uint16_t pc) {
    std::string w = MapWhere(pc);
    return w.empty() ? "" : "  <" + w + ">";
}

static void show_location() {
    uint16_t pc = PC;
    say("%s%s\n", InsnText(pc).c_str(), where_text(pc).c_str());
    if (is_syscall_op(MemCode[pc])) {
        std::string call = CallText(pc).substr(5);  // without the address
        say("     %s\n", call.c_str() + call.find_first_not_of(' '));
    }
}

// Data addresses the instruction at pc reads, from the registers before it.
static void read_range(uint16_t pc, uint16_t sp, uint16_t ix, uint16_t *from, uint32_t *len) {
    *len = 0;
    uint8_t op = MemCode[pc];
    const KT_OpInfo &info = KT_Ops.op[op];
    uint8_t b1 = MemCode[(uint16_t)(pc + 1)];
    bool reads = info.group == KT_G_READ || is_op(op, "SHR") || is_op(op, "SHL");
    // An immediate operand lies in the code space, so it cannot touch a data watchpoint. The low
    // three bits of the opcode select the addressing mode.
    if ((info.group == KT_G_READ || info.group == KT_G_ADDR) && reads && (op & 7) != KT_M_IMM) {
        switch (op & 7) {
        case KT_M_DIR: *from = load_word(MemCode, (uint16_t)(pc + 1)); break;
        case KT_M_IDX: *from = ix; break;
        case KT_M_IDXO: *from = (uint16_t)(ix + b1); break;
        case KT_M_STKO: *from = (uint16_t)(sp + b1); break;
        case KT_M_POP: *from = sp; break;
        // The word on top of the stack is the address of the operand.
        default: *from = load_word(MemData, sp); break;
        }
        *len = info.group == KT_G_READ && info.word ? 2 : 1;
    } else if (is_op(op, "RET")) {
        *from = sp;
        *len = 2;
    }
}

static bool overlaps(const Point &p, uint16_t from, uint32_t len) {
    for (uint32_t i = 0; i < len; i++)
        if ((uint16_t)(from + i - p.addr) < p.len) return true;
    return false;
}

// A system call reads the texts and blocks it is given.
static bool call_reads(const Point &p, uint16_t sp) {
    // This runs after the system call, so PC already stands behind it and the byte before PC holds
    // the call number.
    uint8_t number = MemCode[(uint16_t)(PC - 1)];
    if (number >= LIB_COUNT) return false;
    const SyscallKinds &k = LibKinds[number];
    int n = SyscallArgCount(k);
    if (n && ArgKindIsVariadic(k.args[n - 1])) n--;
    for (int j = 0; j < n; j++) {
        // Arguments are pushed in order, so the last one is on top. With three fixed arguments the
        // first is at sp+4, the second at sp+2 and the third at sp.
        uint16_t a = load_word(MemData, (uint16_t)(sp + 2 * (n - 1 - j)));
        ArgKind kind = k.args[j];
        // The byte that ends the text is read as well, hence the + 1.
        if ((kind == A_TEXT || kind == A_FMT) && overlaps(p, a, (uint32_t)DataStrlen(a) + 1)) return true;
        if ((kind == A_BUF || kind == A_LONG) && overlaps(p, a, kind == A_LONG ? 4 : 1)) return true;
    }
    return false;
}

// Must follow any change to the watched bytes that is not to be reported, as check_watch compares
// against this copy.
static void snapshot(Point &p) {
    p.seen.resize(p.len);
    for (uint16_t i = 0; i < p.len; i++) p.seen[i] = MemData[(uint16_t)(p.addr + i)];
}

// Looks for a write first and returns if it finds one, so an instruction that both reads and
// changes the range is reported as a write. A write counts when it changes a byte, and the first
// changed byte is the one named.
static void check_watch(int n, uint16_t pc, uint8_t op, uint16_t sp, uint16_t ix) {
    Point &p = Points[n];
    char text[160];
    if (p.on_write) {
        for (uint16_t i = 0; i < p.len; i++) {
            uint8_t now = MemData[(uint16_t)(p.addr + i)];
            if (now != p.seen[i]) {
                snprintf(text, sizeof text, "Watchpoint %d: %04X written by %04X: %02X -> %02X.", n,
                         (uint16_t)(p.addr + i), pc, p.seen[i], now);
                StopReason = text;
                StopNow = true;
                // Takes over all bytes of the range, so that the other half of a changed word is
                // not reported again after the next instruction.
                snapshot(p);
                return;
            }
        }
    }
    if (p.on_read) {
        uint16_t from = 0;
        uint32_t len = 0;
        read_range(pc, sp, ix, &from, &len);
        if ((len && overlaps(p, from, len)) || (is_syscall_op(op) && call_reads(p, sp))) {
            snprintf(text, sizeof text, "Watchpoint %d: %04X read by %04X.", n, p.addr, pc);
            StopReason = text;
            StopNow = true;
        }
    }
}

// Goes through all watchpoints even after a hit, which keeps their copies current. If several hit
// in one instruction, the reason of the highest number remains.
void DebugAfter(uint16_t pc, uint8_t op, uint16_t sp_before, uint16_t ix_before) {
    for (int n = 1; n <= MAX_POINTS; n++)
        if (Points[n].used && Points[n].watch) check_watch(n, pc, op, sp_before, ix_before);
    if (Mode == RUN_STEP && --StepsLeft == 0) StopNow = true;
    // With SP=F000 pointing at the return address, a nested CALL goes down to EFFE and its RET
    // comes back to F000, which is not above FinishSP. The function's own RET leaves F002 and
    // stops the program.
    if (Mode == RUN_FINISH && is_op(op, "RET") && SP > FinishSP) {
        StopReason = "Returned.";
        StopNow = true;
    }
}

// ---- Parsing ----

static std::vector<std::string> words(const std::string &line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') i++;
        if (i > start) w.push_back(line.substr(start, i - start));
    }
    return w;
}

// Accepts up to four digits after an optional 0x, so the value fits 16 bits: "0x1F" gives 31. The
// result is written just on success. A bare "0x" fails, because x is not a digit.
static bool parse_hex(const std::string &s, uint16_t *v) {
    std::string t = s;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
    if (t.empty() || t.size() > 4) return false;
    unsigned value = 0;
    for (char c : t) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        value = value * 16 + (unsigned)d;
    }
    *v = (uint16_t)value;
    return true;
}

static bool parse_count(const std::string &s, unsigned long long *v) {
    // Twelve decimal digits fit easily in 64 bits, so the sum below cannot overflow. Zero is
    // accepted here; callers that need at least 1 test for it themselves.
    if (s.empty() || s.size() > 12) return false;
    unsigned long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (unsigned)(c - '0');
    }
    *v = n;
    return true;
}

// A symbol of the map (of the kind wanted: 'c' code or 'd' data, constants
// either) or a hex value; says what is wrong when it is neither.
static bool parse_address(const std::string &s, char want, uint16_t *v) {
    char kind = 0;
    // Symbols come before numbers, so a label named ADD hides the hex value; it can still be given
    // as 0ADD or 0xADD.
    if (MapSymbol(s, v, &kind)) {
        if (kind == want || kind == '=') return true;
        say("\"%s\" is a %s label, not a %s address.\n", s.c_str(), kind == 'c' ? "code" : "data",
            want == 'c' ? "code" : "data");
        return false;
    }
    if (parse_hex(s, v)) return true;
    if (MapLoaded()) say("No symbol \"%s\" in the map.\n", s.c_str());
    else say("No symbol \"%s\" (no map file is loaded) and no hex address.\n", s.c_str());
    return false;
}

// A code location: FILE:LINE, a code label or a hex address.
static bool parse_location(const std::string &s, uint16_t *v) {
    // The last colon separates the line number, so the file part may contain colons itself. The
    // upper limit below keeps the number within an int.
    size_t colon = s.rfind(':');
    if (colon != std::string::npos) {
        unsigned long long line = 0;
        if (!parse_count(s.substr(colon + 1), &line) || line == 0 || line > 0x7FFFFFFF) {
            say("Bad line number in \"%s\".\n", s.c_str());
            return false;
        }
        if (MapLineAddress(s.substr(0, colon), (int)line, v)) return true;
        if (!MapLoaded()) say("No line \"%s\": no map file is loaded.\n", s.c_str());
        else say("No code at line \"%s\" in the map.\n", s.c_str());
        return false;
    }
    return parse_address(s, 'c', v);
}

// Returns the lowest free number, so numbers of deleted points are used again. On 0 the message
// has already been printed and the caller just gives up.
static int free_point() {
    for (int n = 1; n <= MAX_POINTS; n++)
        if (!Points[n].used) return n;
    say("All %d break- and watchpoints are in use.\n", MAX_POINTS);
    return 0;
}

// ---- Commands ----

static void cmd_break(const std::vector<std::string> &w) {
    uint16_t addr;
    if (w.size() != 2) return say("Usage: break LOCATION (FILE:LINE, label or hex address)\n");
    if (!parse_location(w[1], &addr)) return;
    int n = free_point();
    if (!n) return;
    Points[n] = Point{true, false, false, false, addr, 1, w[1], {}};
    BreakCount[addr]++;
    say("Breakpoint %d at %04X%s\n", n, addr, where_text(addr).c_str());
}

static void cmd_watch(const std::vector<std::string> &w, bool on_read, bool on_write) {
    if (w.size() < 2 || w.size() > 3)
        return say("Usage: %s ADDRESS [LENGTH] (data label or hex address, length in bytes)\n", w[0].c_str());
    uint16_t addr;
    if (!parse_address(w[1], 'd', &addr)) return;
    unsigned long long len = 1;
    if (w.size() == 3 && (!parse_count(w[2], &len) || len == 0 || len > MAX_WATCH_BYTES))
        return say("Bad length \"%s\": 1 to %d bytes.\n", w[2].c_str(), MAX_WATCH_BYTES);
    int n = free_point();
    if (!n) return;
    Points[n] = Point{true, true, on_read, on_write, addr, (uint16_t)len, w[1], {}};
    // The copy must exist before the program resumes, since check_watch indexes it without testing
    // its size.
    snapshot(Points[n]);
    uint16_t base = 0;
    std::string label = MapDataLabel(addr, &base);
    // An address inside a labelled item is shown with a decimal offset: label at 8000, address
    // 8005 gives "+5".
    if (!label.empty() && base != addr) label += "+" + std::to_string(addr - base);
    say("Watchpoint %d (%s) at %04X, %u byte%s%s%s\n", n, on_read && on_write ? "read or write" : on_read ? "read" : "write",
        addr, (unsigned)len, len == 1 ? "" : "s", label.empty() ? "" : "  ", label.c_str());
}

static void cmd_delete(const std::vector<std::string> &w) {
    unsigned long long n = 0;
    if (w.size() == 1) {
        for (int i = 1; i <= MAX_POINTS; i++) Points[i].used = false;
        memset(BreakCount, 0, sizeof BreakCount);
        return say("Deleted all break- and watchpoints.\n");
    }
    // The range tests come before Points[n] is looked at, so a number such as 65 never indexes
    // past the table.
    if (w.size() != 2 || !parse_count(w[1], &n) || n < 1 || n > MAX_POINTS || !Points[n].used)
        return say("No break- or watchpoint \"%s\".\n", w.size() > 1 ? w[1].c_str() : "");
    if (!Points[n].watch) BreakCount[Points[n].addr]--;
    Points[n].used = false;
    say("Deleted %llu.\n", n);
}

static void info_points() {
    bool any = false;
    for (int n = 1; n <= MAX_POINTS; n++) {
        const Point &p = Points[n];
        if (!p.used) continue;
        any = true;
        if (p.watch)
            say("%-3d watch %-13s %04X %u byte%s  (%s)\n", n, p.on_read && p.on_write ? "read or write" : p.on_read ? "read" : "write",
                p.addr, p.len, p.len == 1 ? "" : "s", p.what.c_str());
        else
            say("%-3d break %04X%s  (%s)\n", n, p.addr, where_text(p.addr).c_str(), p.what.c_str());
    }
    if (!any) say("No break- or watchpoints.\n");
}

static void info_registers() {
    say("PC=%04X %s%s\n", PC, RegsText().c_str(), where_text(PC).c_str());
}

static std::string host_name(FILE *f) {
    if (f == stdin) return "host standard input";
    if (f == stdout) return "host standard output";
    if (f == stderr) return "host standard error";
    char link[64], real[1024];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(f));
    // readlink does not end the text with a zero, so its returned length is used to build the
    // string.
    ssize_t n = readlink(link, real, sizeof real - 1);
    if (n <= 0) return "host file";
    return "host \"" + std::string(real, (size_t)n) + "\"";
}

static void info_streams() {
    for (int n = 1; n <= STREAM_SLOTS; n++)
        if (OSfiles[n - 1]) say("%2d %s%s\n", n, host_name(OSfiles[n - 1]).c_str(), CapFile == n ? " (capture)" : "");
    for (int d = 0; d < RD_FILES; d++)
        if (RDcsec[d])
            say("%2d RAM-drive file %c:%d, %s\n", STREAM_RAM + d, RDletter ? RDletter : '?', d,
                (RDcoff[d] & RD_WRITE) ? "writing" : "reading");
    if (CapFile > STREAM_SLOTS) say("capture stream %u\n", CapFile);
}

static void info_drives() {
    for (int d = 0; d < DRIVES; d++)
        if (DRxbas[d])
            say("%c: root \"%.*s\", current \"%s\"%s\n", 'A' + d, DRxbas[d], DRxtxt[d], DRxtxt[d],
                d == DRcd ? " (current drive)" : "");
}

static void info_ramdrive() {
    if (!RDletter || !RDsize) return say("No RAM drive.\n");
    say("RAM drive %c:, %u sectors of %d bytes\n", RDletter, RDsize, RD_SECTOR);
    for (int d = 0; d < RD_FILES; d++) {
        if (!RDfsec[d]) continue;
        unsigned sectors = 0;
        // Follows the chain of sectors to link 0. The limit of RDsize ends the count even if a
        // damaged chain runs in a circle.
        for (uint16_t s = RDfsec[d]; s && sectors < RDsize; s = RDgetLink(s)) sectors++;
        say("  %c:%d  first sector %u, %u sector%s%s\n", RDletter, d, RDfsec[d], sectors, sectors == 1 ? "" : "s",
            RDcsec[d] ? ((RDcoff[d] & RD_WRITE) ? ", open for writing" : ", open for reading") : "");
    }
}

static void info_far() {
    bool any = false;
    for (int n = 0; n < FAR_SLOTS; n++)
        if (FarSeg[n]) {
            any = true;
            say("segment %d: %u paragraphs (%u bytes)\n", n + 1, FarSiz[n], FarSiz[n] * 16u);
        }
    if (!any) say("No far segments.\n");
}

static void cmd_info(const std::vector<std::string> &w) {
    const std::string what = w.size() > 1 ? w[1] : "";
    if (what == "break" || what == "breakpoints" || what == "watch") return info_points();
    if (what == "registers" || what == "regs") return info_registers();
    if (what == "streams") return info_streams();
    if (what == "drives") return info_drives();
    if (what == "ramdrive") return info_ramdrive();
    if (what == "far") return info_far();
    if (what == "symbols") {
        fflush(stdout);
        MapListSymbols(CmdOut);
        return (void)fflush(CmdOut);
    }
    say("Usage: info break|registers|streams|drives|ramdrive|far|symbols\n");
}

// Hex and text of LEN bytes from ADDR of the data space (code: the code space).
static void cmd_dump(const std::vector<std::string> &w, bool code) {
    if (w.size() < 2 || w.size() > 3) return say("Usage: %s ADDRESS [LENGTH]\n", w[0].c_str());
    uint16_t addr;
    if (!(code ? parse_location(w[1], &addr) : parse_address(w[1], 'd', &addr))) return;
    unsigned long long len = 64;
    if (w.size() == 3 && (!parse_count(w[2], &len) || len == 0 || len > 0x10000))
        return say("Bad length \"%s\": 1 to 65536 bytes.\n", w[2].c_str());
    const uint8_t *space = code ? MemCode : MemData;
    // A full row takes 5 characters of address, 48 of hex, 2 blanks and 16 of text, 71 in all,
    // which fits line with its final zero. Short last rows are padded so that the text column
    // lines up. Addresses wrap from FFFF to 0000.
    for (unsigned long long row = 0; row < len; row += 16) {
        char line[100];
        int at = snprintf(line, sizeof line, "%04X ", (uint16_t)(addr + row));
        for (unsigned i = 0; i < 16; i++)
            at += row + i < len ? snprintf(line + at, sizeof line - at, " %02X", space[(uint16_t)(addr + row + i)])
                                : snprintf(line + at, sizeof line - at, "   ");
        at += snprintf(line + at, sizeof line - at, "  ");
        for (unsigned i = 0; i < 16 && row + i < len; i++) {
            uint8_t b = space[(uint16_t)(addr + row + i)];
            line[at++] = b >= 0x20 && b < 0x7F ? (char)b : '.';
        }
        line[at] = 0;
        say("%s\n", line);
    }
}

// A start before pc from which decoding lands on pc itself: the map's line
// entries are instruction starts; without them, the earliest start within
// reach that decodes onto pc without an undefined opcode.
static uint16_t sync_before(uint16_t pc, int count) {
    uint16_t from = MapLinesBefore(pc, count);
    if (from != pc) {
        uint16_t a = from;
        while (a < pc) a = (uint16_t)(a + KT_Ops.op[MemCode[a]].length);
        if (a == pc) return from;
    }
    // Tries the farthest start first. With count 4 it begins 12 bytes back, and a candidate is
    // taken if it reaches pc in at most 4 instructions, none of them undefined.
    for (int back = 3 * count; back > 0; back--) {
        uint16_t a = (uint16_t)(pc - back);
        if (a > pc) continue;  // no wrapping below 0
        int seen = 0;
        bool defined = true;
        while (a < pc && seen < 3 * count) {
            defined &= KT_Ops.op[MemCode[a]].group != KT_G_UNDEF;
            a = (uint16_t)(a + KT_Ops.op[MemCode[a]].length);
            seen++;
        }
        if (!defined) continue;
        if (a == pc && seen <= count) return (uint16_t)(pc - back);
    }
    return pc;
}

static void cmd_disas(const std::vector<std::string> &w) {
    uint16_t at = PC;
    unsigned long long count = 10;
    if (w.size() > 3) return say("Usage: disas [LOCATION [COUNT]]\n");
    if (w.size() >= 2 && !parse_location(w[1], &at)) return;
    if (w.size() == 3 && (!parse_count(w[2], &count) || count == 0 || count > 1000))
        return say("Bad count \"%s\": 1 to 1000.\n", w[2].c_str());
    // A location given by the user is taken as an instruction start and used as it is; the search
    // backwards is for the plain listing around PC.
    uint16_t a = w.size() >= 2 ? at : sync_before(at, 4);
    for (unsigned long long i = 0; i < count; i++) {
        std::string label;
        uint16_t base = 0;
        label = MapLabel(a, &base);
        if (!label.empty() && base == a) say("%s:\n", label.c_str());
        std::string text = InsnText(a);
        text.erase(text.find_last_not_of(' ') + 1);
        say("%s %s\n", a == PC ? "=>" : "  ", text.c_str());
        a = (uint16_t)(a + KT_Ops.op[MemCode[a]].length);
    }
}

// The return addresses on the stack: words above SP that point just after a
// CALL in the code.
static void cmd_backtrace() {
    say("#0  %04X%s\n", PC, where_text(PC).c_str());
    int frame = 1;
    for (uint32_t off = 0; off < 512 && frame < 64; off += 2) {
        uint16_t slot = (uint16_t)(SP + off);
        // A word starting at FFFF would run past the end of the data space, so the scan ends
        // there.
        if ((uint32_t)SP + off > 0xFFFE) break;
        uint16_t ret = load_word(MemData, slot);
        // A CALL takes 3 bytes, so its opcode is at ret-3; the test for ret < 3 keeps that from
        // wrapping below 0.
        if (ret < 3 || ret > CodeSize || !is_op(MemCode[(uint16_t)(ret - 3)], "CALL")) continue;
        say("#%-2d %04X%s  (stack %04X)\n", frame++, ret, where_text(ret).c_str(), slot);
    }
}

static void cmd_set(const std::vector<std::string> &w) {
    uint16_t v, addr;
    if (w.size() == 4 && (w[1] == "byte" || w[1] == "word")) {
        if (!parse_address(w[2], 'd', &addr)) return;
        if (!parse_hex(w[3], &v)) return say("Bad value \"%s\": hex, up to 4 digits.\n", w[3].c_str());
        if (w[1] == "byte") MemData[addr] = (uint8_t)v;
        else store_word(MemData, addr, v);
        // Renews the copies, so that a change made from the prompt is not reported as a write by
        // the next instruction. A byte takes the low half of the value: 1234 stores 34.
        for (int n = 1; n <= MAX_POINTS; n++)
            if (Points[n].used && Points[n].watch) snapshot(Points[n]);
        return say("%s %04X = %04X\n", w[1].c_str(), addr, w[1] == "byte" ? (uint8_t)v : v);
    }
    if (w.size() != 3) return say("Usage: set acc|ix|sp|pc|fl|alt VALUE, set byte|word ADDRESS VALUE\n");
    if (w[1] == "pc" ? !parse_location(w[2], &v) : !parse_hex(w[2], &v)) {
        // For pc, parse_location has already said what was wrong.
        if (w[1] != "pc") say("Bad value \"%s\": hex, up to 4 digits.\n", w[2].c_str());
        return;
    }
    if (w[1] == "acc") ACC = v;
    else if (w[1] == "ix" || w[1] == "index") INDEX = v;
    else if (w[1] == "sp") SP = v;
    else if (w[1] == "pc") PC = v;
    else if (w[1] == "fl" || w[1] == "flags") KT_Flags = (uint8_t)v;
    else if (w[1] == "alt") Alt = v;
    else return say("No register \"%s\": acc, ix, sp, pc, fl, alt.\n", w[1].c_str());
    info_registers();
}

static void cmd_help() {
    say("Running:  step [N] (s), next [N] (n: over calls), stepline [N] (sl),\n"
        "          nextline [N] (nl: source lines), finish, continue (c),\n"
        "          syscall (sc: to the next system call), quit (q)\n"
        "Stops:    break LOCATION (b), watch|rwatch|awatch ADDRESS [LENGTH], delete [N] (d)\n"
        "Looking:  regs, where, bt, x ADDRESS [LENGTH], xc LOCATION [LENGTH],\n"
        "          disas [LOCATION [COUNT]],\n"
        "          info break|registers|streams|drives|ramdrive|far|symbols\n"
        "Changing: set acc|ix|sp|pc|fl|alt VALUE, set byte|word ADDRESS VALUE\n"
        "A LOCATION is FILE:LINE, a code label or a hex address; an ADDRESS a data\n"
        "label or a hex address; values are hex, counts and lengths decimal.\n");
}

// Runs one command; true when the program is to go on.
static bool command(const std::string &line) {
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') return false;
    const std::string &c = w[0];
    unsigned long long n = 1;
    bool counted = c == "step" || c == "s" || c == "stepi" || c == "si" || c == "next" || c == "n" ||
                   c == "stepline" || c == "sl" || c == "nextline" || c == "nl";
    if (counted && w.size() > 1 &&
        (!parse_count(w[1], &n) || n == 0)) {
        say("Bad count \"%s\".\n", w[1].c_str());
        return false;
    }
    if (c == "step" || c == "s" || c == "stepi" || c == "si") {
        Mode = RUN_STEP;
        StepsLeft = n;
        return true;
    }
    if (c == "next" || c == "n") {
        Mode = RUN_NEXT;
        NextsLeft = n;
        // The first instruction to step over is the one at PC, after any "set pc".
        arm_next(PC);
        return true;
    }
    if (c == "stepline" || c == "sl" || c == "nextline" || c == "nl") {
        if (!MapHasLines()) {
            say("No source lines: no map file with lines is loaded; step goes by instructions.\n");
            return false;
        }
        Mode = RUN_LINE;
        LinesLeft = n;
        LineOverCalls = c == "nextline" || c == "nl";
        // An earlier run may have been halted inside a call with this still set; stepline would
        // then wait for that old return.
        NextWaiting = false;
        if (LineOverCalls) arm_next(PC);
        return true;
    }
    if (c == "finish") {
        Mode = RUN_FINISH;
        FinishSP = SP;
        return true;
    }
    if (c == "continue" || c == "c") {
        // From here on a breakpoint, a watchpoint or Ctrl-C is what halts the program.
        Mode = RUN_CONTINUE;
        return true;
    }
    if (c == "syscall" || c == "sc") {
        Mode = RUN_SYSCALL;
        return true;
    }
    if (c == "quit" || c == "q") {
        say("Quit.\n");
        Exit(0);
    }
    if (c == "break" || c == "b") cmd_break(w);
    else if (c == "watch") cmd_watch(w, false, true);
    else if (c == "rwatch") cmd_watch(w, true, false);
    else if (c == "awatch") cmd_watch(w, true, true);
    else if (c == "delete" || c == "d") cmd_delete(w);
    else if (c == "info" || c == "i") cmd_info(w);
    else if (c == "regs") info_registers();
    else if (c == "where") show_location();
    else if (c == "bt" || c == "backtrace" || c == "stack") cmd_backtrace();
    else if (c == "x") cmd_dump(w, false);
    else if (c == "xc") cmd_dump(w, true);
    else if (c == "disas" || c == "l") cmd_disas(w);
    else if (c == "set") cmd_set(w);
    else if (c == "help" || c == "h") cmd_help();
    else say("Unknown command \"%s\"; \"help\" lists the commands.\n", c.c_str());
    return false;
}

// Reads commands until one resumes the program. The location comes from the global PC, not from
// the argument. When the commands end, Debugging is switched off and the program continues without
// the debugger.
void DebugStop(uint16_t) {
    StopNow = false;
    fflush(stdout);
    if (!StopReason.empty()) say("%s\n", StopReason.c_str());
    StopReason.clear();
    show_location();
    std::string line, last;
    for (;;) {
        if (!ReadCommand("(zdb) ", &line)) {
            say("zdb: end of commands; the program runs on.\n");
            Debugging = false;
            return;
        }
        if (line.empty() && !CmdEcho) line = last;  // the terminal: Enter repeats
        if (!line.empty()) last = line;
        if (command(line)) return;
    }
}
