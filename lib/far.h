// Far segments: up to ten host memory blocks outside the data space, reached
// by a segment value and an offset.
#pragma once
#include <cstddef>
#include <cstdint>

enum { FAR_SLOTS = 10 };

extern uint8_t *FarSeg[FAR_SLOTS];   // block of slot n + 1, or none
extern uint16_t FarSiz[FAR_SLOTS];   // its size in paragraphs of 16 bytes

// The byte a far address denotes, or null when the address is invalid; *room
// receives the number of bytes from there to the end of the segment.
uint8_t *far_seg(uint16_t segment, uint16_t offset, size_t *room);
