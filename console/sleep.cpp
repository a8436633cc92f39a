// Sleeping, shared by the keyboard poll and the delay call.
#include <cstdio>
#include <unistd.h>

#include "console/console.h"

int USsleep(uint16_t ms) {
    fflush(stdout);
    return usleep((useconds_t)ms * 1000u);
}
