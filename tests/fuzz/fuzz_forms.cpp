// Fuzz target 4: the fuzz bytes are a program file (with keyboard bytes
// after "|KEYS|", as for fuzz_program), run once on the plain form of the
// processor and once on the pre-decoded one. The two runs must write the
// same output, end the same way and leave the same registers and the same
// data space; otherwise the target aborts. What the host changes between
// the runs (the clock, and with it the times of files a run writes) can
// still make them differ.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/fuzz/fuzz_common.h"
#include "vm/host.h"
#include "vm/machine.h"

static FILE *Capture;  // standard output of a run

struct RunResult {
    bool ended_by_exit;  // an exit call, a fatal message or the budget
    uint16_t pc, sp, acc, index, alt;
    uint8_t flags;
    uint64_t data_hash;
    char output[4096];
    size_t output_len;
};

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzSetup();
    Capture = tmpfile();
    if (!Capture) abort();
    return 0;
}

static uint64_t hash_data() {
    if (!MemData) return 0;
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned a = 0; a < 0x10000; a++) h = (h ^ MemData[a]) * 1099511628211ull;
    return h;
}

static void run_form(int form, const uint8_t *program, size_t program_len,
                     const uint8_t *keys, size_t keys_len, RunResult *r) {
    FuzzBegin();
    KT_Form = form;
    FuzzCleanScratch();
    FuzzWriteFile("p.zok", program, program_len);
    // The two runs start a second or more apart: directory searches must
    // find the same times for the program file and the directory.
    const struct timespec fixed[2] = {{1600000000, 0}, {1600000000, 0}};
    utimensat(AT_FDCWD, "p.zok", fixed, 0);
    utimensat(AT_FDCWD, ".", fixed, 0);
    FuzzStdin(keys, keys_len);

    fflush(stdout);
    if (ftruncate(fileno(Capture), 0) != 0) abort();
    rewind(Capture);
    int saved = dup(1);
    dup2(fileno(Capture), 1);

    jmp_buf home;
    ExitHome = &home;
    r->ended_by_exit = true;
    if (setjmp(home) == 0) {
        FuzzRunProgram();
        r->ended_by_exit = false;
    }
    ExitHome = nullptr;
    fflush(stdout);
    dup2(saved, 1);
    close(saved);

    r->pc = PC, r->sp = SP, r->acc = ACC, r->index = INDEX, r->alt = Alt, r->flags = KT_Flags;
    r->data_hash = hash_data();
    rewind(Capture);
    r->output_len = fread(r->output, 1, sizeof r->output, Capture);

    FuzzResetAll();
    FuzzLeaveScratch();
}

static void report(const char *what, const RunResult &plain, const RunResult &fast) {
    fprintf(stderr, "fuzz_forms: the two forms differ in %s\n", what);
    fprintf(stderr, "plain: exit %d PC %04X SP %04X ACC %04X INDEX %04X Alt %04X flags %02X\n",
            plain.ended_by_exit, plain.pc, plain.sp, plain.acc, plain.index, plain.alt, plain.flags);
    fprintf(stderr, "fast:  exit %d PC %04X SP %04X ACC %04X INDEX %04X Alt %04X flags %02X\n",
            fast.ended_by_exit, fast.pc, fast.sp, fast.acc, fast.index, fast.alt, fast.flags);
    abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    size_t keys;
    size_t program = FuzzSplitKeys(data, size, &keys);

    static RunResult plain, fast;
    run_form(0, data, program, data + keys, size - keys, &plain);
    run_form(1, data, program, data + keys, size - keys, &fast);
    KT_Form = -1;

    if (plain.ended_by_exit != fast.ended_by_exit) report("how the run ended", plain, fast);
    if (plain.output_len != fast.output_len || memcmp(plain.output, fast.output, plain.output_len))
        report("the output", plain, fast);
    if (plain.pc != fast.pc || plain.sp != fast.sp || plain.acc != fast.acc ||
        plain.index != fast.index || plain.alt != fast.alt || plain.flags != fast.flags)
        report("the registers", plain, fast);
    if (plain.data_hash != fast.data_hash) report("the data space", plain, fast);
    return 0;
}
