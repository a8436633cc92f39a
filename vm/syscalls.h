// System-call interface: the table LibFuns, its gate and the common refusals.
#pragma once
#include <cstdint>

#include "vm/machine.h"

typedef void (*LibFun)();

struct LibEntry {
    uint8_t number;
    const char *name;  // the handler's name without its LIB prefix
    LibFun fn;
};

enum { LIB_COUNT = 144 };

extern const LibEntry LibFuns[LIB_COUNT];
extern uint16_t LibFunSiz;  // numbers below this may be called
extern uint8_t KT_Lib;      // number of the call being served
extern uint16_t UniMem;     // data address of the heap work area

#define SYSCALL(num, name, fn, ...) void fn();
#include "vm/syscalls.def"
#undef SYSCALL

// Numbers of the calls that the processor's loop serves itself.
enum { SYS_putc = 13, SYS_getc = 16 };

void _LIB_exit();     // restore the terminal before the process ends
void Limit();         // guard of a call that is only partly available here
[[noreturn]] void _LIB_ni();      // a call that is not available on this host

// Argument slots: slot k is the word at SP + 2k. ArgSlot is the one reader
// of them: the handlers read through Arg0..Arg3, and the processor's loop,
// which holds SP and the data space in registers of its own while it serves
// getc and putc, calls ArgSlot with those.
inline uint16_t ArgSlot(const uint8_t *data, uint16_t sp, uint16_t k) {
    return load_word(data, (uint16_t)(sp + 2 * k));
}
// Slot k of the call being served; a read counts as one data-space access.
inline uint16_t Arg(uint16_t k) {
    KT_work();
    return ArgSlot(MemData, SP, k);
}
inline uint16_t Arg0() { return Arg(0); }
inline uint16_t Arg1() { return Arg(1); }
inline uint16_t Arg2() { return Arg(2); }
inline uint16_t Arg3() { return Arg(3); }
// The word at SP + offset (slot offset / 2), for calls with more slots.
uint16_t KT_Rstack(uint16_t offset);
