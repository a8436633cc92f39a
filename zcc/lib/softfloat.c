/* IEEE 754 binary32 (float) and binary64 (double) arithmetic in software,
   for the back end's floating-point operations. Values are their bit
   patterns in integers: this file must not use float or double itself, or
   it would call itself. It also compiles natively, so that its results can
   be compared with a hardware FPU bit for bit.

   Rounding is to nearest, ties to even; there are no exception flags.
   A NaN operand is passed through quieted (the first one, as x86 SSE does);
   an invalid operation gives the default quiet NaN. Subnormals are kept.

   Inside, a finite non-zero number is unpacked into a sign, an exponent
   and a 64-bit significand whose leading one is at bit 62; bit 0 also
   collects every bit shifted out below it (the "sticky" bit), which keeps
   the final rounding to 53 or 24 bits correct. float add, subtract,
   multiply, divide and square root have 32-bit paths of their own; float
   remainder is done on the widened doubles (it is exact). */
#include <stdint.h>

typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int64_t i64;

#define F64_SIGN ((u64)1 << 63)
#define F64_INF ((u64)0x7FF << 52)
#define F64_QUIET ((u64)1 << 51)
#define F64_FRAC (((u64)1 << 52) - 1)
#define F64_DEFAULT_NAN (F64_INF | F64_QUIET)
#define F32_SIGN ((u32)1 << 31)
#define F32_INF ((u32)0xFF << 23)
#define F32_QUIET ((u32)1 << 22)
#define F32_FRAC (((u32)1 << 23) - 1)

enum { K_ZERO, K_FINITE, K_INF, K_NAN };

typedef struct {
    u64 m;   /* leading one at bit 62; bit 0 is sticky */
    int e;   /* the value is m * 2^(e - 62), so it lies in [2^e, 2^(e+1)) */
    int neg;
} Unp;

typedef struct {
    u64 hi, lo;
} W128;

/* Each 64-bit operation is a call on the machine, so code is kept small:
   the helpers are shared, not copied into every caller. */
#ifdef __zcc__
#define SHARED static __attribute__((noinline, minsize))
#pragma clang attribute push(__attribute__((minsize)), apply_to = function)
#else
#define SHARED static
#endif

/* 64-bit shifts by a variable are long helper calls on the machine, and
   its shifts of 16-bit words by a variable are single instructions, so
   the shifts here are done on the four words of the value. The bits that
   cross into the next word are shifted in two steps (by 1, then by 15 - f)
   so that a shift by 0 needs no test, and so that the optimiser does not
   make funnel shifts of them, which the machine lacks. */
/* The words of a value, low word first: copied through memory, which the
   machine does with four moves (both it and the hosts this file is tested
   on are little-endian). from_words is not inlined, so that the optimiser
   cannot see how the words were made (see div_unp). */
SHARED u64 from_words(const u16 *w)
{
    u64 v;
    __builtin_memcpy(&v, w, 8);
    return v;
}

static void to_words(u16 *w, u64 v) { __builtin_memcpy(w, &v, 8); }

/* v >> n for 0 < n; with jam, the bits shifted out are ORed into bit 0. */
SHARED u64 shift_right(u64 v, int n, int jam)
{
    u16 w[8], lost = 0;
    int k = n >> 4, f = n & 15, i;
    if (n >= 64)
        return jam && v != 0;
    to_words(w, v);
    if (k) {
        w[4] = w[5] = w[6] = 0;
        for (i = 0; i < k; i++)
            lost |= w[i];
        for (i = 0; i < 4; i++)
            w[i] = w[i + k];
    }
    lost |= (u16)(((unsigned)w[0] << 1) << (15 - f));
    w[0] = (u16)(((unsigned)w[0] >> f) | (((unsigned)w[1] << 1) << (15 - f)));
    w[1] = (u16)(((unsigned)w[1] >> f) | (((unsigned)w[2] << 1) << (15 - f)));
    w[2] = (u16)(((unsigned)w[2] >> f) | (((unsigned)w[3] << 1) << (15 - f)));
    w[3] = (u16)((unsigned)w[3] >> f);
    v = from_words(w);
    return jam && lost ? v | 1 : v;
}

static u64 shr_jam64(u64 v, int n) { return n <= 0 ? v : shift_right(v, n, 1); }

/* Leading zeros of a non-zero 16-bit word, by halving (a loop would be
   turned into the count-leading-zeros intrinsic). */
static int clz16(u16 v)
{
    int n = 0;
    if (!(v & 0xFF00)) {
        n = 8;
        v <<= 8;
    }
    if (!(v & 0xF000)) {
        n += 4;
        v <<= 4;
    }
    if (!(v & 0xC000)) {
        n += 2;
        v <<= 2;
    }
    return n + !(v & 0x8000);
}

