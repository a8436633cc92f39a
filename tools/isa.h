// Instruction tables shared by the assembler zasm and the disassembler zdis.
// Both tools encode and decode through these tables only, and the tables are
// built from the processor's own rows in vm/opcodes.def, so an opcode is
// described in exactly one place.
#pragma once
#include <string>

// Operations that take one of the eight addressing modes: opcodes 0x00-0xC7,
// base opcode + mode (low three bits).
struct ModeOp {
    const char *name;
    int base;       // opcode of mode 0
    int imm_bytes;  // operand bytes in mode 0 (immediate): 2 for a word, 1 otherwise
};

// Kind of operand of a single instruction (opcodes 0xC8-0xEB and 0xFF).
enum OperandKind {
    OPND_NONE,  // no operand
    OPND_WORD,  // a code address word (JMP, JZ, JNZ, CALL)
    OPND_REL,   // a signed displacement byte, written as the target address
    OPND_BYTE,  // an unsigned byte (SUBSP, ADDSP, OUT, IN)
    OPND_SYS    // a system-call number byte, written as a name or a number
};

struct SingleOp {
    const char *name;
    int opcode;
    OperandKind kind;
};

extern const ModeOp ModeOps[];
extern const int ModeOpCount;
extern const SingleOp SingleOps[];
extern const int SingleOpCount;

// Addressing mode numbers (low three bits of opcodes 0x00-0xC7).
enum {
    MODE_IMM = 0,   // #expr
    MODE_DIR = 1,   // expr
    MODE_IDX = 2,   // [i]
    MODE_IDXO = 3,  // [i+n]
    MODE_STKO = 4,  // [sp+n]
    MODE_POP = 5,   // pop
    MODE_PPTR = 6,  // [pop]
    MODE_TPTR = 7   // [top]
};

// Number of operand bytes that follow the opcode of `op` in `mode`.
int mode_operand_bytes(const ModeOp *op, int mode);
// Operand bytes of a single instruction.
int single_operand_bytes(const SingleOp *op);

// Look-ups by lower-case mnemonic; null when there is none.
const ModeOp *find_mode_op(const std::string &name);
const SingleOp *find_single_op(const std::string &name);
// Look-ups by opcode; null when the opcode is not of that kind.
const ModeOp *mode_op_of(int opcode);
const SingleOp *single_op_of(int opcode);

// System-call number for a name (case-insensitive), or -1. A name shared by
// several numbers gives the lowest.
int syscall_number(const std::string &name);
// Name that resolves back to `number`, or null (unnamed, or the second
// number of a shared name, which has to be written as a number).
const char *syscall_name(int number);

std::string lower(const std::string &s);
