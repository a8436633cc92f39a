// The processor and its run loop. KT_run is one loop over the opcode table of
// vm/opcodes.def: for each opcode value the loop decodes the operand as the
// table says and calls the operation's body, op_<body> below. The bodies are
// small inline functions, so the compiler folds the mode and operation tests
// for each of the 256 opcode values, and a debugger can stop in any of them.
// KT_run keeps the registers in a local KT_Regs and returns only for an
// undefined opcode; it serves system calls itself.
#include <cstdio>
#include <cstring>

#include "streams/streams.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/opcodes.h"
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

#ifdef ZOK_COUNT_INSNS
unsigned long long KT_Count;
#define KT_COUNT() (KT_Count++)
#elif defined(ZOK_FUZZ)
// An endless loop of the program must end the run, not the fuzzer.
unsigned long long KT_Count, KT_Budget = 1u << 18;
unsigned long long KT_Work;
[[noreturn]] static void KT_spent() { Error("!:Budget"); }
void KT_overworked() { KT_spent(); }
#define KT_COUNT()                                      \
    do {                                                \
        if (__builtin_expect(++KT_Count > KT_Budget, 0)) \
            KT_spent();                                 \
    } while (0)
#else
#define KT_COUNT() ((void)0)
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
static KT_INLINE uint8_t C1(const KT_Regs &r, uint16_t a) { return r.code[a]; }
static KT_INLINE uint16_t C2(const KT_Regs &r, uint16_t a) { return load_word(r.code, a); }
static KT_INLINE uint8_t D1(const KT_Regs &r, uint16_t a) { return r.data[a]; }
static KT_INLINE uint16_t D2(const KT_Regs &r, uint16_t a) { return load_word(r.data, a); }
static KT_INLINE void DW1(KT_Regs &r, uint16_t a, uint8_t v) { r.data[a] = v; }
static KT_INLINE void DW2(KT_Regs &r, uint16_t a, uint16_t v) { store_word(r.data, a, v); }

static KT_INLINE void push(KT_Regs &r, uint16_t v) {
    DW1(r, (uint16_t)(r.sp - 1), (uint8_t)(v >> 8));
    DW1(r, (uint16_t)(r.sp - 2), (uint8_t)v);
    r.sp = (uint16_t)(r.sp - 2);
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
static KT_INLINE void op_SWITCH(KT_Regs &r) { r.pc = KT_switch(r.code, r.pc, r.ix, r.acc); }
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

// The run loop's dispatch step: serves the system call whose number is the
// code byte before PC. In the fuzz build each call costs SYS_COST of the
// instruction budget, as a call may work through the whole data space.
#ifdef ZOK_FUZZ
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
        file = Xfile(D2(r, r.sp));
    if (file) {
        KT_SYS_COST();
        r.acc = number == SYS_getc ? XgetcFile(file) : XputcFile(D1(r, (uint16_t)(r.sp + 2)), file);
        return;
    }
    KT_save(r);
    KT_Opcode = 255;
    KT_syscall((uint8_t)number);
    KT_load(r);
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
#define KT_FLOW_PORT(body) op_##body(r, o); return next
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

uint8_t KT_run() {
    KT_Regs r;
    KT_load(r);
#if defined(__GNUC__) && !defined(ZOK_SWITCH_DISPATCH)
#define KT_LABEL(n) &&L_##n,
    static const void *const dispatch[256] = {KT_ALL(KT_LABEL)};
#define KT_NEXT()                          \
    do {                                   \
        KT_COUNT();                        \
        KT_TRACE(r);                       \
        goto *dispatch[r.code[r.pc++]];    \
    } while (0)
#define KT_CASE(n)                            \
    L_##n:                                    \
    if (!KT_plain<n>(r)) KT_UNDEFINED(n);     \
    KT_NEXT();
    KT_NEXT();
    KT_ALL(KT_CASE)
#else
#define KT_CASE(n) \
    case n: if (!KT_plain<n>(r)) KT_UNDEFINED(n); break;
    for (;;) {
        KT_COUNT();
        KT_TRACE(r);
        switch (r.code[r.pc++]) { KT_ALL(KT_CASE) }
    }
#endif
}

void ktgo2() {
    jmp_buf home;
    jmp_buf *outer = JmpHome;
    JmpHome = &home;
    if (setjmp(home) == 0) {
        // KT_run serves system calls itself: it returns only for an
        // undefined opcode.
        uint8_t op = KT_RunHook ? KT_RunHook() : KT_run();
        Printf("ZOK: Unknown opcode %02x at %04x\n", op, (uint16_t)(PC - 1));
    }
    JmpHome = outer;
    Pc('\n');
}