SHARED int clz64(u64 v)
{
    u16 w[4];
    int i = 3;
    to_words(w, v);
    while (!w[i])
        i--;
    return 16 * (3 - i) + clz16(w[i]);
}

/* v << n for 0 <= n < 64. */
SHARED u64 shift_left(u64 v, int n)
{
    u16 w[8];
    int k = n >> 4, f = n & 15, i;
    to_words(w + 4, v);
    if (k) {
        w[1] = w[2] = w[3] = 0;
        for (i = 7; i >= 4; i--)
            w[i] = w[i - k];
    }
    w[7] = (u16)(((unsigned)w[7] << f) | (((unsigned)w[6] >> 1) >> (15 - f)));
    w[6] = (u16)(((unsigned)w[6] << f) | (((unsigned)w[5] >> 1) >> (15 - f)));
    w[5] = (u16)(((unsigned)w[5] << f) | (((unsigned)w[4] >> 1) >> (15 - f)));
    w[4] = (u16)((unsigned)w[4] << f);
    return from_words(w + 4);
}

/* The same on the two words of a 32-bit value. */
SHARED u32 shr_jam32(u32 v, int n)
{
    u16 lo = (u16)v, hi = (u16)(v >> 16), lost = 0;
    if (n <= 0)
        return v;
    if (n >= 32)
        return v != 0;
    if (n >= 16) {
        lost = lo;
        lo = hi;
        hi = 0;
        n -= 16;
    }
    lost |= (u16)(((unsigned)lo << 1) << (15 - n));
    lo = (u16)(((unsigned)lo >> n) | (((unsigned)hi << 1) << (15 - n)));
    hi = (u16)((unsigned)hi >> n);
    return ((u32)hi << 16) | lo | (lost != 0);
}

/* Brings the leading one of a non-zero m to bit 62. */
SHARED void normalize(Unp *u)
{
    int n = clz64(u->m) - 1;
    if (n > 0) {
        u->m = shift_left(u->m, n);
        u->e -= n;
    }
}

SHARED int unpack64(Unp *u, u64 x)
{
    int be = (int)(x >> 52) & 0x7FF;
    u64 f = x & F64_FRAC;
    u->neg = (x >> 63) != 0;
    u->m = 0;
    u->e = 0;
    if (be == 0x7FF)
        return f ? K_NAN : K_INF;
    if (be == 0) {
        if (!f)
            return K_ZERO;
        u->m = f << 10;
        u->e = -1022;
        normalize(u);
    } else {
        u->m = (f | ((u64)1 << 52)) << 10;
        u->e = be - 1023;
    }
    return K_FINITE;
}

/* Rounds to the nearest double; overflow gives infinity, underflow a
   subnormal or zero. The carry of rounding runs into the exponent field. */
SHARED u64 round64(const Unp *u)
{
    u64 sign = u->neg ? F64_SIGN : 0, m = u->m;
    int be = u->e + 1023;
    u16 rest;
    if (be >= 0x7FF)
        return sign | F64_INF;
    if (be <= 0) {
        m = shr_jam64(m, 1 - be);
        be = 1;
    }
    rest = (u16)m & 0x3FF;
    m >>= 10;
    if (rest > 0x200 || (rest == 0x200 && (m & 1)))
        m++;
    return sign | (((u64)(be - 1) << 52) + m);
}

/* Rounds m * 2^(e - 30), m's leading one at bit 30, to the nearest float. */
SHARED u32 round32m(int neg, int e, u32 m)
{
    u32 sign = neg ? F32_SIGN : 0;
    int be = e + 127;
    u16 rest;
    if (be >= 0xFF)
        return sign | F32_INF;
    if (be <= 0) {
        m = shr_jam32(m, 1 - be);
        be = 1;
    }
    rest = (u16)m & 0x7F;
    m >>= 7;
    if (rest > 0x40 || (rest == 0x40 && (m & 1)))
        m++;
    return sign | (((u32)(be - 1) << 23) + m);
}

static u32 round32(const Unp *u) { return round32m(u->neg, u->e, (u32)(u->m >> 32) | ((u32)u->m != 0)); }

static int is_nan64(u64 x) { return (x & ~F64_SIGN) > F64_INF; }
static int is_nan32(u32 x) { return (x & ~F32_SIGN) > F32_INF; }

