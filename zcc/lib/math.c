/* math.h: the C99 mathematical functions. Every double operation is a call
   of the soft-float run time, so the approximations use short polynomials
   and the exact functions work on the bits. All integer work that needs
   more than 16 bits says so (int is 16 bits here): exponent words are
   uint32_t/int32_t. The float forms compute in double and round once; the
   long double forms are the double ones (the same format). */
#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdint.h>

/* Each operation rounds on its own: the algorithms count on it. */
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

void __zcc_fsqrt32(uint32_t *r, const uint32_t *a);
void __zcc_fsqrt64(uint64_t *r, const uint64_t *a);
void __zcc_fma32(uint32_t *r, const uint32_t *a, const uint32_t *b, const uint32_t *c);
void __zcc_fma64(uint64_t *r, const uint64_t *a, const uint64_t *b, const uint64_t *c);

int signgam;

typedef union {
    double f;
    uint64_t u;
    struct {
        uint32_t lo, hi;
    } w;
} dbits;

typedef union {
    float f;
    uint32_t u;
} fbits;

static uint32_t hiword(double x)
{
    dbits b;
    b.f = x;
    return b.w.hi;
}

static uint32_t loword(double x)
{
    dbits b;
    b.f = x;
    return b.w.lo;
}

static double mkdouble(uint32_t hi, uint32_t lo)
{
    dbits b;
    b.w.hi = hi;
    b.w.lo = lo;
    return b.f;
}

/* The biased exponent field. */
static int expfield(double x)
{
    return (int)((hiword(x) >> 20) & 0x7ff);
}

/* x with the low 32 bits of its significand cleared: products of two
   such numbers with few bits are exact. */
static double chop(double x)
{
    return mkdouble(hiword(x), 0);
}

static double domain_error(void)
{
    errno = EDOM;
    return __builtin_nan("");
}

static double overflow(int negative)
{
    errno = ERANGE;
    return negative ? -HUGE_VAL : HUGE_VAL;
}

static double underflow(int negative)
{
    errno = ERANGE;
    return negative ? -0.0 : 0.0;
}

/* c[0] + c[1] u + ... + c[n-1] u^(n-1): a loop, as each step is two calls
   of the soft-float run time (the code is smaller than the unrolled form) */
static double poly(const double *c, int n, double u)
{
    double r = c[n - 1];
    while (--n > 0)
        r = r * u + c[n - 1];
    return r;
}

/* p(t) / (1 + t q(t)) */
static double ratio(const double *p, int np, const double *q, int nq, double t)
{
    return poly(p, np, t) / (1.0 + t * poly(q, nq, t));
}


/* ---- exact functions ---- */

double fabs(double x)
{
    dbits b;
    b.f = x;
    b.w.hi &= 0x7fffffffUL;
    return b.f;
}

double copysign(double x, double y)
{
    dbits b;
    b.f = x;
    b.w.hi = (b.w.hi & 0x7fffffffUL) | (hiword(y) & 0x80000000UL);
    return b.f;
}

/* The rounding functions and fmin/fmax have internal forms that the float
   forms call: a float form calling the public double one would be turned
   by the compiler into a call of itself. */
static double dtrunc(double x)
{
    dbits b;
    int e = expfield(x) - 1023;
    if (e == 1024)
        return x + x; /* quiets a NaN */
    if (e >= 52)
        return x;
    b.f = x;
    if (e < 0) {
        b.w.hi &= 0x80000000UL;
        b.w.lo = 0;
    } else if (e < 20) {
        b.w.hi &= ~(0x000fffffUL >> e);
        b.w.lo = 0;
    } else {
        b.w.lo &= ~(0xffffffffUL >> (e - 20));
    }
    return b.f;
}

double trunc(double x)
{
    return dtrunc(x);
}

static double dfloor(double x)
{
    double t = dtrunc(x);
    if (t != x && signbit(x))
        t -= 1.0;
    return t;
}

double floor(double x)
{
    return dfloor(x);
}

static double dceil(double x)
{
    double t = dtrunc(x);
    if (t != x && !signbit(x))
        t += 1.0;
    return t;
}

double ceil(double x)
{
    return dceil(x);
}

static double dround(double x)
{
    double t = dtrunc(x);
    if (fabs(x - t) >= 0.5) /* x - t is exact */
        t += copysign(1.0, x);
    return t;
}

/* Adding and taking away 2^52 rounds to an integer in the current (nearest
   even) mode; the sign of a zero result is the argument's. */
double round(double x)
{
    return dround(x);
}

static double drint(double x)
{
    const double big = 0x1p52;
    double y;
    int e = expfield(x) - 1023;
    if (e == 1024)
        return x + x;
    if (e >= 52)
        return x;
    y = signbit(x) ? (x - big) + big : (x + big) - big;
    return y == 0 ? copysign(0.0, x) : y;
}

double rint(double x)
{
    return drint(x);
}

double nearbyint(double x)
{
    return drint(x);
}

/* An integral value out of the range of long (or NaN) gives LONG_MIN, as
   the host processor's conversion does. */
static long to_long(double r)
{
    if (r >= (double)LONG_MIN && r < -(double)LONG_MIN)
        return (long)r;
    return LONG_MIN;
}

static long long to_llong(double r)
{
    if (r >= (double)LLONG_MIN && r < -(double)LLONG_MIN)
        return (long long)r;
    return LLONG_MIN;
}

long lrint(double x)
{
    return to_long(drint(x));
}

long long llrint(double x)
{
    return to_llong(drint(x));
}

long lround(double x)
{
    return to_long(dround(x));
}

long long llround(double x)
{
    return to_llong(dround(x));
}

/* The remainder of x by y for finite x >= 0 and y > 0, exactly, by long
   division of the significands. */
static double fmod_positive(double x, double y)
{
    const uint64_t implicit = 0x10000000000000ULL, mask = 0xfffffffffffffULL;
    dbits bx, by;
    uint64_t mx, my;
    int ex, ey;
    if (x < y)
        return x;
    bx.f = x;
    by.f = y;
    ex = expfield(x);
    ey = expfield(y);
    mx = bx.u & mask;
    my = by.u & mask;
    if (ex == 0)
        for (ex = 1; !(mx & implicit); ex--)
            mx <<= 1;
    else
        mx |= implicit;
    if (ey == 0)
        for (ey = 1; !(my & implicit); ey--)
            my <<= 1;
    else
        my |= implicit;
    for (; ex > ey; ex--) {
        if (mx >= my)
            mx -= my;
        mx <<= 1;
    }
    if (mx >= my)
        mx -= my;
    if (mx == 0)
        return 0.0;
    for (; !(mx & implicit); ex--)
        mx <<= 1;
    if (ex > 0)
        bx.u = ((uint64_t)ex << 52) | (mx & mask);
    else
        bx.u = mx >> (1 - ex); /* the bits shifted out are zero */
    return bx.f;
}

double fmod(double x, double y)
{
    double r;
    if (isnan(x) || isnan(y))
        return x + y;
    if (isinf(x) || y == 0)
        return domain_error();
    r = fmod_positive(fabs(x), fabs(y));
    return signbit(x) ? -r : r;
}

double remquo(double x, double y, int *quo)
{
    int negx = signbit(x), q = 0, negq = signbit(x) != signbit(y);
    *quo = 0;
    if (isnan(x) || isnan(y))
        return x + y;
    if (isinf(x) || y == 0)
        return __builtin_nan("");
    x = fabs(x);
    y = fabs(y);
    if (y < 0x1p1021)
        x = fmod_positive(x, 8 * y); /* now x < 8y */
    if (x >= 4 * y) {
        x -= 4 * y;
        q += 4;
    }
    if (x >= 2 * y) {
        x -= 2 * y;
        q += 2;
    }
    if (y < 0x1p-1021) { /* y / 2 would be inexact */
        if (x + x > y) {
            x -= y;
            q++;
            if (x + x >= y) {
                x -= y;
                q++;
            }
        }
    } else {
        double half = 0.5 * y;
        if (x > half) {
            x -= y;
            q++;
            if (x >= half) {
                x -= y;
                q++;
            }
        }
    }
    *quo = negq ? -q : q;
    return negx ? -x : x;
}

double remainder(double x, double y)
{
    int q;
    if ((isinf(x) && !isnan(y)) || (y == 0 && !isnan(x)))
        errno = EDOM;
    return remquo(x, y, &q);
}

double frexp(double x, int *e)
{
    dbits b;
    int k = expfield(x);
    *e = 0;
    if (k == 0x7ff)
        return x + x;
    if (k == 0) {
        if (x == 0)
            return x;
        x *= 0x1p54;
        k = expfield(x) - 54;
    }
    *e = k - 1022;
    b.f = x;
    b.w.hi = (b.w.hi & 0x800fffffUL) | 0x3fe00000UL;
    return b.f;
}

/* x * 2^n rounded once: the first steps are exact, only the last rounds. */
static double scale2(double x, int n)
{
    if (n > 1023) {
        x *= 0x1p1023;
        n -= 1023;
        if (n > 1023) {
            x *= 0x1p1023;
            n -= 1023;
            if (n > 1023)
                n = 1023;
        }
    } else if (n < -1022) {
        x *= 0x1p-1022 * 0x1p53;
        n += 1022 - 53;
        if (n < -1022) {
            x *= 0x1p-1022 * 0x1p53;
            n += 1022 - 53;
            if (n < -1022)
                n = -1022;
        }
    }
    return x * mkdouble((uint32_t)(0x3ff + n) << 20, 0);
}

