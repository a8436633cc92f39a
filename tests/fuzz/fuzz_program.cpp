// Fuzz target 1: the fuzz bytes are a program file, loaded and run with every
// system call live, with drive C (the only drive) on a scratch directory.
// Bytes after the first "|KEYS|" are standard input (the keyboard); without
// the mark standard input is empty. Each run ends by the program's exit, a
// fatal message, or the instruction budget.
#include <csetjmp>
#include <cstring>

#include "tests/fuzz/fuzz_common.h"
#include "vm/host.h"
#include "vm/machine.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBegin();
    size_t keys;
    size_t program = FuzzSplitKeys(data, size, &keys);

    FuzzCleanScratch();
    FuzzWriteFile("p.zok", data, program);
    FuzzStdin(data + keys, size - keys);

    jmp_buf home;
    ExitHome = &home;
    if (setjmp(home) == 0) FuzzRunProgram();
    ExitHome = nullptr;
    FuzzResetAll();
    FuzzLeaveScratch();
    return 0;
}