/* float -> double is exact; a NaN keeps its payload, quieted. */
SHARED u64 widen(u32 x)
{
    u64 sign = (u64)(x & F32_SIGN) << 32;
    u32 f = x & F32_FRAC;
    int be = (int)(x >> 23) & 0xFF;
    Unp u;
    if (be == 0xFF)
        return sign | F64_INF | (f ? F64_QUIET | ((u64)f << 29) : 0);
    if (be)
        return sign | ((u64)(be + 896) << 52) | ((u64)f << 29);
    if (!f)
        return sign;
    u.neg = sign != 0; /* a subnormal float is a normal double */
    u.m = (u64)f << 39;
    u.e = -126;
    normalize(&u);
    return round64(&u);
}

SHARED u32 narrow(u64 x)
{
    Unp u;
    switch (unpack64(&u, x)) {
    case K_NAN: /* keeps the top of the payload */
        return ((u32)(x >> 32) & F32_SIGN) | F32_INF | F32_QUIET | (u32)((x & F64_FRAC) >> 29);
    case K_INF:
        return (u32)(x >> 32) & (F32_SIGN | F32_INF);
    case K_ZERO:
        return (u32)(x >> 32) & F32_SIGN;
    }
    return round32(&u);
}

/* a + b of finite non-zero numbers, exact up to the sticky bit. Returns 0
   when they cancel exactly (the result is then +0). */
SHARED int add_unp(Unp *r, const Unp *a, const Unp *b)
{
    u64 bm;
    if (a->e < b->e || (a->e == b->e && a->m < b->m)) {
        const Unp *t = a;
        a = b;
        b = t;
    }
    bm = shr_jam64(b->m, a->e - b->e);
    r->neg = a->neg;
    r->e = a->e;
    if (a->neg == b->neg) {
        r->m = a->m + bm;
        if (r->m >> 63) {
            r->m = (r->m >> 1) | (r->m & 1);
            r->e++;
        }
        return 1;
    }
    r->m = a->m - bm;
    if (!r->m)
        return 0;
    normalize(r);
    return 1;
}

#ifdef __zcc__
#pragma clang attribute pop /* unrolled, for speed */
#endif
/* The full 128-bit product of two 64-bit values, from 16 x 16 -> 32 bit
   pieces (the machine's own multiplication). */
static __attribute__((noinline)) void mul_wide(W128 *p, u64 a, u64 b)
{
    u16 x[4], y[4], z[8];
    int i, j;
    to_words(x, a);
    to_words(y, b);
    for (i = 0; i < 8; i++)
        z[i] = 0;
    for (i = 0; i < 4; i++) {
        u32 carry = 0;
        if (!x[i])
            continue;
        for (j = 0; j < 4; j++) {
            u32 t = (u32)x[i] * y[j] + z[i + j] + carry;
            z[i + j] = (u16)t;
            carry = t >> 16;
        }
        z[i + 4] = (u16)carry;
    }
    p->hi = from_words(z + 4);
    p->lo = from_words(z);
}

#ifdef __zcc__
#pragma clang attribute push(__attribute__((minsize)), apply_to = function)
#endif

SHARED void mul_unp(Unp *r, const Unp *a, const Unp *b)
{
    W128 p;
    mul_wide(&p, a->m << 1, b->m << 1); /* leading one at bit 126 or 127 */
    r->neg = a->neg ^ b->neg;
    r->e = a->e + b->e;
    r->m = p.hi | (p.lo != 0);
    if (r->m >> 63) {
        r->m = (r->m >> 1) | (r->m & 1);
        r->e++;
    }
}

/* The loops below work on 32-bit halves, which the machine does inline.
   The bit carried from one half into the other is masked with a value
   the optimiser cannot see, or it would join the two shifts into a funnel
   shift, which the machine lacks. */
static volatile u16 carry_mask = 1;
#define TOP1(x) ((x) >> 31 & carry_mask)
#define TOP2(x) ((x) >> 30 & (carry_mask * 3))

/* Long division, eight quotient bits a step: each digit is estimated from
   the top bits of remainder and divisor with the machine's 32-bit
   division (it comes out at most one too small) and then corrected.
   57 quotient bits; the remainder makes the sticky bit. The product of
   digit and divisor is summed word by word: written as a sum of shifted
   products, the optimiser would make it one 64-bit multiplication again,
   which is a long helper call. */
