// Character classes and the single-byte case rules.
#include "lib/lib.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

// Class bits are combined per character, so one table byte answers a test for any mix of classes.
enum {
    C_TAB = CT_BLANK,
    C_SPC = CT_BLANK | CT_PRINT,
    C_PUN = CT_PRINT,
    C_DIG = CT_DIGIT | CT_PRINT,
    C_UHX = CT_UPPER | CT_HEX | CT_PRINT,
    C_UPP = CT_UPPER | CT_PRINT,
    C_LHX = CT_LOWER | CT_HEX | CT_PRINT,
    C_LOW = CT_LOWER | CT_PRINT,
};

// Indexed by character code. Newline and carriage return have no class bits, so the scanner's
// is_blank does not skip them.
const uint8_t _CT_table[128] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, C_TAB, 0, 0, 0, 0, 0, 0,  // 0x00
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,      // 0x10
    C_SPC, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN,  // 0x20
    C_PUN, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN,
    C_DIG, C_DIG, C_DIG, C_DIG, C_DIG, C_DIG, C_DIG, C_DIG,  // 0x30
    C_DIG, C_DIG, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN,
    C_PUN, C_UHX, C_UHX, C_UHX, C_UHX, C_UHX, C_UHX, C_UPP,  // 0x40
    C_UPP, C_UPP, C_UPP, C_UPP, C_UPP, C_UPP, C_UPP, C_UPP,
    C_UPP, C_UPP, C_UPP, C_UPP, C_UPP, C_UPP, C_UPP, C_UPP,  // 0x50
    C_UPP, C_UPP, C_UPP, C_PUN, C_PUN, C_PUN, C_PUN, C_PUN,
    C_PUN, C_LHX, C_LHX, C_LHX, C_LHX, C_LHX, C_LHX, C_LOW,  // 0x60
    C_LOW, C_LOW, C_LOW, C_LOW, C_LOW, C_LOW, C_LOW, C_LOW,
    C_LOW, C_LOW, C_LOW, C_LOW, C_LOW, C_LOW, C_LOW, C_LOW,  // 0x70
    C_LOW, C_LOW, C_LOW, C_PUN, C_PUN, C_PUN, C_PUN, 0,
};

// Returns the character's whole class byte, not just the masked bits: '7' tested with CT_DIGIT
// also brings CT_PRINT. Callers should test for non-zero.
uint8_t _CT_is(uint16_t ch, uint8_t mask) {
    // The table ends at 127, so larger codes must leave before the lookup.
    if (ch >= 128) return 0;
    return (_CT_table[ch] & mask) ? _CT_table[ch] : 0;
}

// Bytes from 128 up pass through unchanged.
uint8_t Toupper(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? (uint8_t)(ch - 32) : ch; }
uint8_t Tolower(uint8_t ch) { return ch >= 'A' && ch <= 'Z' ? (uint8_t)(ch + 32) : ch; }

// 1 when the whole slot-0 value lies in low..high.
static uint16_t isfunc(uint8_t low, uint8_t high) {
    // All 16 bits are compared, so 0x0141 is not taken for 'A' (0x41).
    uint16_t ch = Arg0();
    return ch >= low && ch <= high ? 1 : 0;
}

void LIBisascii() { ACC = Arg0() <= 127 ? 1 : 0; }
void LIBisalpha() { ACC = isfunc('A', 'Z') | isfunc('a', 'z'); }
void LIBislower() { ACC = isfunc('a', 'z'); }
void LIBisupper() { ACC = isfunc('A', 'Z'); }
void LIBisdigit() { ACC = isfunc('0', '9'); }
void LIBisxdigit() { ACC = isfunc('0', '9') | isfunc('A', 'F') | isfunc('a', 'f'); }
void LIBisalnum() { ACC = isfunc('0', '9') | isfunc('A', 'Z') | isfunc('a', 'z'); }
void LIBisgraph() { ACC = isfunc(33, 126); }
void LIBiscntrl() {
    uint16_t ch = Arg0();
    ACC = ch <= 31 || ch == 127 ? 1 : 0;
}
void LIBispunct() {
    uint16_t alnum = isfunc('0', '9') | isfunc('A', 'Z') | isfunc('a', 'z');
    // Graphic but not alphanumeric: '_' (95) gives 1, a space (32) gives 0.
    ACC = isfunc(33, 126) && !alnum ? 1 : 0;
}
void LIBisprint() { ACC = isfunc(32, 126); }
void LIBisspace() {
    uint16_t ch = Arg0();
    // Newline counts as space here, unlike CT_BLANK in the table; carriage return (13) does not.
    ACC = ch == 9 || ch == 10 || ch == 32 ? 1 : 0;
}

// Only the low byte is converted and the high byte is dropped: 0x0161 gives 0x41.
void LIBtoupper() { ACC = Toupper((uint8_t)Arg0()); }
void LIBtolower() { ACC = Tolower((uint8_t)Arg0()); }
