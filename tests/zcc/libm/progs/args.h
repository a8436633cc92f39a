/* The programs of math.h's approximations: each function of a table on
   fixed arguments (every result's bits and errno) and on 400 random ones
   (a hash of the results' bits and errno), which must be the same under
   zok (soft float) as in the native build of the same library. */
#include "../bits.h"

typedef struct {
    const char *name;
    double (*f)(double);
} function;

static volatile double args[] = {0.0, -0.0, 0.5, -0.75, 1.0, 2.5, -3.25, 10.0, 0.1, 1e-9, 700.0, -746.0, 1e22,
                                 -1e300, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0};
#define NARGS (int)(sizeof args / sizeof args[0])

static unsigned long seed = 2463534242UL;

/* xorshift32, kept to 32 bits where long is wider */
static unsigned long next_random(void)
{
    seed = (seed ^ (seed << 13)) & 0xffffffffUL;
    seed ^= seed >> 17;
    seed = (seed ^ (seed << 5)) & 0xffffffffUL;
    return seed;
}

/* Random bits, half of them with an exponent between 2^-40 and 2^40. */
static double random_arg(void)
{
    union {
        double d;
        unsigned long long u;
    } b;
    unsigned long hi = next_random(), lo = next_random();
    if (hi & 1)
        hi = (hi & 0x800fffffUL) | ((0x3d7UL + (hi >> 1) % 80) << 20);
    b.u = ((unsigned long long)hi << 32) | lo;
    return b.d;
}

static unsigned long mix(unsigned long h, double d)
{
    union {
        double d;
        unsigned long long u;
    } b;
    b.d = d;
    if (isnan(d))
        b.u = 1;
    h = (h ^ (unsigned long)(b.u >> 32)) * 16777619UL;
    h = (h ^ (unsigned long)b.u) * 16777619UL;
    return ((h ^ (unsigned long)errno) * 16777619UL) & 0xffffffffUL;
}

static void run(const function *fns, int n)
{
    int i, j, k;
    for (i = 0; i < NARGS; i++) {
        printf("%d:", i);
        for (j = 0; j < n; j++)
            bits(fns[j].name, fns[j].f(args[i]));
        printf("\n");
    }
    for (j = 0; j < n; j++) {
        unsigned long h = 2166136261UL;
        seed = 2463534242UL;
        for (k = 0; k < 400; k++) {
            double x = random_arg();
            errno = 0;
            h = mix(h, fns[j].f(x));
        }
        errno = 0;
        printf("%s random %08lx\n", fns[j].name, h);
    }
}
