/* stdlib for zcc. */
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fconv.h"

int __zok_sys_malloc(size_t n);
int __zok_sys_free(void *p);
int __zok_sys_halt(int status);
int __zok_sys_getenv(const char *name, char *buf);
int __zok_sys_system(const char *command);

int errno;

/* The machine's allocator never looks at the stack: a block that would reach
   into the stack's part of the data space is given back and the call fails. */
enum { StackReserve = 512 };

void *malloc(size_t n)
{
    char here;
    unsigned p = (unsigned)__zok_sys_malloc(n);
    if (!p)
        return 0;
    unsigned limit = (unsigned)&here - StackReserve;
    if ((unsigned)&here < StackReserve || p + n < p || p + n > limit) {
        __zok_sys_free((void *)p);
        errno = ENOMEM;
        return 0;
    }
    return (void *)p;
}

void *calloc(size_t count, size_t size)
{
    if (size && count > SIZE_MAX / size)
        return 0;
    void *p = malloc(count * size);
    if (p)
        memset(p, 0, count * size);
    return p;
}

/* The old block stays as it was when no new one can be made. */
void *realloc(void *p, size_t n)
{
    if (!p)
        return malloc(n);
    if (!n) {
        free(p);
        return 0;
    }
    size_t old = *(unsigned char *)((char *)p - 2) | (size_t)*(unsigned char *)((char *)p - 1) << 8;
    void *q = malloc(n);
    if (!q)
        return 0;
    memcpy(q, p, old < n ? old : n);
    free(p);
    return q;
}

int abs(int v) { return v < 0 ? -v : v; }
long labs(long v) { return v < 0 ? -v : v; }
long long llabs(long long v) { return v < 0 ? -v : v; }

div_t div(int a, int b)
{
    div_t r = {a / b, a % b};
    return r;
}

ldiv_t ldiv(long a, long b)
{
    ldiv_t r = {a / b, a % b};
    return r;
}

static int digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

/* Shared by the strto* functions: magnitude up to `limit`, sign, end. */
static unsigned long long parse_number(const char *s, char **end, int base, unsigned long long limit,
                                       int *neg, int *overflow)
{
    const char *p = s;
    *neg = 0;
    *overflow = 0;
    while (isspace((unsigned char)*p))
        p++;
    if (*p == '+' || *p == '-')
        *neg = *p++ == '-';
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        digit_value((unsigned char)p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == '0' ? 8 : 10;
    }
    unsigned long long v = 0;
    const char *digits = p;
    if (base >= 2 && base <= 36)
        for (int d; (d = digit_value((unsigned char)*p)) < base; p++) {
            if (v > (limit - (unsigned)d) / (unsigned)base)
                *overflow = 1;
            else
                v = v * (unsigned)base + (unsigned)d;
        }
    if (end)
        *end = (char *)(p == digits ? s : p);
    return v;
}

long strtol(const char *s, char **end, int base)
{
    int neg, over;
    unsigned long long v = parse_number(s, end, base, (unsigned long)LONG_MAX + 1, &neg, &over);
    if (over || (!neg && v > LONG_MAX)) {
        errno = ERANGE;
        return neg ? LONG_MIN : LONG_MAX;
    }
    return neg ? (long)(0 - (unsigned long)v) : (long)v;
}

unsigned long strtoul(const char *s, char **end, int base)
{
    int neg, over;
    unsigned long long v = parse_number(s, end, base, ULONG_MAX, &neg, &over);
    if (over) {
        errno = ERANGE;
        return ULONG_MAX;
    }
    return neg ? 0 - (unsigned long)v : (unsigned long)v;
}

long long strtoll(const char *s, char **end, int base)
{
    int neg, over;
    unsigned long long v = parse_number(s, end, base, (unsigned long long)LLONG_MAX + 1, &neg, &over);
    if (over || (!neg && v > LLONG_MAX)) {
        errno = ERANGE;
        return neg ? LLONG_MIN : LLONG_MAX;
    }
    return neg ? (long long)(0 - v) : (long long)v;
}

unsigned long long strtoull(const char *s, char **end, int base)
{
    int neg, over;
    unsigned long long v = parse_number(s, end, base, ULLONG_MAX, &neg, &over);
    if (over) {
        errno = ERANGE;
        return ULLONG_MAX;
    }
    return neg ? 0 - v : v;
}

int atoi(const char *s) { return (int)strtol(s, 0, 10); }
long atol(const char *s) { return strtol(s, 0, 10); }
long long atoll(const char *s) { return strtoll(s, 0, 10); }

