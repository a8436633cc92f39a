// The option pass of start-up: the built-in option area, the command line and
// an option file, all parsed by CmdArg, and the resolution of the file-name
// translation mode.
#include "options/options.h"

#include <cstring>

#include "fs/fs.h"
#include "lib/lib.h"
#include "vm/host.h"

uint8_t Opt;

// The built-in option area. An installer patches option texts into the bytes
// after the marker of a copy of the executable, so the area must stay in the
// initialised data exactly as declared: 'used' keeps the linker from dropping
// it, and it is read only through a volatile pointer so the compiler cannot
// assume the zeros it was compiled with. The marker is spelled character by
// character so it occurs nowhere else in the executable.
__attribute__((used)) char _ARG_[ARG_SIZE] = {'d', '{', '{', '{'};

// The option texts of the area, copied out of it. Two spare NULs end the copy
// even when the patched texts fill all 100 bytes, so the walk never leaves it.
static char ArgTexts[ARG_TEXTS + 2];

static bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A value is used as a whole or not at all: one that does not fit its
// 128-byte buffer is refused with the main screen.
static void refuse_long(const char *value) {
    if (strlen(value) >= BUF_SIZE) Xhelp();
}

// Whether the path Home(Buffer, name, ".ini") builds fits Buffer: the name
// itself, or the first home directory (with its '/') and the name, plus the
// extension when the name has none.
static bool ini_path_fits(const char *name) {
    bool has_dir = false, has_ext = false;
    size_t len = 0;
    for (const char *p = name; *p; p++, len++) {
        if (is_slash_or_colon(*p)) has_dir = true, has_ext = false;
        else if (*p == '.') has_ext = true;
    }
    if (!has_dir) {
        size_t dir = 0;
        while (HomeDir[dir] && HomeDir[dir] != ';') dir++;
        if (dir && !is_slash_or_colon(HomeDir[dir - 1])) dir++;
        len += dir;
    }
    if (!has_ext) len += 4;
    return len < BUF_SIZE;
}

// -D: mounts a drive; a refused mount ends the process with status 255.
static void option_drive(const char *value) {
    refuse_long(value);
    if (DRset(value)) return;
    Ps(value);
    Ps(": unable to mount!\n");
    Error("");
}

// -H: the value replaces the home-directory list.
static void option_home(const char *value) {
    refuse_long(value);
    strcpy(HomeDir, value);
}

// -I: names the option file; Buffer not empty means one was named already
// (or an option file is being read, whose lines Buffer holds).
static void option_ini(const char *value) {
    if (Buffer[0]) Xhelp();
    if (!ini_path_fits(value)) Xhelp();
    const char *list = nullptr;  // the name goes under the first home directory
    Home(Buffer, value, ".ini", &list);
}

void CmdArg() {
    if (*Ptr++ != '-') Xhelp();
    for (;;) {
        char letter = (char)Toupper((uint8_t)*Ptr++);
        const char *value = Ptr;
        switch (letter) {
        case '$': Opt |= OPT_DEBUG; break;
        case 'M': Opt |= OPT_LIMITED; break;
        case 'R': Opt |= OPT_RECOVER; break;
        case 'L': Opt |= OPT_LOWER; break;
        case 'U': Opt |= OPT_UPPER; break;
        case 'D': option_drive(value); break;
        case 'H': option_home(value); break;
        case 'I': option_ini(value); break;
        case '?': HelpSelect(*value);
        default: Xhelp();
        }
        if (letter == 'D' || letter == 'H' || letter == 'I') {
            Ptr = value + strlen(value);  // a value takes the rest of the text
            return;
        }
        if (!*Ptr) return;
    }
}

// One line of an option file in Buffer: blanks around the option text are
// dropped, a ';' anywhere makes the whole line a comment.
static void ini_line() {
    char *first = nullptr, *last = nullptr;
    for (char *p = Buffer; *p && *p != '\n'; p++) {
        if (*p == ';') return;
        if (is_blank(*p)) continue;
        if (!first) first = p;
        last = p;
    }
    if (!first) return;
    last[1] = 0;
    Ptr = first;
    CmdArg();
}

// The option file being read: a line of it may end the process.
static FILE *IniFile;

void load_ini() {
    // The whole name is subject to the translation mode.
    FILE *file = IniFile = UFopen(Buffer, "rvq", 0);
    if (!file) {
        Ps("?");
        Ps(Buffer);
        Pc('\n');
        Xhelp();
    }
    // At most 126 characters at a time: a longer line comes in pieces.
    while (fgets(Buffer, BUF_SIZE - 1, file)) ini_line();
    fclose(file);
    IniFile = nullptr;
}

void OptionsReset() {
    if (IniFile) fclose(IniFile);
    IniFile = nullptr;
    Opt = 0;
    HelpReset();
}

static void builtin_options() {
    const volatile char *area = _ARG_;
    for (int i = 0; i < ARG_TEXTS; i++) ArgTexts[i] = area[ARG_MARKER + i];
    Ptr = ArgTexts;
    while (*Ptr) {
        CmdArg();
        Ptr++;
    }
}

int OptionPass(int argc, char **argv) {
    builtin_options();
    int i = 1;
    for (;; i++) {
        if (i >= argc) Xhelp();
        if (argv[i][0] != '-') break;
        Ptr = argv[i];
        CmdArg();
    }
    if (Buffer[0]) load_ini();
    return i;
}

void ResolveMode() {
    switch (Opt & (OPT_RECOVER | OPT_LOWER | OPT_UPPER)) {
    case 0: Opt |= OPT_RECOVER; break;
    case OPT_RECOVER: Opt &= (uint8_t)~OPT_RECOVER; break;
    case OPT_LOWER:
    case OPT_UPPER: break;
    default: Xhelp();
    }
}
