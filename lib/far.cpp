// Far segments and raw memory: the segment table, its peek, poke and copy
// calls, and reads of the code space.
#include "lib/far.h"

#include <cstdlib>
#include <cstring>

#include "vm/machine.h"
#include "vm/syscalls.h"

uint8_t *FarSeg[FAR_SLOTS];
uint16_t FarSiz[FAR_SLOTS];

uint8_t *far_seg(uint16_t segment, uint16_t offset, size_t *room) {
    unsigned slot = segment & 15;
    if (slot < 1 || slot > FAR_SLOTS) return nullptr;
    size_t position = (size_t)(segment & 0xFFF0) * 16 + offset;
    size_t size = (size_t)FarSiz[slot - 1] * 16;
    if (position >= size) return nullptr;
    *room = size - position;
    return FarSeg[slot - 1] + position;
}

// Slot index (0..9) of a segment value whose offset 0 is valid, else -1.
static int far_slot(uint16_t segment) {
    size_t room = 0;
    return far_seg(segment, 0, &room) ? (segment & 15) - 1 : -1;
}

void LIBMemReadCode1() { ACC = RDcode1(Arg0()); }

void LIBMemReadCode2() { ACC = RDcode2(Arg0()); }

// A size of 0 fails: such a segment would hold no valid address, so it could
// never be released again.
void LIBalloc_seg() {
    uint16_t paragraphs = Arg0();
    ACC = 0;
    if (paragraphs == 0) return;
    for (int i = 0; i < FAR_SLOTS; i++) {
        if (FarSeg[i]) continue;
        uint8_t *block = (uint8_t *)calloc(paragraphs, 16);
        if (!block) return;
        FarSeg[i] = block;
        FarSiz[i] = paragraphs;
        ACC = (uint16_t)(i + 1);
        return;
    }
}

void LIBfree_seg() {
    int slot = far_slot(Arg0());
    if (slot < 0) {
        ACC = 255;
        return;
    }
    free(FarSeg[slot]);
    FarSeg[slot] = nullptr;
    FarSiz[slot] = 0;
    ACC = 0;
}

// A resize to 0 paragraphs fails like an allocation of 0 and leaves the
// segment as it was.
void LIBresize_seg() {
    int slot = far_slot(Arg0());
    uint16_t paragraphs = Arg1();
    ACC = 255;
    if (slot < 0 || paragraphs == 0) return;
    uint8_t *block = (uint8_t *)calloc(paragraphs, 16);
    if (!block) return;
    uint16_t keep = paragraphs < FarSiz[slot] ? paragraphs : FarSiz[slot];
    memcpy(block, FarSeg[slot], (size_t)keep * 16);
    free(FarSeg[slot]);
    FarSeg[slot] = block;
    FarSiz[slot] = paragraphs;
    ACC = 0;
}

void LIBpoke() {
    size_t room = 0;
    uint8_t *p = far_seg(Arg2(), Arg1(), &room);
    if (p) *p = (uint8_t)Arg0();
}

// A word whose first byte is a segment's last byte keeps its high byte out:
// it is not written, and reads as 0.
void LIBpokew() {
    size_t room = 0;
    uint8_t *p = far_seg(Arg2(), Arg1(), &room);
    if (!p) return;
    uint16_t value = Arg0();
    p[0] = (uint8_t)value;
    if (room > 1) p[1] = (uint8_t)(value >> 8);
}

void LIBpeek() {
    size_t room = 0;
    uint8_t *p = far_seg(Arg1(), Arg0(), &room);
    ACC = p ? p[0] : 0;
}

void LIBpeekw() {
    size_t room = 0;
    uint8_t *p = far_seg(Arg1(), Arg0(), &room);
    if (!p) {
        ACC = 0;
        return;
    }
    ACC = (uint16_t)(p[0] | (room > 1 ? p[1] << 8 : 0));
}

// Byte by byte in ascending order, so an overlapping destination above the
// source repeats the first bytes. The copy stops where either range leaves
// its segment.
void LIBcopy_seg() {
    size_t to_room = 0, from_room = 0;
    uint8_t *to = far_seg(Arg0(), Arg1(), &to_room);
    uint8_t *from = far_seg(Arg2(), Arg3(), &from_room);
    if (!to || !from) return;
    size_t count = KT_Rstack(8);
    if (count > to_room) count = to_room;
    if (count > from_room) count = from_room;
    for (size_t i = 0; i < count; i++) to[i] = from[i];
}
