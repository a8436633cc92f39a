// Host file names: the file-name translation mode, which lets programs name
// files in any case on a host whose names are case-sensitive, the case
// converters of texts and the folding of separators.
#include <cstring>

#include "fs/fs.h"
#include "lib/lib.h"
#include "options/options.h"
#include "vm/machine.h"

// Every case conversion here is the library's single-byte rule.
void Strupr(char *text) {
    for (; *text; text++) *text = (char)Toupper((uint8_t)*text);
}

void Strlwr(char *text) {
    for (; *text; text++) *text = (char)Tolower((uint8_t)*text);
}

// Converts the text at a data address in place, byte by byte with rule.
static void convert_at(uint16_t addr, uint8_t (*rule)(uint8_t)) {
    for (size_t n = 0; n < DATA_SIZE; n++, addr++) {
        uint8_t c = RDmem1(addr);
        if (!c) return;
        WRmem1(addr, rule(c));
    }
}

void StruprAt(uint16_t addr) { convert_at(addr, Toupper); }

void StrlwrAt(uint16_t addr) { convert_at(addr, Tolower); }

size_t fold_separators(char *text, size_t start, size_t end) {
    size_t out = start;
    for (size_t in = start; in < end && text[in]; in++) {
        char c = (char)ISdir((unsigned char)text[in]);
        if (c == '/' && out > 0 && text[out - 1] == '/') continue;
        text[out++] = c;
    }
    return out;
}

// Room for a whole data space and a NUL.
static char FoldText[TEXT_BUF_SIZE];

// Folded in a host copy, with the result of one pass in place with a read
// and a write position: the name only gets shorter, and the bytes after its
// new NUL stay as they were. A name without a NUL in the data space is
// folded as its 65536 bytes and gets none.
void FIXfile(uint16_t addr) {
    size_t len = DataString(FoldText, sizeof FoldText, addr);
    Strlwr(FoldText);
    size_t out = fold_separators(FoldText, 0, len);
    FoldText[out] = 0;
    DataWrite(addr, FoldText, len < DATA_SIZE ? out + 1 : out);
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

FILE *UFopen(const char *path, const char *mode, size_t root) {
    char name[BUF_SIZE];
    size_t len = strlen(path);
    if (len >= BUF_SIZE) return nullptr;
    memcpy(name, path, len + 1);
    char *region = name + (root < len ? root : len);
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
