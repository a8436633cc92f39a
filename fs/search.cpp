// Directory search: one search at a time for the whole process, shared by
// the call set that delivers into separate variables (107, 108) and the one
// that delivers a record (110, 111). Entries come in the host's own order.
#include <dirent.h>

#include <cstring>

#include "fs/dirs.h"
#include "fs/fs.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

enum { FF_PATH_SIZE = 4096, NAME_CAP = 256 };

static DIR *Dirp;                 // open host directory of the search, or none
static char FFpath[FF_PATH_SIZE]; // directory with its slash, then the entry name
static uint8_t FFn;               // length of the directory part of FFpath
static char FFmatch[BUF_SIZE];    // the name pattern
static uint16_t FFat;             // complement of the program's attribute mask

// Fmatch by dynamic programming over (name position, pattern position), so
// patterns with many stars stay linear in name length times pattern length.
// Memo: 0 unknown, 1 no match, 2 match.
static uint8_t Memo[NAME_CAP + 1][BUF_SIZE + 1];
static const char *MName;
static const char *MPat;

static bool match_at(size_t i, size_t j) {
    uint8_t &memo = Memo[i][j];
    if (memo) return memo == 2;
    char n = MName[i], p = MPat[j];
    bool ok;
    if (p == 0) {
        ok = n == 0;
    } else if (p == '?') {
        ok = n != 0 && match_at(i + 1, j + 1);
    } else if (p == '*' && MPat[j + 1] == 0) {
        ok = true;  // a final star takes the whole rest, even an empty one
    } else if (p == '*') {
        // The rest of the pattern is tried from here on, but only against a
        // remainder that still holds a character.
        ok = n != 0 && (match_at(i, j + 1) || match_at(i + 1, j));
    } else {
        ok = n == p && match_at(i + 1, j + 1);
    }
    memo = ok ? 2 : 1;
    return ok;
}

int Fmatch(const char *name, const char *pattern) {
    size_t nlen = strnlen(name, NAME_CAP), plen = strnlen(pattern, BUF_SIZE);
    if (nlen >= NAME_CAP || plen >= BUF_SIZE) return 0;
    for (size_t i = 0; i <= nlen; i++) memset(Memo[i], 0, plen + 1);
    MName = name;
    MPat = pattern;
    return match_at(0, 0) ? 1 : 0;
}

void find_close() {
    if (Dirp) closedir(Dirp);
    Dirp = nullptr;
}

bool find_start(const char *host_path) {
    find_close();
    size_t len = strnlen(host_path, BUF_SIZE - 1);
    memcpy(FFpath, host_path, len);
    FFpath[len] = 0;
    const char *slash = strrchr(FFpath, '/');
    size_t dir_len = slash ? (size_t)(slash - FFpath) + 1 : 0;
    strcpy(FFmatch, FFpath + dir_len);
    // "*.*" would demand a dot; as a whole pattern it means every name.
    if (strcmp(FFmatch, "*.*") == 0) strcpy(FFmatch, "*");
    if (dir_len) {
        FFpath[dir_len] = 0;
    } else {
        strcpy(FFpath, "./");
        dir_len = 2;
    }
    FFn = (uint8_t)dir_len;
    Dirp = opendir(FFpath);
    return Dirp != nullptr;
}

bool find_next() {
    At = Da = Ti = Sl = Sh = 0;
    if (!Dirp) return false;
    for (;;) {
        struct dirent *entry = readdir(Dirp);
        if (!entry) {
            find_close();
            return false;
        }
        if (!Fmatch(entry->d_name, FFmatch)) continue;
        size_t name_len = strnlen(entry->d_name, NAME_CAP - 1);
        memcpy(FFpath + FFn, entry->d_name, name_len);
        FFpath[FFn + name_len] = 0;
        if (!Stat(FFpath)) continue;
        if ((FFat & 0x40) && (At & FFat)) continue;
        return true;
    }
}

static void Wdat2(uint16_t addr, uint16_t value) { WRmem2(addr, value); }

static void write_name(uint16_t addr) {
    const char *name = FFpath + FFn;
    DataWrite(addr, name, strlen(name) + 1);
}

// Results into separate places: the name buffer of slot 5, then the words
// of slots 4 down to 0.
static void FndRes1() {
    write_name(KT_Rstack(10));
    Wdat2(KT_Rstack(8), Sh);
    Wdat2(Arg3(), Sl);
    Wdat2(Arg2(), At);
    Wdat2(Arg1(), Ti);
    Wdat2(Arg0(), Da);
    ACC = 0;
}

// Results into one record: date, time, attribute, size low, size high, name.
static void FndRes2(uint16_t record) {
    Wdat2(record, Da);
    Wdat2((uint16_t)(record + 2), Ti);
    Wdat2((uint16_t)(record + 4), At);
    Wdat2((uint16_t)(record + 6), Sl);
    Wdat2((uint16_t)(record + 8), Sh);
    write_name((uint16_t)(record + 10));
    ACC = 0;
}

// Opens a search on the path and pattern at the data address pattern, with
// the attribute mask.
static bool start_search(uint16_t pattern, uint16_t mask) {
    if (!DResolveAt(pattern)) {
        find_close();
        return false;
    }
    FFat = (uint16_t)(~mask & 0xFF);
    return find_start(DRwork) && find_next();
}

void LIBfind_first() {
    ACC = 255;
    if (start_search(KT_Rstack(14), KT_Rstack(12))) FndRes1();
}

void LIBfind_next() {
    ACC = 255;
    if (find_next()) FndRes1();
}

void LIBfind_close() { find_close(); }

void LIBfindfirst() {
    ACC = 255;
    if (start_search(Arg2(), Arg0())) FndRes2(Arg1());
}

void LIBfindnext() {
    ACC = 255;
    if (find_next()) FndRes2(Arg0());
}
