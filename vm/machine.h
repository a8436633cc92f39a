// Machine state: registers, the memory block of the running program, and the
// data-space accessors every library call uses. All addresses are 16 bits and
// wrap modulo 65536.
#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern uint16_t PC, SP, ACC, INDEX, Alt;
extern uint8_t KT_Flags;
extern uint8_t KT_Opcode;  // the opcode KT_run returned last

// Code below CodeSize is never written while its program runs: the
// processor's pre-decoded form keeps what it decoded there (vm/cpu.cpp,
// above KT_Slot). Library calls write the data space only.
extern uint8_t *MemCode;  // code address 0
extern uint8_t *MemData;  // data address 0; MemData + 0x10000 is the processor's guard byte
extern uint16_t CodeSize; // N of the running program

extern jmp_buf *JmpHome;  // return point of the current run

// The data space holds 65536 bytes: its addresses are 16 bits, and a scan
// for a NUL gives up after that many. A host copy of any text in it needs
// one byte more, for the NUL of a text that has none.
constexpr uint32_t DATA_SIZE = 0x10000;
constexpr uint32_t TEXT_BUF_SIZE = DATA_SIZE + 1;

// Little-endian words at a 16-bit offset of a 64 KiB space: one load or store
// at any address but 0xFFFF, whose high byte is at address 0.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline uint16_t load_word(const uint8_t *base, uint16_t a) {
    if (__builtin_expect(a != 0xFFFF, 1)) {
        uint16_t v;
        memcpy(&v, base + a, 2);
        return v;
    }
    return (uint16_t)(base[0xFFFF] | (base[0] << 8));
}
inline void store_word(uint8_t *base, uint16_t a, uint16_t v) {
    if (__builtin_expect(a != 0xFFFF, 1)) {
        memcpy(base + a, &v, 2);
        return;
    }
    base[0xFFFF] = (uint8_t)v;
    base[0] = (uint8_t)(v >> 8);
}
#else
inline uint16_t load_word(const uint8_t *base, uint16_t a) {
    return (uint16_t)(base[a] | (base[(uint16_t)(a + 1)] << 8));
}
inline void store_word(uint8_t *base, uint16_t a, uint16_t v) {
    base[a] = (uint8_t)v;
    base[(uint16_t)(a + 1)] = (uint8_t)(v >> 8);
}
#endif

#ifdef ZOK_FUZZ
// Fuzz build: a second budget, of data-space accesses and bytes moved by
// library calls, ends a run whose single call loops over the data space many
// times over (concat of 65535 long sources, fwrite of 65535 items of 64 KiB)
// with "!:Budget".
enum : unsigned long long { WORK_BUDGET = 1ull << 23 };
extern unsigned long long KT_Work;
[[noreturn]] void KT_overworked();
inline void KT_charge(size_t n) {
    KT_Work += n;
    if (__builtin_expect(KT_Work > WORK_BUDGET, 0)) KT_overworked();
}
#else
inline void KT_charge(size_t) {}
#endif
inline void KT_work() { KT_charge(1); }

// Data space.
inline uint8_t RDmem1(uint16_t a) { KT_work(); return MemData[a]; }
inline void WRmem1(uint16_t a, uint8_t v) { KT_work(); MemData[a] = v; }
inline uint16_t RDmem2(uint16_t a) { KT_work(); return load_word(MemData, a); }
inline void WRmem2(uint16_t a, uint16_t v) { KT_work(); store_word(MemData, a, v); }
// Code space (a code address at or above N reaches into the data space).
inline uint8_t RDcode1(uint16_t a) { return MemCode[a]; }
inline uint16_t RDcode2(uint16_t a) { return load_word(MemCode, a); }

// Copies between host memory and the data space, wrapping at 0xFFFF.
void DataRead(void *dst, uint16_t addr, size_t len);
void DataWrite(uint16_t addr, const void *src, size_t len);
// Copies the NUL-terminated text at addr into dst (size cap, always
// terminated); returns the text's full length (the scan stops after 65536 bytes).
size_t DataString(char *dst, size_t cap, uint16_t addr);
// Length of the text at addr, at most 65536.
size_t DataStrlen(uint16_t addr);

// The processor and its run loop.
uint8_t KT_run();
void ktgo2();
// Executes the one instruction at PC from its raw bytes, serving a system
// call as KT_run does; returns -1, or the opcode when it is undefined (PC is
// then past it). For a debugger that stops between instructions.
int KT_step();
// Frees the fast tier's slot tables of every run (the fuzz harness's reset).
void KT_drop_slots();
// The form of the processor: 0 plain, 1 fast (pre-decoded), -1 (the start)
// take it from the environment variable ZOK_CPU ("plain") at the next run.
extern int KT_Form;
// When set, each program run (the first and every nested one) calls it instead
// of KT_run: a debugger's loop over KT_step, with KT_run's result.
extern uint8_t (*KT_RunHook)();
// The trace build's line for the instruction at pc (vm/trace.cpp).
void KT_trace(uint16_t pc, uint16_t sp, uint16_t acc, uint16_t ix, uint8_t flags);
// The instruction part of that line, "PC  bytes  mnemonic operands" padded to
// its column, for the instruction at pc of the code space code.
void KT_trace_insn(char *out, size_t cap, const uint8_t *code, uint16_t pc);

#if defined(ZOK_FUZZ) || defined(ZOK_DIFF)
// Fuzz and differential builds: instructions executed in this run and the
// budget after which the run ends with "!:Budget"; each system call costs
// SYS_COST of it.
enum { SYS_COST = 256 };
extern unsigned long long KT_Count, KT_Budget;
#endif
// Puts the machine back to its state before the first load: frees every
// program block (nested ones too) and clears the registers, the library gate
// and the start-up buffers. Used only by the fuzz harness between inputs.
void VmReset();
