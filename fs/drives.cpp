// The drive table: one host directory per drive letter and a current
// directory below it.
#include <cstring>

#include "fs/dirs.h"
#include "fs/fs.h"

char DRxtxt[DRIVES][BUF_SIZE];
uint8_t DRxbas[DRIVES];
uint8_t DRxcur[DRIVES];
char DRwork[BUF_SIZE];
uint8_t DRwd;
uint8_t DRcd;
uint8_t DRbas;
uint8_t DRcur;

uint8_t ISdrive(int c) {
    if (c >= 'A' && c <= 'Z') return (uint8_t)(c - 'A');
    if (c >= 'a' && c <= 'z') return (uint8_t)(c - 'a');
    return 255;
}

int ISdir(int c) { return c == '\\' ? '/' : c; }

uint8_t DRget() {
    if (DRwd >= DRIVES) return 0;
    DRbas = DRxbas[DRwd];
    if (!DRbas) return 0;
    memcpy(DRwork, DRxtxt[DRwd], BUF_SIZE);
    DRcur = DRxcur[DRwd];
    return 0xFF;
}

uint8_t DRput() {
    if (DRwd >= DRIVES) return 0;
    memcpy(DRxtxt[DRwd], DRwork, BUF_SIZE);
    DRxcur[DRwd] = DRcur;
    DRxbas[DRwd] = DRbas;
    return 0xFF;
}

// The host path is taken as written (doubled separators, "." and ".." stay);
// only backslashes become slashes and a missing trailing slash is added.
uint8_t DRset(const char *text) {
    DRwd = ISdrive((unsigned char)text[0]);
    if (DRwd >= DRIVES) return 0;
    size_t len = 0;
    for (const char *p = text + 1; *p; p++) {
        if (len >= BUF_SIZE - 1) return 0;
        DRwork[len++] = (char)ISdir((unsigned char)*p);
    }
    if (len == 0 || DRwork[len - 1] != '/') {
        if (len >= BUF_SIZE - 1) return 0;
        DRwork[len++] = '/';
    }
    DRwork[len] = 0;
    DRcur = DRbas = (uint8_t)len;
    return DRput();
}

void FsReset() {
    memset(DRxtxt, 0, sizeof DRxtxt);
    memset(DRxbas, 0, sizeof DRxbas);
    memset(DRxcur, 0, sizeof DRxcur);
    memset(DRwork, 0, sizeof DRwork);
    DRwd = DRcd = DRbas = DRcur = 0;
    At = Da = Ti = Sl = Sh = 0;
    find_close();
}