/* x * 2^n with a range error when a finite nonzero x overflows or
   underflows to zero. */
double scalbn(double x, int n)
{
    double r = scale2(x, n);
    if (isfinite(x) && x != 0 && (isinf(r) || r == 0))
        errno = ERANGE;
    return r;
}

double ldexp(double x, int n)
{
    return scalbn(x, n);
}

double scalbln(double x, long n)
{
    if (n > 4000)
        n = 4000;
    if (n < -4000)
        n = -4000;
    return scalbn(x, (int)n);
}

double modf(double x, double *ip)
{
    double t = dtrunc(x);
    *ip = t;
    if (isinf(x))
        return copysign(0.0, x);
    return copysign(x - t, x);
}

/* A signaling NaN, which fmin and fmax do not pass over. */
static int signaling(double x)
{
    return isnan(x) && !(hiword(x) & 0x00080000UL);
}

static double dfmin(double x, double y)
{
    if (signaling(x) || signaling(y))
        return x + y;
    if (isnan(x))
        return y;
    if (isnan(y))
        return x;
    return x < y ? x : y; /* y when equal, as the host's libm */
}

double fmin(double x, double y)
{
    return dfmin(x, y);
}

static double dfmax(double x, double y)
{
    if (signaling(x) || signaling(y))
        return x + y;
    if (isnan(x))
        return y;
    if (isnan(y))
        return x;
    return x > y ? x : y;
}

double fmax(double x, double y)
{
    return dfmax(x, y);
}

/* fdim's cases, given x - y rounded to the result's type */
static double fdim_of(double x, double y, double r)
{
    if (isnan(x) || isnan(y))
        return x + y;
    if (!(x > y))
        return 0.0;
    if (isinf(r) && !isinf(x) && !isinf(y))
        errno = ERANGE;
    return r;
}

double fdim(double x, double y)
{
    return fdim_of(x, y, x - y);
}

/* The neighbour of x towards y in x's format (bits: dbits or fbits), as
   glibc gives it: a range error when it is subnormal or infinite, except
   the smallest subnormal next to zero. */
#define NEXT_AFTER(bits, smallest)                                                                    \
    bits b;                                                                                           \
    if (isnan(x) || isnan(y))                                                                         \
        return x + y;                                                                                 \
    if (x == y)                                                                                       \
        return y;                                                                                     \
    if (x == 0)                                                                                       \
        return copysign(smallest, y);                                                                 \
    b.f = x;                                                                                          \
    if ((x < y) == (x > 0))                                                                           \
        b.u++;                                                                                        \
    else                                                                                              \
        b.u--;                                                                                        \
    if (!isnormal(b.f))                                                                               \
        errno = ERANGE;                                                                               \
    return b.f;

double nextafter(double x, double y)
{
    NEXT_AFTER(dbits, 0x1p-1074)
}

double nexttoward(double x, long double y)
{
    return nextafter(x, (double)y);
}

int ilogb(double x)
{
    int e;
    if (!isfinite(x) || x == 0) {
        errno = EDOM;
        return isinf(x) ? INT_MAX : FP_ILOGB0;
    }
    frexp(x, &e);
    return e - 1;
}

double logb(double x)
{
    int e;
    if (isinf(x))
        return fabs(x);
    if (isnan(x))
        return x + x;
    if (x == 0)
        return -HUGE_VAL;
    frexp(x, &e);
    return e - 1;
}

double nan(const char *tag)
{
    (void)tag;
    return __builtin_nan("");
}

double sqrt(double x)
{
    dbits a, r;
    a.f = x;
    __zcc_fsqrt64(&r.u, &a.u);
    if (x < 0)
        errno = EDOM;
    return r.f;
}

double fma(double x, double y, double z)
{
    dbits a, b, c, r;
    a.f = x;
    b.f = y;
    c.f = z;
    __zcc_fma64(&r.u, &a.u, &b.u, &c.u);
    return r.f;
}

/* ---- exponentials and logarithms ---- */

static const double ln2_hi = 0x1.62e42feep-1, ln2_lo = 0x1.a39ef35793c76p-33;
static const double inv_ln2 = 0x1.71547652b82fep+0;

/* s + e = hi + lo exactly, s the rounded sum. */
static double two_sum(double hi, double lo, double *e)
{
    double s = hi + lo, bb = s - hi;
    *e = (hi - (s - bb)) + (lo - bb);
    return s;
}

/* e^(hi - lo) for |hi - lo| <= ln2 / 2 by a rational form of e^r: the
   rounded value, and in *tail what it lacks (to about 2^-57 of it). */
static const double exp_p[] = {1.66666666666666019037e-01, -2.77777777770155933842e-03,
                               6.61375632143793436117e-05, -1.65339022054652515390e-06,
                               4.13813679705723846039e-08};

static double exp_core(double hi, double lo, double *tail)
{
    double x = hi - lo, t = x * x, e, s, y;
    double c = x - t * poly(exp_p, 5, t);
    s = two_sum(1.0, hi, &e); /* e^x = 1 + x + x c / (2 - c) */
    e += (x * c) / (2.0 - c) - lo;
    y = s + e;
    *tail = e - (y - s);
    return y;
}

/* 2^k * e^(hi - lo) */
static double exp_kernel(double hi, double lo, int k)
{
    double t, y = exp_core(hi, lo, &t);
    return k ? scale2(y, k) : y;
}

/* e^(hi + lo) = 2^k (y + tail), hi + lo in exp's range; returns y. */
static double exp_reduced(double hi, double lo, int *kp, double *tail)
{
    double s, e, t;
    int k = 0;
    s = two_sum(hi, lo, &e);
    if (fabs(s) > 0.5 * 0x1.62e42fefa39efp-1) {
        k = (int)(inv_ln2 * s + (s < 0 ? -0.5 : 0.5));
        t = k;
        s = two_sum(s - t * ln2_hi, e - t * ln2_lo, &e); /* the first difference is exact */
    }
    *kp = k;
    return exp_core(s, -e, tail);
}

/* e^(hi + lo) */
static double exp_split(double hi, double lo)
{
    double t, y;
    int k;
    y = exp_reduced(hi, lo, &k, &t);
    return k ? scale2(y, k) : y;
}

double exp(double x)
{
    if (!(x <= 709.782712893383973096)) {
        if (isnan(x) || isinf(x))
            return x + x;
        return overflow(0);
    }
    if (x < -745.13321910194110842) {
        if (isinf(x))
            return 0.0;
        return underflow(0);
    }
    if (fabs(x) < 0x1p-28)
        return 1.0 + x;
    return exp_split(x, 0.0);
}

double exp2(double x)
{
    const double ln2 = 0x1.62e42fefa39efp-1, ln2_tail = 2.3190468138462996e-17;
    double k, f, hi, lo;
    if (!(x < 1024)) {
        if (isnan(x) || isinf(x))
            return x + x;
        return overflow(0);
    }
    if (!(x > -1075)) {
        if (isinf(x))
            return 0.0;
        return underflow(0);
    }
    k = (x + 0x1.8p52) - 0x1.8p52;
    f = x - k; /* exact, |f| <= 1/2 */
    hi = f * ln2;
    lo = fma(f, ln2, -hi) + f * ln2_tail;
    return exp_kernel(hi, -lo, (int)k);
}

double expm1(double x)
{
    static const double Q[] = {-3.33333333333331316428e-02, 1.58730158725481460165e-03,
                               -7.93650757867487942473e-05, 4.00821782732936239552e-06,
                               -2.01099218183624371326e-07};
    double hi, lo, c = 0, t, e, hxs, hfx, r1, y;
    uint32_t hx = hiword(x) & 0x7fffffffUL;
    int neg = signbit(x), k;
    if (hx >= 0x4043687aUL) { /* |x| >= 56 ln 2 */
        if (isnan(x))
            return x + x;
        if (neg)
            return -1.0;
        if (isinf(x))
            return x;
        if (x > 709.782712893383973096)
            return overflow(0);
    }
    if (hx > 0x3fd62e42UL) { /* |x| > ln2 / 2 */
        if (hx < 0x3ff0a2b2UL) {
            k = neg ? -1 : 1;
        } else {
            k = (int)(inv_ln2 * x + (neg ? -0.5 : 0.5));
        }
        t = k;
        hi = x - t * ln2_hi;
        lo = t * ln2_lo;
        x = hi - lo;
        c = (hi - x) - lo;
    } else if (hx < 0x3c900000UL) {
        return x;
    } else {
        k = 0;
    }
    hfx = 0.5 * x;
    hxs = x * hfx;
    r1 = 1.0 + hxs * poly(Q, 5, hxs);
    t = 3.0 - r1 * hfx;
    e = hxs * ((r1 - t) / (6.0 - x * t));
    if (k == 0)
        return x - (x * e - hxs);
    e = (x * (e - c) - c);
    e -= hxs;
    if (k == -1)
        return 0.5 * (x - e) - 0.5;
    if (k == 1) {
        if (x < -0.25)
            return -2.0 * (e - (x + 0.5));
        return 1.0 + 2.0 * (x - e);
    }
    if (k <= -2 || k > 56) {
        y = 1.0 - (e - x);
        return scale2(y, k) - 1.0;
    }
    if (k < 20) {
        t = mkdouble(0x3ff00000UL - (0x200000UL >> k), 0); /* 1 - 2^-k */
        y = t - (e - x);
    } else {
        t = mkdouble((uint32_t)(0x3ff - k) << 20, 0); /* 2^-k */
        y = x - (e + t);
        y += 1.0;
    }
    return scale2(y, k);
}

