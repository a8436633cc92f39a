// System-call interface: the table LibFuns, its gate and the common refusals.
#pragma once
#include <cstdint>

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

// Argument slots: slot k is the word at SP + 2k.
uint16_t KT_Rstack(uint16_t offset);
inline uint16_t Arg0() { return KT_Rstack(0); }
inline uint16_t Arg1() { return KT_Rstack(2); }
inline uint16_t Arg2() { return KT_Rstack(4); }
inline uint16_t Arg3() { return KT_Rstack(6); }
