// Library services: formatted I/O, strings and conversions, 32-bit arithmetic,
// the heap, far segments, time and environment.
#pragma once
#include <cstdint>
#include <ctime>

// Variadic calls: ACC holds the number of argument words; the first argument
// lies highest on the stack.
extern uint16_t FMTap;
void VAstart();
uint16_t VAarg();

// Formats with the program's format and arguments (taken with VAarg) into a
// host buffer of BUF_SIZE bytes: at most 127 characters and a NUL. Returns the
// length.
uint16_t _LIBformat_(char *out);
// The same formatter writing into the data space at out. The text stops at
// the end of the data space: it and its NUL always end at or below 0xFFFF.
uint16_t _LIBformatData_(uint16_t out);
// Scans the NUL-terminated host text in with the program's format; stores
// through the destination addresses taken with VAarg. Returns the count of
// conversions that consumed input (0 for a conversion outside the table).
uint16_t _LIBscan_(const char *in);

// Character classes of the codes 0..127.
enum {
    CT_DIGIT = 0x01,
    CT_HEX = 0x02,
    CT_LOWER = 0x04,
    CT_UPPER = 0x08,
    CT_BLANK = 0x10,
    CT_PRINT = 0x20,
};
extern const uint8_t _CT_table[128];
// The table entry of ch when it has a bit of mask; 0 for ch >= 128.
uint8_t _CT_is(uint16_t ch, uint8_t mask);
uint8_t Toupper(uint8_t ch);
uint8_t Tolower(uint8_t ch);

// Number conversions between the data space and 32-bit values.
uint32_t AtoV(uint16_t text, uint16_t base);
// Writes the value at out ("-" for a negative value under a negative base,
// the digits, a NUL); returns the number of digits. A base that cannot be
// used (0 or 1 after the sign is taken off) writes an empty text.
uint16_t VtoA(uint32_t value, uint16_t out, uint16_t base);
// 1 when the text at string begins with the text at prefix.
uint16_t Strbeg(uint16_t string, uint16_t prefix);

// Long values in the data space: 4 bytes, little-endian, wrapping at 0xFFFF.
uint32_t Lget(uint16_t address);
void Lput(uint16_t address, uint32_t value);

// A host time broken down in local time. Should the host be unable to break
// it down, the fields read as midnight of 1 January 1900 (a Monday).
struct tm LocalFields(time_t when);

// Frees every far segment and clears the variadic cursor: the state before
// the first program. Used only by the fuzz harness between inputs.
void LibReset();

// Heap: block address or 0.
uint16_t Malloc(uint16_t size);
void Free(uint16_t block);