SHARED void div_unp(Unp *r, const Unp *a, const Unp *b)
{
    u64 n = a->m >> 10, d = b->m >> 10, rem, q = 1; /* 53-bit integers */
    u32 dtop = (u32)(d >> 29) + 1;
    u16 dw[4];
    int i;
    r->neg = a->neg ^ b->neg;
    r->e = a->e - b->e;
    if (n < d) {
        n <<= 1;
        r->e--;
    }
    dw[0] = (u16)d;
    dw[1] = (u16)(d >> 16);
    dw[2] = (u16)(d >> 32);
    dw[3] = (u16)(d >> 48);
    rem = n - d; /* the first quotient bit is 1 */
    for (i = 0; i < 7; i++) {
        u16 digit, p[4];
        u32 t;
        rem <<= 8; /* below 2^61 */
        digit = (u16)((u32)(rem >> 29) / dtop);
        t = (u32)digit * dw[0];
        p[0] = (u16)t;
        t = (u32)digit * dw[1] + (t >> 16);
        p[1] = (u16)t;
        t = (u32)digit * dw[2] + (t >> 16);
        p[2] = (u16)t;
        p[3] = (u16)((u32)digit * dw[3] + (t >> 16));
        rem -= from_words(p);
        if (rem >= d) {
            rem -= d;
            digit++;
        }
        q = (q << 8) | digit;
    }
    r->m = (q << 6) | (rem != 0);
}

/* Digit-by-digit square root to 55 bits; the remainder makes the sticky
   bit. The radicand is m followed by zeros. */
SHARED void sqrt_unp(Unp *r, const Unp *a)
{
    u64 m = a->m;
    u32 mh, ml, remh = 0, reml = 0, rooth = 0, rootl = 0;
    int e = a->e, i;
    if (e & 1) {
        m <<= 1;
        e--;
    }
    mh = (u32)(m >> 32);
    ml = (u32)m;
    for (i = 0; i < 30; i++) { /* root and remainder still fit 32 bits */
        u32 trial;
        reml = (reml << 2) | TOP2(mh);
        mh = (mh << 2) | TOP2(ml);
        ml <<= 2;
        trial = (rootl << 2) | 1;
        rootl <<= 1;
        if (reml >= trial) {
            reml -= trial;
            rootl |= 1;
        }
    }
    for (; i < 55; i++) {
        u32 th, tl;
        remh = (remh << 2) | TOP2(reml);
        reml = (reml << 2) | TOP2(mh);
        mh = (mh << 2) | TOP2(ml);
        ml <<= 2;
        th = (rooth << 2) | TOP2(rootl); /* the trial 4 * root + 1 */
        tl = (rootl << 2) | 1;
        rooth = (rooth << 1) | TOP1(rootl);
        rootl <<= 1;
        if (remh > th || (remh == th && reml >= tl)) {
            remh -= th + (reml < tl);
            reml -= tl;
            rootl |= 1;
        }
    }
    r->neg = 0;
    r->e = e / 2;
    r->m = ((((u64)rooth << 32) | rootl) << 8) | ((remh | reml) != 0);
}

/* float arithmetic directly in 32 bits (the machine does 32-bit
   arithmetic inline, and 32-bit multiplication and division at once).
   A float is unpacked with its leading one at bit 30 of m. */
SHARED int unpack32m(u32 *m, int *e, u32 x)
{
    int be = (int)(x >> 23) & 0xFF;
    u32 f = x & F32_FRAC;
    *m = 0;
    *e = 0;
    if (be == 0xFF)
        return f ? K_NAN : K_INF;
    if (be == 0) {
        u16 hi;
        int n;
        if (!f)
            return K_ZERO;
        hi = (u16)(f >> 16); /* a subnormal: bring its leading one up */
        n = (hi ? clz16(hi) : 16 + clz16((u16)f)) - 1;
        *e = -126 - (n - 7);
        *m = n >= 16 ? (u32)(u16)f << 16 << (n - 16) : f << n;
        return K_FINITE;
    }
    *m = (f | ((u32)1 << 23)) << 7;
    *e = be - 127;
    return K_FINITE;
}

SHARED u32 add32(u32 x, u32 y)
{
    u32 am, bm, m;
    int ae, be, ka = unpack32m(&am, &ae, x), kb = unpack32m(&bm, &be, y);
    int neg = (x >> 31) != 0;
    if (ka == K_NAN)
        return x | F32_QUIET;
    if (kb == K_NAN)
        return y | F32_QUIET;
    if (ka == K_INF)
        return kb == K_INF && ((x ^ y) & F32_SIGN) ? F32_INF | F32_QUIET : x;
    if (kb == K_INF)
        return y;
    if (ka == K_ZERO)
        return kb == K_ZERO ? x & y : y;
    if (kb == K_ZERO)
        return x;
    if (ae < be || (ae == be && am < bm)) {
        u32 t = am;
        int te = ae;
        am = bm;
        bm = t;
        ae = be;
        be = te;
        neg = (y >> 31) != 0;
    }
    bm = shr_jam32(bm, ae - be);
    if (!((x ^ y) & F32_SIGN)) {
        m = am + bm;
        if (m >> 31) {
            m = (m >> 1) | (m & 1);
            ae++;
        }
    } else {
        u16 hi;
        int n;
        m = am - bm;
        if (!m)
            return 0;
        hi = (u16)(m >> 16);
        n = (hi ? clz16(hi) : 16 + clz16((u16)m)) - 1; /* leading one back to bit 30 */
        if (n >= 16) {
            m = (u32)(u16)m << 16;
            n -= 16;
            ae -= 16;
        }
        m <<= n;
        ae -= n;
    }
    return round32m(neg, ae, m);
}