/* x = 2^k * (1 + f) with sqrt(2)/2 <= 1 + f < sqrt(2), for finite x > 0. */
static double log_reduce(double x, int *kp)
{
    dbits b;
    uint32_t hx, i;
    int k = 0;
    if (hiword(x) < 0x00100000UL) {
        x *= 0x1p54;
        k = -54;
    }
    hx = hiword(x);
    k += (int)(hx >> 20) - 1023;
    hx &= 0x000fffffUL;
    i = (hx + 0x95f64UL) & 0x100000UL; /* 1 when the significand >= sqrt(2) */
    b.f = x;
    b.w.hi = hx | (i ^ 0x3ff00000UL);
    *kp = k + (int)(i >> 20);
    return b.f - 1.0;
}

/* log(1 + f) - f + f*f/2 for f from log_reduce. */
static double log1p_tail(double f)
{
    static const double Lg[] = {6.666666666666735130e-01, 3.999999999940941908e-01,
                                2.857142874366239149e-01, 2.222219843214978396e-01,
                                1.818357216161805012e-01, 1.531383769920937332e-01,
                                1.479819860511658591e-01};
    double s = f / (2.0 + f), z = s * s;
    return s * (0.5 * f * f + z * poly(Lg, 7, z));
}

/* k ln 2 + log(1 + f) + c, c a small correction. */
static double log_finish(int k, double f, double c)
{
    double hfsq = 0.5 * f * f, dk = k;
    return dk * ln2_hi - ((hfsq - (log1p_tail(f) + (dk * ln2_lo + c))) - f);
}

/* The result for x <= 0, infinite or NaN. */
static double log_special(double x)
{
    if (x == 0) {
        errno = ERANGE;
        return -HUGE_VAL;
    }
    if (x < 0)
        return domain_error();
    return x + x;
}

/* log(x + d) for a correction d far below x's last place, rounded once */
static double log_core(double x, double d)
{
    int k;
    double f;
    if (!(x > 0) || isinf(x))
        return log_special(x);
    f = log_reduce(x, &k);
    return log_finish(k, f, d / x);
}

double log(double x)
{
    return log_core(x, 0.0);
}

/* log1p(x + d) for a correction d far below x's last place (ignored for
   tiny x), rounded once */
static double log1p_core(double x, double d)
{
    double u, f, c;
    int k;
    if (!(x > -1.0) || isinf(x))
        return log_special(x + 1.0);
    if (fabs(x) < 0x1p-29)
        return fabs(x) < 0x1p-54 ? x : x - x * x * 0.5;
    if (x > -0.2928932188134524 && x < 0.41421356237309503)
        return log_finish(0, x, d / (1.0 + x));
    u = 1.0 + x;
    c = x >= 1.0 ? 1.0 - (u - x) : x - (u - 1.0); /* (1 + x) - u, exactly */
    f = log_reduce(u, &k);
    return log_finish(k, f, (c + d) / u);
}

double log1p(double x)
{
    return log1p_core(x, 0.0);
}

/* log_b(x) = k * log_b(2) + log(1 + f) * log_b(e), with log(1 + f) split
   into a head of few bits and a tail so the products stay accurate. */
static double log_scaled(double x, double kmul_hi, double kmul_lo, double m_hi, double m_lo)
{
    int k;
    double f, hfsq, r, hi, lo, val_hi, val_lo, y, w;
    if (!(x > 0) || isinf(x))
        return log_special(x);
    f = log_reduce(x, &k);
    hfsq = 0.5 * f * f;
    r = log1p_tail(f);
    hi = chop(f - hfsq);
    lo = (f - hi) - hfsq + r;
    val_hi = hi * m_hi;
    y = k;
    val_lo = y * kmul_lo + (lo + hi) * m_lo + lo * m_hi;
    y *= kmul_hi;
    w = y + val_hi;
    val_lo += (y - w) + val_hi;
    return val_lo + w;
}

double log2(double x)
{
    return log_scaled(x, 1.0, 0.0, 0x1.71547652p+0, 1.67517131648865118353e-10);
}

double log10(double x)
{
    return log_scaled(x, 0x1.34413509f6p-2, 3.69423907715893078616e-13, 0x1.bcb7b152p-2,
                      2.50829467116452752298e-11);
}

/* 0 when y is not an integer, 1 when odd, 2 when even. */
static int integer_kind(double y)
{
    double h;
    if (dtrunc(y) != y)
        return 0;
    if (fabs(y) >= 0x1p53)
        return 2;
    h = 0.5 * y;
    return dtrunc(h) != h ? 1 : 2;
}

/* x^y for x > 0 finite, y finite: log2(x) in two parts, times y in two
   parts, then 2^z. The sign s is applied to the result. */
static double pow_positive(double ax, double y, double s)
{
    const double bp[] = {1.0, 1.5}, dp_h[] = {0.0, 5.84962487220764160156e-01},
                 dp_l[] = {0.0, 1.35003920212974897128e-08};
    static const double L[] = {5.99999999999994648725e-01, 4.28571428578550184252e-01,
                               3.33333329818377432918e-01, 2.72728123808534006489e-01,
                               2.30660745775561754067e-01, 2.06975017800338417784e-01};
    const double lg2 = 6.93147180559945286227e-01,
                 lg2_h = 6.93147182464599609375e-01, lg2_l = -1.90465429995776804525e-09,
                 ovt = 8.0085662595372944372e-17, cp = 9.61796693925975554329e-01,
                 cp_h = 9.61796700954437255859e-01, cp_l = -7.02846165095275826516e-09,
                 ivln2 = 1.44269504088896338700e+00, ivln2_h = 1.44269502162933349609e+00,
                 ivln2_l = 1.92596299112661746887e-08;
    double t1, t2, t, u, v, w, z, r, p_h, p_l, y1, z_h, z_l;
    int32_t ix = (int32_t)hiword(ax), iy = (int32_t)(hiword(y) & 0x7fffffffUL), j, i, n, k;
    int neg_y = signbit(y);
    if (iy > 0x41e00000L) { /* |y| > 2^31 */
        if (iy > 0x43f00000L) { /* |y| > 2^64: over- or underflow unless x is 1 */
            if (ix <= 0x3fefffffL)
                return neg_y ? overflow(s < 0) : underflow(s < 0);
            return neg_y ? underflow(s < 0) : overflow(s < 0);
        }
        if (ix < 0x3fefffffL)
            return neg_y ? overflow(s < 0) : underflow(s < 0);
        if (ix > 0x3ff00000L)
            return neg_y ? underflow(s < 0) : overflow(s < 0);
        /* |1 - x| <= 2^-20: log(x) by x - x^2/2 + x^3/3 - x^4/4 */
        t = ax - 1.0;
        w = (t * t) * (0.5 - t * (0.3333333333333333333333 - t * 0.25));
        u = ivln2_h * t;
        v = t * ivln2_l - w * ivln2;
        t1 = chop(u + v);
        t2 = v - (t1 - u);
    } else {
        double ss, s2, s_h, s_l, t_h, t_l;
        n = 0;
        if (ix < 0x00100000L) { /* subnormal */
            ax *= 0x1p53;
            n -= 53;
            ix = (int32_t)hiword(ax);
        }
        n += (ix >> 20) - 0x3ff;
        j = ix & 0x000fffffL;
        ix = j | 0x3ff00000L;
        if (j <= 0x3988eL) /* significand < sqrt(3/2) */
            k = 0;
        else if (j < 0xbb67aL) /* < sqrt(3) */
            k = 1;
        else {
            k = 0;
            n += 1;
            ix -= 0x00100000L;
        }
        ax = mkdouble((uint32_t)ix, loword(ax));
        /* ss = s_h + s_l = (x - 1) / (x + 1) or (x - 1.5) / (x + 1.5) */
        u = ax - bp[k];
        v = 1.0 / (ax + bp[k]);
        ss = u * v;
        s_h = chop(ss);
        t_h = mkdouble((uint32_t)(((ix >> 1) | 0x20000000L) + 0x00080000L + ((int32_t)k << 18)), 0);
        t_l = ax - (t_h - bp[k]);
        s_l = v * ((u - s_h * t_h) - s_h * t_l);
        s2 = ss * ss;
        r = s2 * s2 * poly(L, 6, s2);
        r += s_l * (s_h + ss);
        s2 = s_h * s_h;
        t_h = chop(3.0 + s2 + r);
        t_l = r - ((t_h - 3.0) - s2);
        u = s_h * t_h;
        v = s_l * t_h + t_l * ss;
        p_h = chop(u + v);
        p_l = v - (p_h - u);
        z_h = cp_h * p_h;
        z_l = cp_l * p_h + p_l * cp + dp_l[k];
        t = (double)n;
        t1 = chop(((z_h + z_l) + dp_h[k]) + t);
        t2 = z_l - (((t1 - t) - dp_h[k]) - z_h);
    }
    /* y * (t1 + t2) with y split in two */
    y1 = chop(y);
    p_l = (y - y1) * t1 + y * t2;
    p_h = y1 * t1;
    z = p_l + p_h;
    j = (int32_t)hiword(z);
    i = (int32_t)loword(z);
    if (j >= 0x40900000L) { /* z >= 1024 */
        if (((j - 0x40900000L) | i) != 0 || p_l + ovt > z - p_h)
            return overflow(s < 0);
    } else if ((j & 0x7fffffffL) >= 0x4090cc00L) { /* z <= -1075 */
        if (((j - (int32_t)0xc090cc00UL) | i) != 0 || p_l <= z - p_h)
            return underflow(s < 0);
    }
    /* 2^(p_h + p_l) = 2^n * 2^(rest) */
    i = j & 0x7fffffffL;
    k = (i >> 20) - 0x3ff;
    n = 0;
    if (i > 0x3fe00000L) { /* |z| > 1/2: n = nearest integer */
        n = j + (0x00100000L >> (k + 1));
        k = ((n & 0x7fffffffL) >> 20) - 0x3ff;
        t = mkdouble((uint32_t)(n & ~(0x000fffffL >> k)), 0);
        n = ((n & 0x000fffffL) | 0x00100000L) >> (20 - k);
        if (j < 0)
            n = -n;
        p_h -= t;
    }
    t = chop(p_l + p_h);
    u = t * lg2_h;
    v = (p_l - (t - p_h)) * lg2 + t * lg2_l;
    z = u + v;
    w = v - (z - u);
    t = z * z;
    t1 = z - t * poly(exp_p, 5, t);
    r = (z * t1) / (t1 - 2.0) - (w + z * w);
    z = 1.0 - (r - z);
    z = scale2(z, (int)n);
    if (z == 0)
        errno = ERANGE;
    return s * z;
}

