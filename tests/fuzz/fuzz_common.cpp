// Scratch directory, standard input and resets shared by the fuzz targets.
#include "tests/fuzz/fuzz_common.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

extern "C" void __sanitizer_report_error_summary(const char *text);

static char Scratch[64];
static char HomeCwd[4096];  // the fuzzer's own working directory: corpus paths are relative to it
static int FdsBefore;       // descriptors open when the run began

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

static int open_fds() {
    DIR *dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int n = 0;
    while (readdir(dir)) n++;
    closedir(dir);
    return n;
}

// Opens /dev/null on descriptor fd when it is closed (-close_fd_mask closes
// 1 and 2): otherwise the first file a run opens would become standard output.
static void keep_open(int fd) {
    if (fcntl(fd, F_GETFD) != -1) return;
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
        dup2(null_fd, fd);
        close(null_fd);
    }
}

void FuzzBegin() {
    keep_open(1);
    keep_open(2);
    FdsBefore = open_fds();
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
    int fds = open_fds();
    if (fds != FdsBefore) {
        // On the sanitizer's report descriptor: libFuzzer may have closed stderr.
        char msg[80];
        snprintf(msg, sizeof msg, "fuzz: %d descriptors left open by the run", fds - FdsBefore);
        __sanitizer_report_error_summary(msg);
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

void FuzzRunProgram() {
    Opt = OPT_LIMITED;  // limited calls run rather than end the program
    ResolveMode();
    FuzzMountScratch();
    if (ktgo1("p") != 0) return;
    stack_string("arg");
    stack_index(0);
    ktgo2();
}

size_t FuzzSplitKeys(const uint8_t *data, size_t size, size_t *keys) {
    static const char mark[] = "|KEYS|";
    const size_t len = sizeof mark - 1;
    for (size_t i = 0; i + len <= size; i++)
        if (memcmp(data + i, mark, len) == 0) {
            *keys = i + len;
            return i;
        }
    *keys = size;
    return size;
}
