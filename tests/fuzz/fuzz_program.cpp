// Fuzz target 1: the fuzz bytes are a program file, loaded and run with every
// system call live, with drive C (the only drive) on a scratch directory.
// Bytes after the first KEYS_MARK are standard input (the keyboard); without
// the mark standard input is empty. Each run ends by the program's exit, a
// fatal message, or the instruction budget.
#include <csetjmp>
#include <cstring>

#include "options/options.h"
#include "tests/fuzz/fuzz_common.h"
#include "vm/host.h"
#include "vm/machine.h"

static const char KEYS_MARK[] = "|KEYS|";

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzSetup();
    return 0;
}

// Loads p.zok as start-up does and runs it with one argument.
static void run_program() {
    Opt = OPT_LIMITED;  // limited calls run rather than end the program
    ResolveMode();
    FuzzMountScratch();
    if (ktgo1("p") != 0) return;
    stack_string("arg");
    stack_index(0);
    ktgo2();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBegin();
    size_t program = size;
    const size_t mark = sizeof KEYS_MARK - 1;
    for (size_t i = 0; i + mark <= size; i++)
        if (memcmp(data + i, KEYS_MARK, mark) == 0) {
            program = i;
            break;
        }
    size_t keys = program < size ? program + mark : size;

    FuzzCleanScratch();
    FuzzWriteFile("p.zok", data, program);
    FuzzStdin(data + keys, size - keys);

    jmp_buf home;
    ExitHome = &home;
    if (setjmp(home) == 0) run_program();
    ExitHome = nullptr;
    FuzzResetAll();
    FuzzLeaveScratch();
    return 0;
}