static void swap_bytes(char *a, char *b, size_t n)
{
    while (n--) {
        char t = *a;
        *a++ = *b;
        *b++ = t;
    }
}

/* Heap sort: no recursion, so a large array cannot overrun the stack. */
static void sift(char *base, size_t root, size_t count, size_t size, int (*cmp)(const void *, const void *))
{
    for (;;) {
        size_t child = 2 * root + 1;
        if (child >= count)
            return;
        if (child + 1 < count && cmp(base + child * size, base + (child + 1) * size) < 0)
            child++;
        if (cmp(base + root * size, base + child * size) >= 0)
            return;
        swap_bytes(base + root * size, base + child * size, size);
        root = child;
    }
}

void qsort(void *base, size_t count, size_t size, int (*cmp)(const void *, const void *))
{
    char *b = base;
    if (count < 2 || !size)
        return;
    for (size_t i = count / 2; i-- > 0;)
        sift(b, i, count, size, cmp);
    for (size_t end = count - 1; end > 0; end--) {
        swap_bytes(b, b + end * size, size);
        sift(b, 0, end, size, cmp);
    }
}

void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*cmp)(const void *, const void *))
{
    const char *b = base;
    size_t lo = 0, hi = count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        int c = cmp(key, b + mid * size);
        if (c == 0)
            return (void *)(b + mid * size);
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return 0;
}

static unsigned long RandState = 1;

int rand(void)
{
    RandState = RandState * 1103515245UL + 12345UL;
    return (int)((RandState >> 16) & 0x7FFF);
}

void srand(unsigned seed) { RandState = seed; }

enum { AtexitMax = 32 };
static void (*AtexitFns[AtexitMax])(void);
static int AtexitCount;

int atexit(void (*fn)(void))
{
    if (AtexitCount == AtexitMax)
        return -1;
    AtexitFns[AtexitCount++] = fn;
    return 0;
}

/* Non-zero when another program started this one with its exec call; the
   start-up code sets it before main (see docs/zcc.md). */
unsigned __zcc_nested;

/* The exit call is entered with ACC = the word pushed last, its argument:
   that is the value the caller's exec call returns. */
int __zok_sys_exit(int status);

/* The first program ends the process through the halt call: the status
   reaches the host and no newline is added. A nested one ends through the
   exit call, which returns to its caller's exec call with the status (low 8
   bits, as the host would see it) and closes streams 4 to 20; the machine
   then writes its newline. */
static _Noreturn void leave(int status)
{
    if (__zcc_nested)
        __zok_sys_exit(status & 255);
    __zok_sys_halt(status);
    for (;;) {
    }
}

_Noreturn void exit(int status)
{
    while (AtexitCount > 0)
        AtexitFns[--AtexitCount]();
    fflush(stdout);
    leave(status);
}

_Noreturn void _Exit(int status) { leave(status); }

/* Abnormal end: status 134, as a host shell reports a program killed by
   SIGABRT. */
_Noreturn void abort(void) { leave(134); }

unsigned __zok_sys_coreleft(void);

/* The machine copies the whole value, however long, so it is read into the
   free space between heap and stack (all of it, less a margin) and then
   kept in a block of its own size. */
char *getenv(const char *name)
{
    static char *last;
    unsigned room = (unsigned)__zok_sys_coreleft();
    if (room < 2 * StackReserve)
        return 0;
    char *scratch = malloc(room - 2 * StackReserve);
    if (!scratch)
        return 0;
    char *value = 0;
    if (__zok_sys_getenv(name, scratch)) {
        free(last);
        last = value = strdup(scratch);
    }
    free(scratch);
    return value;
}

int system(const char *command)
{
    if (!command)
        return 1;
    return __zok_sys_system(command);
}

/* strtod and its kin: the conversion works on the bits; errno is ERANGE on
   overflow and on a tiny result that is not exact. */
static uint64_t read_float(const char *s, char **end, int single)
{
    int range;
    uint64_t bits = __zc_strto_bits(s, end, single, &range);
    if (range)
        errno = ERANGE;
    return bits;
}

double strtod(const char *s, char **end)
{
    uint64_t bits = read_float(s, end, 0);
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

/* long double is double here. */
long double strtold(const char *s, char **end) { return strtod(s, end); }

float strtof(const char *s, char **end)
{
    uint32_t bits = (uint32_t)read_float(s, end, 1);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

double atof(const char *s) { return strtod(s, 0); }