double pow(double x, double y)
{
    int kind;
    double ax = fabs(x);
    if (y == 0 || x == 1.0)
        return 1.0;
    if (isnan(x) || isnan(y))
        return x + y;
    if (isinf(y)) {
        if (ax == 1.0)
            return 1.0;
        return (ax > 1.0) == (y > 0) ? HUGE_VAL : 0.0;
    }
    kind = integer_kind(y);
    if (x == 0) {
        if (y < 0) {
            errno = ERANGE;
            return kind == 1 ? copysign(HUGE_VAL, x) : HUGE_VAL;
        }
        return kind == 1 ? x : 0.0;
    }
    if (isinf(x)) {
        double r = y < 0 ? 0.0 : HUGE_VAL;
        return kind == 1 && x < 0 ? -r : r;
    }
    if (x < 0 && kind == 0)
        return domain_error();
    if (y == 1.0)
        return x;
    if (ax == 1.0) /* x is -1 */
        return kind == 1 ? -1.0 : 1.0;
    return pow_positive(ax, y, x < 0 && kind == 1 ? -1.0 : 1.0);
}

double cbrt(double x)
{
    const uint32_t B1 = 715094163UL, B2 = 696219795UL;
    const double C = 19.0 / 35, D = -864.0 / 1225, E = 99.0 / 70, F = 45.0 / 28, G = 5.0 / 14;
    uint32_t hx = hiword(x), sign = hx & 0x80000000UL;
    double r, s, t, w;
    hx ^= sign;
    if (hx >= 0x7ff00000UL)
        return x + x;
    if ((hx | loword(x)) == 0)
        return x;
    x = fabs(x);
    if (hx < 0x00100000UL) { /* subnormal */
        t = x * 0x1p54;
        t = mkdouble(hiword(t) / 3 + B2, loword(t));
    } else {
        t = mkdouble(hx / 3 + B1, 0);
    }
    /* to about 23 bits, then chop to 20 bits above the root */
    r = t * t / x;
    s = C + r * t;
    t *= G + F / (s + E + D / s);
    t = mkdouble(hiword(t) + 1, 0);
    /* one Newton step to 53 bits */
    s = t * t;
    r = x / s;
    w = t + t;
    r = (r - t) / (w + r);
    t = t + t * r;
    return sign ? -t : t;
}

double hypot(double x, double y)
{
    double ax = fabs(x), ay = fabs(y), scale = 1.0, t, xx, xl, yy, yl, s, sl, h;
    if (isinf(ax) || isinf(ay))
        return HUGE_VAL;
    if (isnan(ax) || isnan(ay))
        return ax + ay;
    if (ax < ay) {
        t = ax;
        ax = ay;
        ay = t;
    }
    if (ay == 0 || ax > ay * 0x1p54)
        return ax + ay;
    if (ax > 0x1p500) {
        ax *= 0x1p-600;
        ay *= 0x1p-600;
        scale = 0x1p600;
    } else if (ay < 0x1p-500) {
        ax *= 0x1p600;
        ay *= 0x1p600;
        scale = 0x1p-600;
    }
    /* ax^2 + ay^2 exactly to about 106 bits, its root, one correction */
    xx = ax * ax;
    xl = fma(ax, ax, -xx);
    yy = ay * ay;
    yl = fma(ay, ay, -yy);
    s = xx + yy;
    sl = ((xx - s) + yy) + (xl + yl);
    h = sqrt(s);
    h += (fma(-h, h, s) + sl) / (2.0 * h);
    h *= scale;
    if (isinf(h))
        errno = ERANGE;
    return h;
}

/* ---- trigonometric functions ---- */

static const double pio2_hi = 0x1.921fb54442d18p+0, pio2_mid = 6.123233995736766e-17,
                    pio2_lo = -1.4973849048591698e-33;

/* 2/pi in binary, 32 bits a word, the most significant first, after 64
   zero bits (so that a window may start up to 64 bits before the point). */
static const uint32_t two_over_pi[42] = {
    0, 0, 0xa2f9836eUL, 0x4e441529UL, 0xfc2757d1UL, 0xf534ddc0UL, 0xdb629599UL, 0x3c439041UL, 0xfe5163abUL,
    0xdebbc561UL, 0xb7246e3aUL, 0x424dd2e0UL, 0x06492eeaUL, 0x09d1921cUL, 0xfe1deb1cUL, 0xb129a73eUL,
    0xe88235f5UL, 0x2ebb4484UL, 0xe99c7026UL, 0xb45f7e41UL, 0x3991d639UL, 0x835339f4UL, 0x9c845f8bUL,
    0xbdf9283bUL, 0x1ff897ffUL, 0xde05980fUL, 0xef2f118bUL, 0x5a0a6d1fUL, 0x6d367ecfUL, 0x27cb09b7UL,
    0x4f463f66UL, 0x9e5fea2dUL, 0x7527bac7UL, 0xebe5f17bUL, 0x3d0739f7UL, 0x8a5292eaUL, 0x6bfb5fb1UL,
    0x1f8d5d08UL, 0x56033046UL, 0xfc7b6babUL, 0xf0cfbc20UL, 0x9af4361dUL};

/* 32 bits of 2/pi after its first pos bits (of the padded table). The
   second word goes in two shifts, so that a zero b needs no test (and the
   shifts do not form a funnel shift, which the machine lacks). */
static uint32_t two_over_pi_at(int pos)
{
    int w = pos >> 5, b = pos & 31;
    return (two_over_pi[w] << b) | ((two_over_pi[w + 1] >> 1) >> (31 - b));
}

/* The quadrant and remainder for |x| >= 2^20: x * 2/pi modulo 2^32 from
   the 53-bit significand times the 224 bits of 2/pi that matter, in
   integers. x = m 2^e, and bits of 2/pi above bit e - 32 only add
   multiples of 2^32: the window starts there (bit e + 32 of the padded
   table), so the product's words 6, 5 to 2 are the integer part and the
   fraction. */
