// Host-memory failure injection for the test build (ZOK_FAILALLOC): malloc,
// calloc and realloc are defined here, in the executable, so that every host
// allocation of the process goes through them, those inside the C library
// (stdio buffers, fopen, opendir, the time zone) included. They forward to
// glibc's own allocator and count the calls; the call whose number the
// environment variable ZOK_FAILALLOC_N gives fails once, as a host out of
// memory would (a null result and ENOMEM); with ZOK_FAILALLOC_ALL set, that
// call and every later one fail, as when the host's memory is gone for good.
// ZOK_FAILALLOC_COUNT names a file to
// which the process appends its number of allocation calls when it exits, so
// a runner knows how many failure points a program reaches.
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);
}

static unsigned long Calls;     // allocation calls so far
static unsigned long FailAt;    // the call that fails; 0: none
static bool FailAfter;         // every call from FailAt on fails
static bool FailAtRead;

// getenv allocates nothing, but the first allocations may come before main:
// the variable is read at the first call.
static bool should_fail() {
    if (!FailAtRead) {
        FailAtRead = true;
        const char *text = getenv("ZOK_FAILALLOC_N");
        FailAt = text ? strtoul(text, nullptr, 10) : 0;
        FailAfter = getenv("ZOK_FAILALLOC_ALL") != nullptr;
    }
    ++Calls;
    return FailAt && (FailAfter ? Calls >= FailAt : Calls == FailAt);
}

extern "C" void *malloc(size_t size) {
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size) {
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *block, size_t size) {
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;  // the old block stays valid, as with a real failure
    }
    return __libc_realloc(block, size);
}

extern "C" void free(void *block) { __libc_free(block); }

// Writes the count with plain system calls: stdio may be closed by now and
// must not allocate here.
static void put_decimal(int fd, unsigned long value) {
    char text[24];
    int n = sizeof text;
    text[--n] = '\n';
    do {
        text[--n] = (char)('0' + value % 10);
        value /= 10;
    } while (value);
    ssize_t ignored = write(fd, text + n, sizeof text - n);
    (void)ignored;
}

__attribute__((destructor)) static void report_calls() {
    const char *path = getenv("ZOK_FAILALLOC_COUNT");
    if (!path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    put_decimal(fd, Calls);
    close(fd);
}
