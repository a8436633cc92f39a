// The stream table and the transfers on host streams.
#include "streams/streams.h"

#include "vm/host.h"
#include "vm/machine.h"

FILE *OSfiles[STREAM_SLOTS];
uint16_t CapFile;

static FILE *host_stream(uint16_t n) {
    return n >= 1 && n <= STREAM_SLOTS ? OSfiles[n - 1] : nullptr;
}

uint16_t Xclose(uint16_t n) {
    if (n >= 1 && n <= 3) return 0;
    if (n >= 4 && n <= STREAM_SLOTS) {
        FILE *f = OSfiles[n - 1];
        if (f) {
            if (fclose(f) != 0) return 0xFFFF;
            OSfiles[n - 1] = nullptr;
        }
        return 0;
    }
    return 0xFFFF;
}

uint16_t XFput(const uint8_t *buffer, uint16_t length, uint16_t stream) {
    FILE *f = host_stream(stream);
    return f ? (uint16_t)fwrite(buffer, 1, length, f) : 0;
}

uint16_t XFget(uint8_t *buffer, uint16_t length, uint16_t stream) {
    FILE *f = host_stream(stream);
    if (!f) return 0;
    if (stream == 1) KBstd();
    return (uint16_t)fread(buffer, 1, length, f);
}

void Xputc(uint8_t ch, uint16_t stream) {
    ACC = 0xFFFF;
    FILE *f = host_stream(stream);
    if (!f) return;
    ACC = ch;
    putc(ch, f);
}

uint16_t XFputs(const char *text, uint16_t stream) {
    FILE *f = host_stream(stream);
    if (!f) return 0xFFFF;
    return fputs(text, f) < 0 ? 0xFFFF : 0;
}

uint8_t XFgets(char *buffer, uint16_t size, uint16_t stream) {
    FILE *f = host_stream(stream);
    buffer[0] = 0;
    if (!f) return 0;
    if (stream == 1) KBstd();
    uint16_t len = 0;
    int ch = 0;
    while (len < size && (ch = getc(f)) != EOF && ch != '\n')
        if (ch != '\r') buffer[len++] = (char)ch;
    buffer[len] = 0;
    return (ch == EOF && len == 0) ? 0 : 0xFF;
}
