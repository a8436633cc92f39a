/* stdbool, stddef, errno, library functions called through pointers (some
   of them the machine's own system calls), atexit order, div, labs. */
#include <ctype.h>
#include <errno.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Checks small library and language facts one after another in main: booleans, member offsets,
   calls through function pointers, division, rand, bit builtins and exit handlers. The results are
   printed in forms that hide what differs between machines, such as padding or the exact nonzero
   value of a test. */
struct s { char c; int i; long l; };

static size_t (*const Len)(const char *) = strlen;
static int (*const Cmp)(const char *, const char *) = strcmp;
static int (*const Classes[])(int) = {isalpha, isdigit, isspace, toupper};

static void first(void) { printf("atexit first registered, run last\n"); }
static void second(void) { printf("atexit second registered, run first\n"); }

int main(void)
{
    bool t = true, f = false;
    printf("%d %d %d\n", t, f, t && !f);
    /* Only the order of the members is printed, because the offset of i depends on alignment. */
    printf("offset %d %d\n", (int)(offsetof(struct s, i) > offsetof(struct s, c)), (int)offsetof(struct s, c));
    printf("len %u cmp %d %d\n", (unsigned)Len("pointer"), Cmp("a", "a"), Cmp("b", "a") > 0);
    const char probe[] = "a1 Z";
    /* The is-functions may return any nonzero value for true, so !! reduces it to 1. For toupper
       the character is added to that 1, so 'a' prints as 66. */
    for (int k = 0; k < 4; k++)
        for (int j = 0; probe[j]; j++)
            printf("%d%c", !!Classes[k](probe[j]) + (k == 3 ? Classes[k](probe[j]) : 0), j == 3 ? '\n' : ' ');
    errno = 0;
    printf("errno %d %s\n", errno, strerror(0) ? "text" : "none");
    /* Division truncates toward zero, giving -3 with remainder -2. */
    div_t d = div(-17, 5);
    printf("div %d %d labs %ld llabs %lld\n", d.quot, d.rem, labs(-123456L), llabs(-5000000000LL));
    srand(7);
    int r1 = rand(), r2 = rand();
    srand(7);
    /* && runs left to right, so the first new number meets r1 and the second r2. */
    printf("rand repeats %d, in range %d\n", r1 == rand() && r2 == rand(), r1 >= 0 && r1 <= RAND_MAX);
    volatile unsigned short h = 0x0F30;
    volatile unsigned char b8 = 0x40;
    volatile uint32_t w = 0x00012300UL;
    printf("bits %d %d %d %d %lx %x\n", __builtin_popcount(h), __builtin_ctz(h), __builtin_ctz(b8),
           __builtin_popcountl(w), (unsigned long)__builtin_bswap32(w), (unsigned)__builtin_bswap16(h));
    /* Handlers run after main returns, in the reverse of this order. */
    atexit(first);
    atexit(second);
    return 0;
}
