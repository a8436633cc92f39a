// Fuzz target 3: the keyboard decoder and the line editor on arbitrary
// standard-input bytes. An input of at least HEADER bytes starts with
//   flags (bit 0: line editor, else key decoding), text address (2 bytes),
//   length word (2), column, row, initial-text length n, then n text bytes;
// the rest is standard input. A shorter input is all standard input. The run
// decodes keys or edits lines until the input ends ("!:Input ended").
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "tests/fuzz/fuzz_common.h"
#include "vm/host.h"
#include "vm/machine.h"

enum { HEADER = 8 };

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzSetup();
    return 0;
}

// A data space of its own, with no code before it.
static void give_data_space() {
    MemCode = MemData = (uint8_t *)calloc(0x10000, 1);
    if (!MemCode) abort();
    CodeSize = 0;
}

static void run_keys(const uint8_t *data, size_t size, size_t input) {
    bool editor = false;
    uint16_t addr = 0, lengthword = 0;
    if (size >= HEADER) {
        editor = data[0] & 1;
        addr = (uint16_t)(data[1] | data[2] << 8);
        lengthword = (uint16_t)(data[3] | data[4] << 8);
        Vgotoxy(data[5], data[6]);
        size_t n = data[7];
        if (HEADER + n > size) n = size - HEADER;
        DataWrite(addr, data + HEADER, n);
        WRmem1((uint16_t)(addr + n), 0);
    }
    // Every round takes at least one byte or ends the run at the end of input.
    for (size_t round = 0; round <= input; round++) {
        if (editor) ACC = Vgets(addr, lengthword);
        else ACC = Vkey();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBegin();
    size_t start = 0;
    if (size >= HEADER) {
        start = HEADER + data[7];
        if (start > size) start = size;
    }
    FuzzStdin(data + start, size - start);
    give_data_space();
    jmp_buf home;
    ExitHome = &home;
    if (setjmp(home) == 0) run_keys(data, size, size - start);
    ExitHome = nullptr;
    FuzzResetAll();
    return 0;
}
