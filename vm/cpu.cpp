// The processor and its run loop. KT_run is one loop over the opcode table of
// vm/opcodes.def: for each opcode value the loop decodes the operand as the
// table says and calls the operation's body, op_<body> below. The bodies are
// small inline functions, so the compiler folds the mode and operation tests
// for each of the 256 opcode values, and a debugger can stop in any of them.
// KT_run keeps the registers in a local KT_Regs and returns only for an
// undefined opcode; it serves system calls itself.
//
// The same bodies run in two forms: the plain one (KT_run_plain, and
// KT_step for one instruction) decodes every instruction from its bytes; the
// fast one (KT_run_fast) runs slots decoded once per code address and
// superinstructions generated from vm/superinsns.def. The comment above
// KT_Slot says why the fast form gives the same results.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "streams/streams.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/opcodes.h"
#include "vm/superinsns.h"
#include "vm/syscalls.h"

uint16_t PC, SP, ACC, INDEX, Alt;
uint8_t KT_Flags;
uint8_t KT_Opcode;
uint8_t *MemCode;
uint8_t *MemData;
uint16_t CodeSize;
jmp_buf *JmpHome;
uint8_t (*KT_RunHook)();

#define KT_INLINE inline __attribute__((always_inline))

// The fast form needs computed goto; the switch build and the trace build
// (which shows every instruction) have only the plain one.
#if defined(__GNUC__) && !defined(ZOK_SWITCH_DISPATCH) && !defined(ZOK_TRACE)
#define KT_HAVE_FAST 1
#endif

#ifdef ZOK_COUNT_INSNS
unsigned long long KT_Count;
#define KT_COUNT(pc) (KT_Count++)
#elif defined(ZOK_FUZZ) || defined(ZOK_DIFF)
// An endless loop of the program must end the run, not the fuzzer (or the
// differential test of the two forms).
unsigned long long KT_Count, KT_Budget = 1u << 18;
[[noreturn]] static void KT_spent() { Error("!:Budget"); }
#ifdef ZOK_FUZZ
unsigned long long KT_Work;
void KT_overworked() { KT_spent(); }
#endif
#else
#define KT_COUNT(pc) ((void)0)
#endif

// The trace build writes each instruction and the registers before it runs.
#ifdef ZOK_TRACE
#define KT_TRACE(r) KT_trace(r.pc, r.sp, r.acc, r.ix, r.flags)
#else
#define KT_TRACE(r) ((void)0)
#endif

// The registers while KT_run runs; the globals hold them only while a
// system call, a port or an error message needs them.
struct KT_Regs {
    uint16_t pc, sp, acc, ix;
    uint8_t flags;
    uint8_t *code, *data;
};

static KT_INLINE void KT_save(const KT_Regs &r) {
    PC = r.pc;
    SP = r.sp;
    ACC = r.acc;
    INDEX = r.ix;
    KT_Flags = r.flags;
}

static KT_INLINE void KT_load(KT_Regs &r) {
    r.pc = PC;
    r.sp = SP;
    r.acc = ACC;
    r.ix = INDEX;
    r.flags = KT_Flags;
    r.code = MemCode;
    r.data = MemData;
}

#if defined(ZOK_FUZZ) || defined(ZOK_DIFF)
// The budget ends the run with the registers as they were before the
// instruction at pc, in both forms of the processor.
[[noreturn]] static void KT_spent_at(KT_Regs r, uint16_t pc) {
    r.pc = pc;
    KT_save(r);
    KT_spent();
}
#define KT_COUNT(pc)                                     \
    do {                                                 \
        if (__builtin_expect(++KT_Count > KT_Budget, 0)) \
            KT_spent_at(r, (uint16_t)(pc));              \
    } while (0)
#endif

void KT_output(uint8_t port) {
    if (port != 0) Error("!:Output port %02x", port);
    Pc(ACC & 0xFF);
    CheckClosedPipe();
}

void KT_input(uint8_t port) {
    if (port != 0) Error("!:Input port %02x", port);
    ACC = 0;
}

// Word and byte access on the two spaces, wrapping at 0xFFFF.
//
// The guard byte: the loader puts one byte after the data space, at data
// address 0x10000, and the processor keeps it equal to data address 0, so
// that it reads a word at 0xFFFF with one plain load (D2). Every store of the
// processor that reaches address 0 writes it too; library calls do not, so
// the processor copies it again after every system call and when it starts.
static KT_INLINE uint8_t C1(const KT_Regs &r, uint16_t a) { return r.code[a]; }
static KT_INLINE uint16_t C2(const KT_Regs &r, uint16_t a) { return load_word(r.code, a); }
static KT_INLINE uint8_t D1(const KT_Regs &r, uint16_t a) { return r.data[a]; }
static KT_INLINE uint16_t D2(const KT_Regs &r, uint16_t a) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint16_t v;
    memcpy(&v, r.data + a, 2);  // at 0xFFFF the high byte is the guard byte
    return v;
#else
    return load_word(r.data, a);
