// The RAM drive: ten files of chained 256-byte sectors in host memory.
// Sector 0 is the allocation bitmap; every other sector holds 254 data bytes
// and the little-endian number of the file's next sector (0 in its last).
#include <cstdlib>
#include <cstring>

#include "streams/streams.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

uint8_t *RDdrive;
uint16_t RDsize;
uint8_t RDletter;
uint16_t RDfsec[RD_FILES], RDcsec[RD_FILES], RDcoff[RD_FILES], RDeoff[RD_FILES];

static uint8_t *sector(uint16_t s) { return RDdrive + (size_t)s * RD_SECTOR; }
static uint16_t offset_of(uint8_t d) { return RDcoff[d] & 0x7FFF; }
static bool is_writing(uint8_t d) { return RDcoff[d] & RD_WRITE; }

uint16_t RDinit(uint16_t n) {
    // Every file goes, open or not: a capture onto one of them ends with it,
    // or the next file opened under its number would receive the console.
    if (CapFile >= STREAM_RAM) CapFile = 0;
    free(RDdrive);
    RDdrive = nullptr;
    RDsize = 0;
    for (int d = 0; d < RD_FILES; d++) RDfsec[d] = RDcsec[d] = RDcoff[d] = RDeoff[d] = 0;
    if (n == 0) return 0;
    if (n > RD_MAX_SECTORS) return 0xFFFF;
    RDdrive = (uint8_t *)malloc((size_t)n * RD_SECTOR);
    if (!RDdrive) return 0xFFFF;
    RDsize = n;
    memset(RDdrive, 0, RD_SECTOR);
    RDdrive[0] = 1;
    return 0;
}

uint16_t RDgetLink(uint16_t s) {
    const uint8_t *p = sector(s) + RD_DATA;
    return (uint16_t)(p[0] | (p[1] << 8));
}

void RDsetLink(uint16_t s, uint16_t v) {
    uint8_t *p = sector(s) + RD_DATA;
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

// Lowest free sector below the drive's size; 0 when the drive is full.
static uint16_t lowest_free() {
    if (!RDdrive) return 0;
    for (uint16_t byte = 0; byte < RD_SECTOR; byte++) {
        if (RDdrive[byte] == 0xFF) continue;
        for (uint16_t bit = 0; bit < 8; bit++) {
            if (RDdrive[byte] & (1u << bit)) continue;
            uint16_t s = (uint16_t)(byte * 8 + bit);
            return s < RDsize ? s : 0;
        }
    }
    return 0;
}

// Takes the lowest free sector; 0 when the drive is full.
uint16_t RDalloc() {
    uint16_t s = lowest_free();
    if (!s) return 0;
    RDdrive[s / 8] |= (uint8_t)(1u << (s % 8));
    RDsetLink(s, 0);
    return s;
}

void RDrelChain(uint16_t s) {
    while (s != 0 && s < RDsize) {
        uint16_t next = RDgetLink(s);
        RDsetLink(s, 0);
        RDdrive[s / 8] &= (uint8_t)~(1u << (s % 8));
        s = next;
    }
}

uint16_t RDopen(uint8_t d, uint16_t write) {
    if (RDcsec[d]) return 0;
    if (!RDfsec[d]) {
        if (!write) return 0;
        RDfsec[d] = RDalloc();
        if (!RDfsec[d]) return 0;
    }
    RDcsec[d] = RDfsec[d];
    RDcoff[d] = write ? RD_WRITE : 0;
    if (write) {
        RDrelChain(RDgetLink(RDfsec[d]));
        RDsetLink(RDfsec[d], 0);
    }
    return (uint16_t)(d + 1);
}

bool RDwouldOpen(uint8_t d, uint16_t write) {
    if (RDcsec[d]) return false;
    if (RDfsec[d]) return true;
    return write && lowest_free() != 0;
}

uint16_t RDclose(uint8_t d) {
    if (!RDcsec[d]) return 0xFFFF;
    if (is_writing(d)) {
        RDeoff[d] = offset_of(d);
        RDrelChain(RDgetLink(RDcsec[d]));
        RDsetLink(RDcsec[d], 0);
    }
    RDcoff[d] = RDcsec[d] = 0;
    return 0;
}

uint16_t RDerase(uint8_t d) {
    if (RDcsec[d] || !RDfsec[d]) return 0xFFFF;
    RDrelChain(RDfsec[d]);
    RDcoff[d] = RDcsec[d] = RDfsec[d] = 0;
    return 0;
}

uint16_t RDrewind(uint8_t d) {
    if (!RDcsec[d] || is_writing(d)) return 0xFFFF;
    RDcsec[d] = RDfsec[d];
    RDcoff[d] = 0;
    return 0;
}

uint16_t RDputc(uint8_t byte, uint8_t d) {
    if (!RDcsec[d] || !is_writing(d)) return 0xFFFF;
    uint16_t o = offset_of(d);
    if (o >= RD_DATA) {
        uint16_t s = RDalloc();
        if (!s) return 0xFFFF;
        RDsetLink(RDcsec[d], s);
        RDcsec[d] = s;
        o = 0;
    }
    sector(RDcsec[d])[o] = byte;
    RDcoff[d] = (uint16_t)(RD_WRITE | (o + 1));
    return byte;
}

uint16_t RDgetc(uint8_t d) {
    if (!RDcsec[d] || is_writing(d)) return 0xFFFF;
    uint16_t o = offset_of(d);
    if (RDgetLink(RDcsec[d]) == 0 && o >= RDeoff[d]) return 0xFFFF;
    if (o >= RD_DATA) {
        RDcsec[d] = RDgetLink(RDcsec[d]);
        o = 0;
    }
    uint8_t byte = sector(RDcsec[d])[o];
    RDcoff[d] = (uint16_t)(o + 1);
    return byte;
}

// System call 100: (letter, size). Every call discards the old drive and
// all its files first, a failed one too.
void LIBRDsetup() {
    uint16_t size = Arg0();
    uint16_t letter = Arg1();
    if (letter && size) {
        RDletter = (uint8_t)letter;
        ACC = RDinit(size);
    } else {
        RDletter = 0;
        ACC = RDinit(0);
    }
}