SHARED u32 mul32(u32 x, u32 y)
{
    u32 am, bm, t, m;
    int ae, be, ka = unpack32m(&am, &ae, x), kb = unpack32m(&bm, &be, y);
    u32 sign = (x ^ y) & F32_SIGN;
    u16 al, ah, bl, bh, z0, z1, z2;
    if (ka == K_NAN)
        return x | F32_QUIET;
    if (kb == K_NAN)
        return y | F32_QUIET;
    if (ka == K_INF || kb == K_INF)
        return ka == K_ZERO || kb == K_ZERO ? F32_INF | F32_QUIET : sign | F32_INF;
    if (ka == K_ZERO || kb == K_ZERO)
        return sign;
    /* 24 x 24 bits from 16 x 16 -> 32 bit pieces, the leading ones at 23 */
    am >>= 7;
    bm >>= 7;
    al = (u16)am;
    ah = (u16)(am >> 16);
    bl = (u16)bm;
    bh = (u16)(bm >> 16);
    t = (u32)al * bl;
    z0 = (u16)t;
    t = (u32)al * bh + (t >> 16);
    z1 = (u16)t;
    z2 = (u16)(t >> 16);
    t = (u32)ah * bl + z1;
    z1 = (u16)t;
    z2 = (u16)((u32)ah * bh + z2 + (t >> 16));
    m = ((u32)z2 << 16) | z1 | (z0 != 0); /* the product's top 32 bits */
    ae += be;
    if (m >> 31) {
        m = (m >> 1) | (m & 1);
        ae++;
    }
    return round32m(sign != 0, ae, m);
}

/* The quotient of 24-bit significands in steps of 8 bits, each step one
   32-bit division, which the machine does at once. */
SHARED u32 div32(u32 x, u32 y)
{
    u32 n, d, q = 1, rem;
    int ae, be, ka = unpack32m(&n, &ae, x), kb = unpack32m(&d, &be, y), i;
    u32 sign = (x ^ y) & F32_SIGN;
    if (ka == K_NAN)
        return x | F32_QUIET;
    if (kb == K_NAN)
        return y | F32_QUIET;
    if (ka == K_INF)
        return kb == K_INF ? F32_INF | F32_QUIET : sign | F32_INF;
    if (kb == K_INF)
        return sign;
    if (kb == K_ZERO)
        return ka == K_ZERO ? F32_INF | F32_QUIET : sign | F32_INF;
    if (ka == K_ZERO)
        return sign;
    n >>= 7;
    d >>= 7;
    ae -= be;
    if (n < d) {
        n <<= 1;
        ae--;
    }
    rem = n - d; /* the first quotient bit is 1 */
    for (i = 0; i < 3; i++) {
        rem <<= 8;
        q = (q << 8) | (rem / d);
        rem %= d;
    }
    rem <<= 2;
    q = (q << 2) | (rem / d); /* 27 bits */
    rem %= d;
    return round32m(sign != 0, ae, (q << 4) | (rem != 0));
}

/* Digit-by-digit square root to 26 bits; everything fits 32 bits. */
SHARED u32 sqrt32(u32 x)
{
    u32 m, rem = 0, root = 0;
    int e, i;
    switch (unpack32m(&m, &e, x)) {
    case K_NAN:
        return x | F32_QUIET;
    case K_ZERO:
        return x;
    case K_INF:
        return x >> 31 ? F32_INF | F32_QUIET : x;
    }
    if (x >> 31)
        return F32_INF | F32_QUIET;
    if (e & 1) {
        m <<= 1;
        e--;
    }
    for (i = 0; i < 26; i++) { /* the radicand is m * 2^20 */
        u32 trial;
        rem = (rem << 2) | TOP2(m);
        m <<= 2;
        trial = (root << 2) | 1;
        root <<= 1;
        if (rem >= trial) {
            rem -= trial;
            root |= 1;
        }
    }
    return round32m(0, e / 2, (root << 5) | (rem != 0));
}

SHARED u64 add64(u64 x, u64 y)
{
    Unp a, b, r;
    int ka = unpack64(&a, x), kb = unpack64(&b, y);
    if (ka == K_NAN)
        return x | F64_QUIET;
    if (kb == K_NAN)
        return y | F64_QUIET;
    if (ka == K_INF)
        return kb == K_INF && a.neg != b.neg ? F64_DEFAULT_NAN : x;
    if (kb == K_INF)
        return y;
    if (ka == K_ZERO)
        return kb == K_ZERO ? x & y : y;
    if (kb == K_ZERO)
        return x;
    if (!add_unp(&r, &a, &b))
        return 0;
    return round64(&r);
}

