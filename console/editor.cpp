// The one-line editor of system call 93: a fixed-width field at the cursor,
// pre-filled from the program's buffer.
#include <cstring>

#include "console/console.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

uint8_t VgsIns;

enum {
    WIDTH_MASK = 0x7F,
    MODE_COPY_ON_KEY = 0x01,  // high byte: a special key hands the text back too
    MODE_KEY_RESULTS = 0x02,  // high byte: Enter and Esc give 10 and 27
    // Editing keys, as 0x80 + their index in Kval2.
    E_LEFT = 0x82, E_RIGHT = 0x83, E_HOME = 0x86, E_END = 0x87,
    E_INS = 0x8A, E_DEL = 0x8B, E_BS = 0x8C,
};

struct Field {
    char text[BUF_SIZE];  // at most w characters, and NULs up to index w
    uint16_t x0, y0;      // origin on the screen
    uint16_t w;           // width = longest text
    uint16_t c;           // editing cursor, 0..n
    uint16_t n;           // text length at the last redraw
};

// Draws the text, then blanks to the width; everything after the text is
// made NUL, and a character pushed past the width is gone.
static void redraw(Field *f) {
    Vgotoxy(f->x0, f->y0);
    bool ended = false;
    f->n = f->w;
    for (uint16_t i = 0; i < f->w; i++) {
        if (!ended && !f->text[i]) {
            ended = true;
            f->n = i;
        }
        if (ended) f->text[i] = 0;
        Vputc(ended ? ' ' : (uint8_t)f->text[i]);
    }
    f->text[f->w] = 0;
}

// Removes the character at c; the NUL at w moves along.
static void delete_at(Field *f) {
    memmove(f->text + f->c, f->text + f->c + 1, (size_t)(f->w - f->c));
}

static void put_printable(Field *f, uint8_t key) {
    if (VgsIns) memmove(f->text + f->c + 1, f->text + f->c, (size_t)(f->w - f->c));
    f->text[f->c++] = (char)key;
}

static void hand_back(const Field *f, uint16_t addr) {
    DataWrite(addr, f->text, f->n);
    WRmem1((uint16_t)(addr + f->n), 0);
}

// Internal code of a key: 0x80 + its index in Kval2, or the key itself.
static uint16_t internal_code(uint16_t key) {
    for (int i = 0; i < KVAL_COUNT; i++)
        if (key == Kval2[i]) return (uint16_t)(0x80 + i);
    return key;
}

uint16_t Vgets(uint16_t addr, uint16_t lengthword) {
    Field f;
    memset(f.text, 0, sizeof f.text);
    f.w = lengthword & WIDTH_MASK;
    uint8_t mode = (uint8_t)(lengthword >> 8);
    for (uint16_t i = 0; i < f.w; i++) {
        uint8_t b = RDmem1((uint16_t)(addr + i));
        if (!b) break;
        f.text[i] = (char)b;
    }
    f.x0 = Vxpos;
    f.y0 = Vypos;
    f.c = 0;
    bool draw = true, place = true;
    for (;;) {
        if (draw) redraw(&f);
        if (draw || place) Vgotoxy((uint16_t)(f.x0 + f.c), f.y0);
        draw = place = false;
        uint16_t key = Vkey();
        uint16_t code = internal_code(key);
        switch (code) {
        case 10:
        case 13:
            hand_back(&f, addr);
            return (mode & MODE_KEY_RESULTS) ? 10 : f.n;
        case 27:
            return (mode & MODE_KEY_RESULTS) ? 27 : 0xFFFF;
        case E_LEFT:
            if (f.c) f.c--;
            place = true;
            continue;
        case E_RIGHT:
            if (f.c < f.n) f.c++;
            place = true;
            continue;
        case E_HOME:
            f.c = 0;
            place = true;
            continue;
        case E_END:
            f.c = f.n;
            place = true;
            continue;
        case E_INS:
            VgsIns = VgsIns ? 0 : 0xFF;
            place = true;
            continue;
        case E_BS:
            if (!f.c) continue;
            f.c--;
            delete_at(&f);
            draw = true;
            continue;
        case E_DEL:
            delete_at(&f);
            draw = true;
            continue;
        }
        if (code >= 32 && code <= 126) {
            if (f.c < f.w) {
                put_printable(&f, (uint8_t)code);
                draw = true;
            }
            continue;
        }
        // Other special keys (cursor up and down, pages, function keys,
        // Ctrl combinations) end the input when the program asks for them.
        if ((key & 0x300) && mode) {
            if (mode & MODE_COPY_ON_KEY) hand_back(&f, addr);
            return key;
        }
    }
}

void LIBVgets() { ACC = Vgets(Arg1(), Arg0()); }
