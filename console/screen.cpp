// The 80 x 25 screen: the program's text and ANSI sequences on standard
// output, with the cursor position that this output produces.
#include "console/console.h"
#include "lib/lib.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

uint16_t Vxpos, Vypos;

// PC attribute order (bit 0 blue, bit 2 red) to ANSI order (bit 0 red,
// bit 2 blue).
const uint8_t VCtr[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

enum {
    SCREEN_COLS = 80,
    BOTTOM_ROW = 24,
    SCROLL_ROW = 99,  // beyond any terminal: it puts the cursor on its last row
};

void Vgotoxy(uint16_t x, uint16_t y) {
    Printf("\x1b[%u;%uH", (unsigned)y + 1, (unsigned)x + 1);
    Vxpos = x;
    Vypos = y;
}

void VFcolor(uint8_t c) { Printf("\x1b[38;5;%um", (unsigned)VCtr[c & 15]); }

void VBcolor(uint8_t c) { Printf("\x1b[48;5;%um", (unsigned)VCtr[c & 15]); }

void Vcolor(uint8_t attr) {
    VFcolor(attr);
    VBcolor((uint8_t)(attr >> 4));
}

void LIBVclscr() {
    Vxpos = 0;
    Vypos = 0;
    Ps("\x1b[H\x1b[J");
}

void LIBVcleos() { Ps("\x1b[J"); }

void LIBVcleol() { Ps("\x1b[K"); }

// On the bottom row the last column is never written, so the terminal
// cannot scroll by itself.
static uint16_t row_limit() { return Vypos < BOTTOM_ROW ? SCREEN_COLS : SCREEN_COLS - 1; }

void Vputc(uint8_t b) {
    switch (b) {
    case 0x08:
        Pc(b);
        if (Vxpos) Vxpos--;
        return;
    case 0x0A:
        // A line feed on the bottom row scrolls: send the cursor to the
        // terminal's own last row first.
        if (Vypos == BOTTOM_ROW) Vgotoxy(0, SCROLL_ROW);
        Pc(b);
        Vxpos = 0;
        return;
    case 0x0D:
        Pc(b);
        Vxpos = 0;
        return;
    case 0x85: LIBVclscr(); return;
    case 0x86: LIBVcleos(); return;
    case 0x87: LIBVcleol(); return;
    case 0x88: Vcolor(0x70); return;
    case 0x89: Vcolor(0x07); return;
    }
    if (Vxpos < row_limit()) {
        Pc(b);
        Vxpos++;
    }
}

void Vputs(const char *text) {
    while (*text) Vputc((uint8_t)*text++);
}

void LIBVcursor() {}

void LIBVopen() {
    Vcolor((uint8_t)Arg0());
    LIBVclscr();
}

void LIBVclose() {
    Ps("\x1b[0m");
    LIBVclscr();
}

void LIBVputc() { Vputc((uint8_t)Arg0()); }

void LIBVputs() {
    uint16_t addr = Arg0();
    for (uint32_t i = 0; i < DATA_SIZE; i++) {
        uint8_t b = RDmem1((uint16_t)(addr + i));
        if (!b) break;
        Vputc(b);
    }
}

// The formatter never writes more than 127 characters and a NUL, so a
// longer text is cut at 127.
void LIBVprintf() {
    char text[BUF_SIZE];
    VAstart();
    ACC = _LIBformat_(text);
    Vputs(text);
}

void LIBVcolor() { Vcolor((uint8_t)Arg0()); }

void LIBVFcolor() { VFcolor((uint8_t)Arg0()); }

void LIBVBcolor() { VBcolor((uint8_t)Arg0()); }

void LIBVgotoxy() { Vgotoxy(Arg1(), Arg0()); }
