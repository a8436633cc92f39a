// String and byte-range calls on the data space. Every index wraps modulo
// 65536 and every scan for a NUL ends after 65536 bytes.
#include <cstring>

#include "fs/fs.h"
#include "lib/lib.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

// Host copies for the calls that search: big enough for a whole data space.
static uint8_t SearchText[DATA_SIZE];
static uint8_t SearchPattern[DATA_SIZE];

static uint8_t MoveBuffer[DATA_SIZE];

// Moves len bytes as through a separate buffer. Choosing the direction by
// comparing the two addresses is not enough once a range runs past 0xFFFF:
// a source at 0xFFFD lies below a destination at 1 and still compares higher.
static void move_bytes(uint16_t dst, uint16_t src, uint32_t len) {
    DataRead(MoveBuffer, src, len);
    DataWrite(dst, MoveBuffer, len);
}

// Copies the string at src with its NUL to dst; returns the address of the
// NUL written. A string without a NUL in the data space is copied as its
// first 65535 bytes and a NUL.
static uint16_t copy_string(uint16_t dst, uint16_t src) {
    uint32_t len = DataStrlen(src);
    if (len >= DATA_SIZE) len = DATA_SIZE - 1;
    // The length is fixed first, so overlapping ranges cannot run away.
    move_bytes(dst, src, len);
    uint16_t end = (uint16_t)(dst + len);
    WRmem1(end, 0);
    return end;
}

void LIBstrcpy() {
    copy_string(Arg1(), Arg0());
    ACC = Arg1();
}

void LIBstrncpy() {
    uint16_t dst = Arg2(), src = Arg1(), count = Arg0();
    bool ended = false;
    for (uint32_t i = 0; i < count; i++) {
        uint8_t ch = ended ? 0 : RDmem1((uint16_t)(src + i));
        if (ch == 0) ended = true;
        WRmem1((uint16_t)(dst + i), ch);
    }
    ACC = dst;
}

void LIBstrcat() {
    uint16_t dst = Arg1();
    copy_string((uint16_t)(dst + DataStrlen(dst)), Arg0());
    ACC = dst;
}

// Compares count bytes at a and b, stopping early at a NUL both share when
// at_nul is set: 0xFFFF when the first differing byte is smaller at a, 1
// when it is larger, 0 when none differs.
static uint16_t compare_bytes(uint16_t a, uint16_t b, uint32_t count, bool at_nul) {
    for (uint32_t i = 0; i < count; i++) {
        uint8_t ca = RDmem1((uint16_t)(a + i)), cb = RDmem1((uint16_t)(b + i));
        if (ca != cb) return ca < cb ? 0xFFFF : 1;
        if (at_nul && ca == 0) return 0;
    }
    return 0;
}

void LIBstrcmp() { ACC = compare_bytes(Arg1(), Arg0(), DATA_SIZE, true); }

uint16_t Strbeg(uint16_t string, uint16_t prefix) {
    for (uint32_t i = 0; i < DATA_SIZE; i++) {
        uint8_t p = RDmem1((uint16_t)(prefix + i));
        if (p == 0) return 1;
        if (RDmem1((uint16_t)(string + i)) != p) return 0;
    }
    return 1;
}

void LIBstrbeg() { ACC = Strbeg(Arg1(), Arg0()); }

// A data space without a NUL gives the largest length a word can hold.
void LIBstrlen() {
    size_t len = DataStrlen(Arg0());
    ACC = len >= DATA_SIZE ? 0xFFFF : (uint16_t)len;
}

void LIBstrchr() {
    uint16_t s = Arg1();
    uint8_t ch = (uint8_t)Arg0();
    ACC = 0;
    for (uint32_t i = 0; i < DATA_SIZE; i++) {
        uint8_t b = RDmem1((uint16_t)(s + i));
        if (b == ch) {
            ACC = (uint16_t)(s + i);
            return;
        }
        if (b == 0) return;
    }
}

