/* zcc's math library built natively (its names prefixed zm_, see rename.h)
   against the host's glibc: the exact functions must give the same bits and
   errno on edge cases and random arguments. For the others the error in
   units in the last place is measured against glibc's long double function
   (11 more bits; for the float forms, glibc's double one) and held to a
   bound; errno and the special results must agree with glibc's, and the
   largest difference from glibc's own result is shown beside the error.

     zcc_libm_check [-v] [COUNT]   (COUNT random arguments per function and range) */
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* name, the lowest and highest argument of a random range (besides random
   bits and random exponents), the bound in ulps on the double form's error;
   every float form must stay within 0.501 ulp. The bounds hold what was
   measured: a change that makes a function worse fails here. */
#define APPROX1(X)                                                                                 \
    X(exp, -750, 712, 1) X(exp2, -1080, 1025, 1) X(expm1, -40, 712, 1) X(log, 0, 1e300, 1)         \
    X(log2, 0, 1e300, 1) X(log10, 0, 1e300, 1) X(log1p, -1, 10, 1) X(cbrt, -1e10, 1e10, 1)         \
    X(sin, -10, 10, 1) X(cos, -10, 10, 1) X(tan, -10, 10, 1) X(asin, -1, 1, 1) X(acos, -1, 1, 1)    \
    X(atan, -10, 10, 1) X(sinh, -30, 30, 1) X(cosh, -30, 30, 1) X(tanh, -5, 5, 1)              \
    X(asinh, -10, 10, 1.3) X(acosh, 1, 10, 1) X(atanh, -1, 1, 1) X(erf, -6, 6, 1)              \
    X(erfc, -6, 28, 2.3) X(tgamma, -20, 172, 6) X(lgamma, -20, 100, 7) X(sqrt, 0, 10, 0.5)
#define APPROX2(X) X(pow, 0, 3, 1) X(hypot, -10, 10, 0.5) X(atan2, -10, 10, 1.3)
#define EXACT1(X)                                                                                  \
    X(fabs) X(floor) X(ceil) X(trunc) X(round) X(rint) X(nearbyint) X(logb)
#define EXACT2(X) X(fmod) X(remainder) X(copysign) X(nextafter) X(fmin) X(fmax) X(fdim)

#define DECL1(fn, ...) double zm_##fn(double); float zm_##fn##f(float);
#define DECL2(fn, ...) double zm_##fn(double, double); float zm_##fn##f(float, float);
APPROX1(DECL1) APPROX2(DECL2) EXACT1(DECL1) EXACT2(DECL2)
double zm_frexp(double, int *);
float zm_frexpf(float, int *);
double zm_ldexp(double, int);
float zm_ldexpf(float, int);
double zm_scalbn(double, int);
double zm_scalbln(double, long);
int zm_ilogb(double);
int zm_ilogbf(float);
double zm_modf(double, double *);
float zm_modff(float, float *);
double zm_remquo(double, double, int *);
long zm_lrint(double);
long long zm_llrint(double);
long zm_lround(double);
long long zm_llround(double);
long zm_lroundf(float);
double zm_fma(double, double, double);
extern int zm_signgam;
float zm_nextafterf(float, float);

static int verbose, failures;

static uint64_t rng_state = 0x9e3779b97f4a7c15ULL;
static uint64_t rnd64(void)
{
    rng_state ^= rng_state << 13;
    rng_state ^= rng_state >> 7;
    rng_state ^= rng_state << 17;
    return rng_state;
}
static double bits_d(uint64_t u)
{
    double d;
    memcpy(&d, &u, 8);
    return d;
}
static uint64_t d_bits(double d)
{
    uint64_t u;
    memcpy(&u, &d, 8);
    return u;
}
static double uniform(double lo, double hi)
{
    return lo + (hi - lo) * ((double)(rnd64() >> 11) * 0x1p-53);
}

/* Interesting arguments: zeros, the smallest and largest numbers, ties,
   integers, near the thresholds of the functions, huge trigonometric ones. */
