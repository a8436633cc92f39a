// Host-side copies in and out of the data space. Every address wraps modulo
// 65536, so a buffer that runs past 0xFFFF continues at data address 0.
#include <cstring>

#include "vm/machine.h"
#include "vm/syscalls.h"

uint16_t KT_Rstack(uint16_t offset) { return RDmem2((uint16_t)(SP + offset)); }

void DataRead(void *dst, uint16_t addr, size_t len) {
    KT_charge(len);
    uint8_t *out = (uint8_t *)dst;
    while (len) {
        size_t run = DATA_SIZE - addr;
        if (run > len) run = len;
        memcpy(out, MemData + addr, run);
        out += run;
        len -= run;
        addr = (uint16_t)(addr + run);
    }
}

void DataWrite(uint16_t addr, const void *src, size_t len) {
    KT_charge(len);
    const uint8_t *in = (const uint8_t *)src;
    while (len) {
        size_t run = DATA_SIZE - addr;
        if (run > len) run = len;
        memmove(MemData + addr, in, run);
        in += run;
        len -= run;
        addr = (uint16_t)(addr + run);
    }
}

size_t DataStrlen(uint16_t addr) {
    size_t n = 0;
    while (n < DATA_SIZE && MemData[(uint16_t)(addr + n)]) n++;
    KT_charge(n);
    return n;
}

size_t DataString(char *dst, size_t cap, uint16_t addr) {
    size_t n = DataStrlen(addr);
    size_t copy = n < cap - 1 ? n : cap - 1;
    DataRead(dst, addr, copy);
    dst[copy] = 0;
    return n;
}