#endif
}
static KT_INLINE void KT_guard(uint8_t *data) { data[0x10000] = data[0]; }
static KT_INLINE void DW1(KT_Regs &r, uint16_t a, uint8_t v) {
    r.data[a] = v;
    if (__builtin_expect(a == 0, 0)) KT_guard(r.data);
}
// A word stored at 0xFFFF put its high byte in the guard byte; one at 0
// changed what the guard byte mirrors.
__attribute__((noinline, cold)) static void KT_store_edge(uint8_t *data, uint16_t a) {
    if (a == 0xFFFF) data[0] = data[0x10000];
    else KT_guard(data);
}
static KT_INLINE void DW2(KT_Regs &r, uint16_t a, uint16_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    memcpy(r.data + a, &v, 2);
#else
    store_word(r.data, a, v);
#endif
    if (__builtin_expect((uint16_t)(a + 1) <= 1, 0)) KT_store_edge(r.data, a);  // a is 0 or 0xFFFF
}

static KT_INLINE void push(KT_Regs &r, uint16_t v) {
    r.sp = (uint16_t)(r.sp - 2);
    DW2(r, r.sp, v);
}

static KT_INLINE uint16_t pop(KT_Regs &r) {
    uint16_t v = D2(r, r.sp);
    r.sp = (uint16_t)(r.sp + 2);
    return v;
}

// ---- The operations, one body each (see vm/opcodes.def) ----

// On a read operand v; at is the code address of the instruction.
static KT_INLINE void op_LD(KT_Regs &r, uint16_t v, uint16_t) { r.acc = v; }
static KT_INLINE void op_ADD(KT_Regs &r, uint16_t v, uint16_t) { r.acc = (uint16_t)(r.acc + v); }
static KT_INLINE void op_SUB(KT_Regs &r, uint16_t v, uint16_t) { r.acc = (uint16_t)(r.acc - v); }
static KT_INLINE void op_MUL(KT_Regs &r, uint16_t v, uint16_t) {
    r.acc = (uint16_t)((unsigned)r.acc * v);  // unsigned: no int overflow
}

[[noreturn]] static void KT_div0(KT_Regs r, uint16_t at) {
    r.pc = (uint16_t)(at + KT_Ops.op[r.code[at]].length);
    KT_save(r);
    Error("!:Div0 %04x", at);
}

static KT_INLINE void op_DIV(KT_Regs &r, uint16_t v, uint16_t at) {
    if (__builtin_expect(!v, 0)) KT_div0(r, at);
    Alt = (uint16_t)(r.acc % v);
    r.acc = (uint16_t)(r.acc / v);
}

static KT_INLINE void op_AND(KT_Regs &r, uint16_t v, uint16_t) { r.acc &= v; }
static KT_INLINE void op_OR(KT_Regs &r, uint16_t v, uint16_t) { r.acc |= v; }
static KT_INLINE void op_XOR(KT_Regs &r, uint16_t v, uint16_t) { r.acc ^= v; }

static KT_INLINE void op_CMP(KT_Regs &r, uint16_t v, uint16_t) {
    if (r.acc == v) {
        r.flags = 1;
        r.acc = 1;
        return;
    }
    r.flags = (uint8_t)((r.acc < v ? 2 : 4) + ((int16_t)r.acc < (int16_t)v ? 8 : 16));
    r.acc = 0;
}

static KT_INLINE void op_LDI(KT_Regs &r, uint16_t v, uint16_t) { r.ix = v; }

// On an effective address a; in_code when it is a code address (mode 0).
// The stores always write the data space.
static KT_INLINE void op_LEA(KT_Regs &r, uint16_t a, bool) { r.ix = a; }
static KT_INLINE void op_ST(KT_Regs &r, uint16_t a, bool) { DW2(r, a, r.acc); }
static KT_INLINE void op_STB(KT_Regs &r, uint16_t a, bool) { DW1(r, a, (uint8_t)r.acc); }
static KT_INLINE void op_STI(KT_Regs &r, uint16_t a, bool) { DW2(r, a, r.ix); }

static KT_INLINE unsigned shift_count(const KT_Regs &r, uint16_t a, bool in_code) {
    return (in_code ? C1(r, a) : D1(r, a)) & 31;
}
static KT_INLINE void op_SHR(KT_Regs &r, uint16_t a, bool in_code) {
    unsigned n = shift_count(r, a, in_code);
    r.acc = n < 16 ? (uint16_t)(r.acc >> n) : 0;
}
static KT_INLINE void op_SHL(KT_Regs &r, uint16_t a, bool in_code) {
    unsigned n = shift_count(r, a, in_code);
    r.acc = n < 16 ? (uint16_t)(r.acc << n) : 0;
}

