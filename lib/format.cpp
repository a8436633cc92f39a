// The program's formatter and scanner, and the formatted I/O calls built on
// them. Formats, %s texts and scanned strings live in the data space.
#include "lib/lib.h"
#include "streams/streams.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

// Where the formatter writes: a host buffer or the data space, and how many
// characters fit there before the NUL.
static char *OutHost;
static uint16_t OutData;
static uint32_t OutCount, OutRoom;

// The format byte at index i; a format without a NUL ends after one lap.
static uint8_t format_at(uint16_t format, uint32_t i) {
    return i < DATA_SIZE ? RDmem1((uint16_t)(format + i)) : 0;
}

static bool out_full() { return OutCount >= OutRoom; }

static void emit(uint8_t ch) {
    if (out_full()) return;
    if (OutHost) OutHost[OutCount] = (char)ch;
    else WRmem1((uint16_t)(OutData + OutCount), ch);
    OutCount++;
}

static void emit_repeat(uint8_t ch, uint32_t n) {
    for (uint32_t i = 0; i < n && !out_full(); i++) emit(ch);
}

// The text of one field: host characters, or a string in the data space.
static const char *FieldHost;
static uint16_t FieldData;

static uint8_t field_at(uint32_t i) {
    return FieldHost ? (uint8_t)FieldHost[i] : RDmem1((uint16_t)(FieldData + i));
}

// Right-justified fields are padded first, every text is cut at a width that
// is not 0, and left-justified fields are padded behind.
static void emit_field(uint32_t len, uint16_t width, bool left, uint8_t pad) {
    if (width != 0 && !left && len < width) emit_repeat(pad, width - len);
    uint32_t copy = width != 0 && len > width ? width : len;
    for (uint32_t i = 0; i < copy && !out_full(); i++) emit(field_at(i));
    if (width != 0 && left) emit_repeat(pad, width - copy);
}

// Digits by repeated unsigned 16-bit division, at least one.
static uint32_t number_text(char *text, uint16_t value, uint16_t base) {
    char rev[16];
    uint32_t n = 0;
    do {
        rev[n++] = "0123456789ABCDEF"[value % base];
        value = (uint16_t)(value / base);
    } while (value != 0);
    for (uint32_t i = 0; i < n; i++) text[i] = rev[n - 1 - i];
    return n;
}

static void give_back_argument() { FMTap = (uint16_t)(FMTap + 2); }

// One item after its '%': flags, width, the argument and the field. Returns
// the number of format bytes it took, or 0 when the format ended inside it.
static uint32_t format_item(uint16_t format, uint32_t i) {
    uint32_t start = i;
    bool left = false;
    uint8_t c = format_at(format, i);
    if (c == '-') {
        left = true;
        c = format_at(format, ++i);
    }
    uint8_t pad = c == '0' ? '0' : ' ';
    uint16_t width = 0;
    for (; c >= '0' && c <= '9'; c = format_at(format, ++i)) width = (uint16_t)(width * 10 + (c - '0'));
    uint16_t arg = VAarg();
    char text[16];
    FieldHost = text;
    uint32_t len = 0;
    switch (c) {
    case 0:  // a '%' at the end: an empty field, and the text ends
        give_back_argument();
        emit_field(0, width, left, pad);
        return 0;
    case 'c':
        text[0] = (char)arg;
        len = (uint8_t)arg ? 1 : 0;
        break;
    case 'd':
        if (arg & 0x8000) {
            emit('-');
            if (width != 0) width--;
            arg = (uint16_t)(0u - arg);
        }
        len = number_text(text, arg, 10);
        break;
    case 'u': len = number_text(text, arg, 10); break;
    case 'o': len = number_text(text, arg, 8); break;
    case 'x': len = number_text(text, arg, 16); break;
    case 's':
        FieldHost = nullptr;
        FieldData = arg;
        len = DataStrlen(arg);
        break;
    default:  // '%' and unknown conversions: the character itself
        give_back_argument();
        text[0] = (char)c;
        len = 1;
        break;
    }
    emit_field(len, width, left, pad);
    return i + 1 - start;
}

// The format walk shared by both destinations; the caller has set the
// destination and its room. Returns the length written.
static uint16_t format_text() {
    uint16_t format = VAarg();
    OutCount = 0;
    for (uint32_t i = 0; !out_full();) {
        uint8_t ch = format_at(format, i++);
        if (ch == 0) break;
        if (ch != '%') {
            emit(ch);
            continue;
        }
        uint32_t used = format_item(format, i);
        if (used == 0) break;
        i += used;
    }
    return (uint16_t)OutCount;
}

uint16_t _LIBformat_(char *out) {
    OutHost = out;
    OutRoom = BUF_SIZE - 1;
    uint16_t len = format_text();
    out[len] = 0;
    return len;
}

uint16_t _LIBformatData_(uint16_t out) {
    OutHost = nullptr;
    OutData = out;
    OutRoom = 0xFFFFu - out;  // the NUL lands at 0xFFFF at the latest
    uint16_t len = format_text();
    WRmem1((uint16_t)(out + len), 0);
    return len;
}

