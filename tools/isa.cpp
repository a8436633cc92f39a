// Instruction and system-call tables of the tools (see isa.h).
#include "tools/isa.h"

#include <cctype>

#include "vm/opcodes.h"

// Mnemonics in lower case, as the tools write them; the rows of
// vm/opcodes.def give them in upper case.
struct LowerName {
    char s[8];
};

static constexpr LowerName lower_name(const char *name)
{
    // Zero-filling supplies the terminator, as the loop writes at most seven characters. A longer
    // mnemonic would be cut to seven without a diagnostic.
    LowerName n{};
    for (int i = 0; name[i] && i < 7; i++)
        n.s[i] = name[i] >= 'A' && name[i] <= 'Z' ? (char)(name[i] - 'A' + 'a') : name[i];
    return n;
}

// Each name becomes an object with static storage, so the pointers that the tables below keep into
// it stay valid for the whole run.
#define KT_MODE_OP(M, base, kind, imm, body, rd, wr, eff) \
    static constexpr LowerName Name##M = lower_name(#M);
#define KT_SINGLE_OP(M, code, opnd, flow, body, rd, wr, eff) \
    static constexpr LowerName Name##M = lower_name(#M);
#include "vm/opcodes.def"

// single_operand_bytes passes a kind on as a bare number, so a renumbering on either side has to
// stop the build here.
static_assert((int)OPND_NONE == KT_O_NONE && (int)OPND_WORD == KT_O_WORD &&
                  (int)OPND_REL == KT_O_REL && (int)OPND_BYTE == KT_O_BYTE &&
                  (int)OPND_SYS == KT_O_SYS,
              "the tools' operand kinds are the processor's");
static_assert((int)MODE_IMM == KT_M_IMM && (int)MODE_DIR == KT_M_DIR &&
                  (int)MODE_IDXO == KT_M_IDXO && (int)MODE_STKO == KT_M_STKO &&
                  (int)MODE_TPTR == KT_M_TPTR,
              "the tools' mode numbers are the processor's");

// Both tables come from the processor's own opcode table, in opcode order.
const ModeOp ModeOps[] = {
#define KT_MODE_OP(M, base, kind, imm, body, rd, wr, eff) {Name##M.s, base, imm},
#include "vm/opcodes.def"
};
const int ModeOpCount = sizeof ModeOps / sizeof ModeOps[0];

const SingleOp SingleOps[] = {
#define KT_SINGLE_OP(M, code, opnd, flow, body, rd, wr, eff) {Name##M.s, code, OPND_##opnd},
#include "vm/opcodes.def"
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
    // The mode goes through as a number too, which the assertion on mode numbers above guards.
    return KT_mode_operand_bytes((unsigned)mode, (unsigned)op->imm_bytes);
}

int single_operand_bytes(const SingleOp *op)
{
    return KT_single_operand_bytes((unsigned)op->kind);
}

std::string lower(const std::string &s)
{
    std::string r = s;
    // tolower is undefined for negative values other than EOF, hence the cast for chars above 127.
    for (char &c : r)
        c = (char)std::tolower((unsigned char)c);
    return r;
}

const ModeOp *find_mode_op(const std::string &name)
{
    // The comparison is exact and the table is in lower case, so callers must lower the name
    // first.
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
    // Row i must hold the opcodes from i * 8 to i * 8 + 7, without gaps, for the division to find
    // it: opcode 0x0B is 11, so row 1, with mode 3 in the low bits.
    if (opcode < 0 || opcode >= ModeOpCount * 8)
        return nullptr;
    return &ModeOps[opcode / 8];
}

const SingleOp *single_op_of(int opcode)
{
    // Single opcodes are not one contiguous run, so they are searched for instead of indexed.
    for (int i = 0; i < SingleOpCount; i++)
        if (SingleOps[i].opcode == opcode)
            return &SingleOps[i];
    return nullptr;
}

int syscall_number(const std::string &name)
{
    // Both sides are lowered, since the table keeps the spelling of its rows. The first match
    // wins, so a shared name gives its lowest number only while the rows ascend.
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
