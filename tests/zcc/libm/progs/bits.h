/* What the programs of math.h's approximations print: every result's bits
   and errno, which must be the same under zok (soft float) as in the native
   build of the same library. The bits of NaNs are not printed: their sign
   is the processor's. */
#include <errno.h>
#include <math.h>
#include <stdio.h>

static void bits(const char *what, double d)
{
    union {
        double d;
        unsigned long long u;
    } b;
    b.d = d;
    if (isnan(d))
        printf(" %s=nan", what);
    else
        printf(" %s=%08lx%08lx", what, (unsigned long)(b.u >> 32), (unsigned long)(b.u & 0xffffffffUL));
    if (errno)
        printf("(e%d)", errno);
    errno = 0;
}

static void fbits(const char *what, float f)
{
    union {
        float f;
        unsigned long u;
    } b;
    b.f = f;
    if (isnan(f))
        printf(" %s=nan", what);
    else
        printf(" %s=%08lx", what, (unsigned long)b.u);
    if (errno)
        printf("(e%d)", errno);
    errno = 0;
}

static volatile double args[] = {0.0, -0.0, 0.5, -0.75, 1.0, 2.5, -3.25, 10.0, 0.1, 1e-9, 700.0, -746.0, 1e22,
                                 -1e300, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0};
#define NARGS (int)(sizeof args / sizeof args[0])