static int rem_pio2_large(double x, double *hi, double *lo)
{
    uint32_t m[2], g[7], p[9], f[4], t;
    uint64_t a, b;
    int e = expfield(x) - 1075, i, j, n, neg = 0, shift = 0;
    double h, l, rh, rl;
    m[0] = loword(x);
    m[1] = (hiword(x) & 0x000fffffUL) | 0x00100000UL;
    for (i = 0; i < 7; i++) /* g[0] least significant */
        g[6 - i] = two_over_pi_at(e + 32 + 32 * i);
    for (i = 0; i < 9; i++)
        p[i] = 0;
    for (j = 0; j < 7; j++) {
        uint64_t carry = 0;
        for (i = 0; i < 2; i++) {
            uint64_t v = (uint64_t)m[i] * g[j] + p[i + j] + carry;
            p[i + j] = (uint32_t)v;
            carry = v >> 32;
        }
        p[j + 2] = (uint32_t)carry;
    }
    n = (int)(p[6] & 7);
    for (i = 0; i < 4; i++)
        f[i] = p[2 + i];
    if (f[3] & 0x80000000UL) { /* fraction >= 1/2: round up, negate it */
        n++;
        neg = 1;
        for (i = 0, t = 1; i < 4; i++) {
            f[i] = ~f[i] + t;
            t = t && f[i] == 0;
        }
    }
    while (f[3] == 0 && shift < 96) {
        f[3] = f[2];
        f[2] = f[1];
        f[1] = f[0];
        f[0] = 0;
        shift += 32;
    }
    /* the top word is not 0: the head takes bits 11 to 63 (exact), the
       tail the rest, to more than 86 bits in all */
    a = ((uint64_t)f[3] << 32) | f[2];
    b = ((uint64_t)f[1] << 32) | f[0];
    h = (double)(a & ~(uint64_t)0x7ff);
    l = (double)(a & 0x7ff) + (double)b * 0x1p-64;
    h = scale2(h, -64 - shift);
    l = scale2(l, -64 - shift);
    /* times pi/2 */
    rh = h * pio2_hi;
    rl = fma(h, pio2_hi, -rh) + (h * pio2_mid + l * pio2_hi);
    h = rh + rl;
    l = (rh - h) + rl;
    if (neg != signbit(x)) {
        h = -h;
        l = -l;
    }
    *hi = h;
    *lo = l;
    return signbit(x) ? -n : n;
}

/* x = n pi/2 + hi + lo with |hi + lo| <= about pi/4; returns n. Below 2^20
   three parts of pi/2 (each product exact through fma) are enough. */
static int rem_pio2(double x, double *hi, double *lo)
{
    double fn, r, t, te, h, bb, e, l;
    if (fabs(x) <= 0x1.921fb54442d18p-1) {
        *hi = x;
        *lo = 0;
        return 0;
    }
    if (!(fabs(x) < 0x1p20))
        return rem_pio2_large(x, hi, lo);
    fn = (x * 0x1.45f306dc9c883p-1 + 0x1.8p52) - 0x1.8p52;
    r = fma(-fn, pio2_hi, x); /* exact */
    t = fn * pio2_mid;
    te = fma(fn, pio2_mid, -t);
    h = r - t;
    bb = h - r;
    e = (r - (h - bb)) - (t + bb);
    l = (e - te) - fn * pio2_lo;
    *hi = h + l;
    *lo = (h - *hi) + l;
    return (int)((long)fn & 7); /* only n mod 4 counts; int is 16 bits */
}

/* sin(x + y) for |x| <= pi/4, |y| tiny. */
static double sin_kernel(double x, double y)
{
    static const double S[] = {-1.66666666666666324348e-01, 8.33333333332248946124e-03,
                               -1.98412698298579493134e-04, 2.75573137070700676789e-06,
                               -2.50507602534068634195e-08, 1.58969099521155010221e-10};
    double z = x * x, v = z * x;
    double r = poly(S + 1, 5, z);
    return x - ((z * (0.5 * y - v * r) - y) - v * S[0]);
}

static double cos_kernel(double x, double y)
{
    static const double C[] = {4.16666666666666019037e-02, -1.38888888888741095749e-03,
                               2.48015872894767294178e-05, -2.75573143513906633035e-07,
                               2.08757232129817482790e-09, -1.13596475577881948265e-11};
    double z = x * x;
    double r = z * poly(C, 6, z);
    double hz = 0.5 * z, w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

/* tan(x + y) when odd is 0, -1/tan(x + y) when it is 1. */
static double tan_kernel(double x, double y, int odd)
{
    static const double T[] = {
        3.33333333333334091986e-01, 1.33333333333201242699e-01, 5.39682539762260521377e-02,
        2.18694882948595424599e-02, 8.86323982359930005737e-03, 3.59207910759131235356e-03,
        1.45620945432529025516e-03, 5.88041240820264096874e-04, 2.46463134818469906812e-04,
        7.81794442939557092300e-05, 7.14072491382608190305e-05, -1.85586374855275456654e-05,
        2.59073051863633712884e-05};
    const double pio4 = 7.85398163397448278999e-01, pio4lo = 3.06161699786838301793e-17;
    double z, r, v, w, s, a, t;
    int big = fabs(x) >= 0.6744, neg = signbit(x);
    if (big) { /* tan(pi/4 - x) is better conditioned */
        if (neg) {
            x = -x;
            y = -y;
        }
        x = (pio4 - x) + (pio4lo - y);
        y = 0.0;
    }
    z = x * x;
    s = z * x;
    r = y + z * (s * poly(T + 1, 12, z) + y);
    r += T[0] * s;
    w = x + r;
    if (big) {
        v = odd ? -1.0 : 1.0;
        w = v - 2.0 * (x - (w * w / (w + v) - r));
        return neg ? -w : w;
    }
    if (!odd)
        return w;
    /* -1/(x + r) with the head of the quotient exact */
    z = chop(w);
    v = r - (z - x);
    t = a = -1.0 / w;
    t = chop(t);
    s = 1.0 + t * z;
    return t + a * (s + t * v);
}

double sin(double x)
{
    double y0, y1;
    int n;
    if (!isfinite(x))
        return isinf(x) ? domain_error() : x + x;
    if (fabs(x) < 0x1p-26)
        return x;
    n = rem_pio2(x, &y0, &y1);
    switch (n & 3) {
    case 0:
        return sin_kernel(y0, y1);
    case 1:
        return cos_kernel(y0, y1);
    case 2:
        return -sin_kernel(y0, y1);
    default:
        return -cos_kernel(y0, y1);
    }
}

double cos(double x)
{
    double y0, y1;
    int n;
    if (!isfinite(x))
        return isinf(x) ? domain_error() : x + x;
    if (fabs(x) < 0x1p-27)
        return 1.0;
    n = rem_pio2(x, &y0, &y1);
    switch (n & 3) {
    case 0:
        return cos_kernel(y0, y1);
    case 1:
        return -sin_kernel(y0, y1);
    case 2:
        return -cos_kernel(y0, y1);
    default:
        return sin_kernel(y0, y1);
    }
}

double tan(double x)
{
    double y0, y1;
    int n;
    if (!isfinite(x))
        return isinf(x) ? domain_error() : x + x;
    if (fabs(x) < 0x1p-27)
        return x;
    n = rem_pio2(x, &y0, &y1);
    return tan_kernel(y0, y1, n & 1);
}

/* The rational approximation of (asin(sqrt(t)) - sqrt(t)) / sqrt(t)^3 * t
   used by asin and acos. */
static double asin_ratio(double t)
{
    static const double pS[] = {1.66666666666666657415e-01, -3.25565818622400915405e-01,
                                2.01212532134862925881e-01, -4.00555345006794114027e-02,
                                7.91534994289814532176e-04, 3.47933107596021167570e-05};
    static const double qS[] = {-2.40339491173441421878e+00, 2.02094576023350569471e+00,
                                -6.88283971605453293030e-01, 7.70381505559019352791e-02};
    return t * ratio(pS, 6, qS, 4, t);
}

static const double pio2_lo17 = 6.12323399573676603587e-17;

double asin(double x)
{
    const double pio4_hi = 7.85398163397448278999e-01;
    double ax = fabs(x), t, w, s, c, r, p, q;
    if (!(ax < 1.0)) {
        if (ax == 1.0)
            return x * pio2_hi + x * pio2_lo17;
        return isnan(x) ? x + x : domain_error();
    }
    if (ax < 0.5) {
        if (ax < 0x1p-27)
            return x;
        return x + x * asin_ratio(x * x);
    }
    t = (1.0 - ax) * 0.5;
    s = sqrt(t);
    if (ax >= 0.975) {
        t = pio2_hi - (2.0 * (s + s * asin_ratio(t)) - pio2_lo17);
    } else {
        w = chop(s);
        c = (t - w * w) / (s + w);
        r = asin_ratio(t);
        p = 2.0 * s * r - (pio2_lo17 - 2.0 * c);
        q = pio4_hi - 2.0 * w;
        t = pio4_hi - (p - q);
    }
    return signbit(x) ? -t : t;
}

double acos(double x)
{
    const double pi = 3.14159265358979311600e+00;
    double ax = fabs(x), z, s, w, df, c;
    if (!(ax < 1.0)) {
        if (ax == 1.0)
            return x > 0 ? 0.0 : pi + 2.0 * pio2_lo17;
        return isnan(x) ? x + x : domain_error();
    }
    if (ax < 0.5) {
        if (ax <= 0x1p-57)
            return pio2_hi + pio2_lo17;
        return pio2_hi - (x - (pio2_lo17 - x * asin_ratio(x * x)));
    }
    if (x < 0) {
        z = (1.0 + x) * 0.5;
        s = sqrt(z);
        w = asin_ratio(z) * s - pio2_lo17;
        return pi - 2.0 * (s + w);
    }
    z = (1.0 - x) * 0.5;
    s = sqrt(z);
    df = chop(s);
    c = (z - df * df) / (s + df);
    w = asin_ratio(z) * s + c;
    return 2.0 * (df + w);
}

/* atan(x) + corr for a correction far below x's last place, rounded once */
static double atan_core(double x, double corr)
{
    static const double atanhi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                    9.82793723247329054082e-01, 1.57079632679489655800e+00};
    static const double atanlo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                    1.39033110312309984516e-17, 6.12323399573676603587e-17};
    static const double aT[] = {
        3.33333333333329318027e-01, -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02, -7.69187620504482999495e-02,
        6.66107313738753120669e-02, -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    double ax = fabs(x), z, s1;
    int id;
    if (isnan(x))
        return x + x;
    if (ax >= 0x1p66)
        return copysign(atanhi[3] + atanlo[3], x);
    if (ax < 0.4375) {
        if (ax < 0x1p-27)
            return x + corr;
        id = -1;
    } else if (ax < 1.1875) {
        if (ax < 0.6875) {
            id = 0;
            ax = (2.0 * ax - 1.0) / (2.0 + ax);
        } else {
            id = 1;
            ax = (ax - 1.0) / (ax + 1.0);
        }
    } else if (ax < 2.4375) {
        id = 2;
        ax = (ax - 1.5) / (1.0 + 1.5 * ax);
    } else {
        id = 3;
        ax = -1.0 / ax;
    }
    if (id < 0)
        ax = x;
    z = ax * ax;
    s1 = z * poly(aT, 11, z);
    if (id < 0)
        return ax - (ax * s1 - corr);
    z = atanhi[id] - (((ax * s1 - atanlo[id]) - ax) - corr);
    return signbit(x) ? -z : z;
}