// Single instructions that fall through; o is the operand byte, if any.
static KT_INLINE void op_LT(KT_Regs &r, uint16_t) { r.acc = (r.flags & 8) != 0; }
static KT_INLINE void op_LE(KT_Regs &r, uint16_t) { r.acc = (r.flags & 9) != 0; }
static KT_INLINE void op_GT(KT_Regs &r, uint16_t) { r.acc = (r.flags & 16) != 0; }
static KT_INLINE void op_GE(KT_Regs &r, uint16_t) { r.acc = (r.flags & 17) != 0; }
static KT_INLINE void op_ULT(KT_Regs &r, uint16_t) { r.acc = (r.flags & 2) != 0; }
static KT_INLINE void op_ULE(KT_Regs &r, uint16_t) { r.acc = (r.flags & 3) != 0; }
static KT_INLINE void op_UGT(KT_Regs &r, uint16_t) { r.acc = (r.flags & 4) != 0; }
static KT_INLINE void op_UGE(KT_Regs &r, uint16_t) { r.acc = (r.flags & 5) != 0; }
static KT_INLINE void op_SUBSP(KT_Regs &r, uint16_t o) { r.sp = (uint16_t)(r.sp - o); }
static KT_INLINE void op_ADDSP(KT_Regs &r, uint16_t o) { r.sp = (uint16_t)(r.sp + o); }
static KT_INLINE void op_PUSHA(KT_Regs &r, uint16_t) { push(r, r.acc); }
static KT_INLINE void op_PUSHI(KT_Regs &r, uint16_t) { push(r, r.ix); }
static KT_INLINE void op_TAS(KT_Regs &r, uint16_t) { r.sp = r.acc; }
static KT_INLINE void op_TSA(KT_Regs &r, uint16_t) { r.acc = r.sp; }
static KT_INLINE void op_CLR(KT_Regs &r, uint16_t) { r.acc = 0; }
static KT_INLINE void op_COM(KT_Regs &r, uint16_t) { r.acc = (uint16_t)~r.acc; }
static KT_INLINE void op_NEG(KT_Regs &r, uint16_t) { r.acc = (uint16_t)-r.acc; }
static KT_INLINE void op_NOT(KT_Regs &r, uint16_t) { r.acc = r.acc == 0; }
static KT_INLINE void op_INC(KT_Regs &r, uint16_t) { r.acc++; }
static KT_INLINE void op_DEC(KT_Regs &r, uint16_t) { r.acc--; }
static KT_INLINE void op_TAI(KT_Regs &r, uint16_t) { r.ix = r.acc; }
static KT_INLINE void op_TIA(KT_Regs &r, uint16_t) { r.acc = r.ix; }
static KT_INLINE void op_IADD(KT_Regs &r, uint16_t) { r.ix = (uint16_t)(r.ix + r.acc); }
static KT_INLINE void op_LDALT(KT_Regs &r, uint16_t) { r.acc = Alt; }

// Branches: whether the target is taken; next is the address after the
// instruction.
static KT_INLINE bool op_JMP(KT_Regs &, uint16_t) { return true; }
static KT_INLINE bool op_JZ(KT_Regs &r, uint16_t) { return r.acc == 0; }
static KT_INLINE bool op_JNZ(KT_Regs &r, uint16_t) { return r.acc != 0; }
static KT_INLINE bool op_CALL(KT_Regs &r, uint16_t next) {
    push(r, next);
    return true;
}

// Looks acc up in the switch table at code address table; returns the new PC.
// A table that wraps the whole code space without an end entry leaves PC after
// the SWITCH opcode.
static uint16_t KT_switch(const uint8_t *code, uint16_t pc, uint16_t table, uint16_t acc) {
    for (unsigned i = 0; i < 0x4000; i++, table = (uint16_t)(table + 4)) {
        KT_work();  // the fuzz build's work budget: a loop of long scans is slow
        uint16_t target = load_word(code, table);
        uint16_t value = load_word(code, (uint16_t)(table + 2));
        if (target == 0) return value;
        if (value == acc) return target;
    }
    return pc;
}

// Computed targets: the body sets PC (which is the address after the opcode).
static KT_INLINE void op_JMPA(KT_Regs &r) { r.pc = r.acc; }
static KT_INLINE void op_SWITCH(KT_Regs &r) {
    // The scan counts against the fuzz build's work budget, which may end
    // the run inside it: the globals must hold this instruction's registers
    // then, whichever form runs.
    KT_save(r);
    r.pc = KT_switch(r.code, r.pc, r.ix, r.acc);
}
static KT_INLINE void op_RET(KT_Regs &r) { r.pc = pop(r); }

// Host ports: the registers are handed over, as the port may end the run.
static KT_INLINE void op_OUT(KT_Regs &r, uint16_t port) {
    KT_save(r);
    KT_output((uint8_t)port);
}
static KT_INLINE void op_IN(KT_Regs &r, uint16_t port) {
    KT_save(r);
    KT_input((uint8_t)port);
    r.acc = ACC;
}

// Serves system call number with the registers in the globals. In the fuzz
// and differential builds each call costs SYS_COST of the instruction
// budget, as one call may work through the whole data space.
#if defined(ZOK_FUZZ) || defined(ZOK_DIFF)
#define KT_SYS_COST() (KT_Count += SYS_COST)
#else
#define KT_SYS_COST() ((void)0)
#endif

static void KT_syscall(uint8_t number) {
    KT_Lib = number;
    if (KT_Lib >= LibFunSiz) Error("!:SysCall %u %u", KT_Lib, LibFunSiz);
    KT_SYS_COST();
    LibFuns[KT_Lib].fn();
    CheckClosedPipe();  // output that goes nowhere ends the run
}