static const double specials[] = {
    0.0, -0.0, 0x1p-1074, -0x1p-1074, 0x1p-1022, -0x1p-1022, 0x1.fffffffffffffp-1023, DBL_MAX, -DBL_MAX,
    INFINITY, -INFINITY, NAN, -NAN, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.0, -2.0, 2.5, -2.5, 3.5, -3.5,
    0.49999999999999994, -0.49999999999999994, 0x1p52, 0x1p52 + 0.5, 0x1p52 - 0.5, -0x1p52 + 0.5,
    0x1p53, 0x1p63, -0x1p63, 0x1p31, -0x1p31, 0x1p31 - 0.5, 2147483647.5, -2147483648.5, 1e22, 1e300,
    -1e300, 0x1p1023, 3.141592653589793, 1.5707963267948966, 0.7853981633974483, 6.283185307179586,
    1e6, 1e15, 5e-324, 1e-310, 1e-300, 1e-20, 1e-8, 0.1, 0.25, 0.75, 0.9, 0.99, 1.0000000000000002,
    0.9999999999999999, 7.0, 10.0, 22.0, 28.0, 40.0, 100.0, 170.0, 171.0, 171.7, 172.0, 709.78,
    709.782712893384, 710.0, 710.4758600739439, 711.0, -708.0, -709.0, -744.0, -745.0, -745.2, -746.0,
    1023.0, 1024.0, -1022.0, -1074.0, -1075.0, -1076.0, 0.84375, 1.25, 2.857142857142857, 6.0,
    26.5, 27.3, -0.84375, -5.9, 1e-5, 3.0, 4.0, 5.0, 1e100, 123456789.0,
    0x1p20, 0x1p20 - 1, 1.0e-3, 0.3, 0.6744, 0.675, 1.1875, 2.4375, 0.4375, 0.6875, 0x1p-28, 0x1p-27,
    0x1p-54, 0x1p-60, 1.4616321449683622, 0.5772156649015329, -0.1, -0.9, -1.1, -100.5, -170.5, -171.5,
    -2.7, -3.3, 0x1p-1021, 0x1p1021, 0x1.8p1023};
#define NSPECIAL (sizeof specials / sizeof specials[0])

static const float fspecials[] = {0.0f, -0.0f, 0x1p-149f, 0x1p-126f, FLT_MAX, -FLT_MAX, INFINITY, -INFINITY,
                                  NAN, 0.5f, -0.5f, 1.0f, -1.0f, 2.5f, -2.5f, 0x1p23f + 0.5f, 88.7f, 89.0f,
                                  -103.0f, -104.0f, -150.0f, 128.0f, 1e30f, 3.14159274f, 1e-30f, 10.0f};
#define NFSPECIAL (sizeof fspecials / sizeof fspecials[0])

/* The same result: the same bits, or both NaN. */
static int same(double a, double b)
{
    return (isnan(a) && isnan(b)) || d_bits(a) == d_bits(b);
}

/* The first few failures of each name are shown. */
static void fail(const char *name, double x, double y, double got, double want, int got_errno, int want_errno)
{
    static const char *names[64];
    static int shown[64];
    int i;
    failures++;
    for (i = 0; i < 63 && names[i] && strcmp(names[i], name); i++)
        ;
    names[i] = name;
    if (shown[i]++ < (verbose ? 50 : 3))
        printf("FAIL %s(%a, %a): %a errno %d, glibc %a errno %d\n", name, x, y, got, got_errno, want, want_errno);
}

/* got's distance from the exact value want in units in the last place of a
   number of that size with `digits` bits (the smallest subnormal's below
   `lowest`); inf when one is NaN or infinite and the other not. */
static double ulps_in(double got, long double want, int digits, int lowest)
{
    int e;
    double rounded = (double)want;
    if (digits == 24)
        rounded = (float)want;
    if (isnan(got) || isnan(rounded))
        return isnan(got) && isnan(rounded) ? 0 : INFINITY;
    if (isinf(got) || isinf(rounded))
        return got == rounded ? 0 : INFINITY;
    frexpl(want, &e);
    if (e - digits < lowest)
        e = lowest + digits;
    return (double)(fabsl((long double)got - want) / ldexpl(1.0L, e - digits));
}
static double ulps(double got, long double want)
{
    return ulps_in(got, want, 53, -1074);
}
static double ulpsf(float got, long double want)
{
    return ulps_in(got, want, 24, -149);
}

/* errno must agree except where glibc and this library may differ: an
   underflow to a subnormal or zero result. */
static int errno_ok(int got, int want, double result)
{
    if (got == want)
        return 1;
    return (got == ERANGE || want == ERANGE) && fabs(result) < 0x1p-1022 && !isnan(result);
}
static int errno_okf(int got, int want, float result)
{
    if (got == want)
        return 1;
    return (got == ERANGE || want == ERANGE) && fabsf(result) < 0x1p-126f && !isnan(result);
}

