/* The exact functions of math.h: every result's bits and errno, which do
   not depend on the library or the machine. */
#include "../libm/bits.h"

/* Calls the rounding, scaling, remainder and comparison functions on a table of edge values. The
   outer loop covers functions of one argument, in double and then in float, and the inner loop
   pairs each value with every third entry as the second argument. The closing part looks at errno
   after single calls and at the header's constants. Cases whose result the C standard leaves open
   are guarded or replaced with a fixed output. */
static volatile double args[] = {0.0, -0.0, 0.5, -0.5, 1.5, -2.5, 2.5, 3.5, 0.49999999999999994,
                                 4503599627370495.5, -4503599627370497.0, 1e300, -1e-310, 5e-324,
                                 123.456, -7.75, 1.0, 1e22, 0.0 / 0.0, 1.0 / 0.0, -1.0 / 0.0};
/* The cast keeps comparisons with the int counters signed. */
#define NARGS (int)(sizeof args / sizeof args[0])

int main(void)
{
    int i, j, e, q;
    for (i = 0; i < NARGS; i++) {
        double x = args[i], ip;
        float xf = (float)x;
        printf("%d:", i);
        bits("floor", floor(x));
        bits("ceil", ceil(x));
        bits("trunc", trunc(x));
        /* 0.49999999999999994 must round to 0, though adding 0.5 and taking the floor would give
           1. */
        bits("round", round(x));
        /* rint sends ties to even in the default mode, so 2.5 gives 2 where round gives 3. */
        bits("rint", rint(x));
        bits("nearbyint", nearbyint(x));
        bits("fabs", fabs(x));
        bits("logb", logb(x));
        bits("frexp", frexp(x, &e));
        /* frexp leaves the exponent unspecified for infinities and NaNs, so 0 is printed instead. */
        printf(" e=%d", isfinite(x) ? e : 0);
        bits("modf", modf(x, &ip));
        bits("int", ip);
        bits("ldexp", ldexp(x, 1000));
        /* Scales 1.0 down to 2^-1060, a subnormal, so results here may lose bits to rounding. */
        bits("scalbn", scalbn(x, -1060));
        bits("next", nextafter(x, 0.0));
        printf("\n ");
        fbits("floorf", floorf(xf));
        fbits("roundf", roundf(xf));
        fbits("truncf", truncf(xf));
        fbits("rintf", rintf(xf));
        fbits("nextf", nextafterf(xf, 1.0f));
        fbits("ldexpf", ldexpf(xf, -140));
        /* The bound keeps the results inside a 32-bit long. */
        if (isfinite(x) && fabs(x) < 1e9)
            printf(" lround=%ld lrint=%ld llround=%lld", lround(x), lrint(x), llround(x));
        /* For zero, infinity and NaN, ilogb returns special values that each implementation picks. */
        if (isfinite(x) && x != 0)
            printf(" ilogb=%d", ilogb(x));
        printf(" class=%d%d%d%d%d%d\n", fpclassify(x), isnan(x) != 0, isinf(x) != 0, isfinite(x) != 0,
               isnormal(x) != 0, signbit(x) != 0);
        /* The step takes 7 of the 21 entries, among them a zero, a subnormal and the NaN. */
        for (j = 0; j < NARGS; j += 3) {
            double y = args[j];
            printf(" %d,%d:", i, j);
            bits("fmod", fmod(x, y));
            bits("rem", remainder(x, y));
            bits("remquo", remquo(x, y, &q));
            /* The quotient is unspecified when y is zero, and has no meaning for infinities or
               NaNs. */
            if (isfinite(x) && isfinite(y) && y != 0)
                printf(" q=%d", q);
            bits("copysign", copysign(x, y));
            bits("fdim", fdim(x, y));
            /* For two zeros of different sign, fmax may return either one. */
            if (!(x == 0 && y == 0))
                bits("fmax", fmax(x, y));
            printf("\n");
        }
    }
    /* errno is cleared before each call, so what is printed comes from that call alone. */
    errno = 0;
    fmod(1.0, 0.0);
    printf("fmod(1, 0) errno %d\n", errno);
    errno = 0;
    ldexp(1.0, 5000);
    printf("ldexp overflow errno %d\n", errno);
    errno = 0;
    remainder(1.0 / 0.0, 1.0);
    printf("remainder(inf, 1) errno %d\n", errno);
    bits("HUGE_VAL", HUGE_VAL);
    bits("INFINITY", INFINITY);
    bits("M_PI", M_PI);
    bits("M_SQRT1_2", M_SQRT1_2);
    printf(" NAN %d\n", isnan(NAN) != 0);
    return 0;
}
