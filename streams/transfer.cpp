// Character, string, line and block transfers between the data space and the
// streams: host streams 1..10, RAM-drive files 11..20. Character and string
// writes to the standard streams are copied to the capture stream first.
#include <cstring>

#include "streams/streams.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

static bool captured(uint16_t n) { return CapFile && is_standard_stream(n); }

// The host stream to read stream n from; standard input read through a
// stream first leaves raw keyboard mode.
static FILE *read_host(uint16_t n) {
    FILE *f = Xhost(n);
    if (f && n == 1) KBstd();
    return f;
}

uint16_t XFput(const uint8_t *buffer, uint16_t length, uint16_t stream) {
    KT_charge(length);  // the fuzz build's work budget; nothing otherwise
    if (is_ram_stream(stream)) {
        uint16_t done = 0;
        while (done < length && !(RDputc(buffer[done], ram_file(stream)) & 0xFF00)) done++;
        return done;
    }
    FILE *f = Xhost(stream);
    if (!f) return 0;
    size_t done = fwrite(buffer, 1, length, f);
    if (done < length) NoteWriteFailed(f);
    return (uint16_t)done;
}

uint16_t XFget(uint8_t *buffer, uint16_t length, uint16_t stream) {
    KT_charge(length);
    if (is_ram_stream(stream)) {
        uint16_t done = 0;
        while (done < length) {
            uint16_t c = RDgetc(ram_file(stream));
            if (c & 0xFF00) break;
            buffer[done++] = (uint8_t)c;
        }
        return done;
    }
    FILE *f = read_host(stream);
    if (!f) return 0;
    return (uint16_t)fread(buffer, 1, length, f);
}

void Xputc(uint8_t ch, uint16_t stream) {
    ACC = 0xFFFF;
    if (is_ram_stream(stream)) {
        ACC = RDputc(ch, ram_file(stream));
        return;
    }
    if (!is_host_stream(stream)) return;
    if (captured(stream)) Xputc(ch, CapFile);
    FILE *f = OSfiles[stream - 1];
    if (!f) return;
    ACC = ch;
    // The result stays the character; only lost standard output is noted.
    if (putc_unlocked(ch, f) == EOF) NoteWriteFailed(f);
}

uint16_t XFputs(const char *text, uint16_t stream) {
    if (is_ram_stream(stream)) {
        uint16_t last = 0;
        for (; *text; text++) {
            last = RDputc((uint8_t)*text, ram_file(stream));
            if (last & 0xFF00) return 0xFFFF;
        }
        return last;
    }
    if (!is_host_stream(stream)) return 0xFFFF;
    if (captured(stream)) XFputs(text, CapFile);
    FILE *f = OSfiles[stream - 1];
    if (!f) return 0xFFFF;
    int r = fputs(text, f);
    if (r < 0) {
        NoteWriteFailed(f);
        return 0xFFFF;
    }
    return (uint16_t)r;
}

// Reads a line into buffer (size + 1 bytes) and sets *len to the characters
// stored; host lines drop every carriage return, RAM-drive lines keep them.
static uint8_t read_text_line(char *buffer, uint16_t size, uint16_t stream, uint16_t *len) {
    *len = 0;
    buffer[0] = 0;
    if (size == 0) return 0;  // nothing can be stored: read as end of file
    uint16_t n = 0;
    uint8_t got;
    if (is_ram_stream(stream)) {
        uint16_t c = 0;
        while (n < size && !((c = RDgetc(ram_file(stream))) & 0xFF00) && c != '\n')
            buffer[n++] = (char)c;
        got = (n || c == '\n') ? 0xFF : 0;
    } else {
        FILE *f = read_host(stream);
        if (!f) return 0;
        int c = 0;
        while (n < size && (c = getc_unlocked(f)) != EOF && c != '\n')
            if (c != '\r') buffer[n++] = (char)c;
        got = (c == EOF && n == 0) ? 0 : 0xFF;
    }
    buffer[n] = 0;
    *len = n;
    return got;
}

uint8_t XFgets(char *buffer, uint16_t size, uint16_t stream) {
    uint16_t len;
    return read_text_line(buffer, size, stream, &len);
}

// Block transfers on the data space: a buffer that runs past 0xFFFF goes on
// at data address 0, so no transfer leaves the data space.
static uint16_t move_part(uint8_t *at, uint16_t length, uint16_t stream, bool writing) {
    return writing ? XFput(at, length, stream) : XFget(at, length, stream);
}

static uint16_t move_block(uint16_t addr, uint16_t length, uint16_t stream, bool writing) {
    uint32_t first = DATA_SIZE - addr;
    if (length <= first) return move_part(MemData + addr, length, stream, writing);
    uint16_t done = move_part(MemData + addr, (uint16_t)first, stream, writing);
    if (done < first) return done;
    return (uint16_t)(done + move_part(MemData, (uint16_t)(length - first), stream, writing));
}

static uint16_t put_block(uint16_t addr, uint16_t length, uint16_t stream) {
    return move_block(addr, length, stream, true);
}

static uint16_t get_block(uint16_t addr, uint16_t length, uint16_t stream) {
    return move_block(addr, length, stream, false);
}

void LIBfput() { ACC = put_block(Arg2(), Arg1(), Arg0()); }

void LIBfget() { ACC = get_block(Arg2(), Arg1(), Arg0()); }

// Items count when they moved at least one byte.
static void items(uint16_t (*transfer)(uint16_t, uint16_t, uint16_t)) {
    uint16_t stream = Arg0(), count = Arg1(), size = Arg2(), addr = Arg3();
    ACC = 0;
    while (ACC < count) {
        if (transfer(addr, size, stream) == 0) break;
        ACC++;
        addr = (uint16_t)(addr + size);
    }
}

void LIBfwrite() { items(put_block); }

void LIBfread() { items(get_block); }

void LIBputchar() { Xputc((uint8_t)Arg0(), 2); }

// The processor's loop serves these two itself on streams 4..10 (Xfile),
// reading the slots with ArgSlot as Arg0 and Arg1 do here.
void LIBputc() {
    uint16_t n = Arg0();
    uint8_t ch = (uint8_t)Arg1();
    if (FILE *f = Xfile(n)) {
        ACC = XputcFile(ch, f);
        return;
    }
    Xputc(ch, n);
}

static char Text[TEXT_BUF_SIZE];

void LIBfputs() {
    DataString(Text, sizeof Text, Arg1());
    ACC = XFputs(Text, Arg0());
}

void LIBputs() {
    DataString(Text, sizeof Text, Arg0());
    ACC = XFputs(Text, 2);
}

void LIBgetchar() {
    KBstd();
    int c = getchar();
    ACC = c == EOF ? 0xFFFF : (uint16_t)c;
}

void LIBgetc() {
    uint16_t n = Arg0();
    ACC = 0xFFFF;
    if (is_ram_stream(n)) {
        ACC = RDgetc(ram_file(n));
        return;
    }
    FILE *f = read_host(n);
    if (!f) return;
    ACC = XgetcFile(f);
}

// The line lands in the data space with its NUL, wrapping past 0xFFFF.
static void read_line(uint16_t addr, uint16_t size, uint16_t stream) {
    static char line[TEXT_BUF_SIZE];
    ACC = addr;
    uint16_t len;
    uint8_t got = read_text_line(line, size, stream, &len);
    DataWrite(addr, line, (size_t)len + 1);
    if (!got) ACC = 0;
}

void LIBfgets() { read_line(Arg2(), Arg1(), Arg0()); }

void LIBgets() { read_line(Arg1(), Arg0(), 1); }