typedef struct {
    const char *name;
    double bound, boundf;
    double max, maxf, at, atf, glibc, glibcf;
} measure;

static void note(double *max, double *at, double err, double x)
{
    if (err > *max) {
        *max = err;
        *at = x;
    }
}

static void measure1(measure *m, double (*ours)(double), double (*theirs)(double), float (*oursf)(float),
                     float (*theirsf)(float), long double (*exact)(long double), double x)
{
    int e1, e2;
    double got, want, u;
    errno = 0;
    got = ours(x);
    e1 = errno;
    errno = 0;
    want = theirs(x);
    e2 = errno;
    u = ulps(got, exact(x));
    if (isinf(u) && same(got, want)) /* glibc's long double function errs at some specials */
        u = 0;
    /* Near its zeros at negative x lgamma is measured by its absolute
       error, in units of 2^-52. */
    if (ours == zm_lgamma && x < 0 && fabsl(exact(x)) < 1 && !isinf(u))
        u = (double)(fabsl((long double)got - exact(x)) * 0x1p52L);
    note(&m->max, &m->at, u, x);
    note(&m->glibc, &m->at, ulps(got, want), x);
    if (!errno_ok(e1, e2, want) || isinf(u))
        fail(m->name, x, 0, got, want, e1, e2);
    if (fabs(x) <= FLT_MAX || !isfinite(x)) {
        float xf = (float)x, gf, wf;
        errno = 0;
        gf = oursf(xf);
        e1 = errno;
        errno = 0;
        wf = theirsf(xf);
        e2 = errno;
        u = ulpsf(gf, theirs(xf));
        note(&m->maxf, &m->atf, u, xf);
        note(&m->glibcf, &m->atf, ulpsf(gf, wf), xf);
        if (!errno_okf(e1, e2, wf) || isinf(u))
            fail(m->name, xf, 1, gf, wf, e1, e2);
    }
}

static void measure2(measure *m, double (*ours)(double, double), double (*theirs)(double, double),
                     float (*oursf)(float, float), float (*theirsf)(float, float),
                     long double (*exact)(long double, long double), double x, double y)
{
    int e1, e2;
    double got, want, u;
    float gf, wf;
    errno = 0;
    got = ours(x, y);
    e1 = errno;
    errno = 0;
    want = theirs(x, y);
    e2 = errno;
    u = ulps(got, exact(x, y));
    if (isinf(u) && same(got, want))
        u = 0;
    note(&m->max, &m->at, u, x);
    note(&m->glibc, &m->at, ulps(got, want), x);
    if (!errno_ok(e1, e2, want) || isinf(u))
        fail(m->name, x, y, got, want, e1, e2);
    errno = 0;
    gf = oursf((float)x, (float)y);
    e1 = errno;
    errno = 0;
    wf = theirsf((float)x, (float)y);
    e2 = errno;
    u = ulpsf(gf, theirs((float)x, (float)y));
    note(&m->maxf, &m->atf, u, x);
    note(&m->glibcf, &m->atf, ulpsf(gf, wf), x);
    if (!errno_okf(e1, e2, wf) || isinf(u))
        fail(m->name, (float)x, (float)y, gf, wf, e1, e2);
}

static void report(measure *m)
{
    int over = m->max > m->bound || m->maxf > m->boundf;
    printf("%-8s %5.2f ulp (glibc %2.0f) at %-24a float %5.2f ulp (glibc %2.0f) at %a%s\n", m->name, m->max,
           m->glibc, m->at, m->maxf, m->glibcf, m->atf, over ? "  OVER THE BOUND" : "");
    if (over)
        failures++;
}

/* Huge arguments of sin, cos and tan with their correctly rounded results
   (from a 4000-bit evaluation); the first is the double closest to a
   multiple of pi/2, where glibc's own result is 8 ulp off. */
static const double huge_trig[][4] = {
    {0x1.6ac5b262ca1ffp+849, 0x1.0000000000000p+0, -0x1.14ae72e6ba22fp-61, -0x1.d9ba9a7975636p+60},
    {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1, -0x1.4530cfe729484p-8},
    {0x1.0p+1000, -0x1.460b8ae1c886ep-3, 0x1.f9785160c8815p-1, -0x1.4a41d560c08ccp-3},
    {0x1.3bd3cc9be45dep+70, -0x1.e6ba0468988afp-2, 0x1.c276ebbdfdfebp-1, -0x1.149b9ab7d6bb3p-1},
    {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, -0x1.a0f79c1b6b257p+0},
    {0x1.5p+20, -0x1.58b02c427879ep-2, 0x1.e21f3416f5f1bp-1, -0x1.6e0c9a4be104fp-2},
    {-0x1.c463abeccb2bbp+99, -0x1.50b51bc3218b5p-1, 0x1.81b5b8da4c155p-1, -0x1.bef3feda7ae61p-1}};

