// Time, environment and delays: the host's local date and time, its
// environment with the "ZOK" rule, and pauses.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/console.h"
#include "lib/lib.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

struct tm LocalFields(time_t when) {
    struct tm fields;
    if (!localtime_r(&when, &fields)) {
        memset(&fields, 0, sizeof fields);
        fields.tm_mday = 1;
        fields.tm_wday = 1;  // that day was a Monday
    }
    return fields;
}

// One reading of the host clock in local time.
static struct tm GetTime() { return LocalFields(time(nullptr)); }

void LIBget_date() {
    struct tm now = GetTime();
    WRmem2(Arg2(), (uint16_t)now.tm_year);
    WRmem2(Arg1(), (uint16_t)now.tm_mon);
    WRmem2(Arg0(), (uint16_t)now.tm_mday);
    ACC = (uint16_t)now.tm_wday;
}

void LIBget_time() {
    struct tm now = GetTime();
    WRmem2(Arg2(), (uint16_t)now.tm_hour);
    WRmem2(Arg1(), (uint16_t)now.tm_min);
    WRmem2(Arg0(), (uint16_t)now.tm_sec);
}

// Copies text with its NUL to addr; a text that would run past the end of the
// data space is cut there, its last byte becoming the NUL.
static void copy_value(uint16_t addr, const char *text) {
    size_t room = DATA_SIZE - addr;
    size_t len = strlen(text);
    if (len >= room) len = room - 1;
    DataWrite(addr, text, len);
    WRmem1((uint16_t)(addr + len), 0);
}

static char EnvName[TEXT_BUF_SIZE];

void LIBgetenv() {
    uint16_t buffer = Arg0();
    DataString(EnvName, sizeof EnvName, Arg1());
    // A name with '=' names no variable; the host's lookup would match the
    // part before it.
    const char *value = strchr(EnvName, '=') ? nullptr : getenv(EnvName);
    if (value) {
        copy_value(buffer, value);
        ACC = 1;
    } else if (strcmp(EnvName, "ZOK") == 0) {
        copy_value(buffer, HomeDir);
        ACC = HomeDir[0] ? 1 : 0;
    } else {
        ACC = 0;
    }
}

void LIBdelay() { ACC = USsleep(Arg0()) == 0 ? 0 : 0xFFFF; }
