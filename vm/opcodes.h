// What each of the 256 opcode values is, as a constant table built from
// vm/opcodes.def: its group, mnemonic, byte length, operand kind and flow.
// The processor folds these at compile time; the trace, the tools and the
// documentation generator read them at run time.
#pragma once
#include <cstdint>

enum KT_Group : uint8_t {
    KT_G_UNDEF,   // not executed: KT_run returns it
    KT_G_READ,    // operation on a read operand, eight modes
    KT_G_ADDR,    // operation on the effective address, eight modes
    KT_G_SINGLE   // single instruction with its own operand
};

enum KT_Operand : uint8_t { KT_O_NONE, KT_O_WORD, KT_O_REL, KT_O_BYTE, KT_O_SYS };
enum KT_Flow : uint8_t { KT_F_NEXT, KT_F_BRANCH, KT_F_COMPUTED, KT_F_SYSCALL, KT_F_PORT };

// Addressing modes, the low three bits of a mode opcode.
enum KT_Mode : uint8_t {
    KT_M_IMM, KT_M_DIR, KT_M_IDX, KT_M_IDXO, KT_M_STKO, KT_M_POP, KT_M_PPTR, KT_M_TPTR
};

struct KT_OpInfo {
    const char *name;    // mnemonic of the row, upper case; null when undefined
    uint8_t group;       // KT_Group
    uint8_t length;      // bytes of the instruction, opcode included
    uint8_t operand;     // KT_Operand of a single instruction
    uint8_t flow;        // KT_Flow of a single instruction; KT_F_NEXT otherwise
    uint8_t imm_bytes;   // mode 0 operand bytes of a mode operation
    uint8_t word;        // a read operation reads a word (else a byte)
    const char *reads;   // registers and spaces read, as the row writes them
    const char *writes;  // and written
    const char *effect;  // one line of what it does
};

struct KT_OpTable {
    KT_OpInfo op[256];
};

// Bytes a mode operation takes from the stream after its opcode.
constexpr uint8_t KT_mode_operand_bytes(unsigned mode, unsigned imm_bytes) {
    return mode == KT_M_IMM ? (uint8_t)imm_bytes
           : mode == KT_M_DIR ? 2
           : (mode == KT_M_IDXO || mode == KT_M_STKO) ? 1 : 0;
}

constexpr uint8_t KT_single_operand_bytes(unsigned operand) {
    return operand == KT_O_NONE ? 0 : operand == KT_O_WORD ? 2 : 1;
}

constexpr KT_OpTable KT_make_op_table() {
    KT_OpTable t{};
    for (unsigned i = 0; i < 256; i++)
        t.op[i] = KT_OpInfo{nullptr, KT_G_UNDEF, 1, KT_O_NONE, KT_F_NEXT, 0, 0, "", "", ""};
#define KT_MODE_OP(M, base, kind, imm, body, rd, wr, eff)                              \
    for (unsigned m = 0; m < 8; m++)                                                    \
        t.op[(base) + m] = KT_OpInfo{#M, KT_G_##kind,                                   \
                                     (uint8_t)(1 + KT_mode_operand_bytes(m, imm)),      \
                                     KT_O_NONE, KT_F_NEXT, imm, (imm) == 2, rd, wr, eff};
#define KT_SINGLE_OP(M, code, opnd, flow, body, rd, wr, eff)                           \
    t.op[code] = KT_OpInfo{#M, KT_G_SINGLE,                                            \
                           (uint8_t)(1 + KT_single_operand_bytes(KT_O_##opnd)),       \
                           KT_O_##opnd, KT_F_##flow, 0, 0, rd, wr, eff};
#include "vm/opcodes.def"
    return t;
}

inline constexpr KT_OpTable KT_Ops = KT_make_op_table();
