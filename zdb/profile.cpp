// The profile (-p): instructions and system calls per function, and the
// hottest code addresses, of the first program. A function is the target of
// a CALL (the program's start at 0 for the code outside any); a shadow stack
// of the calls, kept by SP, says which one runs.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "vm/machine.h"
#include "vm/opcodes.h"
#include "zdb/zdb.h"

static std::vector<unsigned long long> Hits(0x10000);
struct FunctionCount {
    unsigned long long insns, calls;
};
static std::map<uint16_t, FunctionCount> Functions;
struct Frame {
    uint16_t function, sp;  // sp: the stack pointer after the return address was pushed
};
static std::vector<Frame> Frames;
static unsigned long long TotalInsns, TotalCalls;

void ProfileBefore(uint16_t pc, uint8_t op) {
    const KT_OpInfo &info = KT_Ops.op[op];
    // A return (or a jump out of frames by longjmp) has left the frames whose
    // return address is no longer on the stack.
    while (!Frames.empty() && SP > Frames.back().sp) Frames.pop_back();
    uint16_t function = Frames.empty() ? 0 : Frames.back().function;
    Hits[pc]++;
    TotalInsns++;
    FunctionCount &f = Functions[function];
    f.insns++;
    if (info.group == KT_G_SINGLE && info.flow == KT_F_SYSCALL) {
        f.calls++;
        TotalCalls++;
    }
}

void ProfileAfter(uint8_t op, uint16_t sp_before) {
    const char *name = KT_Ops.op[op].name;
    if (name && strcmp(name, "CALL") == 0 && SP == (uint16_t)(sp_before - 2)) Frames.push_back(Frame{PC, SP});
}

static std::string function_name(uint16_t addr) {
    uint16_t base = 0;
    std::string label = MapLabel(addr, &base);
    char text[16];
    snprintf(text, sizeof text, "%04X", addr);
    if (label.empty()) return text;
    if (base != addr) label += "+" + std::to_string(addr - base);
    return std::string(text) + " " + label;
}

void ProfileReport(FILE *out) {
    fprintf(out, "zdb profile: %llu instructions, %llu system calls\n", TotalInsns, TotalCalls);
    std::vector<std::pair<uint16_t, FunctionCount>> order(Functions.begin(), Functions.end());
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        return a.second.insns > b.second.insns;
    });
    fprintf(out, "%-32s %12s %12s\n", "function", "instructions", "system calls");
    for (const auto &f : order)
        fprintf(out, "%-32s %12llu %12llu\n", function_name(f.first).c_str(), f.second.insns, f.second.calls);
    std::vector<uint16_t> hot;
    for (uint32_t a = 0; a < 0x10000; a++)
        if (Hits[a]) hot.push_back((uint16_t)a);
    std::stable_sort(hot.begin(), hot.end(), [](uint16_t a, uint16_t b) { return Hits[a] > Hits[b]; });
    if (hot.size() > 10) hot.resize(10);
    fprintf(out, "hottest addresses\n");
    for (uint16_t a : hot) {
        std::string where = MapWhere(a);
        fprintf(out, "%04X %-27s %12llu\n", a, where.c_str(), Hits[a]);
    }
}
