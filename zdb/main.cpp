// zdb: runs a zok program as zok does, and traces or debugs it.
//
//     zdb [zdb options] [--] [zok options] file[.zok] [arguments]
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "vm/host.h"
#include "vm/machine.h"
#include "zdb/zdb.h"

// Turns the command line into the flags and streams that the rest of zdb shares, then hands the
// remaining words to zok_main. The option loop ends at the first word it does not know. The order
// after it matters: zdb's own streams are opened or copied while descriptors 0 to 2 are still the
// original ones, and only then does --tty replace those. The map is read next, and ZdbRun is
// hooked in last, so the program runs in the loop that reads these flags.
FILE *TraceOut;
bool TraceCalls, TraceInsns, Profiling, Debugging;
unsigned long long InsnLimit;

static const char Usage[] = "usage: zdb [zdb options] [--] [zok options] file[.zok] [arguments]\n";

static int usage() {
    fputs(Usage, stderr);
    fputs("Try 'zdb --help' for more information.\n", stderr);
    return 2;
}

static int help() {
    fputs(Usage, stdout);
    fputs("Runs a zok program as zok does, and traces or debugs it.\n"
          "\n"
          "  -t [CALLS]     trace the system calls; CALLS is a comma list of call names\n"
          "                 and groups: vm, fs, streams, console, lib, file (fs and\n"
          "                 streams), all (the default)\n"
          "  -i             trace each instruction and the registers after it\n"
          "  -n N           stop the run after N instructions (status 124)\n"
          "  -o FILE        write the traces and the profile to FILE (default: standard\n"
          "                 error)\n"
          "  -p             profile: instructions and system calls per function, and the\n"
          "                 hottest code addresses, at the end\n"
          "  -m FILE        the map file (default: the program's name with .map, if any)\n"
          "  -x FILE        debug, with the commands from FILE\n"
          "  -g             debug, with the commands from the terminal (the default when\n"
          "                 neither -t, -i nor -p is given)\n"
          "  --tty DEV      run the program on terminal DEV (input and output)\n"
          "  --zdb-tty DEV  read the commands from terminal DEV and answer there\n"
          "  --calls        list the system calls with their groups and exit\n"
          "  --help         show this text and exit\n"
          "  --version      show the version and exit\n"
          "\n"
          "The first word that is no zdb option (or the one after --) starts zok's own\n"
          "options and the program. See zdb(1) and docs/zdb.md.\n",
          stdout);
    return 0;
}

// Returns only an open stream; a failure ends zdb with status 2, before main has registered
// ZdbAtExit, so no report is attempted.
static FILE *open_or_die(const char *path, const char *mode, const char *what) {
    FILE *f = fopen(path, mode);
    if (!f) {
        fprintf(stderr, "zdb: cannot open %s %s: %s\n", what, path, strerror(errno));
        exit(2);
    }
    return f;
}

// A copy of one of zdb's own descriptors, before the program's are moved.
static FILE *keep(int fd, const char *mode) {
    // dup gives a second descriptor for the same open file, so this stream still reaches the
    // original one after main's dup2 calls have put DEV on 0, 1 and 2.
    int copy = dup(fd);
    FILE *f = copy >= 0 ? fdopen(copy, mode) : nullptr;
    if (!f) {
        fprintf(stderr, "zdb: %s\n", strerror(errno));
        exit(2);
    }
    return f;
}

// The map beside the program: NAME.map for NAME.zok or NAME.
static void load_default_map(const char *program) {
    std::string name = program;
    // A dot counts only after the last slash: dir.d/prog has its dot at 3 and its slash at 5, so
    // it gives dir.d/prog.map. Case is ignored: prog.ZOK gives prog.map, but prog.txt gives
    // prog.txt.map.
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
        strcasecmp(name.c_str() + dot, ".zok") == 0)
        name.resize(dot);
    name += ".map";
    // A default map that is missing or unreadable is skipped silently, and a malformed one only
    // brings a message. A map named with -m must load, or zdb ends.
    if (access(name.c_str(), R_OK) != 0) return;
    std::string error;
    if (!MapLoad(name.c_str(), &error)) fprintf(stderr, "zdb: map %s: %s\n", name.c_str(), error.c_str());
}