static u64 sub64(u64 x, u64 y) { return add64(x, is_nan64(y) ? y : y ^ F64_SIGN); }

SHARED u64 mul64(u64 x, u64 y)
{
    Unp a, b, r;
    int ka = unpack64(&a, x), kb = unpack64(&b, y);
    u64 sign = (x ^ y) & F64_SIGN;
    if (ka == K_NAN)
        return x | F64_QUIET;
    if (kb == K_NAN)
        return y | F64_QUIET;
    if (ka == K_INF || kb == K_INF)
        return ka == K_ZERO || kb == K_ZERO ? F64_DEFAULT_NAN : sign | F64_INF;
    if (ka == K_ZERO || kb == K_ZERO)
        return sign;
    mul_unp(&r, &a, &b);
    return round64(&r);
}

SHARED u64 div64(u64 x, u64 y)
{
    Unp a, b, r;
    int ka = unpack64(&a, x), kb = unpack64(&b, y);
    u64 sign = (x ^ y) & F64_SIGN;
    if (ka == K_NAN)
        return x | F64_QUIET;
    if (kb == K_NAN)
        return y | F64_QUIET;
    if (ka == K_INF)
        return kb == K_INF ? F64_DEFAULT_NAN : sign | F64_INF;
    if (kb == K_INF)
        return sign;
    if (kb == K_ZERO)
        return ka == K_ZERO ? F64_DEFAULT_NAN : sign | F64_INF;
    if (ka == K_ZERO)
        return sign;
    div_unp(&r, &a, &b);
    return round64(&r);
}

/* C's fmod: x - n * y with n = trunc(x / y), always exact. */
SHARED u64 rem64(u64 x, u64 y)
{
    Unp a, b, r;
    int ka = unpack64(&a, x), kb = unpack64(&b, y), i;
    u64 n, d;
    if (ka == K_NAN)
        return x | F64_QUIET;
    if (kb == K_NAN)
        return y | F64_QUIET;
    if (ka == K_INF || kb == K_ZERO)
        return F64_DEFAULT_NAN;
    if (kb == K_INF || ka == K_ZERO || a.e < b.e || (a.e == b.e && a.m < b.m))
        return x;
    n = a.m >> 10;
    d = b.m >> 10;
    for (i = a.e - b.e;; i--) {
        if (n >= d)
            n -= d;
        if (!i || !n)
            break;
        n <<= 1;
    }
    if (!n)
        return x & F64_SIGN;
    r.neg = a.neg;
    r.m = n;
    r.e = b.e + 10; /* n is in units of y's last place */
    normalize(&r);
    return round64(&r);
}

SHARED u64 sqrt64(u64 x)
{
    Unp a, r;
    switch (unpack64(&a, x)) {
    case K_NAN:
        return x | F64_QUIET;
    case K_ZERO:
        return x;
    case K_INF:
        return a.neg ? F64_DEFAULT_NAN : x;
    }
    if (a.neg)
        return F64_DEFAULT_NAN;
    sqrt_unp(&r, &a);
    return round64(&r);
}

/* The operands of a fused multiply-add with any of them NaN, infinite or
   zero: returns 1 and the result (as a double) at *out, else 0. */
SHARED int fma_special(u64 *out, u64 x, u64 y, u64 z, int ka, int kb, int kc, int cneg)
{
    u64 psign = (x ^ y) & F64_SIGN;
    if (ka == K_NAN || kb == K_NAN || kc == K_NAN) {
        *out = (ka == K_NAN ? x : kb == K_NAN ? y : z) | F64_QUIET;
        return 1;
    }
    if (ka == K_INF || kb == K_INF) {
        if (ka == K_ZERO || kb == K_ZERO || (kc == K_INF && (psign != 0) != cneg))
            *out = F64_DEFAULT_NAN;
        else
            *out = psign | F64_INF;
        return 1;
    }
    if (kc == K_INF || ka == K_ZERO || kb == K_ZERO) {
        /* a zero product adds nothing; (+0) + (-0) is +0 */
        *out = kc == K_ZERO ? psign & z : z;
        return 1;
    }
    return 0;
}

SHARED void shr_jam128(W128 *v, int n)
{
    if (n <= 0)
        return;
    if (n >= 128) {
        v->lo = (v->hi | v->lo) != 0;
        v->hi = 0;
    } else if (n >= 64) {
        v->lo = shr_jam64(v->hi, n - 64) | (v->lo != 0);
        v->hi = 0;
    } else {
        v->lo = shift_left(v->hi, 64 - n) | shr_jam64(v->lo, n);
        v->hi = shift_right(v->hi, n, 0);
    }
}

