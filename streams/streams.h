// Streams: the stream table, file operations and transfers.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
    STREAM_SLOTS = 10,  // stream numbers 1..10 use OSfiles[n - 1]
    STREAM_RAM = 11,    // 11..20 are RAM-drive files 0..9
};

extern FILE *OSfiles[STREAM_SLOTS];
extern uint16_t CapFile;  // capture stream, 0 = none

uint16_t Xclose(uint16_t n);
// Transfers between host memory and a stream.
uint16_t XFput(const uint8_t *buffer, uint16_t length, uint16_t stream);
uint16_t XFget(uint8_t *buffer, uint16_t length, uint16_t stream);
void Xputc(uint8_t ch, uint16_t stream);           // result in ACC
uint16_t XFputs(const char *text, uint16_t stream);  // 0xFFFF on failure
uint8_t XFgets(char *buffer, uint16_t size, uint16_t stream);  // 0xFF: a line was read
