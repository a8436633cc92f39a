// The instruction trace of the ZOK_TRACE build: one line per instruction on
// standard error, before it runs, written from the opcode table:
//
//     PC    bytes     mnemonic operands  registers
//     0105  04 06     LD [sp+6]          ACC=0000 IX=0000 SP=FFE8 FL=00 ALT=0000
//
// Only the trace build calls it; in every other build it is never reached.
// zdb's instruction trace and disassembly use the instruction part.
#include <cstdio>

#include "vm/machine.h"
#include "vm/opcodes.h"

// The operand as zasm writes it.
static void operand_text(char *out, size_t cap, const uint8_t *code, uint16_t pc) {
    uint8_t op = code[pc];
    const KT_OpInfo &info = KT_Ops.op[op];
    uint8_t b1 = code[(uint16_t)(pc + 1)];
    uint16_t w = (uint16_t)(b1 | (code[(uint16_t)(pc + 2)] << 8));
    if (info.group == KT_G_READ || info.group == KT_G_ADDR) {
        switch (op & 7) {
        case KT_M_IMM:
            if (info.length == 3) snprintf(out, cap, "#0x%04X", w);
            else snprintf(out, cap, "#%u", b1);
            return;
        case KT_M_DIR: snprintf(out, cap, "0x%04X", w); return;
        case KT_M_IDX: snprintf(out, cap, "[i]"); return;
        case KT_M_IDXO: snprintf(out, cap, "[i+%u]", b1); return;
        case KT_M_STKO: snprintf(out, cap, "[sp+%u]", b1); return;
        case KT_M_POP: snprintf(out, cap, "pop"); return;
        case KT_M_PPTR: snprintf(out, cap, "[pop]"); return;
        default: snprintf(out, cap, "[top]"); return;
        }
    }
    switch (info.operand) {
    case KT_O_WORD: snprintf(out, cap, "0x%04X", w); return;
    case KT_O_REL: snprintf(out, cap, "0x%04X", (uint16_t)(pc + 2 + (int8_t)b1)); return;
    case KT_O_BYTE:
    case KT_O_SYS: snprintf(out, cap, "%u", b1); return;
    default: out[0] = 0; return;
    }
}

void KT_trace_insn(char *out, size_t cap, const uint8_t *code, uint16_t pc) {
    const KT_OpInfo &info = KT_Ops.op[code[pc]];
    char bytes[16] = "";
    int len = 0;
    for (unsigned i = 0; i < info.length; i++)
        len += snprintf(bytes + len, sizeof bytes - len, i ? " %02X" : "%02X", code[(uint16_t)(pc + i)]);
    char operand[24];
    operand_text(operand, sizeof operand, code, pc);
    char text[40];
    snprintf(text, sizeof text, "%s%s%s", info.name ? info.name : "?", operand[0] ? " " : "", operand);
    snprintf(out, cap, "%04X  %-8s  %-18s", pc, bytes, text);
}

void KT_trace(uint16_t pc, uint16_t sp, uint16_t acc, uint16_t ix, uint8_t flags) {
    char insn[64];
    KT_trace_insn(insn, sizeof insn, MemCode, pc);
    fprintf(stderr, "%s ACC=%04X IX=%04X SP=%04X FL=%02X ALT=%04X\n", insn, acc, ix, sp, flags, Alt);
}
