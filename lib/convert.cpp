// Conversions between numbers and text, and the small integer routines.
#include "lib/lib.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

// Digit value of a byte for AtoV: 0-9, A-F, a-f; 0xFFFF for anything else.
static uint16_t digit_value(uint8_t ch) {
    if (ch >= '0' && ch <= '9') return (uint16_t)(ch - '0');
    if (ch >= 'A' && ch <= 'F') return (uint16_t)(ch - 'A' + 10);
    if (ch >= 'a' && ch <= 'f') return (uint16_t)(ch - 'a' + 10);
    return 0xFFFF;
}

uint32_t AtoV(uint16_t text, uint16_t base) {
    bool negative = RDmem1(text) == '-';
    uint32_t pos = negative ? 1 : 0;
    uint32_t value = 0;
    // A text of digits that fills the data space ends after one lap.
    for (; pos < DATA_SIZE; pos++) {
        uint16_t d = digit_value(RDmem1((uint16_t)(text + pos)));
        if (d >= base) break;  // also ends at a non-digit (0xFFFF)
        value = value * base + d;
    }
    return negative ? 0u - value : value;
}

uint16_t VtoA(uint32_t value, uint16_t out, uint16_t base) {
    if (base & 0x8000) {
        base = (uint16_t)(-base) & 0x7FFF;
        if (base >= 2 && (value & 0x80000000u)) {
            WRmem1(out++, '-');
            value = 0u - value;
        }
    }
    if (base < 2) {  // 0, 1, -1 and 0x8000 cannot produce digits
        WRmem1(out, 0);
        return 0;
    }
    char digits[32];  // base 2 of 0xFFFFFFFF is the longest: 32 digits
    uint16_t count = 0;
    do {
        uint32_t d = value % base;
        value /= base;
        // The digit is a byte: in bases above 208, '0' + d wraps past 0xFF,
        // and only a byte above '9' gets the 7 that leads to the letters.
        uint8_t ch = (uint8_t)('0' + d);
        if (ch > '9') ch = (uint8_t)(ch + 7);
        digits[count++] = (char)ch;
    } while (value != 0);
    for (uint16_t i = 0; i < count; i++) WRmem1(out++, (uint8_t)digits[count - 1 - i]);
    WRmem1(out, 0);
    return count;
}

void LIBatoi() { ACC = (uint16_t)AtoV(Arg0(), 10); }
void LIBatox() { ACC = (uint16_t)AtoV(Arg0(), 16); }

void LIBitoa() {
    uint16_t value = Arg2(), base = Arg0();
    // Sign-extend only for signed output of a negative word.
    uint32_t wide = (value & base & 0x8000) ? (uint32_t)(int32_t)(int16_t)value : value;
    ACC = VtoA(wide, Arg1(), base);
}

void LIBmin() { ACC = (int16_t)Arg1() < (int16_t)Arg0() ? Arg1() : Arg0(); }
void LIBmax() { ACC = (int16_t)Arg1() > (int16_t)Arg0() ? Arg1() : Arg0(); }
void LIBabs() {
    uint16_t v = Arg0();
    ACC = (v & 0x8000) ? (uint16_t)(0u - v) : v;
}

// Bit by bit over 8 trial bits, keeping r*r as a running sum, then rounding
// to the nearer of r and r + 1.
void LIBsqrt() {
    uint32_t x = Arg0(), r = 0, square = 0;
    for (uint32_t bit = 128; bit != 0; bit >>= 1) {
        uint32_t trial = square + r * 2 * bit + bit * bit;
        if (trial <= x) {
            r += bit;
            square = trial;
        }
    }
    ACC = (uint16_t)(x - square >= (r + 1) * (r + 1) - x ? r + 1 : r);
}