SHARED void shl128(W128 *v, int n)
{
    if (n >= 64) {
        v->hi = shift_left(v->lo, n - 64);
        v->lo = 0;
    } else if (n > 0) {
        v->hi = shift_left(v->hi, n) | shift_right(v->lo, 64 - n, 0);
        v->lo = shift_left(v->lo, n);
    }
}

static int less128(const W128 *a, const W128 *b) { return a->hi < b->hi || (a->hi == b->hi && a->lo < b->lo); }

/* a * b + c of finite non-zero doubles with one rounding: the exact
   106-bit product and c are added in 128 bits. */
SHARED u64 fma_unp64(const Unp *a, const Unp *b, const Unp *c)
{
    W128 p, q, s;
    Unp r;
    int pe = a->e + b->e, diff, n;
    int pneg = a->neg ^ b->neg;
    mul_wide(&p, a->m, b->m); /* leading one at bit 124 or 125, scale 2^(pe - 124) */
    q.hi = c->m >> 2;         /* c with its leading one at bit 124 */
    q.lo = c->m << 62;
    diff = pe - c->e;
    if (diff >= 0) {
        shr_jam128(&q, diff);
    } else {
        shr_jam128(&p, -diff);
        pe = c->e;
    }
    r.neg = pneg;
    if (pneg == c->neg) {
        s.lo = p.lo + q.lo;
        s.hi = p.hi + q.hi + (s.lo < p.lo);
    } else {
        if (less128(&p, &q)) {
            W128 t = p;
            p = q;
            q = t;
            r.neg = c->neg;
        }
        s.lo = p.lo - q.lo;
        s.hi = p.hi - q.hi - (p.lo < q.lo);
        if (!s.hi && !s.lo)
            return 0;
    }
    n = (s.hi ? clz64(s.hi) : 64 + clz64(s.lo)) - 1; /* to bring the leading one to bit 126 */
    shl128(&s, n);
    r.m = s.hi | (s.lo != 0);
    r.e = pe - n + 2;
    return round64(&r);
}

static u32 fma32(u32 x, u32 y, u32 z)
{
    Unp a, b, c, p, r;
    u64 wx = widen(x), wy = widen(y), wz = widen(z), special;
    int ka = unpack64(&a, wx), kb = unpack64(&b, wy), kc = unpack64(&c, wz);
    if (fma_special(&special, wx, wy, wz, ka, kb, kc, c.neg))
        return narrow(special);
    mul_unp(&p, &a, &b); /* exact: 48 bits */
    if (kc == K_ZERO)
        return round32(&p);
    if (!add_unp(&r, &p, &c))
        return 0;
    return round32(&r);
}

static u64 fma64(u64 x, u64 y, u64 z)
{
    Unp a, b, c, p;
    int ka = unpack64(&a, x), kb = unpack64(&b, y), kc = unpack64(&c, z);
    u64 special;
    if (fma_special(&special, x, y, z, ka, kb, kc, c.neg))
        return special;
    if (kc == K_ZERO) {
        mul_unp(&p, &a, &b);
        return round64(&p);
    }
    return fma_unp64(&a, &b, &c);
}

/* The outcome of comparing a with b as LLVM's predicates encode it:
   1 equal, 2 greater, 4 less, 8 unordered. */
SHARED int compare64(u64 a, u64 b)
{
    if (is_nan64(a) || is_nan64(b))
        return 8;
    if (a == b || !((a | b) << 1))
        return 1;
    if ((a ^ b) & F64_SIGN)
        return a & F64_SIGN ? 4 : 2;
    return (a < b) != ((a & F64_SIGN) != 0) ? 4 : 2;
}

static int compare32(u32 a, u32 b)
{
    if (is_nan32(a) || is_nan32(b))
        return 8;
    if (a == b || !((a | b) << 1))
        return 1;
    if ((a ^ b) & F32_SIGN)
        return a & F32_SIGN ? 4 : 2;
    return (a < b) != ((a & F32_SIGN) != 0) ? 4 : 2;
}

/* An integer magnitude with its sign, unrounded. */
SHARED int unpack_int(Unp *u, u64 mag, int neg)
{
    if (!mag)
        return 0;
    u->neg = neg;
    if (mag >> 63) {
        u->m = (mag >> 1) | (mag & 1);
        u->e = 63;
    } else {
        u->m = mag;
        u->e = 62;
        normalize(u);
    }
    return 1;
}

static int unpack_signed(Unp *u, i64 v) { return unpack_int(u, v < 0 ? 0 - (u64)v : (u64)v, v < 0); }

