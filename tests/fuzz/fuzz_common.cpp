#include "tests/fuzz/fuzz_common.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <stdio_ext.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "fs/fs.h"
#include "lib/lib.h"
#include "options/options.h"
#include "streams/streams.h"
#include "vm/host.h"
#include "vm/machine.h"

enum {
    FILE_LIMIT = 4 << 20,  // bytes a run may write into one file
};

static char Scratch[64];
static char HomeCwd[4096];
static int FirstFreeFd = -1;  // lowest free descriptor before the first run: a higher one after a run is a leak  // the fuzzer's own working directory: corpus paths are relative to it

const char *FuzzScratch() { return Scratch; }

static int remove_entry(const char *path, const struct stat *, int, struct FTW *walk) {
    // Level 0 is the scratch directory itself.
    if (walk->level > 0) remove(path);
    return 0;
}

static void remove_scratch() {
    if (!Scratch[0]) return;
    if (chdir("/") != 0) return;
    nftw(Scratch, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    rmdir(Scratch);
}

void FuzzSetup() {
    strcpy(Scratch, "/tmp/zokfuzz.XXXXXX");
    if (!mkdtemp(Scratch)) {
        perror("mkdtemp");
        abort();
    }
    atexit(remove_scratch);
    if (!getcwd(HomeCwd, sizeof HomeCwd)) strcpy(HomeCwd, "/");
    // The programs' output is not looked at; it must not flood the log.
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
        dup2(null_fd, 1);
        close(null_fd);
    }
    // A program that writes without end gets a failed write, not a full disk.
    struct rlimit lim = {FILE_LIMIT, FILE_LIMIT};
    setrlimit(RLIMIT_FSIZE, &lim);
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    tcgetattr(0, &Itty);
}

static int lowest_free_fd() {
    int fd = dup(0);
    close(fd);
    return fd;
}

// Taken at the first run, once libFuzzer has set up its own descriptors.
void FuzzBegin() {
    if (FirstFreeFd < 0) FirstFreeFd = lowest_free_fd();
}

void FuzzCleanScratch() {
    mkdir(Scratch, 0700);  // a run may have removed it (rmdir of the drive root)
    chmod(Scratch, 0700);
    nftw(Scratch, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    if (chdir(Scratch) != 0) abort();
}

void FuzzWriteFile(const char *name, const uint8_t *data, size_t len) {
    FILE *f = fopen(name, "wb");
    if (!f) abort();
    if (len && fwrite(data, 1, len, f) != len) abort();
    fclose(f);
}

void FuzzStdin(const uint8_t *data, size_t len) {
    int fds[2];
    if (pipe(fds) != 0) abort();
    // A pipe holds at least 64 KiB, so this write never waits.
    if (len > 60000) len = 60000;
    if (len && write(fds[1], data, len) != (ssize_t)len) abort();
    close(fds[1]);
    dup2(fds[0], 0);
    close(fds[0]);
    __fpurge(stdin);
    clearerr(stdin);
}

void FuzzLeaveScratch() {
    if (chdir(HomeCwd) != 0) abort();
}

void FuzzResetAll() {
    KBstd();
    fflush(stdout);
    StreamsReset();
    LibReset();
    ConsoleReset();
    FsReset();
    OptionsReset();
    VmReset();
    // Every file a run opened must be closed by now, or they pile up.
    int fd = lowest_free_fd();
    if (fd != FirstFreeFd) {
        fprintf(stderr, "fuzz: descriptor %d left open by the run\n", fd - 1);
        abort();
    }
}

void FuzzMountScratch() {
    char text[BUF_SIZE];
    snprintf(text, sizeof text, "C%s", Scratch);
    DRset(text);
    DRcd = 2;
    snprintf(HomeDir, sizeof HomeDir, "%s/", Scratch);
}