// The system call; PC is already past its number byte. A character copy loop
// makes two calls per byte: getc and putc on a host file are served here,
// without handing the registers over (same results as LIBgetc and LIBputc).
static KT_INLINE void op_SYS(KT_Regs &r, uint16_t number) {
    FILE *file = nullptr;
    if (number < LibFunSiz && (number == SYS_getc || number == SYS_putc))
        file = Xfile(ArgSlot(r.data, r.sp, 0));
    if (file) {
        KT_SYS_COST();
        r.acc = number == SYS_getc ? XgetcFile(file) : XputcFile((uint8_t)ArgSlot(r.data, r.sp, 1), file);
        return;
    }
    KT_save(r);
    KT_Opcode = 255;
    KT_syscall((uint8_t)number);
    KT_load(r);
    KT_guard(r.data);  // the call may have written data address 0
}

// ---- From the table to the bodies ----

// The body of a mode operation with opcode OP, on value (READ) or address (ADDR).
template <unsigned OP>
static KT_INLINE void KT_mode_body(KT_Regs &r, uint16_t operand, uint16_t at) {
    (void)r, (void)operand, (void)at;
#define KT_MODE_OP(M, base, kind, imm, body, rd, wr, eff) \
    if constexpr ((OP & ~7u) == (base)) KT_BODY_##kind(body);
#define KT_BODY_READ(body) op_##body(r, operand, at)
#define KT_BODY_ADDR(body) op_##body(r, operand, (OP & 7) == KT_M_IMM)
#include "vm/opcodes.def"
#undef KT_BODY_READ
#undef KT_BODY_ADDR
}

