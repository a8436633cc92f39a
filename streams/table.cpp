// The stream table and the file operations: open, close, flush, position,
// reopen, delete, rename and console capture.
#include "streams/streams.h"

#include <cstring>

#include "fs/fs.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

FILE *OSfiles[STREAM_SLOTS];
uint16_t CapFile;

enum { MODE_SIZE = 16 };  // host mode text: access letter, 14 more, NUL

// Room for any NUL-terminated text of the data space: names go to the host
// as long as the program wrote them.
static char NameText[TEXT_BUF_SIZE];
static char NewNameText[TEXT_BUF_SIZE];

// Letter, ':', an optional separator, one digit, an optional '.', the end.
uint8_t XFname(const char *name) {
    if (!RDletter || (uint8_t)name[0] != RDletter || name[1] != ':') return 255;
    const char *p = name + 2;
    if (is_slash(*p)) p++;
    if (*p < '0' || *p > '9') return 255;
    uint8_t d = (uint8_t)(*p++ - '0');
    if (*p == '.') p++;
    return *p ? 255 : d;
}

// Failure flags of a program mode text.
enum { FAIL_VERBOSE = 1, FAIL_QUIT = 2, FAIL_HALT = 4 };

struct OpenMode {
    char host[MODE_SIZE];
    uint16_t write;  // RD_WRITE for 'w' and 'a'
    uint8_t fail;
    bool fits;  // false when the other characters overran the host mode
};

static void parse_mode(uint16_t addr, OpenMode *m) {
    memset(m, 0, sizeof *m);
    m->fits = true;
    size_t len = 1;  // host[0] is the access letter
    for (size_t n = 0; n < DATA_SIZE; n++) {
        char c = (char)RDmem1((uint16_t)(addr + n));
        if (!c) break;
        switch (c) {
        case 'r': m->host[0] = 'r'; break;
        case 'w':
        case 'a':
            m->host[0] = c;
            m->write = RD_WRITE;
            break;
        case 'v': m->fail |= FAIL_VERBOSE; break;
        case 'q': m->fail |= FAIL_QUIT; break;
        case 'h': m->fail |= FAIL_HALT; break;
        default:
            if (len < MODE_SIZE - 1) m->host[len++] = c;
            else m->fits = false;
        }
    }
    // Without an access letter the text reads as empty, which the host refuses.
}

// The host mode as text: the access letter, then the other characters.
static const char *host_mode(OpenMode *m) {
    return m->host[0] ? m->host : "";
}

// Of the other characters only the standard C mode letters reach the host's
// open: '+' (update), 'b' (binary) and 'x' (never replace a file). The host
// library reads further letters as extensions of its own ('m' reads through
// a mapping that a shorter file turns into a crash, ",ccs=" makes a
// wide-character stream), and a program's mode text must not choose them.
static void open_mode(const OpenMode *m, char out[MODE_SIZE]) {
    size_t len = 0;
    for (size_t i = 0; i < MODE_SIZE && m->host[i]; i++)
        if (i == 0 || strchr("+bx", m->host[i])) out[len++] = m->host[i];
    out[len] = 0;
}

static uint16_t open_host(OpenMode *m, const char *name, bool *attempted) {
    int slot = -1;
    for (int i = 0; i < STREAM_SLOTS; i++)
        if (!OSfiles[i]) {
            slot = i;
            break;
        }
    if (slot < 0 || !m->fits || !DResolve(name)) return 0;
    *attempted = true;
    char mode[MODE_SIZE];
    open_mode(m, mode);
    OSfiles[slot] = UFopen(DRwork, mode, DRbas);  // DRbas: the resolved drive's root
    return OSfiles[slot] ? (uint16_t)(slot + 1) : 0;
}

void Xopen(uint16_t mode, uint16_t name) {
    ACC = 0;
    OpenMode m;
    parse_mode(mode, &m);
    DataString(NameText, sizeof NameText, name);
    bool attempted = false;
    uint8_t d = XFname(NameText);
    if (d != 255) {
        if (m.fits && RDopen(d, m.write)) ACC = (uint16_t)(d + STREAM_RAM);
    } else {
        // DResolve fills DRwork; the message shows it before case handling.
        ACC = open_host(&m, NameText, &attempted);
    }
    if (ACC) return;
    if (m.fail & FAIL_VERBOSE)
        Printf("%s: open(%s) failed!\n", attempted ? DRwork : NameText, host_mode(&m));
    if (m.fail & FAIL_HALT) Error("");
    if (m.fail & FAIL_QUIT) {
        ACC = 255;
        LIBexit();
    }
}

uint16_t Xclose(uint16_t n) {
    if (CapFile && n == CapFile) return 0;
    if (is_standard_stream(n)) return 0;
    if (is_file_stream(n)) {
        FILE *f = OSfiles[n - 1];
        if (!f) return 0;
        // The host releases the stream even when its close fails, so the
        // slot is emptied either way; only the result tells of the failure.
        OSfiles[n - 1] = nullptr;
        return fclose(f) != 0 ? 0xFFFF : 0;
    }
    if (is_ram_stream(n)) return RDclose(ram_file(n));
    return 0xFFFF;
}

