// 32-bit arithmetic on long values in the data space. Both operands are read
// before the result is stored, so a destination may also be a source.
#include "lib/lib.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

// The long remainder cell of the heap work area.
static uint16_t remainder_cell() { return (uint16_t)(UniMem + 2); }

uint32_t Lget(uint16_t address) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = (v << 8) | RDmem1((uint16_t)(address + i));
    return v;
}

void Lput(uint16_t address, uint32_t value) {
    for (int i = 0; i < 4; i++) WRmem1((uint16_t)(address + i), (uint8_t)(value >> (8 * i)));
}

void LIBlongset() {
    ACC = Arg0();
    Lput(Arg1(), ACC);
}

void LIBlongcpy() { Lput(Arg1(), Lget(Arg0())); }
void LIBlongtst() { ACC = Lget(Arg0()) != 0 ? 1 : 0; }

void LIBlongcmp() {
    uint32_t a = Lget(Arg1()), b = Lget(Arg0());
    ACC = a < b ? 0xFFFF : a > b ? 1 : 0;
}

void LIBlongadd() {
    uint32_t a = Lget(Arg1()), sum = a + Lget(Arg0());
    Lput(Arg1(), sum);
    ACC = sum < a ? 1 : 0;
}

void LIBlongsub() {
    uint32_t a = Lget(Arg1()), b = Lget(Arg0());
    Lput(Arg1(), a - b);
    ACC = a < b ? 1 : 0;
}

void LIBlongmul() {
    uint32_t product = Lget(Arg1()) * Lget(Arg0());
    Lput(Arg1(), product);
    Lput(remainder_cell(), product);
}

// A divisor of 0 gives the quotient 0 and keeps the whole dividend as the
// remainder, so the program goes on with values it can test.
void LIBlongdiv() {
    uint32_t a = Lget(Arg1()), b = Lget(Arg0());
    Lput(Arg1(), b ? a / b : 0);
    Lput(remainder_cell(), b ? a % b : a);
}

void LIBlongshl() {
    uint32_t v = Lget(Arg0());
    Lput(Arg0(), v << 1);
    ACC = (uint16_t)(v >> 31);
}

void LIBlongshr() {
    uint32_t v = Lget(Arg0());
    Lput(Arg0(), v >> 1);
    ACC = (uint16_t)(v & 1);
}

void LIBltoa() { VtoA(Lget(Arg2()), Arg1(), Arg0()); }
void LIBatol() { Lput(Arg1(), AtoV(Arg2(), Arg0())); }
