// Instruction and system-call tables of the tools (see isa.h).
#include "tools/isa.h"

#include <cctype>

// Word operations and their byte variants (base + 8) read a 16-bit or an 8-bit
// operand; LDI always reads a word. The address operations from LEA on take a
// single byte in mode 0.
const ModeOp ModeOps[] = {
    {"ld", 0x00, 2},  {"ldb", 0x08, 1},  {"add", 0x10, 2}, {"addb", 0x18, 1},
    {"sub", 0x20, 2}, {"subb", 0x28, 1}, {"mul", 0x30, 2}, {"mulb", 0x38, 1},
    {"div", 0x40, 2}, {"divb", 0x48, 1}, {"and", 0x50, 2}, {"andb", 0x58, 1},
    {"or", 0x60, 2},  {"orb", 0x68, 1},  {"xor", 0x70, 2}, {"xorb", 0x78, 1},
    {"cmp", 0x80, 2}, {"cmpb", 0x88, 1}, {"ldi", 0x90, 2}, {"lea", 0x98, 1},
    {"st", 0xA0, 1},  {"stb", 0xA8, 1},  {"sti", 0xB0, 1}, {"shr", 0xB8, 1},
    {"shl", 0xC0, 1},
};
const int ModeOpCount = sizeof ModeOps / sizeof ModeOps[0];

const SingleOp SingleOps[] = {
    {"lt", 200, OPND_NONE},     {"le", 201, OPND_NONE},    {"gt", 202, OPND_NONE},
    {"ge", 203, OPND_NONE},     {"ult", 204, OPND_NONE},   {"ule", 205, OPND_NONE},
    {"ugt", 206, OPND_NONE},    {"uge", 207, OPND_NONE},   {"jmp", 208, OPND_WORD},
    {"jz", 209, OPND_WORD},     {"jnz", 210, OPND_WORD},   {"sjmp", 211, OPND_REL},
    {"sjz", 212, OPND_REL},     {"sjnz", 213, OPND_REL},   {"jmpa", 214, OPND_NONE},
    {"switch", 215, OPND_NONE}, {"call", 216, OPND_WORD},  {"ret", 217, OPND_NONE},
    {"subsp", 218, OPND_BYTE},  {"addsp", 219, OPND_BYTE}, {"pusha", 220, OPND_NONE},
    {"pushi", 221, OPND_NONE},  {"tas", 222, OPND_NONE},   {"tsa", 223, OPND_NONE},
    {"clr", 224, OPND_NONE},    {"com", 225, OPND_NONE},   {"neg", 226, OPND_NONE},
    {"not", 227, OPND_NONE},    {"inc", 228, OPND_NONE},   {"dec", 229, OPND_NONE},
    {"tai", 230, OPND_NONE},    {"tia", 231, OPND_NONE},   {"iadd", 232, OPND_NONE},
    {"ldalt", 233, OPND_NONE},  {"out", 234, OPND_BYTE},   {"in", 235, OPND_BYTE},
    {"sys", 255, OPND_SYS},
};
const int SingleOpCount = sizeof SingleOps / sizeof SingleOps[0];

struct SysName {
    int number;
    const char *name;
};

// The names come from the interpreter's own table, so the tools cannot drift
// from it.
#define SYSCALL(n, name, fn, ...) {n, #name},
static const SysName SysNames[] = {
#include "vm/syscalls.def"
};
#undef SYSCALL
static const int SysNameCount = sizeof SysNames / sizeof SysNames[0];

int mode_operand_bytes(const ModeOp *op, int mode)
{
    switch (mode) {
    case MODE_IMM: return op->imm_bytes;
    case MODE_DIR: return 2;
    case MODE_IDXO:
    case MODE_STKO: return 1;
    default: return 0;
    }
}

int single_operand_bytes(const SingleOp *op)
{
    return op->kind == OPND_NONE ? 0 : op->kind == OPND_WORD ? 2 : 1;
}

std::string lower(const std::string &s)
{
    std::string r = s;
    for (char &c : r)
        c = (char)std::tolower((unsigned char)c);
    return r;
}

const ModeOp *find_mode_op(const std::string &name)
{
    for (int i = 0; i < ModeOpCount; i++)
        if (name == ModeOps[i].name)
            return &ModeOps[i];
    return nullptr;
}

const SingleOp *find_single_op(const std::string &name)
{
    for (int i = 0; i < SingleOpCount; i++)
        if (name == SingleOps[i].name)
            return &SingleOps[i];
    return nullptr;
}

const ModeOp *mode_op_of(int opcode)
{
    if (opcode < 0 || opcode >= ModeOpCount * 8)
        return nullptr;
    return &ModeOps[opcode / 8];
}

const SingleOp *single_op_of(int opcode)
{
    for (int i = 0; i < SingleOpCount; i++)
        if (SingleOps[i].opcode == opcode)
            return &SingleOps[i];
    return nullptr;
}

int syscall_number(const std::string &name)
{
    std::string want = lower(name);
    for (int i = 0; i < SysNameCount; i++)
        if (lower(SysNames[i].name) == want)
            return SysNames[i].number;
    return -1;
}

const char *syscall_name(int number)
{
    for (int i = 0; i < SysNameCount; i++)
        if (SysNames[i].number == number)
            return syscall_number(SysNames[i].name) == number ? SysNames[i].name : nullptr;
    return nullptr;
}