void XcloseFiles() {
    for (uint16_t n = STREAM_FILE; n <= STREAM_LAST; n++) Xclose(n);
}

void Xreplace(uint16_t n, FILE *host) {
    FILE *old = OSfiles[n - 1];
    if (old && !is_host_standard(old)) fclose(old);
    OSfiles[n - 1] = host;
}

// A repeated start-up call (or a nested program's) must not lose the file
// that a reopen put in a standard stream's slot: it is closed, not dropped.
void XsetStandard() {
    Xreplace(1, stdin);
    Xreplace(2, stdout);
    Xreplace(3, stderr);
}

void LIBfopen() { Xopen(Arg0(), Arg1()); }

void LIBfclose() { ACC = (uint8_t)Xclose(Arg0()); }

void LIBfflush() {
    uint16_t n = Arg0();
    if (!is_host_stream(n)) {
        ACC = 255;
        return;
    }
    // An empty slot flushes every open output stream.
    if (fflush(OSfiles[n - 1]) == 0) {
        ACC = 0;
        return;
    }
    NoteWriteFailed(OSfiles[n - 1]);
    ACC = 0xFFFF;
}

void LIBrewind() {
    uint16_t n = Arg0();
    if (is_ram_stream(n)) {
        RDrewind(ram_file(n));
        return;
    }
    FILE *f = Xhost(n);
    if (f) rewind(f);
}

void LIBfseek() {
    ACC = 255;
    FILE *f = Xhost(Arg3());
    if (!f) return;
    int32_t offset = (int32_t)(((uint32_t)Arg2() << 16) | Arg1());
    ACC = fseek(f, (long)offset, (int)Arg0()) != 0 ? 0xFFFF : 0;
}

void LIBftell() {
    ACC = 0;
    FILE *f = Xhost(Arg2());
    if (!f) return;
    uint32_t pos = (uint32_t)ftell(f);  // a failure (-1) stores all ones
    WRmem2(Arg0(), (uint16_t)pos);
    WRmem2(Arg1(), (uint16_t)(pos >> 16));
}

#ifdef ZOK_FUZZ
// The fuzz build keeps host names as written inside the scratch directory
// the harness runs in: no absolute name and no ".." component.
static bool host_name_allowed(const char *name) {
    if (name[0] == '/') return false;
    for (const char *p = name; *p; p++)
        if ((p == name || p[-1] == '/') && p[0] == '.' && p[1] == '.' && (!p[2] || p[2] == '/'))
            return false;
    return true;
}
#else
static bool host_name_allowed(const char *) { return true; }
#endif

// Names go to the host exactly as written: no drive, directory or case.
void LIBdelete() {
    DataString(NameText, sizeof NameText, Arg0());
    uint8_t d = XFname(NameText);
    if (d != 255) {
        ACC = RDerase(d);
        return;
    }
    if (!host_name_allowed(NameText)) {
        ACC = 0xFFFF;
        return;
    }
    ACC = remove(NameText) != 0 ? 0xFFFF : 0;
}

void LIBrename() {
    DataString(NameText, sizeof NameText, Arg0());
    DataString(NewNameText, sizeof NewNameText, Arg1());
    if (!host_name_allowed(NameText) || !host_name_allowed(NewNameText)) {
        ACC = 0xFFFF;
        return;
    }
    ACC = rename(NameText, NewNameText) != 0 ? 0xFFFF : 0;
}

void XcloseAll() {
    for (uint16_t n = 1; n <= STREAM_SLOTS; n++) Xreplace(n, nullptr);
    CapFile = 0;
}

void StreamsReset() {
    XcloseAll();
    RDinit(0);
    RDletter = 0;
}

void LIBsetCapture() {
    uint16_t n = Arg0();
    if (is_standard_stream(n)) return;
    bool open = false;
    if (is_file_stream(n)) open = OSfiles[n - 1] != nullptr;
    if (is_ram_stream(n)) open = RDcsec[ram_file(n)] != 0;
    CapFile = open ? n : 0;
}

void LIBfreopen() {
    ACC = 0;
    uint16_t s = Arg3();
    if (!is_host_stream(s)) return;
    Xclose(s);
    // A RAM-drive file has no host handle to move into the slot, so the
    // reopen fails. Where its open would succeed, nothing is opened: opening
    // for writing would empty the file. Where it would fail, the open is
    // made, so that the failure letters act as on any failed open.
    DataString(NameText, sizeof NameText, Arg2());
    uint8_t d = XFname(NameText);
    if (d != 255) {
        OpenMode m;
        parse_mode(Arg0(), &m);
        if (m.fits && RDwouldOpen(d, m.write)) return;
    }
    Xopen(Arg0(), Arg2());
    uint16_t got = ACC;
    if (!got) return;
    ACC = 0;
    if (is_ram_stream(got)) {
        RDclose(ram_file(got));
        return;
    }
    if (got != s) {
        // Only the capture stream is still open here; its handle would be
        // lost, so it is closed (capture follows the stream number). A
        // standard stream's own host handle is replaced without a close, but
        // a file that an earlier reopen put in its slot would be lost with
        // its descriptor, so that is closed too.
        Xreplace(s, OSfiles[got - 1]);
        OSfiles[got - 1] = nullptr;
    }
    ACC = s;
}
