// The processor and its run loop. KT_run keeps the registers in locals and
// returns only for an undefined opcode (it serves system calls itself); every opcode's
// decode and operation are written once, in KT_EXEC, and expanded for each of
// the 256 opcode values so the compiler folds the mode and operation tests.
#include <cstdio>
#include <cstring>

#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"
#include "streams/streams.h"

uint16_t PC, SP, ACC, INDEX, Alt;
uint8_t KT_Flags;
uint8_t KT_Opcode;
uint8_t *MemCode;
uint8_t *MemData;
uint16_t CodeSize;
jmp_buf *JmpHome;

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

// Byte length of an instruction of opcodes 0x00..0xC7, for messages.
static uint16_t operand_length(unsigned op) {
    switch (op & 7) {
    case 0: return (op < 0x98 && (!(op & 8) || op >= 0x90)) ? 3 : 2;
    case 1: return 3;
    case 3:
    case 4: return 2;
    default: return 1;
    }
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
#define C1(a) (code[(uint16_t)(a)])
#define C2(a) load_word(code, (uint16_t)(a))
#define D1(a) (data[(uint16_t)(a)])
#define D2(a) load_word(data, (uint16_t)(a))
#define DW2(a, v) store_word(data, (uint16_t)(a), (uint16_t)(v))
#define PUSH(v)                                    \
    do {                                           \
        uint16_t pv_ = (uint16_t)(v);              \
        D1(sp - 1) = (uint8_t)(pv_ >> 8);          \
        D1(sp - 2) = (uint8_t)pv_;                 \
        sp = (uint16_t)(sp - 2);                   \
    } while (0)

#define KT_SAVE()         \
    do {                  \
        PC = pc;          \
        SP = sp;          \
        ACC = acc;        \
        INDEX = ix;       \
        KT_Flags = flags; \
    } while (0)

#define KT_LOAD()         \
    do {                  \
        pc = PC;          \
        sp = SP;          \
        acc = ACC;        \
        ix = INDEX;       \
        flags = KT_Flags; \
        code = MemCode;   \
        data = MemData;   \
    } while (0)

// The run loop's dispatch step: serves the system call whose number is the
// code byte at PC. The processor loop calls it directly for the SYS opcode, so
// a call costs no exit from and re-entry into the loop; the registers are in
// the globals while the call runs.
#ifdef ZOK_FUZZ
#define KT_SYS_COST() (KT_Count += SYS_COST)  // a call may work through the whole data space
#else
#define KT_SYS_COST() ((void)0)
#endif

static inline void KT_syscall() {
    KT_Lib = RDcode1(PC);
    PC++;
    if (KT_Lib >= LibFunSiz) Error("!:SysCall %u %u", KT_Lib, LibFunSiz);
    KT_SYS_COST();
    LibFuns[KT_Lib].fn();
    CheckClosedPipe();  // output that goes nowhere ends the run
}

// Effective address of modes 1..7 (mode 0 is handled by each group).
#define KT_ADDRESS(op)                            \
    switch ((op) & 7) {                           \
    case 1: KT_Address = C2(pc); pc += 2; break;  \
    case 2: KT_Address = ix; break;               \
    case 3: KT_Address = (uint16_t)(ix + C1(pc)); pc++; break; \
    case 4: KT_Address = (uint16_t)(sp + C1(pc)); pc++; break; \
    case 5: KT_Address = sp; sp += 2; break;      \
    case 6: KT_Address = D2(sp); sp += 2; break;  \
    default: KT_Address = D2(sp); break;          \
    }

#define KT_EXEC(n)                                                            \
    do {                                                                      \
        constexpr unsigned op = n;                                            \
        uint16_t KT_Address = 0;                                              \
        if (op < 0x98) {                                                      \
            /* operations on a read operand */                                \
            uint16_t val;                                                     \
            constexpr bool word = !(op & 8) || op >= 0x90;                    \
            if ((op & 7) == 0) {                                              \
                if (word) { val = C2(pc); pc += 2; }                          \
                else { val = C1(pc); pc++; }                                  \
            } else {                                                          \
                KT_ADDRESS(op)                                                \
                val = word ? D2(KT_Address) : D1(KT_Address);                 \
            }                                                                 \
            switch (op >> 4) {                                                \
            case 0: acc = val; break;                                         \
            case 1: acc = (uint16_t)(acc + val); break;                       \
            case 2: acc = (uint16_t)(acc - val); break;                       \
            case 3: acc = (uint16_t)((unsigned)acc * val); break; /* no int overflow */ \
            case 4:                                                           \
                if (!val) {                                                   \
                    KT_SAVE();                                                \
                    Error("!:Div0 %04x", (uint16_t)(pc - operand_length(op)));\
                }                                                             \
                Alt = (uint16_t)(acc % val);                                  \
                acc = (uint16_t)(acc / val);                                  \
                break;                                                        \
            case 5: acc &= val; break;                                        \
            case 6: acc |= val; break;                                        \
            case 7: acc ^= val; break;                                        \
            case 8:                                                           \
                if (acc == val) { flags = 1; acc = 1; }                       \
                else {                                                        \
                    flags = (uint8_t)((acc < val ? 2 : 4) +                   \
                                      ((int16_t)acc < (int16_t)val ? 8 : 16));\
                    acc = 0;                                                  \
                }                                                             \
                break;                                                        \
            default: ix = val; break;                                         \
            }                                                                 \
        } else if (op < 0xC8) {                                               \
            /* operations on an address */                                    \
            bool in_code = (op & 7) == 0;                                     \
            if (in_code) { KT_Address = pc; pc++; }                           \
            else { KT_ADDRESS(op) }                                           \
            switch (op & 0xF8) {                                              \
            case 0x98: ix = KT_Address; break;                                \
            case 0xA0: DW2(KT_Address, acc); break;                           \
            case 0xA8: D1(KT_Address) = (uint8_t)acc; break;                  \
            case 0xB0: DW2(KT_Address, ix); break;                            \
            case 0xB8: {                                                      \
                unsigned cnt = (in_code ? C1(KT_Address) : D1(KT_Address)) & 31; \
                acc = cnt < 16 ? (uint16_t)(acc >> cnt) : 0;                  \
                break;                                                        \
            }                                                                 \
            default: {                                                        \
                unsigned cnt = (in_code ? C1(KT_Address) : D1(KT_Address)) & 31; \
                acc = cnt < 16 ? (uint16_t)(acc << cnt) : 0;                  \
                break;                                                        \
            }                                                                 \
            }                                                                 \
        } else {                                                              \
            (void)KT_Address;                                                 \
            switch (op) {                                                     \
            case 200: acc = (flags & 8) != 0; break;                          \
            case 201: acc = (flags & 9) != 0; break;                          \
            case 202: acc = (flags & 16) != 0; break;                         \
            case 203: acc = (flags & 17) != 0; break;                         \
            case 204: acc = (flags & 2) != 0; break;                          \
            case 205: acc = (flags & 3) != 0; break;                          \
            case 206: acc = (flags & 4) != 0; break;                          \
            case 207: acc = (flags & 5) != 0; break;                          \
            case 208: pc = C2(pc); break;                                     \
            case 209: pc = acc == 0 ? C2(pc) : (uint16_t)(pc + 2); break;     \
            case 210: pc = acc != 0 ? C2(pc) : (uint16_t)(pc + 2); break;     \
            case 211: pc = (uint16_t)(pc + 1 + (int8_t)C1(pc)); break;        \
            case 212:                                                         \
                pc = (uint16_t)(pc + 1 + (acc == 0 ? (int8_t)C1(pc) : 0));    \
                break;                                                        \
            case 213:                                                         \
                pc = (uint16_t)(pc + 1 + (acc != 0 ? (int8_t)C1(pc) : 0));    \
                break;                                                        \
            case 214: pc = acc; break;                                        \
            case 215: pc = KT_switch(code, pc, ix, acc); break;               \
            case 216: {                                                       \
                uint16_t target = C2(pc);                                     \
                PUSH(pc + 2);                                                 \
                pc = target;                                                  \
                break;                                                        \
            }                                                                 \
            case 217: pc = D2(sp); sp += 2; break;                            \
            case 218: sp = (uint16_t)(sp - C1(pc)); pc++; break;              \
            case 219: sp = (uint16_t)(sp + C1(pc)); pc++; break;              \
            case 220: PUSH(acc); break;                                       \
            case 221: PUSH(ix); break;                                        \
            case 222: sp = acc; break;                                        \
            case 223: acc = sp; break;                                        \
            case 224: acc = 0; break;                                         \
            case 225: acc = (uint16_t)~acc; break;                            \
            case 226: acc = (uint16_t)-acc; break;                            \
            case 227: acc = acc == 0; break;                                  \
            case 228: acc++; break;                                           \
            case 229: acc--; break;                                           \
            case 230: ix = acc; break;                                        \
            case 231: acc = ix; break;                                        \
            case 232: ix = (uint16_t)(ix + acc); break;                       \
            case 233: acc = Alt; break;                                       \
            case 234:                                                         \
            case 235: {                                                       \
                uint8_t port = C1(pc);                                        \
                pc++;                                                         \
                KT_SAVE();                                                    \
                if (op == 234) KT_output(port);                               \
                else KT_input(port);                                          \
                acc = ACC;                                                    \
                break;                                                        \
            }                                                                 \
            case 255: {                                                       \
                /* A character copy loop makes two calls per byte: getc  */   \
                /* and putc on a host file are served here, without      */   \
                /* handing the registers over (same results as LIBgetc   */   \
                /* and LIBputc).                                         */   \
                unsigned lib = C1(pc);                                        \
                FILE *file = nullptr;                                         \
                if (lib < LibFunSiz && (lib == SYS_getc || lib == SYS_putc))  \
                    file = Xfile(D2(sp));                                     \
                if (file) {                                                   \
                    pc++;                                                     \
                    KT_SYS_COST();                                            \
                    acc = lib == SYS_getc ? XgetcFile(file)                   \
                                          : XputcFile(D1(sp + 2), file);      \
                    break;                                                    \
                }                                                             \
                KT_SAVE();                                                    \
                KT_Opcode = 255;                                              \
                KT_syscall();                                                 \
                KT_LOAD();                                                    \
                break;                                                        \
            }                                                                 \
            default:                                                          \
                KT_SAVE();                                                    \
                KT_Opcode = (uint8_t)op;                                      \
                return (uint8_t)op;                                           \
            }                                                                 \
        }                                                                     \
    } while (0)

// Looks ACC up in the switch table at code address table; returns the new PC.
// A table that wraps the whole code space without an end entry leaves PC after
// the SWITCH opcode.
static uint16_t KT_switch(const uint8_t *code, uint16_t pc, uint16_t table, uint16_t acc) {
    for (unsigned i = 0; i < 0x4000; i++, table = (uint16_t)(table + 4)) {
        KT_work();  // the fuzz build's work budget: a loop of long scans is slow
        uint16_t target = C2(table);
        uint16_t value = C2(table + 2);
        if (target == 0) return value;
        if (value == acc) return target;
    }
    return pc;
}

#define KT_R16(X, h)                                                        \
    X(h##0) X(h##1) X(h##2) X(h##3) X(h##4) X(h##5) X(h##6) X(h##7) X(h##8) \
    X(h##9) X(h##A) X(h##B) X(h##C) X(h##D) X(h##E) X(h##F)
#define KT_ALL(X)                                                               \
    KT_R16(X, 0x0) KT_R16(X, 0x1) KT_R16(X, 0x2) KT_R16(X, 0x3) KT_R16(X, 0x4) \
    KT_R16(X, 0x5) KT_R16(X, 0x6) KT_R16(X, 0x7) KT_R16(X, 0x8) KT_R16(X, 0x9) \
    KT_R16(X, 0xA) KT_R16(X, 0xB) KT_R16(X, 0xC) KT_R16(X, 0xD) KT_R16(X, 0xE) \
    KT_R16(X, 0xF)

uint8_t KT_run() {
    uint16_t pc = PC, sp = SP, acc = ACC, ix = INDEX;
    uint8_t flags = KT_Flags;
    uint8_t *code = MemCode;
    uint8_t *data = MemData;
#if defined(__GNUC__) && !defined(ZOK_SWITCH_DISPATCH)
#define KT_LABEL(n) &&L_##n,
    static const void *const dispatch[256] = {KT_ALL(KT_LABEL)};
#define KT_NEXT()                      \
    do {                               \
        KT_COUNT();                    \
        goto *dispatch[code[pc++]];    \
    } while (0)
#define KT_CASE(n) \
    L_##n:         \
    KT_EXEC(n);    \
    KT_NEXT();
    KT_NEXT();
    KT_ALL(KT_CASE)
#else
#define KT_CASE(n) \
    case n: KT_EXEC(n); break;
    for (;;) {
        KT_COUNT();
        switch (code[pc++]) { KT_ALL(KT_CASE) }
    }
#endif
}

void ktgo2() {
    jmp_buf home;
    jmp_buf *outer = JmpHome;
    JmpHome = &home;
    if (setjmp(home) == 0) {
        for (;;) {
            uint8_t op = KT_run();
            if (op != 255) {
                Printf("ZOK: Unknown opcode %02x at %04x\n", op, (uint16_t)(PC - 1));
                break;
            }
            KT_syscall();
        }
    }
    JmpHome = outer;
    Pc('\n');
}
