// The run loop of every program under zdb: one instruction at a time through
// KT_step, the same processor zok runs, with the traces, the profile and the
// debugger's stops around each step.
#include <vector>

#include "vm/host.h"
#include "vm/machine.h"
#include "vm/opcodes.h"
#include "vm/process.h"
#include "zdb/zdb.h"

unsigned long long Executed;

std::string InsnText(uint16_t pc) {
    char text[64];
    KT_trace_insn(text, sizeof text, MemCode, pc);
    return text;
}

std::string RegsText() {
    char text[80];
    snprintf(text, sizeof text, "ACC=%04X IX=%04X SP=%04X FL=%02X ALT=%04X", ACC, INDEX, SP, KT_Flags, Alt);
    return text;
}

// The instruction line of each depth whose step has not come back yet (a
// nested program runs inside an exec; exit and fatal errors never return).
// When a nested run writes first, the line goes out marked unfinished and
// its registers follow on a "resumed" line.
struct PendingInsnLine {
    std::string text;
    bool written;
};
static std::vector<PendingInsnLine> PendingInsn;

std::string DepthPrefix(unsigned depth) {
    return depth ? "[" + std::to_string(depth) + "] " : std::string();
}

void OuterLinesOut(unsigned depth) {
    for (unsigned d = 0; d < depth; d++) {
        if (d < PendingInsn.size() && !PendingInsn[d].text.empty() && !PendingInsn[d].written) {
            fprintf(TraceOut, "%s <unfinished ...>\n", PendingInsn[d].text.c_str());
            PendingInsn[d].written = true;
        }
        CallUnfinished(d);
    }
}

static void flush_insns(unsigned depth) {
    for (size_t d = depth; d < PendingInsn.size(); d++)
        if (!PendingInsn[d].text.empty()) {
            std::string &text = PendingInsn[d].text;
            text.erase(text.find_last_not_of(' ') + 1);  // no registers follow
            if (!PendingInsn[d].written) fprintf(TraceOut, "%s\n", text.c_str());
            PendingInsn[d].text.clear();
        }
}

// -n: the run is cut off, which is no result of the program's own.
[[noreturn]] static void stop_at_limit() {
    FlushPending(0);
    flush_insns(0);
    fprintf(TraceOut, "zdb: stopped after %llu instructions\n", Executed);
    fflush(TraceOut);
    Exit(124);
}

static bool is_syscall(uint8_t op) {
    const KT_OpInfo &info = KT_Ops.op[op];
    return info.group == KT_G_SINGLE && info.flow == KT_F_SYSCALL;
}

uint8_t ZdbRun() {
    const unsigned depth = ExecDepth;
    const bool first = depth == 0;  // breakpoints and the profile: the first program
    if (PendingInsn.size() <= depth) PendingInsn.resize(depth + 1);
    // After zok's start-up, which has set its own handlers.
    if (Debugging && first) DebugCatchInterrupt();
    for (;;) {
        const uint16_t pc = PC, sp = SP, ix = INDEX;
        const uint8_t op = MemCode[pc];
        if (Debugging && first && DebugWanted(pc)) DebugStop(pc);
        const bool sys = is_syscall(op);
        if (Profiling && first) ProfileBefore(pc, op);
        if (TraceInsns) PendingInsn[depth] = PendingInsnLine{DepthPrefix(depth) + InsnText(pc), false};
        if (sys && TraceCalls) CallBefore(depth);
        int undefined = KT_step();
        Executed++;
        if (sys) {
            flush_insns(depth + 1);
            FlushPending(depth + 1);
        }
        if (sys && TraceCalls) CallAfter(depth);
        if (TraceInsns) {
            OuterLinesOut(depth);
            PendingInsnLine &line = PendingInsn[depth];
            if (line.written) line.text = DepthPrefix(depth) + "<... resumed>";
            fprintf(TraceOut, "%s %s\n", line.text.c_str(), RegsText().c_str());
            line.text.clear();
            fflush(TraceOut);
        }
        if (Profiling && first) ProfileAfter(op, sp);
        if (Debugging && first) DebugAfter(pc, op, sp, ix);
        if (undefined >= 0) return (uint8_t)undefined;
        if (InsnLimit && Executed >= InsnLimit) stop_at_limit();
    }
}

// At the end of the process, also after an exit or a fatal error: what is
// still waiting, and the profile. The traces never flush the program's
// standard output: its buffering, and the errors a flush meets, stay zok's.
void ZdbAtExit() {
    FlushPending(0);
    flush_insns(0);
    if (Profiling) ProfileReport(TraceOut);
    fflush(TraceOut);
}
