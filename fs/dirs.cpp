// Directory services: a current directory per drive kept in the drive table
// (the host process never changes its own working directory), drive
// selection, making and removing directories, and the host file-status query
// in the DOS words of attribute, date, time and size.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "fs/dirs.h"
#include "fs/fs.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

uint16_t At, Da, Ti, Sl, Sh;

static void stat_time(time_t mtime) {
    struct tm local;
    if (!localtime_r(&mtime, &local)) return;
    // Kept to 16 bits, so years outside 1980..2107 wrap.
    int date = (local.tm_year + 1900 - 1980) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday;
    Da = (uint16_t)date;
    Ti = (uint16_t)(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
}

uint16_t Stat(const char *path) {
    At = Da = Ti = Sl = Sh = 0;
    struct stat st;
    if (stat(path, &st) != 0) return 0;
    if (S_ISDIR(st.st_mode)) {
        At = 0x8010;
    } else if (S_ISREG(st.st_mode)) {
        At = 0xC000;
    } else {
        return 0;
    }
    if (!(st.st_mode & S_IWUSR)) At |= 0x0001;
    stat_time(st.st_mtime);
    uint32_t size = (uint32_t)(uint64_t)st.st_size;  // modulo 2^32
    Sl = (uint16_t)size;
    Sh = (uint16_t)(size >> 16);
    return At;
}

// Turns the resolved directory in DRwork into a drive text: single slashes
// and one trailing slash. Only the part below the root is normalised, so a
// root mapped with doubled slashes keeps the length the table gives it.
// Returns the new length, 0 when the trailing slash does not fit.
static uint16_t normalise_below_root() {
    size_t len = strnlen(DRwork, BUF_SIZE);
    if (len < DRbas) {
        // Resolution dropped the root's own trailing slash: this is the root.
        memcpy(DRwork, DRxtxt[DRwd], DRbas);
        DRwork[DRbas] = 0;
        return DRbas;
    }
    // DRwork[DRbas - 1] is the root's slash: a separator right below it folds into it.
    size_t out = fold_separators(DRwork, DRbas, len);
    if (DRwork[out - 1] != '/') {
        if (out >= BUF_SIZE - 1) return 0;
        DRwork[out++] = '/';
    }
    DRwork[out] = 0;
    return (uint16_t)out;
}

void LIBchdir() {
    ACC = 255;
    if (!DResolveAt(Arg0())) return;
    if (!(Stat(DRwork) & 0x0010)) return;
    uint16_t len = normalise_below_root();
    if (!len) return;
    memcpy(DRxtxt[DRwd], DRwork, len + 1);
    DRxcur[DRwd] = (uint8_t)len;
    ACC = 0;
}

void LIBgetdir() {
    if (!DRget()) {
        ACC = 255;
        return;
    }
    const char *below = DRwork + DRbas;
    DataWrite(Arg0(), below, strlen(below) + 1);
    ACC = 0;
}

void LIBmkdir() {
    if (!DResolveAt(Arg0())) {
        ACC = 255;
        return;
    }
    ACC = mkdir(DRwork, 0755) == 0 ? 0 : 0xFFFF;
}

void LIBrmdir() {
    if (!DResolveAt(Arg0())) {
        ACC = 255;
        return;
    }
    ACC = rmdir(DRwork) == 0 ? 0 : 0xFFFF;
}

void LIBget_drive() { ACC = DRwd; }

void LIBset_drive() {
    uint8_t drive = (uint8_t)Arg0();
    if (drive < DRIVES && DRxbas[drive]) DRcd = drive;
    ACC = 0;
    for (uint8_t d = DRIVES - 1; d >= 1; d--) {
        if (DRxbas[d]) {
            ACC = d;
            break;
        }
    }
}