static void check_huge_trig(void)
{
    size_t i;
    for (i = 0; i < sizeof huge_trig / sizeof huge_trig[0]; i++) {
        double x = huge_trig[i][0], got[3];
        int k;
        got[0] = zm_sin(x);
        got[1] = zm_cos(x);
        got[2] = zm_tan(x);
        for (k = 0; k < 3; k++)
            if (ulps(got[k], huge_trig[i][k + 1]) > 1)
                fail(k == 0 ? "sin (huge)" : k == 1 ? "cos (huge)" : "tan (huge)", x, 0, got[k],
                     huge_trig[i][k + 1], 0, 0);
    }
}

static void check_approx(long count)
{
    long i;
    size_t s, t;
#define BOUND1(fn, lo, hi, bound) {#fn, bound, 0.501, 0, 0, 0, 0, 0, 0},
#define BOUND2(fn, lo, hi, bound) {#fn, bound, 0.501, 0, 0, 0, 0, 0, 0},
    measure m1[] = {APPROX1(BOUND1)}, m2[] = {APPROX2(BOUND2)};
    int k = 0;
#define RUN1(fn, lo, hi, bound)                                                                             \
    for (s = 0; s < NSPECIAL; s++)                                                                  \
        measure1(&m1[k], zm_##fn, fn, zm_##fn##f, fn##f, fn##l, specials[s]);                                  \
    for (i = 0; i < count; i++) {                                                                   \
        measure1(&m1[k], zm_##fn, fn, zm_##fn##f, fn##f, fn##l, uniform(lo, hi));                              \
        measure1(&m1[k], zm_##fn, fn, zm_##fn##f, fn##f, fn##l, bits_d(rnd64()));                              \
        measure1(&m1[k], zm_##fn, fn, zm_##fn##f, fn##f, fn##l, uniform(-1, 1) * ldexp(1.0, (int)(rnd64() % 80) - 40)); \
    }                                                                                               \
    report(&m1[k++]);
    APPROX1(RUN1)
    k = 0;
#define RUN2(fn, lo, hi, bound)                                                                             \
    for (s = 0; s < NSPECIAL; s++)                                                                  \
        for (t = 0; t < NSPECIAL; t++)                                                              \
            measure2(&m2[k], zm_##fn, fn, zm_##fn##f, fn##f, fn##l, specials[s], specials[t]);                 \
    for (i = 0; i < count; i++) {                                                                   \
        measure2(&m2[k], zm_##fn, fn, zm_##fn##f, fn##f, fn##l, uniform(lo, hi), uniform(-40, 40));            \
        measure2(&m2[k], zm_##fn, fn, zm_##fn##f, fn##f, fn##l, bits_d(rnd64()), bits_d(rnd64()));            \
        measure2(&m2[k], zm_##fn, fn, zm_##fn##f, fn##f, fn##l, uniform(lo, hi), uniform(lo, hi));            \
    }                                                                                               \
    report(&m2[k++]);
    APPROX2(RUN2)
}

/* An exact function's result and errno against glibc's. */
#define SAME(name, x, y, ours, theirs)                                                              \
    do {                                                                                            \
        int e1_, e2_;                                                                               \
        double g_, w_;                                                                              \
        errno = 0;                                                                                  \
        g_ = (ours);                                                                                \
        e1_ = errno;                                                                                \
        errno = 0;                                                                                  \
        w_ = (theirs);                                                                              \
        e2_ = errno;                                                                                \
        if ((!same(g_, w_) && !remainder_zero(name, y, g_, w_)) || e1_ != e2_)                      \
            fail(name, x, y, g_, w_, e1_, e2_);                                                     \
    } while (0)

/* glibc's remainder gives +0 for some negative x when the divisor is
   tiny; the zero takes x's sign here, as IEEE 754 says. */
static int remainder_zero(const char *name, double y, double got, double want)
{
    return !strncmp(name, "remainder", 9) && got == 0 && want == 0 && fabs(y) < 0x1p-1020;
}

static double random_arg(void)
{
    switch (rnd64() % 4) {
    case 0:
        return bits_d(rnd64());
    case 1:
        return specials[rnd64() % NSPECIAL];
    case 2:
        return (double)((int64_t)(rnd64() % 2001) - 1000) * 0.25; /* ties and integers */
    default:
        return uniform(-1, 1) * ldexp(1.0, (int)(rnd64() % 130) - 65);
    }
}

static void exact_one(double x, double y)
{
    int q1, q2, n = (int)(rnd64() % 4400) - 2200;
    double i1, i2;
    float fx = (float)x, fy = (float)y;
#define E1(fn) SAME(#fn, x, 0, zm_##fn(x), fn(x)); SAME(#fn "f", fx, 0, zm_##fn##f(fx), fn##f(fx));
#define E2(fn) SAME(#fn, x, y, zm_##fn(x, y), fn(x, y)); SAME(#fn "f", fx, fy, zm_##fn##f(fx, fy), fn##f(fx, fy));
    EXACT1(E1)
    EXACT2(E2)
    SAME("nextafterf", fx, fy, zm_nextafterf(fx, fy), nextafterf(fx, fy));
    SAME("frexp", x, 0, zm_frexp(x, &q1), frexp(x, &q2));
    if (q1 != q2 && isfinite(x))
        fail("frexp exponent", x, 0, q1, q2, 0, 0);
    SAME("frexpf", fx, 0, zm_frexpf(fx, &q1), frexpf(fx, &q2));
    if (q1 != q2 && isfinite(fx))
        fail("frexpf exponent", fx, 0, q1, q2, 0, 0);
    SAME("ldexp", x, n, zm_ldexp(x, n), ldexp(x, n));
    SAME("ldexpf", fx, n, zm_ldexpf(fx, n), ldexpf(fx, n));
    SAME("scalbn", x, n, zm_scalbn(x, n), scalbn(x, n));
    SAME("scalbln", x, n * 20, zm_scalbln(x, n * 20L), scalbln(x, n * 20L));
    SAME("ilogb", x, 0, zm_ilogb(x), ilogb(x));
    SAME("ilogbf", fx, 0, zm_ilogbf(fx), ilogbf(fx));
    SAME("modf", x, 0, zm_modf(x, &i1), modf(x, &i2));
    SAME("modf int", x, 0, i1, i2);
    SAME("remquo", x, y, zm_remquo(x, y, &q1), remquo(x, y, &q2));
    if (q1 != q2 && !isnan(x) && !isnan(y) && !isinf(x) && y != 0)
        fail("remquo quotient", x, y, q1, q2, 0, 0);
    /* the integer conversions: out of range is LONG_MIN in both */
    SAME("lrint", x, 0, (double)zm_lrint(x), (double)lrint(x));
    SAME("llrint", x, 0, (double)zm_llrint(x), (double)llrint(x));
    SAME("lround", x, 0, (double)zm_lround(x), (double)lround(x));
    SAME("llround", x, 0, (double)zm_llround(x), (double)llround(x));
    SAME("lroundf", fx, 0, (double)zm_lroundf(fx), (double)lroundf(fx));
    SAME("fma", x, y, zm_fma(x, y, x), fma(x, y, x));
    /* the sign lgamma leaves */
    zm_lgamma(x);
    lgamma(x);
    if (zm_signgam != signgam && !isnan(x))
        fail("signgam", x, 0, zm_signgam, signgam, 0, 0);
}

static void check_exact(long count)
{
    size_t s, t;
    long i;
    for (s = 0; s < NSPECIAL; s++)
        for (t = 0; t < NSPECIAL; t++)
            exact_one(specials[s], specials[t]);
    for (s = 0; s < NFSPECIAL; s++)
        for (t = 0; t < NFSPECIAL; t++)
            exact_one(fspecials[s], fspecials[t]);
    for (i = 0; i < count * 4; i++) {
        double x = random_arg(), y = random_arg();
        exact_one(x, y);
        /* fmod and remainder with close and with far exponents */
        y = x * uniform(0.01, 100);
        exact_one(x, y);
        exact_one(y, x);
    }
    printf("exact functions: %s\n", failures ? "differences above" : "identical to glibc");
}

int main(int argc, char **argv)
{
    long count = 20000;
    int i;
    for (i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "-v"))
            verbose = 1;
        else
            count = atol(argv[i]);
    }
    check_exact(count);
    check_huge_trig();
    check_approx(count);
    printf("%d failure%s\n", failures, failures == 1 ? "" : "s");
    return failures ? 1 : 0;
}
