/* switch (dense, sparse, with fall-through), goto, setjmp/longjmp, varargs,
   and loops the optimiser turns around. */
#include <setjmp.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>

static const char *dense(int v)
{
    switch (v) {
    case 0: return "zero";
    case 1: return "one";
    case 2: return "two";
    case 3:
    case 4: return "three-or-four";
    case 5: return "five";
    default: return "many";
    }
}

static int sparse(int32_t v)
{
    int r = 0;
    switch (v) {
    case -100000: r = 1; break;
    /* -1 runs on into case 7 and yields 5, while 7 itself yields 3. */
    case -1: r = 2; /* fall through */
    case 7: r += 3; break;
    case 1000: r = 4; break;
    case 65536: r = 5; break;
    case 2000000000: r = 6; break;
    default: r = -1;
    }
    return r;
}

/* count is the number of pairs, each a kind and then a value. The kind must name the value's real
   type, since va_arg with a wrong type is undefined. The call in main adds up to 10000100002. */
static long long sum(int count, ...)
{
    va_list ap;
    va_start(ap, count);
    long long total = 0;
    for (int i = 0; i < count; i++) {
        int kind = va_arg(ap, int);
        if (kind == 0)
            total += va_arg(ap, int);
        else if (kind == 1)
            total += va_arg(ap, long);
        else
            total += va_arg(ap, long long);
    }
    va_end(ap);
    return total;
}

static void vprint(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
}

static jmp_buf Env;
static int Depth;

static void dive(int n)
{
    Depth = n;
    if (n == 5)
        longjmp(Env, n * 10);
    /* Not a tail that returns: at n = 5 the jump abandons all six frames. */
    dive(n + 1);
}

int main(void)
{
    for (int v = -1; v <= 6; v++)
        printf("%d %s\n", v, dense(v));
    const int32_t probes[] = {-100000, -1, 7, 1000, 65536, 2000000000, 3, 65537};
    for (int i = 0; i < 8; i++)
        printf("sparse %ld %d\n", (long)probes[i], sparse(probes[i]));
    printf("sum %lld\n", sum(4, 0, 5, 1, 100000L, 2, 10000000000LL, 0, -3));
    vprint("%s %d %ld\n", "vprintf", 12, 345678L);
    int i = 0, acc = 0;
again:
    acc += i * i;
    if (++i < 10)
        goto again;
    printf("goto %d\n", acc);
    /* Changed after setjmp, so without volatile its value would be indeterminate after longjmp. */
    volatile int rounds = 0;
    int r = setjmp(Env);
    rounds++;
    if (r == 0) {
        dive(0);
        printf("not reached\n");
    }
    printf("setjmp %d depth %d rounds %d\n", r, Depth, rounds);
    /* longjmp turns a value of 0 into 1. r is thus 0, then 50 from dive, then 1, and rounds
       reaches 3, which ends the loop. */
    if (rounds < 3)
        longjmp(Env, 0);
    /* 16 bits suffice: from 27 the sequence peaks at 9232. */
    uint16_t collatz = 27, steps = 0;
    while (collatz != 1) {
        collatz = collatz & 1 ? (uint16_t)(3 * collatz + 1) : collatz / 2;
        steps++;
    }
    printf("collatz %u\n", steps);
    return 0;
}
