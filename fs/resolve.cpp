// Path resolution: a program path with an optional drive letter, backslashes
// or slashes, "." and "..", turned into a host path in DRwork that never
// climbs above its drive's root.
#include <cstring>

#include "fs/fs.h"
#include "vm/machine.h"

// Steps the write position back over the last directory for "..". False when
// that would leave the drive's root.
static bool climb(size_t *pos) {
    size_t p = *pos - 1;  // onto the separator that ends the previous directory
    while (p > 0) {
        p--;
        if (DRwork[p] == '/') break;
    }
    if (p + 1 < DRbas) return false;
    *pos = p;
    return true;
}

uint8_t DResolve(const char *path) {
    if (path[0] && path[1] == ':') {
        DRwd = ISdrive((unsigned char)path[0]);
        path += 2;
    } else {
        DRwd = DRcd;
    }
    if (!DRget()) return 0;
    size_t pos = DRcur;
    if (is_slash(*path)) {
        path++;
        pos = DRbas;
    }
    char comp[BUF_SIZE];
    for (;;) {
        size_t len = 0;
        while (*path && !is_slash(*path)) {
            if (len >= BUF_SIZE - 1) return 0;
            comp[len++] = *path++;
        }
        comp[len] = 0;
        char sep = 0;
        if (*path) {
            sep = '/';
            path++;
        }
        if (strcmp(comp, ".") == 0) continue;
        if (strcmp(comp, "..") == 0) {
            if (!climb(&pos)) return 0;
        } else {
            // The component and the separator or NUL written after it must
            // fit the work buffer. A slash may take its last byte: only a
            // "." or ".." can follow it there, and every other component
            // meets this check again.
            if (pos + len + 1 > BUF_SIZE) return 0;
            memcpy(DRwork + pos, comp, len);
            pos += len;
        }
        DRwork[pos++] = sep;
        if (!sep) break;
    }
    size_t end = pos - 1;  // length of the host path
    if (end > 1 && DRwork[end - 1] == '/') DRwork[end - 1] = 0;
    // A drive mapped onto the host root keeps its lone slash, also where a
    // final ".." at that root left nothing before the terminator.
    if (end == 0) strcpy(DRwork, "/");
    return 0xFF;
}

// Room for any NUL-terminated text of the data space.
static char PathText[TEXT_BUF_SIZE];

uint8_t DResolveAt(uint16_t addr) {
    DataString(PathText, sizeof PathText, addr);
    return DResolve(PathText);
}

uint16_t DRworkF(uint8_t flag) {
    size_t out = fold_separators(DRwork, 0, BUF_SIZE);
    if (out > BUF_SIZE - 1) out = BUF_SIZE - 1;  // a text without its NUL: keep 127
    if (flag && (out == 0 || DRwork[out - 1] != '/')) {
        if (out == BUF_SIZE - 1) {
            DRwork[out] = 0;
            return 0;
        }
        DRwork[out++] = '/';
    }
    DRwork[out] = 0;
    return (uint16_t)out;
}
