// Machine state: registers, the memory block of the running program, and the
// data-space accessors every library call uses. All addresses are 16 bits and
// wrap modulo 65536.
#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdint>

extern uint16_t PC, SP, ACC, INDEX, Alt;
extern uint8_t KT_Flags;
extern uint8_t KT_Opcode;  // the opcode KT_run returned last

extern uint8_t *MemCode;  // code address 0
extern uint8_t *MemData;  // data address 0; MemData + 0xFFFF is the block's last byte
extern uint16_t CodeSize; // N of the running program

extern jmp_buf *JmpHome;  // return point of the current run

// Data space.
inline uint8_t RDmem1(uint16_t a) { return MemData[a]; }
inline void WRmem1(uint16_t a, uint8_t v) { MemData[a] = v; }
inline uint16_t RDmem2(uint16_t a) {
    return (uint16_t)(MemData[a] | (MemData[(uint16_t)(a + 1)] << 8));
}
inline void WRmem2(uint16_t a, uint16_t v) {
    MemData[a] = (uint8_t)v;
    MemData[(uint16_t)(a + 1)] = (uint8_t)(v >> 8);
}
// Code space (a code address at or above N reaches into the data space).
inline uint8_t RDcode1(uint16_t a) { return MemCode[a]; }
inline uint16_t RDcode2(uint16_t a) {
    return (uint16_t)(MemCode[a] | (MemCode[(uint16_t)(a + 1)] << 8));
}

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
