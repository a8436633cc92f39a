// The differential build's report (zok-state): at the end of the process,
// however it ends, one line on standard error with the registers, the
// instructions executed and a hash of the data space, so that a run on the
// plain form and one on the fast form can be compared as text.
#include <cstdio>
#include <cstdlib>

#include "vm/machine.h"

static void report_state() {
    unsigned long long hash = 1469598103934665603ull;  // FNV-1a
    if (MemData)
        for (unsigned a = 0; a < 0x10000; a++) hash = (hash ^ MemData[a]) * 1099511628211ull;
    fprintf(stderr, "ZOK-STATE PC=%04X SP=%04X ACC=%04X IX=%04X ALT=%04X FL=%02X COUNT=%llu DATA=%016llX\n",
            PC, SP, ACC, INDEX, Alt, KT_Flags, KT_Count, hash);
}

__attribute__((constructor)) static void register_report() { atexit(report_state); }
