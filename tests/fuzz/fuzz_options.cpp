// Fuzz target 2: the option pass and option files. The input is
//   n (1 byte, taken modulo 101), n bytes for the built-in option area,
//   then the command-line words separated by NULs, up to a 0xFF byte,
//   then the text of the option file o.ini in the scratch directory.
// The pass ends by returning the program-file name, a help screen or a
// fatal message; the translation mode is resolved after it, as start-up does.
#include <csetjmp>
#include <cstring>

#include "fs/fs.h"
#include "options/options.h"
#include "tests/fuzz/fuzz_common.h"
#include "vm/host.h"

enum { MAX_WORDS = 16, WORD_CAP = 300 };

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzSetup();
    return 0;
}

// Option values name host files (-I) and directories (-D, -H): an input
// that could reach a device or a kernel file, which may never end or block,
// is skipped.
static bool names_only_plain_files(const uint8_t *data, size_t size) {
    static const char *const risky[] = {"dev", "proc", "sys", "run", ".."};
    for (const char *word : risky) {
        size_t len = strlen(word);
        for (size_t i = 0; i + len <= size; i++) {
            size_t k = 0;
            while (k < len && (data[i + k] | 0x20) == (word[k] | 0x20)) k++;
            if (k == len) return false;
        }
    }
    return true;
}

static char Words[MAX_WORDS][WORD_CAP];
static char *Argv[MAX_WORDS + 2];

// Splits the command-line part into Argv; returns argc.
static int split_words(const uint8_t *data, size_t size) {
    int argc = 0;
    Argv[argc++] = (char *)"zok";
    size_t at = 0;
    while (at < size && argc <= MAX_WORDS) {
        size_t len = 0;
        while (at + len < size && data[at + len]) len++;
        size_t keep = len < WORD_CAP - 1 ? len : WORD_CAP - 1;
        char *word = Words[argc - 1];
        memcpy(word, data + at, keep);
        word[keep] = 0;
        Argv[argc++] = word;
        at += len + 1;
    }
    Argv[argc] = nullptr;
    return argc;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBegin();
    if (size == 0 || !names_only_plain_files(data, size)) return 0;
    size_t area = data[0] % (ARG_TEXTS + 1);
    if (1 + area > size) area = size - 1;
    const uint8_t *rest = data + 1 + area;
    size_t rest_size = size - 1 - area;
    size_t words = 0;
    while (words < rest_size && rest[words] != 0xFF) words++;
    size_t ini = words < rest_size ? words + 1 : rest_size;

    FuzzCleanScratch();
    FuzzWriteFile("o.ini", rest + ini, rest_size - ini);
    memset(_ARG_ + ARG_MARKER, 0, ARG_TEXTS);
    memcpy(_ARG_ + ARG_MARKER, data + 1, area);
    int argc = split_words(rest, words);

    jmp_buf home;
    ExitHome = &home;
    if (setjmp(home) == 0) {
        FuzzMountScratch();
        OptionPass(argc, Argv);
        ResolveMode();
    }
    ExitHome = nullptr;
    memset(_ARG_ + ARG_MARKER, 0, ARG_TEXTS);
    FuzzResetAll();
    FuzzLeaveScratch();
    return 0;
}