void LIBmemset() {
    uint16_t dst = Arg2(), count = Arg0();
    uint8_t value = (uint8_t)Arg1();
    for (uint32_t i = 0; i < count; i++) WRmem1((uint16_t)(dst + i), value);
    ACC = dst;
}

// Overlapping ranges come out as through a separate buffer, also when one of
// them runs past 0xFFFF.
void LIBmemcpy() {
    uint16_t dst = Arg2(), src = Arg1(), count = Arg0();
    move_bytes(dst, src, count);
    ACC = dst;
}

// The case converters of the host-name layer, applied where the text lies.
void LIBstrupr() { StruprAt(Arg0()); }

void LIBstrlwr() { StrlwrAt(Arg0()); }

// ACC holds the number of argument words: the destination, then the sources.
void LIBconcat() {
    if (ACC == 0) return;  // no destination: nothing to write
    VAstart();
    uint16_t out = VAarg();
    for (ACC--; ACC != 0; ACC--) {
        uint16_t src = VAarg();
        for (uint32_t i = 0; i < DATA_SIZE; i++) {
            uint8_t b = RDmem1((uint16_t)(src + i));
            if (b == 0) break;
            WRmem1(out++, b);
        }
    }
    WRmem1(out, 0);
}

void LIBmemchr() {
    uint16_t s = Arg2(), count = Arg0();
    uint8_t ch = (uint8_t)Arg1();
    ACC = 0;
    for (uint32_t i = 0; i < count; i++)
        if (RDmem1((uint16_t)(s + i)) == ch) {
            ACC = (uint16_t)(s + i);
            return;
        }
}

void LIBmemcmp() { ACC = compare_bytes(Arg2(), Arg1(), Arg0(), false); }

// The source string is in slot 0, as for the other two-operand string calls.
void LIBstpcpy() { ACC = copy_string(Arg1(), Arg0()); }

// The string is read before the block is made: one that lies past the heap
// end would otherwise lose the bytes that the new header and end tag cover.
void LIBstrdup() {
    uint16_t src = Arg0();
    size_t len = DataStrlen(src);
    ACC = 0;
    if (len >= DATA_SIZE - 1) return;
    DataRead(MoveBuffer, src, len);
    ACC = Malloc((uint16_t)(len + 1));
    if (ACC == 0) return;
    DataWrite(ACC, MoveBuffer, len);
    WRmem1((uint16_t)(ACC + len), 0);
}

void LIBstrrev() {
    uint16_t s = Arg0();
    uint32_t len = DataStrlen(s);
    for (uint32_t i = 0, j = len; i + 1 < j; i++, j--) {
        uint16_t lo = (uint16_t)(s + i), hi = (uint16_t)(s + j - 1);
        uint8_t t = RDmem1(lo);
        WRmem1(lo, RDmem1(hi));
        WRmem1(hi, t);
    }
}

// The length is taken first: a 0 character clears the whole old string.
void LIBstrset() {
    uint16_t s = Arg1();
    uint8_t ch = (uint8_t)Arg0();
    uint32_t len = DataStrlen(s);
    for (uint32_t i = 0; i < len; i++) WRmem1((uint16_t)(s + i), ch);
}

// Searches host copies of both texts with a linear-time search, so that a
// program cannot make the search take quadratic time.
void LIBstrstr() {
    uint16_t s = Arg1(), p = Arg0();
    size_t slen = DataStrlen(s), plen = DataStrlen(p);
    ACC = 0;
    if (slen == 0 || plen > slen) return;
    if (plen == 0) {
        ACC = s;
        return;
    }
    DataRead(SearchText, s, slen);
    DataRead(SearchPattern, p, plen);
    const void *hit = memmem(SearchText, slen, SearchPattern, plen);
    if (hit) ACC = (uint16_t)(s + ((const uint8_t *)hit - SearchText));
}
