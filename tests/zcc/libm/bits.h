/* How the programs of math.h print a result: its bits and errno (reset
   for the next). The bits of NaNs are not printed: their sign is the
   processor's. */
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

