// The argument walk of variadic system calls.
#include "lib/lib.h"
#include "vm/machine.h"

uint16_t FMTap;

void VAstart() { FMTap = (uint16_t)(SP + 2 * ACC); }

uint16_t VAarg() {
    FMTap = (uint16_t)(FMTap - 2);
    return RDmem2(FMTap);
}