double atan(double x)
{
    return atan_core(x, 0.0);
}

double atan2(double y, double x)
{
    const double pi = 3.14159265358979311600e+00, pi_lo = 1.2246467991473531772e-16;
    double z, q, ql;
    int m = (signbit(x) ? 2 : 0) | (signbit(y) ? 1 : 0), k;
    if (isnan(x) || isnan(y))
        return x + y;
    if (y == 0) {
        if (m < 2)
            return y;
        return m == 2 ? pi : -pi;
    }
    if (x == 0)
        return copysign(pio2_hi, y);
    if (isinf(x)) {
        if (isinf(y))
            z = m < 2 ? 0.5 * pio2_hi : 3.0 * 0.5 * pio2_hi;
        else
            z = m < 2 ? 0.0 : pi;
        return m & 1 ? -z : z;
    }
    if (isinf(y))
        return copysign(pio2_hi, y);
    k = expfield(y) - expfield(x);
    if (k > 60) {
        z = pio2_hi + 0.5 * pi_lo;
        m &= 1;
    } else if (x < 0 && k < -60) {
        z = 0.0;
    } else {
        /* the quotient's rounding error, carried into atan's slope */
        q = fabs(y / x);
        ql = fma(-q, fabs(x), fabs(y)) / fabs(x);
        z = atan_core(q, ql / (1.0 + q * q));
    }
    switch (m) {
    case 0:
        return z;
    case 1:
        return -z;
    case 2:
        return pi - (z - pi_lo);
    default:
        return (z - pi_lo) - pi;
    }
}

/* ---- hyperbolic functions ---- */

/* (sinh(x) / x - 1) / x^2 and (cosh(x) - 1 - x^2 / 2) / x^4 for x^2 = z in
   [0, 1], in u = 2z - 1 */
static const double sinh_small[] = {0.170883282545214,      0.004266912703535114,  5.0646018978923165e-05,
                                    3.507799416526001e-07,  1.5910290314550312e-09, 5.090606416740369e-12,
                                    1.2103412166017642e-14, 2.222286263273069e-17};
static const double cosh_small[] = {0.04236734608542448,   0.0007069491017580462, 6.304523246709387e-06,
                                    3.497216754026483e-08, 1.3228327989377986e-10, 3.62969433352531e-13,
                                    7.55383027172825e-16};

/* (e^x + sign e^-x) / 2 for 1 <= x < 711, from e^x in two parts */
static double exp_half_sum(double x, double sign)
{
    double y, t, q, ql, d, de;
    int k;
    y = exp_reduced(x, 0.0, &k, &t);
    if (x >= 40) /* e^-x is below the last place */
        return scale2(y, k - 1);
    y = scale2(y, k);
    t = scale2(t, k);
    q = 1.0 / y; /* 1 / (y + t) = q + ql */
    ql = (fma(-q, y, 1.0) - q * t) / y;
    d = two_sum(y, sign * q, &de);
    return 0.5 * (d + (de + (t + sign * ql)));
}

double sinh(double x)
{
    double ax = fabs(x), z, r;
    if (!isfinite(x))
        return x + x;
    if (ax < 1) {
        if (ax < 0x1p-28)
            return x;
        z = x * x;
        return x + x * (z * poly(sinh_small, 8, 2.0 * z - 1.0));
    }
    if (ax > 710.4758600739439)
        return overflow(signbit(x));
    r = exp_half_sum(ax, -1.0);
    if (isinf(r))
        return overflow(signbit(x));
    return signbit(x) ? -r : r;
}

double cosh(double x)
{
    double ax = fabs(x), z, r;
    if (!isfinite(x))
        return x * x;
    if (ax < 1) {
        z = x * x;
        return 1.0 + (0.5 * z + z * z * poly(cosh_small, 7, 2.0 * z - 1.0));
    }
    if (ax > 710.4758600739439)
        return overflow(0);
    r = exp_half_sum(ax, 1.0);
    return isinf(r) ? overflow(0) : r;
}

/* (tanh(x) / x - 1) / x^2 for x^2 = z in [0, 1], in u = 2z - 1 */
static const double tanh_small[] = {
    -0.2778856568389047,    0.04611875889321074,    -0.0077573112137347515, 0.0013068008522787694,
    -0.00022018657483103635, 3.710077515742586e-05, -6.251389101056002e-06, 1.053344070552024e-06,
    -1.774856258307021e-07, 2.990590413001598e-08,  -5.039784866001533e-09, 8.491917161866959e-10,
    -1.4224599743336572e-10, 2.3968110920405396e-11, -4.555971977797092e-12, 7.676703997614168e-13};

double tanh(double x)
{
    double ax = fabs(x), t, z;
    if (isnan(x))
        return x + x;
    if (ax < 1) {
        if (ax < 0x1p-55)
            return x;
        z = x * x;
        return x + x * (z * poly(tanh_small, 16, 2.0 * z - 1.0));
    }
    if (ax < 22) {
        t = expm1(2.0 * ax);
        z = 1.0 - 2.0 / (t + 2.0);
    } else {
        z = 1.0;
    }
    return signbit(x) ? -z : z;
}

static const double ln2_full = 0x1.62e42fefa39efp-1;

/* (asinh(x) / x - 1) / x^2 and (atanh(x) / x - 1) / x^2 for x^2 = z in
   [0, 1/4], in u = 8z - 1 */
static const double asinh_small[] = {
    -0.15793485225162246,  0.008138444705687156,  -0.0005476992220205031, 4.188688428652696e-05,
    -3.454484508864242e-06, 2.9947770955050575e-07, -2.690089650730025e-08, 2.481481030839755e-09,
    -2.336793791989392e-10, 2.2362821384980563e-11, -2.170012226575569e-12, 2.2003710693783343e-13,
    -2.181093223037529e-14};
static const double atanh_small[] = {
    0.3608073180876781,    0.03021759429705432,   0.0030443336592943537, 0.000335546590881328,
    3.90032131215988e-05,  4.695680181712138e-06, 5.795863077900487e-07, 7.288076071993545e-08,
    9.297440025366258e-09, 1.199810939176165e-09, 1.562867033044233e-10, 2.04781884807232e-11,
    2.7059929123076974e-12, 3.855078949384328e-13, 5.150877565768943e-14};


double asinh(double x)
{
    double ax = fabs(x), t, w;
    if (!isfinite(x))
        return x + x;
    if (ax < 0.5) {
        t = x * x;
        return x + x * (t * poly(asinh_small, 13, 8.0 * t - 1.0));
    }
    if (ax > 0x1p28) /* log(2 ax), rounded once while 2 ax is finite */
        w = ax < 0x1p1023 ? log(2.0 * ax) : log(ax) + ln2_full;
    else if (ax > 2) { /* the sum's rounding error goes into the correction */
        double e, u = two_sum(2.0 * ax, 1.0 / (sqrt(x * x + 1.0) + ax), &e);
        w = log_core(u, e);
    }
    else { /* the sum's rounding error goes into the correction */
        double u, e;
        t = x * x;
        u = two_sum(ax, t / (1.0 + sqrt(1.0 + t)), &e);
        w = log1p_core(u, e);
    }
    return signbit(x) ? -w : w;
}

double acosh(double x)
{
    double t;
    if (isnan(x))
        return x + x;
    if (x < 1)
        return domain_error();
    if (x >= 0x1p28)
        return isinf(x) ? x : x < 0x1p1023 ? log(2.0 * x) : log(x) + ln2_full;
    if (x == 1)
        return 0.0;
    if (x > 2) {
        double e, u = two_sum(2.0 * x, -1.0 / (x + sqrt(x * x - 1.0)), &e);
        return log_core(u, e);
    }
    /* 1 < x <= 2: log1p(t + sqrt(2t + t^2)), t = x - 1 exact, with the
       errors of the square, the root and the sum as a correction */
    {
        double tt, tl, w, we, s, d, u, e;
        t = x - 1.0;
        tt = t * t;
        tl = fma(t, t, -tt);
        w = two_sum(2.0 * t, tt, &we);
        we += tl;
        s = sqrt(w);
        d = (fma(-s, s, w) + we) / (2.0 * s);
        u = two_sum(t, s, &e);
        return log1p_core(u, e + d);
    }
}