/* Float to integer toward zero; out of range saturates, NaN gives 0. */
SHARED i64 to_signed(const Unp *u, int kind)
{
    u64 mag;
    if (kind == K_NAN || kind == K_ZERO || (kind == K_FINITE && u->e < 0))
        return 0;
    if (kind == K_INF || u->e >= 63)
        return u->neg ? INT64_MIN : INT64_MAX;
    mag = shift_right(u->m, 62 - u->e, 0);
    return u->neg ? (i64)(0 - mag) : (i64)mag;
}

SHARED u64 to_unsigned(const Unp *u, int kind)
{
    if (kind == K_NAN || kind == K_ZERO || (kind == K_FINITE && u->e < 0))
        return 0;
    if (u->neg)
        return 0;
    if (kind == K_INF || u->e >= 64)
        return UINT64_MAX;
    return u->e == 63 ? u->m << 1 : shift_right(u->m, 62 - u->e, 0);
}

#ifdef __zcc__
#pragma clang attribute pop
#endif

/* The entry points the back end calls: operands by address, result first. */

void __zcc_fadd32(u32 *r, const u32 *a, const u32 *b) { *r = add32(*a, *b); }
void __zcc_fsub32(u32 *r, const u32 *a, const u32 *b) { *r = add32(*a, is_nan32(*b) ? *b : *b ^ F32_SIGN); }
void __zcc_fmul32(u32 *r, const u32 *a, const u32 *b) { *r = mul32(*a, *b); }
void __zcc_fdiv32(u32 *r, const u32 *a, const u32 *b) { *r = div32(*a, *b); }
void __zcc_frem32(u32 *r, const u32 *a, const u32 *b) { *r = narrow(rem64(widen(*a), widen(*b))); }
void __zcc_fadd64(u64 *r, const u64 *a, const u64 *b) { *r = add64(*a, *b); }
void __zcc_fsub64(u64 *r, const u64 *a, const u64 *b) { *r = sub64(*a, *b); }
void __zcc_fmul64(u64 *r, const u64 *a, const u64 *b) { *r = mul64(*a, *b); }
void __zcc_fdiv64(u64 *r, const u64 *a, const u64 *b) { *r = div64(*a, *b); }
void __zcc_frem64(u64 *r, const u64 *a, const u64 *b) { *r = rem64(*a, *b); }
void __zcc_fsqrt32(u32 *r, const u32 *a) { *r = sqrt32(*a); }
void __zcc_fsqrt64(u64 *r, const u64 *a) { *r = sqrt64(*a); }
void __zcc_fma32(u32 *r, const u32 *a, const u32 *b, const u32 *c) { *r = fma32(*a, *b, *c); }
void __zcc_fma64(u64 *r, const u64 *a, const u64 *b, const u64 *c) { *r = fma64(*a, *b, *c); }

int __zcc_fcmp32(const u32 *a, const u32 *b, int pred) { return (pred & compare32(*a, *b)) != 0; }
int __zcc_fcmp64(const u64 *a, const u64 *b, int pred) { return (pred & compare64(*a, *b)) != 0; }

void __zcc_fext(u64 *r, const u32 *a) { *r = widen(*a); }
void __zcc_ftrunc(u32 *r, const u64 *a) { *r = narrow(*a); }

void __zcc_sitof32(u32 *r, const i64 *a)
{
    Unp u;
    *r = unpack_signed(&u, *a) ? round32(&u) : 0;
}

void __zcc_uitof32(u32 *r, const u64 *a)
{
    Unp u;
    *r = unpack_int(&u, *a, 0) ? round32(&u) : 0;
}

void __zcc_sitof64(u64 *r, const i64 *a)
{
    Unp u;
    *r = unpack_signed(&u, *a) ? round64(&u) : 0;
}

void __zcc_uitof64(u64 *r, const u64 *a)
{
    Unp u;
    *r = unpack_int(&u, *a, 0) ? round64(&u) : 0;
}

void __zcc_f32tosi(i64 *r, const u32 *a)
{
    Unp u;
    int kind = unpack64(&u, widen(*a));
    *r = to_signed(&u, kind);
}

void __zcc_f32toui(u64 *r, const u32 *a)
{
    Unp u;
    int kind = unpack64(&u, widen(*a));
    *r = to_unsigned(&u, kind);
}

void __zcc_f64tosi(i64 *r, const u64 *a)
{
    Unp u;
    int kind = unpack64(&u, *a);
    *r = to_signed(&u, kind);
}

void __zcc_f64toui(u64 *r, const u64 *a)
{
    Unp u;
    int kind = unpack64(&u, *a);
    *r = to_unsigned(&u, kind);
}
