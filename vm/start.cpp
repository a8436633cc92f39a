// Start-up: host preparation, options, loading and running the program.
// zok's main and zdb both start a run through zok_main.
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "console/console.h"
#include "fs/fs.h"
#include "options/options.h"
#include "vm/host.h"
#include "vm/machine.h"

#ifdef ZOK_COUNT_INSNS
extern unsigned long long KT_Count;
static void report_count() { fprintf(stderr, "ZOK-COUNT %llu\n", KT_Count); }
#endif

// Drive C on the current directory; when that cannot be read (removed, or
// longer than the drive text holds), on "." so relative host paths still work.
static void mount_drive_c() {
    Buffer[0] = 'C';
    if (!getcwd(Buffer + 1, BUF_SIZE - 2)) strcpy(Buffer + 1, ".");
    DRset(Buffer);
    DRcd = 2;
    Buffer[0] = 0;
}

// HomeDir from "ZOK" or from the directory of argv[0]. A list too long for
// HomeDir keeps its leading elements that fit whole; a too long argv[0]
// directory leaves it empty.
static void find_home(const char *argv0) {
    const char *env = getenv("ZOK");
    HomeDir[0] = 0;
    if (env) {
        size_t len = strlen(env);
        if (len >= BUF_SIZE) {
            len = 0;
            for (size_t i = 0; i < BUF_SIZE; i++)  // an element of 127 ends at env[127]
                if (env[i] == ';') len = i;
        }
        memcpy(HomeDir, env, len);
        HomeDir[len] = 0;
        return;
    }
    size_t dir = 0;
    for (size_t i = 0; argv0 && argv0[i]; i++)
        if (is_slash_or_colon(argv0[i])) dir = i + 1;
    if (dir < BUF_SIZE) {
        memcpy(HomeDir, argv0, dir);
        HomeDir[dir] = 0;
    }
}

int zok_main(int argc, char **argv) {
#ifdef ZOK_COUNT_INSNS
    atexit(report_count);
#endif
    tcgetattr(0, &Itty);
    ConsoleInit();
    CatchClosedPipe();
    mount_drive_c();
    find_home(argc > 0 ? argv[0] : nullptr);
    int name = OptionPass(argc, argv);
    Dprintf("H'%s'\n", HomeDir);
    ResolveMode();
    if (ktgo1(argv[name]) != 0) Error("");
    size_t bytes = 0;
    for (int i = name + 1; i < argc; i++) bytes += strlen(argv[i]) + 1;
    if (!frame_fits((size_t)(argc - name - 1), bytes)) Error("!:ArgErr");
    for (int i = name + 1; i < argc; i++) {
        stack_string(argv[i]);
        Dprintf(" '%s'", argv[i]);
    }
    Dprintf("\n");
    stack_index(0);
    ktgo2();
    Exit(0);
}