double atanh(double x)
{
    double ax = fabs(x), t;
    if (isnan(x))
        return x + x;
    if (ax > 1)
        return domain_error();
    if (ax == 1) {
        errno = ERANGE;
        return x / 0.0;
    }
    if (ax < 0.5) {
        t = x * x;
        return x + x * (t * poly(atanh_small, 15, 8.0 * t - 1.0));
    }
    { /* 1 - ax and 2 ax are exact; the quotient's error is kept */
        double d = 1.0 - ax, q = (ax + ax) / d;
        t = 0.5 * log1p_core(q, fma(-q, d, ax + ax) / d);
    }
    return signbit(x) ? -t : t;
}

/* ---- error and gamma functions ---- */

/* erf(x) / x - 1 for x*x = z in [0, 0.84375^2], in u = 2z / 0.84375^2 - 1. */
static const double erf_small[] = {
    0.007659015985508003,   -0.10861317050846143,   0.011119860785142642,  -0.0009205427664059198,
    6.276987296538743e-05,  -3.6186688985076554e-06, 1.8028828558048106e-07, -7.899854888411165e-09,
    3.087437924286809e-10,  -1.0885734063203792e-11, 3.503674817945016e-13,  -1.0322187932929335e-14};
/* erf(1 + s) - erx for s in [-0.15625, 0.25] */
static const double erx = 8.45062911510467529297e-01;
static const double erf_mid_p[] = {-0.0023621185607526594, 0.41485591249144044, -0.3721702298013244,
                                   0.3180629840919306,     -0.11073204882629546, 0.03538465920094763,
                                   -0.0021570983598634126};
static const double erf_mid_q[] = {0.10650817166188552, 0.5398005821227417, 0.07159245747023787,
                                   0.1258936376430415,  0.013574509942078665, 0.01195329367751724};
/* log(x erfc(x)) + x^2 + 0.5625 in t = 1/x^2, for x in [1.25, 1/0.35] and
   [1/0.35, 28] */
static const double erfc_a_p[] = {-0.009864945803994338, -0.6748521288701902, -9.319281799149113,
                                  -48.235787952350435,   -105.55069352921534, -95.01659189313786,
                                  -30.040014446316036,   -2.1255762704500123};
static const double erfc_a_q[] = {17.724620653518265, 109.67741572941262, 297.37396487595106,
                                  364.5730784451736,  188.4186080429565,  33.53234326534935,
                                  1.1694181749124348};
static const double erfc_b_p[] = {-0.009864942924700202, -0.7631650313365331, -15.138685995517186,
                                  -117.27670320038288,   -378.1392215209463,  -452.3404609657181,
                                  -131.64368385383594};
static const double erfc_b_q[] = {26.676792085411574, 245.84936489365052, 961.3181977475432,
                                  1573.7423028406808, 903.042974593434,   103.71457728160023};

static double erf_small_part(double x)
{
    return x * poly(erf_small, 12, (x * x) * (2.0 / 0.7119140625) - 1.0);
}

static double erf_mid_part(double ax)
{
    return ratio(erf_mid_p, 7, erf_mid_q, 6, ax - 1.0);
}

/* erfc(x) for 1.25 <= x < 28: e^(-x^2 - 0.5625 + R) / x with x^2 exact in
   two parts. */
static double erfc_large(double x)
{
    double t = 1.0 / (x * x), r, xx, xl;
    if (x < 1 / 0.35)
        r = ratio(erfc_a_p, 8, erfc_a_q, 7, t);
    else
        r = ratio(erfc_b_p, 7, erfc_b_q, 6, t);
    xx = x * x;
    xl = fma(x, x, -xx);
    xx = two_sum(-xx, -0.5625, &t);
    return exp_split(xx, (r - xl) + t) / x;
}

double erf(double x)
{
    double ax = fabs(x), r;
    if (isnan(x))
        return x + x;
    if (ax < 0.84375)
        return x + erf_small_part(x);
    if (ax < 1.25)
        r = erx + erf_mid_part(ax);
    else if (ax < 6)
        r = 1.0 - erfc_large(ax);
    else
        r = 1.0;
    return signbit(x) ? -r : r;
}

double erfc(double x)
{
    double ax = fabs(x), r;
    if (isnan(x))
        return x + x;
    if (ax < 0.84375) {
        if (ax < 0x1p-56)
            return 1.0 - x;
        r = erf_small_part(x);
        if (x < 0.25)
            return 1.0 - (x + r);
        { /* (x - 1/2) + r in two parts; 1/2 less the head is exact */
            double e, h = two_sum(x - 0.5, r, &e);
            return (0.5 - h) - e;
        }
    }
    if (ax < 1.25) {
        r = erf_mid_part(ax);
        return signbit(x) ? 1.0 + (erx + r) : (1.0 - erx) - r;
    }
    if (ax < 28) {
        r = erfc_large(ax);
        if (signbit(x))
            return 2.0 - r;
        if (r == 0)
            errno = ERANGE;
        return r;
    }
    return signbit(x) ? 2.0 : underflow(0);
}

/* lgamma(2 + t) / t for t in [-3/4, 1/2], in u = 1.6 t + 0.2 */
static const double lgamma_mid[] = {
    0.3813814831935064,     0.2127070594202946,     -0.029618623125599146, 0.006048971983394036,
    -0.0014512249770691945, 0.0003795779886884213,  -0.00010462355234145963, 2.9847452353027354e-05,
    -8.72140018627843e-06,  2.5932101253608053e-06, -7.812870064787667e-07, 2.378206732937812e-07,
    -7.30002294658593e-08,  2.2556758596254904e-08, -6.991195872459028e-09, 2.1828140377558135e-09,
    -7.062470031936374e-10, 2.2234640889334866e-10, -5.3915336009487085e-11, 1.702161949652388e-11,
    -1.2254895091277984e-11, 3.9076387970592516e-12};
/* (lgamma(x) - (x - 1/2) log x + x - log(2 pi) / 2) * x for 1/x^2 = w in
   [0, 1/64], in u = 128 w - 1 */
static const double stirling[] = {0.08331168010429436,    -2.1605346910997007e-05, 4.760738262224275e-08,
                                  -2.718191768252192e-10, 2.8769112170847075e-12,  -4.8106265025283106e-14,
                                  1.15185352118627e-15};
static const double half_log_2pi = 0.91893853320467274178;
/* (lgamma(x0 + d) - lgamma(x0)) / d around the minimum x0 of lgamma, for d
   in [1.23 - x0, 1.73 - x0], in u = 4d - 0.07347142012655096 */
static const double lgamma_min_x = 1.4616321449683622, lgamma_min_hi = -0.12148629053584961,
                    lgamma_min_lo = 3.3649914684731424e-18;
static const double lgamma_min[] = {
    0.008837635676045234,   0.11961974734755673,    -0.009005745932900839, 0.0009730514724365624,
    -0.00012183214774230813, 1.6480419107676652e-05, -2.3348412491686245e-06, 3.409149471467412e-07,
    -5.083350136445563e-08, 7.697172915552954e-09,  -1.1793714644285605e-09, 1.823728175137123e-10,
    -2.8287331149225067e-11, 4.434668419037842e-12, -7.773194394715482e-13, 1.231753836751735e-13};

static double lgamma_2plus(double t)
{
    return t * poly(lgamma_mid, 22, 1.6 * t + 0.2);
}

static double stirling_tail(double x)
{
    double z = 1.0 / x;
    return z * poly(stirling, 7, 128.0 * z * z - 1.0);
}

/* pi r as head and tail */
static double pi_times(double r, double *lo)
{
    const double pi_hi = 0x1.921fb54442d18p+1, pi_lo = 1.2246467991473532e-16;
    double h = pi_hi * r;
    *lo = fma(pi_hi, r, -h) + pi_lo * r;
    return h;
}

/* sin(pi x) for finite x that is not an integer */
static double sin_pi(double x)
{
    double n = drint(x), r = x - n, h, l, s;
    if (fabs(r) <= 0.25) {
        h = pi_times(r, &l);
        s = sin_kernel(h, l);
    } else {
        h = pi_times(0.5 - fabs(r), &l);
        s = copysign(cos_kernel(h, l), r);
    }
    return integer_kind(n) == 1 ? -s : s;
}

/* lgamma(x) for finite x > 0 */
static double lgamma_positive(double x)
{
    double p = 1.0;
    if (x >= 8)
        return (x - 0.5) * (log(x) - 1.0) + ((half_log_2pi - 0.5) + stirling_tail(x));
    if (x < 0.5)
        return (lgamma_2plus(x) - log1p(x)) - log(x);
    if (x < 1.23)
        return lgamma_2plus(x - 1.0) - log1p(x - 1.0);
    if (x < 1.73) {
        double d = x - lgamma_min_x;
        return lgamma_min_hi + (lgamma_min_lo + d * poly(lgamma_min, 16, 4.0 * d - 0.07347142012655096));
    }
    while (x >= 2.5) {
        x -= 1.0;
        p *= x;
    }
    return lgamma_2plus(x - 2.0) + log(p);
}