// The body of single instruction OP: o is its decoded operand (a branch's
// target), next the address after it. Returns the new PC.
template <unsigned OP>
static KT_INLINE uint16_t KT_single_body(KT_Regs &r, uint16_t o, uint16_t next) {
    (void)o;
#define KT_SINGLE_OP(M, code, opnd, flow, body, rd, wr, eff) \
    if constexpr (OP == (code)) { KT_FLOW_##flow(body); }
#define KT_FLOW_NEXT(body) op_##body(r, o); return next
#define KT_FLOW_PORT(body) r.pc = next; op_##body(r, o); return next
#define KT_FLOW_SYSCALL(body) r.pc = next; op_##body(r, o); return r.pc
#define KT_FLOW_BRANCH(body) return op_##body(r, next) ? o : next
#define KT_FLOW_COMPUTED(body) r.pc = next; op_##body(r); return r.pc
#include "vm/opcodes.def"
#undef KT_FLOW_NEXT
#undef KT_FLOW_PORT
#undef KT_FLOW_SYSCALL
#undef KT_FLOW_BRANCH
#undef KT_FLOW_COMPUTED
    return next;
}

// Effective data address of modes 1..7; pc is past the opcode and advances
// over the mode's bytes.
template <unsigned MODE>
static KT_INLINE uint16_t KT_data_address(KT_Regs &r) {
    uint16_t a;
    if constexpr (MODE == KT_M_DIR) a = C2(r, r.pc);
    else if constexpr (MODE == KT_M_IDX) a = r.ix;
    else if constexpr (MODE == KT_M_IDXO) a = (uint16_t)(r.ix + C1(r, r.pc));
    else if constexpr (MODE == KT_M_STKO) a = (uint16_t)(r.sp + C1(r, r.pc));
    else if constexpr (MODE == KT_M_POP) a = r.sp;
    else a = D2(r, r.sp);
    if constexpr (MODE == KT_M_POP || MODE == KT_M_PPTR) r.sp = (uint16_t)(r.sp + 2);
    r.pc = (uint16_t)(r.pc + KT_mode_operand_bytes(MODE, 0));
    return a;
}

// One instruction of opcode OP from the raw bytes, PC past the opcode. Returns
// false for an undefined opcode.
template <unsigned OP>
static KT_INLINE bool KT_plain(KT_Regs &r) {
    constexpr KT_OpInfo info = KT_Ops.op[OP];
    constexpr unsigned mode = OP & 7;
    const uint16_t at = (uint16_t)(r.pc - 1);
    if constexpr (info.group == KT_G_READ) {
        uint16_t v;
        if constexpr (mode == KT_M_IMM) {
            v = info.word ? C2(r, r.pc) : C1(r, r.pc);
            r.pc = (uint16_t)(at + info.length);
        } else {
            uint16_t a = KT_data_address<mode>(r);
            v = info.word ? D2(r, a) : D1(r, a);
        }
        KT_mode_body<OP>(r, v, at);
    } else if constexpr (info.group == KT_G_ADDR) {
        uint16_t a;
        if constexpr (mode == KT_M_IMM) {
            a = r.pc;
            r.pc = (uint16_t)(r.pc + 1);
        } else {
            a = KT_data_address<mode>(r);
        }
        KT_mode_body<OP>(r, a, at);
    } else if constexpr (info.group == KT_G_SINGLE) {
        const uint16_t next = (uint16_t)(at + info.length);
        uint16_t o = 0;
        if constexpr (info.operand == KT_O_WORD) o = C2(r, r.pc);
        else if constexpr (info.operand == KT_O_REL) o = (uint16_t)(next + (int8_t)C1(r, r.pc));
        else if constexpr (info.operand != KT_O_NONE) o = C1(r, r.pc);
        r.pc = KT_single_body<OP>(r, o, next);
    } else {
        return false;
    }
    return true;
}

#define KT_R16(X, h)                                                        \
    X(h##0) X(h##1) X(h##2) X(h##3) X(h##4) X(h##5) X(h##6) X(h##7) X(h##8) \
    X(h##9) X(h##A) X(h##B) X(h##C) X(h##D) X(h##E) X(h##F)
#define KT_ALL(X)                                                               \
    KT_R16(X, 0x0) KT_R16(X, 0x1) KT_R16(X, 0x2) KT_R16(X, 0x3) KT_R16(X, 0x4) \
    KT_R16(X, 0x5) KT_R16(X, 0x6) KT_R16(X, 0x7) KT_R16(X, 0x8) KT_R16(X, 0x9) \
    KT_R16(X, 0xA) KT_R16(X, 0xB) KT_R16(X, 0xC) KT_R16(X, 0xD) KT_R16(X, 0xE) \
    KT_R16(X, 0xF)

// Leaves KT_run for an undefined opcode, PC past it.
#define KT_UNDEFINED(n)          \
    do {                         \
        KT_save(r);              \
        KT_Opcode = (uint8_t)(n); \
        return (uint8_t)(n);     \
    } while (0)

int KT_step() {
    KT_Regs r;
    KT_load(r);
    KT_guard(r.data);
    uint8_t op = C1(r, r.pc);
    r.pc++;
    bool done = true;
    switch (op) {
#define KT_STEP_CASE(n) \
    case n: done = KT_plain<n>(r); break;
        KT_ALL(KT_STEP_CASE)
#undef KT_STEP_CASE
    }
    KT_save(r);
    if (!done) {
        KT_Opcode = op;
        return op;
    }
    return -1;
}

// The plain form: every instruction decoded from its raw bytes as it runs.
static uint8_t KT_run_plain() {
    KT_Regs r;
    KT_load(r);
    KT_guard(r.data);
#if defined(__GNUC__) && !defined(ZOK_SWITCH_DISPATCH)
#define KT_LABEL(n) &&L_##n,
    static const void *const dispatch[256] = {KT_ALL(KT_LABEL)};
#define KT_NEXT()                          \
    do {                                   \
        KT_COUNT(r.pc);                    \
        KT_TRACE(r);                       \
        goto *dispatch[r.code[r.pc++]];    \
    } while (0)
#define KT_CASE(n)                            \
    L_##n:                                    \
    if (!KT_plain<n>(r)) KT_UNDEFINED(n);     \
    KT_NEXT();
    KT_NEXT();
    KT_ALL(KT_CASE)
#undef KT_CASE
#else
#define KT_CASE(n) \
    case n: if (!KT_plain<n>(r)) KT_UNDEFINED(n); break;
    for (;;) {
        KT_COUNT(r.pc);
        KT_TRACE(r);
        switch (r.code[r.pc++]) { KT_ALL(KT_CASE) }
    }
#undef KT_CASE
#endif
}

int KT_Form = -1;  // 0 plain, 1 fast, -1 from ZOK_CPU at the next run

#ifdef KT_HAVE_FAST
// ---- The fast form: pre-decoded slots ----
//
// Each code address below the code size N has a slot: its handler, its
// operand decoded (a), and for a branch the distance to the target's slot.
// A slot is decoded on the first execution of its address (the DECODE
// handler); slots N to N+3 hold the RAW handler.
//
// Why it is exact -- a change that breaks one of these breaks the processor:
// - Code below N is never written: every store of the processor and of the
//   library reaches the data space, which begins at code address N. So a
//   decoded slot stays right for the whole run of its program.
// - Code at or above N can change at any time. It runs on the plain path
//   (RAW: one instruction through KT_step from the raw bytes), and so does an
//   instruction that starts below N but has a byte at N or above, and a
//   branch whose target is at or above N.
// - Computed targets (RET, JMPA, SWITCH, the PC after a system call) are
//   checked against N before their slot is used (KT_GO_PC).
// - A superinstruction is fused only where all its bytes lie below N, never
//   holds DIV, IN, OUT or SYS, and only its last instruction may branch
//   (vm/superinsns.h checks the rows). A jump into the middle of one lands
//   on the slot of that address, which is decoded on its own.
// - Each program run (ktgo2) has its own slot table for its own block; a
//   nested program's table is freed when it ends.
struct KT_Slot {
    const void *h;   // handler
    int32_t jump;    // bytes from this slot to the slot of a branch's target
    uint16_t a;      // operand: value, address, offset, port, call number,
                     // or a CALL's return address
};

struct KT_SlotTable;
static KT_SlotTable *KT_Slots;  // of the innermost run, or null (plain form)

struct KT_SlotTable {
    KT_SlotTable *prev;  // the table of the run this one is nested in
    uint8_t *code;       // the block it was decoded from
    uint16_t n;          // its code size
    bool filled;         // the handlers are set
    KT_Slot *slot;       // n + 4 slots
};


// Whether the instruction at q runs on the plain path: a byte of it at or
// above n, or a branch to a target at or above n.
static bool KT_runs_raw(const uint8_t *code, uint16_t n, uint16_t q, int32_t target) {
    const KT_OpInfo &info = KT_Ops.op[code[q]];
    if ((unsigned)q + info.length > n) return true;
    return info.group == KT_G_SINGLE && info.flow == KT_F_BRANCH && (target < 0 || target >= n);
}

// Decodes the operand and jump fields of the slot at q (< n), which the
// caller has checked lies wholly below n. Returns the branch target, or -1.
static int32_t KT_fields(KT_Slot *S, const uint8_t *code, uint16_t n, uint16_t q) {
    const KT_OpInfo &info = KT_Ops.op[code[q]];
    KT_Slot &s = S[q];
    s.a = 0;
    s.jump = 0;
    if ((unsigned)q + info.length > n) return -1;
    uint8_t b1 = info.length > 1 ? code[q + 1] : 0;
    uint16_t w = info.length > 2 ? (uint16_t)(b1 | (code[q + 2] << 8)) : 0;
    unsigned mode = code[q] & 7;
    if (info.group == KT_G_READ || info.group == KT_G_ADDR) {
        if (mode == KT_M_IMM) s.a = info.group == KT_G_ADDR ? (uint16_t)(q + 1) : info.word ? w : b1;
        else if (mode == KT_M_DIR) s.a = w;
        else s.a = b1;
        return -1;
    }
    if (info.group != KT_G_SINGLE) return -1;
    int32_t target = -1;
    if (info.operand == KT_O_WORD) target = w;
    else if (info.operand == KT_O_REL) target = (uint16_t)(q + 2 + (int8_t)b1);
    else s.a = b1;
    if (info.flow == KT_F_BRANCH) {
        s.a = (uint16_t)(q + info.length);  // CALL's return address
        if (target < n) s.jump = (int32_t)((target - (int32_t)q) * (int32_t)sizeof(KT_Slot));
    }
    return target;
}

// The handlers are labels of KT_run_fast. GCC takes their addresses for
// addresses of locals when they are stored in a slot table, which lives on
// the heap; but a label's address is code, valid for as long as the program
// runs, and the slots are only used by KT_run_fast.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

// Chooses the handler of the slot at q: a superinstruction when one starts
// here and fits below n, else the opcode's own, else RAW.
static void KT_decode(KT_Slot *S, const uint8_t *code, uint16_t n, uint16_t q,
                      const void *const *single, const void *const *super, const void *raw) {
    uint8_t op = code[q];
    int32_t target = KT_fields(S, code, n, q);
    if (KT_runs_raw(code, n, q, target)) {
        S[q].h = raw;
        return;
    }
    S[q].h = single[op];
    for (unsigned i = KT_Supers.first[op]; i < KT_Supers.first[op + 1]; i++) {
        if ((unsigned)q + KT_Supers.bytes[i] > n) continue;
        uint16_t at = q;
        bool match = true;
        for (unsigned k = 0; k < KT_Supers.len[i] && match; k++) {
            match = code[at] == KT_Supers.op[i][k];
            at = (uint16_t)(at + KT_Ops.op[code[at]].length);
        }
        if (!match) continue;
        // The later instructions' fields, without taking their slots'
        // handlers: a jump to them still decodes them on their own.
        bool raw_part = false;
        at = q;
        for (unsigned k = 0; k < KT_Supers.len[i]; k++) {
            int32_t t = k ? KT_fields(S, code, n, at) : target;
            raw_part = raw_part || KT_runs_raw(code, n, at, t);
            at = (uint16_t)(at + KT_Ops.op[code[at]].length);
        }
        if (raw_part) continue;
        S[q].h = super[i];
        return;
    }
}

// The effective data address of modes 1..7 from the slot's operand.
template <unsigned MODE>
static KT_INLINE uint16_t KT_slot_address(KT_Regs &r, const KT_Slot *s) {
    uint16_t a;
    if constexpr (MODE == KT_M_DIR) a = s->a;
    else if constexpr (MODE == KT_M_IDX) a = r.ix;
    else if constexpr (MODE == KT_M_IDXO) a = (uint16_t)(r.ix + s->a);
    else if constexpr (MODE == KT_M_STKO) a = (uint16_t)(r.sp + s->a);
    else if constexpr (MODE == KT_M_POP) a = r.sp;
    else a = D2(r, r.sp);
    if constexpr (MODE == KT_M_POP || MODE == KT_M_PPTR) r.sp = (uint16_t)(r.sp + 2);
    return a;
}

// Whether OP leaves a PC that must be checked against N (r.pc holds it).
template <unsigned OP>
constexpr bool KT_computes() {
    constexpr KT_OpInfo info = KT_Ops.op[OP];
    return info.group == KT_G_SINGLE && (info.flow == KT_F_COMPUTED || info.flow == KT_F_SYSCALL);
}

// One instruction of opcode OP from its slot s (S is slot 0). Returns the
// next slot; for KT_computes<OP> the new PC is in r.pc instead.
template <unsigned OP>
static KT_INLINE const KT_Slot *KT_fast(KT_Regs &r, const KT_Slot *s, const KT_Slot *S) {
    constexpr KT_OpInfo info = KT_Ops.op[OP];
    constexpr unsigned mode = OP & 7;
    const KT_Slot *next = s + info.length;
    if constexpr (info.group == KT_G_READ) {
        uint16_t v;
        if constexpr (mode == KT_M_IMM) {
            v = s->a;
        } else {
            uint16_t a = KT_slot_address<mode>(r, s);
            v = info.word ? D2(r, a) : D1(r, a);
        }
        KT_mode_body<OP>(r, v, (uint16_t)(s - S));
    } else if constexpr (info.group == KT_G_ADDR) {
        uint16_t a;
        if constexpr (mode == KT_M_IMM) a = s->a;
        else a = KT_slot_address<mode>(r, s);
        KT_mode_body<OP>(r, a, (uint16_t)(s - S));
    } else if constexpr (info.group == KT_G_SINGLE) {
        if constexpr (info.flow == KT_F_BRANCH) {
            bool taken = false;
#define KT_SINGLE_OP(M, code, opnd, flow, body, rd, wr, eff) \
    if constexpr (OP == (code)) { KT_FAST_##flow(body); }
#define KT_FAST_NEXT(body)
#define KT_FAST_PORT(body)
#define KT_FAST_SYSCALL(body)
#define KT_FAST_COMPUTED(body)
#define KT_FAST_BRANCH(body) taken = op_##body(r, s->a)
#include "vm/opcodes.def"
#undef KT_FAST_NEXT
#undef KT_FAST_PORT
#undef KT_FAST_SYSCALL
#undef KT_FAST_COMPUTED
#undef KT_FAST_BRANCH
            return taken ? (const KT_Slot *)((const char *)s + s->jump) : next;
        } else if constexpr (info.flow == KT_F_NEXT) {
            // PC is not kept in the fast form: the slot pointer stands for it.
            (void)KT_single_body<OP>(r, s->a, 0);
        } else {
            // A port, a system call or a computed target reads or sets PC.
            const uint16_t after = (uint16_t)((s - S) + info.length);
            r.pc = after;
            r.pc = KT_single_body<OP>(r, s->a, after);
        }
    }
    return next;
}

// A superinstruction: the instructions of pattern I one after the other,
// each from its own slot.
template <unsigned I>
static KT_INLINE const KT_Slot *KT_super(KT_Regs &r, const KT_Slot *s, const KT_Slot *S) {
    constexpr unsigned n = KT_Supers.len[I];
    s = KT_fast<KT_Supers.op[I][0]>(r, s, S);
    s = KT_fast<KT_Supers.op[I][1]>(r, s, S);
    if constexpr (n >= 3) s = KT_fast<KT_Supers.op[I][2]>(r, s, S);
    if constexpr (n == 4) s = KT_fast<KT_Supers.op[I][3]>(r, s, S);
    return s;
}

template <unsigned I>
constexpr bool KT_super_computes() {
    // Indices past the table's end have no instructions; their handlers are never used.
    constexpr unsigned last = KT_Supers.op[I][KT_Supers.len[I] ? KT_Supers.len[I] - 1 : 0];
    return KT_Supers.len[I] && KT_computes<last>();
}

// A new slot table for the program in MemCode, on top of the chain; null
// when there is no memory for it (the run is then plain).
static KT_SlotTable *KT_push_slots() {
    size_t slots = (size_t)CodeSize + 4;
    KT_SlotTable *t = (KT_SlotTable *)malloc(sizeof(KT_SlotTable) + slots * sizeof(KT_Slot));
    if (!t) return nullptr;
    t->prev = KT_Slots;
    t->code = MemCode;
    t->n = CodeSize;
    t->filled = false;
    t->slot = (KT_Slot *)(t + 1);
    KT_Slots = t;
    return t;
}

static void KT_pop_slots(KT_SlotTable *t) {
    if (!t) return;
    KT_Slots = t->prev;
    free(t);
}

void KT_drop_slots() {
    while (KT_Slots) KT_pop_slots(KT_Slots);
}

#define KT_R8(X, h) X(h##0) X(h##1) X(h##2) X(h##3) X(h##4) X(h##5) X(h##6) X(h##7)
#define KT_R64(X, h) KT_R8(X, h##0) KT_R8(X, h##1) KT_R8(X, h##2) KT_R8(X, h##3) \
    KT_R8(X, h##4) KT_R8(X, h##5) KT_R8(X, h##6) KT_R8(X, h##7)
// Indices 0 .. KT_SUPER_MAX-1, in octal.
#define KT_SUPER_ALL(X) KT_R64(X, 0) KT_R64(X, 01) KT_R64(X, 02) KT_R64(X, 03) \
    KT_R64(X, 04) KT_R64(X, 05) KT_R64(X, 06) KT_R64(X, 07) KT_R64(X, 010) KT_R64(X, 011) \
    KT_R64(X, 012) KT_R64(X, 013)
static_assert(KT_SUPER_MAX == 768, "KT_SUPER_ALL makes 768 handlers");


#if defined(ZOK_FUZZ) || defined(ZOK_DIFF)
// The budget stops at the same instruction as in the plain form: a
// superinstruction that would cross it runs its first instruction raw.
#define KT_FAST_COUNT(k)                                        \
    do {                                                        \
        if (__builtin_expect(KT_Count + (k) > KT_Budget, 0)) {  \
            if ((k) == 1) {                                     \
                KT_Count++;                                     \
                KT_spent_at(r, (uint16_t)(s - S));              \
            }                                                   \
            goto F_RAW;                                         \
        }                                                       \
        KT_Count += (k);                                        \
    } while (0)
#elif defined(ZOK_COUNT_INSNS)
#define KT_FAST_COUNT(k) (KT_Count += (k))
#else
#define KT_FAST_COUNT(k) ((void)0)
#endif

// Every slot below the code size decodes on first use; the four after it
// run raw.
__attribute__((noinline)) static void KT_fill(KT_SlotTable *t, const void *decode, const void *raw) {
    for (unsigned q = 0; q < t->n; q++) t->slot[q].h = decode;
    for (unsigned q = t->n; q < (unsigned)t->n + 4; q++) t->slot[q].h = raw;
    t->filled = true;
}

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

static uint8_t KT_run_fast(KT_SlotTable *t) {
    static const void *const single[256] = {
#define KT_FAST_LABEL(n) &&F_##n,
        KT_ALL(KT_FAST_LABEL)
#undef KT_FAST_LABEL
    };
    static const void *const super[KT_SUPER_MAX] = {
#define KT_SUPER_LABEL(i) &&S_##i,
        KT_SUPER_ALL(KT_SUPER_LABEL)
#undef KT_SUPER_LABEL
    };
    KT_Slot *const S = t->slot;
    const uint16_t size = t->n;
    if (!t->filled) KT_fill(t, &&F_DECODE, &&F_RAW);
    KT_Regs r;
    KT_load(r);
    KT_guard(r.data);
    const KT_Slot *s;
    // Goes on at the PC in r.pc: its slot when below N, else the raw path.
#define KT_GO_PC()                                   \
    do {                                             \
        if (__builtin_expect(r.pc < size, 1)) {         \
            s = &S[r.pc];                            \
            goto *s->h;                              \
        }                                            \
        s = nullptr; /* the raw path takes r.pc */     \
        goto F_RAW;                                  \
    } while (0)
    KT_GO_PC();

F_DECODE:
    KT_decode(S, r.code, size, (uint16_t)(s - S), single, super, &&F_RAW);
    goto *s->h;

F_RAW: {
    // One instruction from the raw bytes at PC, which may be N or above.
    // s is null when KT_GO_PC found r.pc at or above N; else it is the
    // slot of the instruction (up to N+3 after a fall-through).
    uint16_t pc = s ? (uint16_t)(s - S) : r.pc;
    KT_COUNT(pc);
    r.pc = pc;
    KT_save(r);
    int undefined = KT_step();
    KT_load(r);
    KT_guard(r.data);
    if (undefined >= 0) return (uint8_t)undefined;
    KT_GO_PC();
}

#define KT_FAST_CASE(n)                                         \
    F_##n: {                                                    \
        if constexpr (KT_Ops.op[n].group == KT_G_UNDEF) {       \
            KT_FAST_COUNT(1);                                    \
            r.pc = (uint16_t)((s - S) + 1);                      \
            KT_UNDEFINED(n);                                    \
        } else {                                                 \
            KT_FAST_COUNT(1);                                    \
            s = KT_fast<n>(r, s, S);                            \
            if constexpr (KT_computes<n>()) KT_GO_PC();         \
            goto *s->h;                                          \
        }                                                        \
    }
    KT_ALL(KT_FAST_CASE)
#undef KT_FAST_CASE

#define KT_SUPER_CASE(i)                                          \
    S_##i: {                                                      \
        if constexpr ((i) < KT_Supers.count) {                    \
            KT_FAST_COUNT(KT_Supers.len[i]);                      \
            s = KT_super<i>(r, s, S);                             \
            if constexpr (KT_super_computes<i>()) KT_GO_PC();     \
            goto *s->h;                                           \
        } else {                                                  \
            goto F_RAW;                                           \
        }                                                         \
    }
    KT_SUPER_ALL(KT_SUPER_CASE)
#undef KT_SUPER_CASE
}

// Whether this run uses the fast form: ZOK_CPU=plain asks for the plain
// one (the tests run every program both ways).
static bool KT_wants_fast() {
    if (KT_Form < 0) {
        const char *form = getenv("ZOK_CPU");
        KT_Form = form && !strcmp(form, "plain") ? 0 : 1;
    }
    return KT_Form == 1;
}

// A run's slot table, when it is to run on the fast form.
static void *KT_begin_run() { return KT_wants_fast() ? KT_push_slots() : nullptr; }
static void KT_end_run(void *slots) { KT_pop_slots((KT_SlotTable *)slots); }

#else
void KT_drop_slots() {}
static void *KT_begin_run() { return nullptr; }
static void KT_end_run(void *) {}
#endif

uint8_t KT_run() {
#ifdef KT_HAVE_FAST
    KT_SlotTable *t = KT_Slots;
    if (t && t->code == MemCode && t->n == CodeSize) return KT_run_fast(t);
#endif
    return KT_run_plain();
}

void ktgo2() {
    jmp_buf home;
    jmp_buf *outer = JmpHome;
    void *volatile slots = KT_begin_run();  // kept over longjmp
    JmpHome = &home;
    if (setjmp(home) == 0) {
        // KT_run serves system calls itself: it returns only for an
        // undefined opcode.
        uint8_t op = KT_RunHook ? KT_RunHook() : KT_run();
        Printf("ZOK: Unknown opcode %02x at %04x\n", op, (uint16_t)(PC - 1));
    }
    KT_end_run(slots);
    JmpHome = outer;
    Pc('\n');
}