int main(int argc, char **argv) {
    const char *out_path = nullptr, *map_path = nullptr, *script = nullptr;
    const char *tty = nullptr, *zdb_tty = nullptr;
    bool interactive = false, dashes = false;
    int i = 1;
    for (; i < argc; i++) {
        std::string a = argv[i];
        bool has_value = i + 1 < argc;
        if (a == "--") {
            i++;
            dashes = true;
            break;
        }
        if (a == "--help") return help();
        if (a == "--version") {
            printf("zdb (zok) %s\n", ZOK_VERSION);
            return 0;
        }
        if (a == "--calls") {
            ListCalls(stdout);
            return 0;
        }
        if (a == "-t") {
            TraceCalls = true;
            std::string bad;
            // The next word is a list of calls when every item of it is one;
            // a single other word is the program (or zok's first option).
            if (has_value && SelectCalls(argv[i + 1], &bad)) {
                i++;
            } else if (has_value && strchr(argv[i + 1], ',')) {
                // A comma shows that a list was meant, so a wrong item in it is an error. A wrong
                // word without one is left in place for the next pass of the loop.
                fprintf(stderr, "zdb: -t: no call or group \"%s\" (zdb --calls lists them)\n", bad.c_str());
                return usage();
            }
        } else if (a == "-i") {
            TraceInsns = true;
        } else if (a == "-p") {
            Profiling = true;
        } else if (a == "-g") {
            interactive = true;
        } else if ((a == "-n" || a == "-o" || a == "-m" || a == "-x" || a == "--tty" || a == "--zdb-tty") && !has_value) {
            // Tested before the branches that take a value, so that their ++i stays within argv.
            fprintf(stderr, "zdb: %s needs a value\n", a.c_str());
            return usage();
        } else if (a == "-n") {
            char *end = nullptr;
            errno = 0;
            InsnLimit = strtoull(argv[++i], &end, 10);
            // strtoull accepts a minus sign and wraps the value, so the first character is tested
            // too. *end rejects 10x, and 0 is refused because the run loop takes it as no limit.
            if (errno || !end || *end || InsnLimit == 0 || argv[i][0] == '-') {
                fprintf(stderr, "zdb: -n needs a count of 1 or more, not \"%s\"\n", argv[i]);
                return usage();
            }
        } else if (a == "-o") {
            out_path = argv[++i];
        } else if (a == "-m") {
            map_path = argv[++i];
        } else if (a == "-x") {
            script = argv[++i];
        } else if (a == "--tty") {
            tty = argv[++i];
        } else if (a == "--zdb-tty") {
            zdb_tty = argv[++i];
        } else {
            break;  // zok's options and the program
        }
    }
    if (i >= argc && !dashes) return usage();  // after --, zok shows its own help
    // With -t alone this is false; with -t and -g, or with no mode at all, it is true.
    Debugging = interactive || script || !(TraceCalls || TraceInsns || Profiling);

    // zdb's own streams first, then the program's terminal.
    TraceOut = out_path ? open_or_die(out_path, "w", "trace file") : tty ? keep(2, "w") : stderr;
    // A script takes precedence over --zdb-tty for input, though the replies still go to that
    // terminal.
    CmdIn = script ? open_or_die(script, "r", "script") : zdb_tty ? open_or_die(zdb_tty, "r", "terminal")
            : tty ? keep(0, "r") : stdin;
    CmdOut = zdb_tty ? open_or_die(zdb_tty, "w", "terminal") : tty ? keep(1, "w") : stdout;
    CmdEcho = script != nullptr;
    if (tty) {
        int fd = open(tty, O_RDWR | O_NOCTTY);
        if (fd < 0) {
            fprintf(stderr, "zdb: cannot open terminal %s: %s\n", tty, strerror(errno));
            return 2;
        }
        dup2(fd, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        // If one of 0 to 2 was closed at the start, open may have returned that very number, which
        // must stay open.
        if (fd > 2) close(fd);
    }
    if (map_path) {
        std::string error;
        if (!MapLoad(map_path, &error)) {
            fprintf(stderr, "zdb: map %s: %s\n", map_path, error.c_str());
            return 2;
        }
    } else if (i < argc) {
        load_default_map(argv[i]);
    }

    // zok's command line: its name (for its home directory), then the rest.
    if (i >= argc) Debugging = false;
    std::vector<char *> zok_argv;
    zok_argv.push_back(argv[0]);
    for (int k = i; k < argc; k++) zok_argv.push_back(argv[k]);
    zok_argv.push_back(nullptr);
    KT_RunHook = ZdbRun;
    // Registered before zok_main, so that waiting trace lines and the profile are written even
    // when the run ends through exit.
    atexit(ZdbAtExit);
    // The count leaves out the closing null pointer.
    return zok_main((int)zok_argv.size() - 1, zok_argv.data());
}