double lgamma(double x)
{
    double r, s;
    signgam = 1;
    if (isnan(x))
        return x + x;
    if (isinf(x))
        return HUGE_VAL;
    if (x <= 0 && dtrunc(x) == x) { /* a pole; -0 is the negative side */
        if (x == 0 && signbit(x))
            signgam = -1;
        errno = ERANGE;
        return HUGE_VAL;
    }
    if (x > 0) {
        r = lgamma_positive(x);
    } else if (x > -0x1p-54) {
        signgam = -1;
        r = -log(-x);
    } else { /* gamma(x) gamma(-x) = -pi / (x sin(pi x)); -x is exact */
        s = sin_pi(x);
        if (s < 0)
            signgam = -1;
        r = log(fabs(0x1.921fb54442d18p+1 / (x * s))) - lgamma_positive(-x);
    }
    if (isinf(r))
        errno = ERANGE;
    return r;
}

/* gamma(x) = w * (*rest) for x >= 8, apart so that it can be divided by
   without overflowing first */
static double gamma_large(double x, double *rest)
{
    double w = pow(x, 0.5 * (x - 0.5));
    *rest = w * exp_split(-x, half_log_2pi + stirling_tail(x));
    return w;
}

/* gamma(x) for finite x > 0 below the overflow */
static double gamma_positive(double x)
{
    double ph = 1.0, pl = 0.0, h, rest;
    if (x >= 8) {
        h = gamma_large(x, &rest);
        return h * rest;
    }
    if (x < 0.5)
        return exp_split(lgamma_2plus(x), 0.0) / x / (1.0 + x);
    if (x < 1.5)
        return exp_split(lgamma_2plus(x - 1.0), 0.0) / x;
    while (x >= 2.5) { /* the product in two parts */
        x -= 1.0;
        h = ph * x;
        pl = fma(ph, x, -h) + pl * x;
        ph = h;
    }
    return exp_split(lgamma_2plus(x - 2.0), 0.0) * (ph + pl);
}

double tgamma(double x)
{
    double s, r, rest, w;
    if (isnan(x))
        return x + x;
    if (x == 0) {
        errno = ERANGE;
        return copysign(HUGE_VAL, x);
    }
    if (x < 0 && (isinf(x) || dtrunc(x) == x))
        return domain_error();
    if (x > 0) {
        if (isinf(x))
            return x;
        if (x > 171.62434439)
            return overflow(0);
        r = gamma_positive(x);
    } else if (x > -0x1p-54) {
        r = 1.0 / x;
    } else if (x < -190) {
        return underflow(sin_pi(x) > 0);
    } else { /* gamma(x) = -pi / (x sin(pi x) gamma(-x)); -x is exact */
        s = -x * sin_pi(x);
        if (-x >= 8) {
            w = gamma_large(-x, &rest);
            r = 0x1.921fb54442d18p+1 / s / w / rest;
        } else {
            r = 0x1.921fb54442d18p+1 / (s * gamma_positive(-x));
        }
    }
    if (isinf(r) || r == 0)
        errno = ERANGE;
    return r;
}

/* ---- the float and long double forms ---- */

/* A double result rounded to float, with the range errors float adds. */
static float to_float(double r)
{
    float f = (float)r;
    if ((isinf(f) && !isinf(r)) || (f == 0 && r != 0))
        errno = ERANGE;
    return f;
}

#define FORMS1(name)                                                                                  \
    float name##f(float x) { return to_float(name(x)); }                                              \
    long double name##l(long double x) { return name((double)x); }
#define FORMS2(name)                                                                                  \
    float name##f(float x, float y) { return to_float(name(x, y)); }                                  \
    long double name##l(long double x, long double y) { return name((double)x, (double)y); }
/* Exact in double, so exact after the one rounding to float. */
#define EXACT1(name)                                                                                  \
    float name##f(float x) { return (float)name(x); }                                                 \
    long double name##l(long double x) { return name((double)x); }
#define EXACT2(name)                                                                                  \
    float name##f(float x, float y) { return (float)name(x, y); }                                     \
    long double name##l(long double x, long double y) { return name((double)x, (double)y); }

FORMS1(acos) FORMS1(asin) FORMS1(atan) FORMS2(atan2) FORMS1(cos) FORMS1(sin) FORMS1(tan)
FORMS1(acosh) FORMS1(asinh) FORMS1(atanh) FORMS1(cosh) FORMS1(sinh) FORMS1(tanh)
FORMS1(exp) FORMS1(exp2) FORMS1(expm1) FORMS1(log) FORMS1(log10) FORMS1(log1p) FORMS1(log2)
FORMS1(cbrt) FORMS2(hypot) FORMS2(pow) FORMS1(erf) FORMS1(erfc) FORMS1(lgamma) FORMS1(tgamma)
#define INTERNAL1(name, internal)                                                                     \
    float name##f(float x) { return (float)internal(x); }                                             \
    long double name##l(long double x) { return internal((double)x); }
#define INTERNAL2(name, internal)                                                                     \
    float name##f(float x, float y) { return (float)internal(x, y); }                                 \
    long double name##l(long double x, long double y) { return internal((double)x, (double)y); }

EXACT1(logb) EXACT1(fabs) EXACT2(fmod) EXACT2(remainder) EXACT2(copysign)
INTERNAL1(ceil, dceil) INTERNAL1(floor, dfloor) INTERNAL1(nearbyint, drint) INTERNAL1(rint, drint)
INTERNAL1(round, dround) INTERNAL1(trunc, dtrunc) INTERNAL2(fmax, dfmax) INTERNAL2(fmin, dfmin)

float fdimf(float x, float y)
{
    return (float)fdim_of(x, y, x - y); /* the difference rounded once, to float */
}

long double fdiml(long double x, long double y)
{
    return fdim((double)x, (double)y);
}

float sqrtf(float x)
{
    fbits a, r;
    a.f = x;
    __zcc_fsqrt32(&r.u, &a.u);
    if (x < 0)
        errno = EDOM;
    return r.f;
}

long double sqrtl(long double x)
{
    return sqrt((double)x);
}

float fmaf(float x, float y, float z)
{
    fbits a, b, c, r;
    a.f = x;
    b.f = y;
    c.f = z;
    __zcc_fma32(&r.u, &a.u, &b.u, &c.u);
    return r.f;
}

long double fmal(long double x, long double y, long double z)
{
    return fma((double)x, (double)y, (double)z);
}

static float next_float(float x, double y)
{
    NEXT_AFTER(fbits, 0x1p-149)
}

float nextafterf(float x, float y)
{
    return next_float(x, y);
}

float nexttowardf(float x, long double y)
{
    return next_float(x, (double)y);
}

long double nextafterl(long double x, long double y)
{
    return nextafter((double)x, (double)y);
}

long double nexttowardl(long double x, long double y)
{
    return nextafter((double)x, (double)y);
}

float frexpf(float x, int *e)
{
    return (float)frexp(x, e);
}

long double frexpl(long double x, int *e)
{
    return frexp((double)x, e);
}

float scalbnf(float x, int n)
{
    float r = (float)scale2(x, n);
    if (isfinite(x) && x != 0 && (isinf(r) || r == 0))
        errno = ERANGE;
    return r;
}

long double scalbnl(long double x, int n)
{
    return scalbn((double)x, n);
}

float scalblnf(float x, long n)
{
    if (n > 4000)
        n = 4000;
    if (n < -4000)
        n = -4000;
    return scalbnf(x, (int)n);
}

long double scalblnl(long double x, long n)
{
    return scalbln((double)x, n);
}

float ldexpf(float x, int n)
{
    return scalbnf(x, n);
}

long double ldexpl(long double x, int n)
{
    return ldexp((double)x, n);
}

int ilogbf(float x)
{
    return ilogb(x);
}

int ilogbl(long double x)
{
    return ilogb((double)x);
}

float modff(float x, float *ip)
{
    double i, f = modf(x, &i);
    *ip = (float)i;
    return (float)f;
}

long double modfl(long double x, long double *ip)
{
    double i, f = modf((double)x, &i);
    *ip = i;
    return f;
}

float remquof(float x, float y, int *quo)
{
    return (float)remquo(x, y, quo);
}

long double remquol(long double x, long double y, int *quo)
{
    return remquo((double)x, (double)y, quo);
}

/* The integral conversions' float and long double forms. */
#define TO_INTEGER(name, type, convert, internal)                                                    \
    type name##f(float x) { return convert(internal(x)); }                                            \
    type name##l(long double x) { return convert(internal((double)x)); }
TO_INTEGER(lrint, long, to_long, drint) TO_INTEGER(llrint, long long, to_llong, drint)
TO_INTEGER(lround, long, to_long, dround) TO_INTEGER(llround, long long, to_llong, dround)

float nanf(const char *tag)
{
    (void)tag;
    return __builtin_nanf("");
}

long double nanl(const char *tag)
{
    return nan(tag);
}
