// Library services: formatted I/O, strings and conversions, 32-bit arithmetic,
// the heap, far segments, time and environment.
#pragma once
#include <cstdint>

// Variadic calls: ACC holds the number of argument words; the first argument
// lies highest on the stack.
extern uint16_t FMTap;
void VAstart();
uint16_t VAarg();

// Formats with the program's format and arguments (taken with VAarg) into a
// host buffer of BUF_SIZE bytes: at most 127 characters and a NUL. Returns the
// length.
uint16_t _LIBformat_(char *out);
// Heap: block address or 0.
uint16_t Malloc(uint16_t size);
