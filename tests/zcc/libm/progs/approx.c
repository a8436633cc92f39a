/* math.h's approximations: every result's bits and errno, which must be the
   same under zok (soft float) as in the native build of the same library. */
#include <errno.h>
#include <math.h>
#include <stdio.h>

/* Evaluates the functions on each fixed argument and prints a numbered block of results per
   argument, first the double forms, then some float ones. Each call is an argument of bits or
   fbits, so it has finished, and left its errno, before the helper reads and clears it; 1.0 prints
   as 3ff0000000000000. */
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
    /* Library functions don't reset errno on success, so without this one error would show on
       every later result. */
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

/* volatile makes each argument a run-time load, so the compiler can't fold the calls into
   constants. */
static volatile double args[] = {0.0, -0.0, 0.5, -0.75, 1.0, 2.5, -3.25, 10.0, 0.1, 1e-9, 700.0, -746.0, 1e22,
                                 -1e300, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0};
#define NARGS (int)(sizeof args / sizeof args[0])

int main(void)
{
    int i;
    for (i = 0; i < NARGS; i++) {
        double x = args[i];
        /* -1e300 is beyond float's range and becomes -infinity in IEEE conversion, so the float
           forms see infinity there. */
        float xf = (float)x;
        printf("%d:", i);
        bits("exp", exp(x));
        bits("exp2", exp2(x));
        bits("expm1", expm1(x));
        bits("log", log(x));
        bits("log2", log2(x));
        bits("log10", log10(x));
        bits("log1p", log1p(x));
        bits("cbrt", cbrt(x));
        bits("sqrt", sqrt(x));
        printf("\n ");
        bits("sin", sin(x));
        bits("cos", cos(x));
        bits("tan", tan(x));
        bits("asin", asin(x));
        bits("acos", acos(x));
        bits("atan", atan(x));
        bits("atan2", atan2(x, -2.0));
        bits("hypot", hypot(x, 3.0));
        printf("\n ");
        bits("sinh", sinh(x));
        bits("cosh", cosh(x));
        bits("tanh", tanh(x));
        bits("asinh", asinh(x));
        bits("acosh", acosh(x));
        bits("atanh", atanh(x));
        printf("\n ");
        bits("erf", erf(x));
        bits("erfc", erfc(x));
        bits("tgamma", tgamma(x));
        bits("lgamma", lgamma(x));
        /* Has to follow the lgamma call, which sets signgam; a separate printf fixes that order. */
        printf(" signgam=%d", signgam);
        bits("pow", pow(x, 1.5));
        /* A negative base gives a NaN for finite non-integer x, while 10.0 gives 1024. */
        bits("pow2", pow(-2.0, x));
        bits("fma", fma(x, 3.0, -1.0));
        printf("\n ");
        fbits("expf", expf(xf));
        fbits("logf", logf(xf));
        fbits("sinf", sinf(xf));
        fbits("atan2f", atan2f(xf, 1.0f));
        fbits("powf", powf(xf, 3.0f));
        fbits("sqrtf", sqrtf(xf));
        fbits("tgammaf", tgammaf(xf));
        fbits("fmaf", fmaf(xf, xf, -1.0f));
        printf("\n");
    }
    return 0;
}
