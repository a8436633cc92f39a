// Streams: the stream table, file operations, transfers and the RAM drive.
#pragma once
#include <cstdint>
#include <cstdio>

#include "vm/host.h"

enum {
    STREAM_STANDARD = 3,  // 1..3: the standard streams
    STREAM_FILE = 4,      // 4..10: host files
    STREAM_SLOTS = 10,    // stream numbers 1..10 use OSfiles[n - 1]
    STREAM_RAM = 11,    // 11..20 are RAM-drive files 0..9
    STREAM_LAST = 20,
    RD_FILES = 10,
    RD_SECTOR = 256,        // bytes of a sector
    RD_DATA = 254,          // data bytes of a sector; the link follows
    RD_MAX_SECTORS = 2048,  // what one bitmap sector can cover
    RD_WRITE = 0x8000,      // RDcoff: open for writing
};

// Stream table and capture.
extern FILE *OSfiles[STREAM_SLOTS];
extern uint16_t CapFile;  // capture stream, 0 = none

// The kinds of stream numbers: standard streams 1..3 (slots 0..2 of
// OSfiles), host files 4..10, RAM-drive files 11..20; anything else is no
// stream.
inline bool is_standard_stream(uint16_t n) { return n >= 1 && n <= STREAM_STANDARD; }
inline bool is_host_stream(uint16_t n) { return n >= 1 && n <= STREAM_SLOTS; }
inline bool is_file_stream(uint16_t n) { return n >= STREAM_FILE && n <= STREAM_SLOTS; }
inline bool is_ram_stream(uint16_t n) { return n >= STREAM_RAM && n <= STREAM_LAST; }
inline uint8_t ram_file(uint16_t n) { return (uint8_t)(n - STREAM_RAM); }
// The host's own standard streams: a slot may hold them, but they are never
// closed.
inline bool is_host_standard(const FILE *f) { return f == stdin || f == stdout || f == stderr; }

// Puts host into the slot of stream n (1..10), closing the file that slot
// held unless it is one of the host's standard streams.
void Xreplace(uint16_t n, FILE *host);
// The start-up call's setting of slots 1..3: the host's standard input,
// output and error, a file a reopen left there closed.
void XsetStandard();

// RAM-drive file digit 0..9 of a RAM-drive file name, 255 otherwise.
uint8_t XFname(const char *name);
// Opens the name at a data address with the mode text at a data address, as
// system call 2 does; leaves the stream number or 0 in ACC.
void Xopen(uint16_t mode, uint16_t name);
// Closes stream n: 0 on success, all ones on failure.
uint16_t Xclose(uint16_t n);
// What the exit call closes: Xclose of every stream 4 to 20, so the
// standard streams and the capture stream stay open.
void XcloseFiles();

// Flushes and closes every host file of the table, the capture stream and
// files a reopen put in the standard streams' slots included, and empties
// every slot; capture ends. The host's standard streams stay open.
void XcloseAll();
// XcloseAll, and the RAM drive dropped: the state before the first program.
// Used only by the fuzz harness between inputs.
void StreamsReset();

// Transfers between host memory and a stream.
uint16_t XFput(const uint8_t *buffer, uint16_t length, uint16_t stream);
uint16_t XFget(uint8_t *buffer, uint16_t length, uint16_t stream);
void Xputc(uint8_t ch, uint16_t stream);             // result in ACC
uint16_t XFputs(const char *text, uint16_t stream);  // 0xFFFF on failure
// Reads a line of at most size characters into a host buffer of size + 1
// bytes, dropping carriage returns on host streams. 0xFF: a line was read;
// 0: end of file, no stream, or size 0.
uint8_t XFgets(char *buffer, uint16_t size, uint16_t stream);
// The host stream behind stream numbers 1..10, nullptr for an empty slot or
// any other number.
inline FILE *Xhost(uint16_t stream) {
    return is_host_stream(stream) ? OSfiles[stream - 1] : nullptr;
}
// The host file behind streams 4..10, nullptr otherwise. These streams are
// never captured and never the keyboard, so a character moves straight
// between the host stream and ACC: the processor's loop serves getc and putc
// on them itself (XgetcFile, XputcFile), and the handlers use the same path.
inline FILE *Xfile(uint16_t stream) {
    return is_file_stream(stream) ? OSfiles[stream - 1] : nullptr;
}
inline uint16_t XgetcFile(FILE *f) {
    int c = getc_unlocked(f);
    return c == EOF ? 0xFFFF : (uint16_t)c;
}
// The result is the character: the host's own result is not looked at (a
// failed write shows at flush and close), except that a pipe without a
// reader ends the run.
inline uint16_t XputcFile(uint8_t ch, FILE *f) {
    if (putc_unlocked(ch, f) == EOF) CheckClosedPipe();
    return ch;
}

// RAM drive: a store of 256-byte sectors (sector 0 the allocation bitmap)
// holding ten files of chained sectors.
extern uint8_t *RDdrive;
extern uint16_t RDsize;  // sectors of the store, 0 = none
extern uint8_t RDletter;  // 0 = no RAM drive
extern uint16_t RDfsec[RD_FILES], RDcsec[RD_FILES], RDcoff[RD_FILES], RDeoff[RD_FILES];

uint16_t RDinit(uint16_t n);
uint16_t RDgetLink(uint16_t s);
void RDsetLink(uint16_t s, uint16_t v);
uint16_t RDalloc();
void RDrelChain(uint16_t s);
uint16_t RDopen(uint8_t d, uint16_t write);
// Whether RDopen(d, write) would succeed; nothing is changed.
bool RDwouldOpen(uint8_t d, uint16_t write);
uint16_t RDclose(uint8_t d);
uint16_t RDerase(uint8_t d);
uint16_t RDrewind(uint8_t d);
uint16_t RDputc(uint8_t byte, uint8_t d);
uint16_t RDgetc(uint8_t d);