// Scanner digit value: above the base (or 0xFF) ends the number.
static uint8_t scan_digit(uint8_t ch) {
    if (ch >= '0' && ch <= '9') return (uint8_t)(ch - '0');
    if (ch > 0x60) return (uint8_t)(ch - 0x57);
    if (ch > 0x40) return (uint8_t)(ch - 0x37);
    return 0xFF;
}

static bool is_blank(uint8_t ch) { return _CT_is(ch, CT_BLANK) != 0; }

// Reads a number at *pos and stores it at dest; true when a digit was taken.
static bool scan_number(const uint8_t *in, size_t *pos, uint16_t dest, uint16_t base,
                        uint16_t width, bool negative) {
    uint16_t value = 0;
    uint32_t digits = 0;
    while (width == 0 || digits < width) {
        uint8_t d = scan_digit(in[*pos]);
        if (d >= base) break;
        value = (uint16_t)(value * base + d);
        digits++;
        (*pos)++;
    }
    WRmem2(dest, negative ? (uint16_t)(0u - value) : value);
    return digits != 0;
}

// %c: from the position before the blanks; a NUL is stored but ends the copy.
static bool scan_chars(const uint8_t *in, size_t *pos, uint16_t dest, uint16_t width) {
    uint32_t n = width ? width : 1, k = 0;
    for (; k < n; k++) {
        uint8_t ch = in[*pos];
        WRmem1((uint16_t)(dest + k), ch);
        if (ch == 0) break;
        (*pos)++;
    }
    if (width != 0) WRmem1((uint16_t)(dest + k), 0);
    return k != 0;
}

static bool scan_string(const uint8_t *in, size_t *pos, uint16_t dest, uint16_t width) {
    uint32_t k = 0;
    for (; in[*pos] && !is_blank(in[*pos]) && (width == 0 || k < width); k++, (*pos)++)
        WRmem1((uint16_t)(dest + k), in[*pos]);
    WRmem1((uint16_t)(dest + k), 0);
    return k != 0;
}

uint16_t _LIBscan_(const char *text) {
    const uint8_t *in = (const uint8_t *)text;
    uint16_t format = VAarg(), count = 0;
    size_t pos = 0;
    for (uint32_t i = 0;;) {
        uint8_t f = format_at(format, i++);
        if (f == 0) return count;
        if (is_blank(f)) continue;
        size_t before_blanks = pos;
        while (is_blank(in[pos])) pos++;
        if (f != '%') {  // a literal that does not match is passed over
            if (in[pos] == f) pos++;
            continue;
        }
        uint16_t dest = VAarg(), width = 0;
        uint8_t c = format_at(format, i);
        for (; c >= '0' && c <= '9'; c = format_at(format, ++i)) width = (uint16_t)(width * 10 + (c - '0'));
        i++;
        bool consumed = false;
        switch (c) {
        case '%':
            if (in[pos] == '%') pos++;
            break;
        case 'c':
            pos = before_blanks;
            consumed = scan_chars(in, &pos, dest, width);
            break;
        case 's': consumed = scan_string(in, &pos, dest, width); break;
        case 'd': {
            bool negative = in[pos] == '-';
            if (negative) pos++;
            consumed = scan_number(in, &pos, dest, 10, width, negative);
            break;
        }
        case 'u': consumed = scan_number(in, &pos, dest, 10, width, false); break;
        case 'o': consumed = scan_number(in, &pos, dest, 8, width, false); break;
        case 'x': consumed = scan_number(in, &pos, dest, 16, width, false); break;
        case 'b': consumed = scan_number(in, &pos, dest, 2, width, false); break;
        default: return 0;  // also a '%' at the end of the format
        }
        if (consumed) count++;
    }
}

void LIB_format_() {
    FMTap = Arg1();
    ACC = _LIBformatData_(Arg0());
}

// While the program runs, Buffer is these calls' scratch: the loader has
// finished with it, and refills it only while LIBexec loads a program.
void LIBprintf() {
    VAstart();
    uint16_t len = _LIBformat_(Buffer);
    XFputs(Buffer, 2);
    ACC = len;
}

void LIBfprintf() {
    VAstart();
    uint16_t stream = VAarg();
    uint16_t len = _LIBformat_(Buffer);
    XFputs(Buffer, stream);
    ACC = len;
}

void LIBsprintf() {
    VAstart();
    uint16_t out = VAarg();
    ACC = _LIBformatData_(out);
}

// Reads one line of at most 127 characters into Buffer and scans it.
static void scan_line(uint16_t stream) {
    ACC = XFgets(Buffer, BUF_SIZE - 1, stream) == 0xFF ? _LIBscan_(Buffer) : 0xFFFF;
}

void LIBscanf() {
    VAstart();
    scan_line(1);
}

void LIBfscanf() {
    VAstart();
    scan_line(VAarg());
}

// The input text is copied first: the destinations may lie inside it.
static char ScanInput[TEXT_BUF_SIZE];

void LIBsscanf() {
    VAstart();
    DataString(ScanInput, sizeof ScanInput, VAarg());
    ACC = _LIBscan_(ScanInput);
}
