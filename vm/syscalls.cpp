// The system-call table and the calls that open and close a program's use of
// the library.
#include "vm/syscalls.h"

#include <csetjmp>

#include "options/options.h"
#include "streams/streams.h"
#include "vm/host.h"
#include "vm/machine.h"

#define SYSCALL(num, name, fn, ...) {num, #name, fn},
constexpr LibEntry LibFuns[LIB_COUNT] = {
#include "vm/syscalls.def"
};
#undef SYSCALL

// The processor's loop serves these two by number: they must be the table's.
static_assert(LibFuns[SYS_putc].fn == LIBputc && LibFuns[SYS_getc].fn == LIBgetc,
              "SYS_putc and SYS_getc are not the table's numbers of putc and getc");

uint16_t LibFunSiz;
uint8_t KT_Lib;
uint16_t UniMem;

void LIBinit() {
    if (INDEX != 0) {
        UniMem = INDEX;
        XsetStandard();
        LibFunSiz = LIB_COUNT;
    } else if (Arg1() == 0) {
        ACC = 7;
    }
}

void LIBexit() {
    XcloseFiles();
    longjmp(*JmpHome, 1);
}

void _LIB_exit() { KBstd(); }

void Limit() {
    if (Opt & OPT_LIMITED) return;
    Printf("Library function(%u) is limited in this version\n", KT_Lib);
    Printf("of ZOK - see ZOKLIB.TXT for more details.\n");
    Error("Use: ZOK -M ... to run anyway!");
}

void _LIB_ni() { Error("?NotImp(%u)", KT_Lib); }

void LIBRPstart() { _LIB_ni(); }
void LIBRPend() { _LIB_ni(); }
void LIBRPwrite() { _LIB_ni(); }
void LIBRPread() { _LIB_ni(); }
