// Host file names: the file-name translation mode, which lets programs name
// files in any case on a host whose names are case-sensitive, and the ASCII
// case converters.
#include <cstring>

#include "fs/fs.h"
#include "options/options.h"
#include "vm/machine.h"

static char to_upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; }
static char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; }

void Strupr(char *text) {
    for (; *text; text++) *text = to_upper(*text);
}

void Strlwr(char *text) {
    for (; *text; text++) *text = to_lower(*text);
}

void StruprAt(uint16_t addr) {
    for (size_t n = 0; n < 0x10000u; n++, addr++) {
        char c = (char)RDmem1(addr);
        if (!c) return;
        WRmem1(addr, (uint8_t)to_upper(c));
    }
}

void StrlwrAt(uint16_t addr) {
    for (size_t n = 0; n < 0x10000u; n++, addr++) {
        char c = (char)RDmem1(addr);
        if (!c) return;
        WRmem1(addr, (uint8_t)to_lower(c));
    }
}

// One pass with a read and a write position: the write position stays put
// on a separator that another separator follows, so a run becomes one slash.
void FIXfile(uint16_t addr) {
    uint16_t out = addr;
    for (size_t n = 0; n < 0x10000u; n++) {
        uint16_t in = (uint16_t)(addr + n);
        char c = to_lower((char)RDmem1(in));
        WRmem1(out, (uint8_t)c);
        if (!c) return;
        if (c == '\\') WRmem1(out, '/');
        char next = (char)RDmem1((uint16_t)(in + 1));
        bool run = (c == '/' || c == '\\') && (next == '/' || next == '\\');
        if (!run) out++;
    }
}

// Notes which cases of letters the region holds, as retry bits: lower-case
// retry when it has capitals, upper-case retry when it has small letters.
static uint8_t retry_bits(const char *region) {
    uint8_t bits = 0;
    for (; *region; region++) {
        if (*region >= 'A' && *region <= 'Z') bits |= OPT_LOWER;
        if (*region >= 'a' && *region <= 'z') bits |= OPT_UPPER;
    }
    return bits;
}

FILE *UFopen(const char *path, const char *mode) {
    char name[BUF_SIZE];
    size_t len = strlen(path);
    if (len >= BUF_SIZE) return nullptr;
    memcpy(name, path, len + 1);
    char *region = name + (DRbas < len ? DRbas : len);
    uint8_t policy = Opt;
    uint8_t found = (policy & OPT_RECOVER) ? retry_bits(region) : 0;
    for (;;) {
        if (policy & OPT_LOWER) {
            policy &= (uint8_t)~OPT_LOWER;
            Strlwr(region);
        } else if (policy & OPT_UPPER) {
            policy &= (uint8_t)~OPT_UPPER;
            Strupr(region);
        }
        Dprintf("Fo'%s'%s'\n", name, mode);
        FILE *f = fopen(name, mode);
        if (f) return f;
        if (policy & OPT_RECOVER) policy = found;
        if (!(policy & (OPT_LOWER | OPT_UPPER))) return nullptr;
    }
}
