// Sleeping, shared by the keyboard poll and the delay call.
#include <cstdio>
#include <unistd.h>

#include "console/console.h"
#include "vm/host.h"

int USsleep(uint16_t ms) {
    if (fflush(stdout) != 0) NoteWriteFailed(stdout);
#ifdef ZOK_FUZZ
    // The fuzz build never waits: a poll or a delay succeeds at once.
    (void)ms;
    return 0;
#else
    return usleep((useconds_t)ms * 1000u);
#endif
}
