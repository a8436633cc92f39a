// The program loader: finding the program file, loading its image into a fresh
// memory block and building the argument frame on the program's stack.
#include <cstdlib>
#include <cstring>

#include "fs/fs.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"


// Set by Home when the candidate did not fit its buffer: such a path is
// never opened.
static bool HomeOverflow;

// Appends text to out at *len, keeping room for the NUL.
static void home_append(char *out, size_t *len, const char *text) {
    for (; *text; text++) {
        if (*len >= BUF_SIZE - 1) {
            HomeOverflow = true;
            return;
        }
        out[(*len)++] = *text;
    }
}

uint16_t Home(char *out, const char *name, const char *ext, const char **list) {
    bool has_dir = false, has_ext = false;
    if (name)
        for (const char *p = name; *p; p++) {
            if (is_slash_or_colon(*p)) has_dir = true, has_ext = false;
            else if (*p == '.') has_ext = true;
        }
    size_t len = 0;
    uint16_t result = 15;
    HomeOverflow = false;
    if (!has_dir) {
        const char *p = *list ? *list : HomeDir;
        result = 0;
        while (*p && *p != ';') {
            if (len < BUF_SIZE - 1) out[len++] = *p;
            else HomeOverflow = true;
            p++;
        }
        if (*p == ';') {
            p++;
            result = 255;
        }
        *list = p;
        if (len && !is_slash_or_colon(out[len - 1])) home_append(out, &len, "/");
    }
    if (name) home_append(out, &len, name);
    if (ext && !has_ext) home_append(out, &len, ext);
    out[len] = 0;
    return result;
}

// The loader's open: the whole path is subject to the translation mode.
static FILE *open_candidate() {
    return HomeOverflow ? nullptr : UFopen(Buffer, "rb", 0);
}

// Reads one byte of the header; the end of the file reads as 255.
static uint8_t read_byte(FILE *f, bool *eof) {
    int c = getc(f);
    if (c == EOF) {
        *eof = true;
        return 255;
    }
    return (uint8_t)c;
}

// Buffer belongs to the loader from here until the program runs: it holds
// each candidate path, then the path as opened, which the messages show and
// the argument frame starts with.
uint16_t ktgo1(const char *name) {
    const char *list = "";  // first the name alone
    Home(Buffer, name, ".zok", &list);
    FILE *f = open_candidate();
    if (!f) {
        list = nullptr;  // then along the home-directory list
        uint16_t r;
        do {
            r = Home(Buffer, name, ".zok", &list);
            f = open_candidate();
        } while (!f && (r & 0xF0));
    }
    if (!f) {
        Ps(Buffer);
        Ps(": unable to open!\n");
        return LOAD_NOT_FOUND;
    }
    Dprintf("'%s'", Buffer);

    uint8_t ilib, lo, hi;
    bool eof = false;
    for (;;) {
        ilib = read_byte(f, &eof);
        lo = read_byte(f, &eof);
        hi = read_byte(f, &eof);
        if (eof || ilib != 'Z' || lo != 'O' || hi != 'K') break;
        for (int i = 0; i < 125; i++) getc(f);
    }
    if (ilib != 0 || eof) {
        fclose(f);
        Error("!:%s Ilib%u, ZOK Ilib%u", Buffer, ilib, 0);
    }
    uint16_t size = (uint16_t)(lo | (hi << 8));
    size_t block_size = (size_t)size + DATA_SIZE;
    uint8_t *block = (uint8_t *)malloc(block_size);
    if (!block) {
        // Reported, not fatal here: a nested start must leave its caller
        // running with its state untouched, and main ends the process.
        fclose(f);
        Printf(":%s load failed!", Buffer);
        Pc('\n');
        return LOAD_FAILED;
    }
    size_t image = fread(block, 1, block_size, f);
    bool too_long = image == block_size && getc(f) != EOF;
    fclose(f);
    if (too_long) {
        free(block);
        Error("!:%s image too large", Buffer);
    }
    // The registers change only once the load can no longer fail softly.
    PC = SP = INDEX = ACC = 0;
    MemCode = block;
    MemData = block + size;
    CodeSize = size;
    stack_string(Buffer);
    // Zero from the end of the image up to the path.
    size_t path_start = size + (size_t)SP;
    if (image < path_start) memset(block + image, 0, path_start - image);
    LibFunSiz = 1;
    return 0;
}

bool frame_fits(size_t count, size_t bytes) {
    size_t path = DATA_SIZE - SP;  // the path ktgo1 stacked, with its NUL
    size_t words = count + 1 + 2;  // the strings' pointers, the path's, argc and argv
    return path + bytes + 2 * words <= DATA_SIZE && count + 1 <= MAX_ARGS;
}

void stack_string(const char *text) {
    size_t len = strlen(text) + 1;
    SP = (uint16_t)(SP - len);
    DataWrite(SP, text, len);
}

void stack_value(uint16_t word) {
    WRmem1((uint16_t)(SP - 1), (uint8_t)(word >> 8));
    WRmem1((uint16_t)(SP - 2), (uint8_t)word);
    SP = (uint16_t)(SP - 2);
}

void stack_index(uint16_t end) {
    uint16_t starts[MAX_ARGS];
    unsigned count = 0;
    uint32_t pos = SP;
    uint32_t stop = end ? end : DATA_SIZE;
    while (pos != stop) {
        if (pos >= DATA_SIZE || count == MAX_ARGS) Error("!:ArgErr");
        starts[count++] = (uint16_t)pos;
        pos += DataStrlen((uint16_t)pos) + 1;
    }
    for (unsigned i = 0; i < count; i++) stack_value(starts[i]);
    stack_value((uint16_t)count);
    stack_value((uint16_t)(SP + 2));
}
