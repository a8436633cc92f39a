/* Run-time helpers the back end calls for operations the machine has no
   instruction for. They must not use the operation they implement (that
   would call themselves): signed division is built on unsigned division,
   variable shifts on 16-bit shifts, 64-bit arithmetic on 32-bit halves.
   Multi-word operands are passed by address, the result first. */
typedef unsigned int u16;
typedef unsigned long u32;
typedef struct { u32 lo, hi; } W64;

int __zcc_divi16(int a, int b)
{
    u16 ua = a < 0 ? 0u - (u16)a : (u16)a, ub = b < 0 ? 0u - (u16)b : (u16)b;
    u16 q = ua / ub;
    return (int)(((a < 0) != (b < 0)) ? 0u - q : q);
}

int __zcc_remi16(int a, int b)
{
    u16 ua = a < 0 ? 0u - (u16)a : (u16)a, ub = b < 0 ? 0u - (u16)b : (u16)b;
    u16 r = ua % ub;
    return (int)(a < 0 ? 0u - r : r);
}

static u32 mag32(u32 v) { return (v & 0x80000000UL) ? 0UL - v : v; }

void __zcc_div32(u32 *r, const u32 *a, const u32 *b)
{
    u32 q = mag32(*a) / mag32(*b);
    *r = ((*a ^ *b) & 0x80000000UL) ? 0UL - q : q;
}

void __zcc_rem32(u32 *r, const u32 *a, const u32 *b)
{
    u32 m = mag32(*a) % mag32(*b);
    *r = (*a & 0x80000000UL) ? 0UL - m : m;
}

static void shift32(u32 *r, u32 v, unsigned n, int right, u16 fill)
{
    u16 lo = (u16)v, hi = (u16)(v >> 16);
    n &= 31;
    if (n >= 16) {
        if (right) {
            lo = hi;
            hi = fill;
        } else {
            hi = lo;
            lo = 0;
        }
        n -= 16;
    }
    if (n) {
        if (right) {
            lo = (u16)((lo >> n) | (hi << (16 - n)));
            hi = (u16)((hi >> n) | (fill << (16 - n)));
        } else {
            hi = (u16)((hi << n) | (lo >> (16 - n)));
            lo = (u16)(lo << n);
        }
    }
    *r = ((u32)hi << 16) | lo;
}

void __zcc_shl32(u32 *r, const u32 *a, unsigned n) { shift32(r, *a, n, 0, 0); }
void __zcc_lshr32(u32 *r, const u32 *a, unsigned n) { shift32(r, *a, n, 1, 0); }
void __zcc_ashr32(u32 *r, const u32 *a, unsigned n)
{
    shift32(r, *a, n, 1, (*a & 0x80000000UL) ? 0xFFFFu : 0);
}

void __zcc_add64(W64 *r, const W64 *a, const W64 *b)
{
    u32 lo = a->lo + b->lo;
    r->hi = a->hi + b->hi + (lo < a->lo);
    r->lo = lo;
}

void __zcc_sub64(W64 *r, const W64 *a, const W64 *b)
{
    u32 borrow = a->lo < b->lo;
    r->lo = a->lo - b->lo;
    r->hi = a->hi - b->hi - borrow;
}

static void shl64(W64 *r, const W64 *a, unsigned n)
{
    W64 v = *a;
    n &= 63;
    if (n >= 32) {
        v.hi = v.lo;
        v.lo = 0;
        n -= 32;
    }
    if (n) {
        u32 carry;
        shift32(&carry, v.lo, 32 - n, 1, 0);
        shift32(&v.hi, v.hi, n, 0, 0);
        v.hi |= carry;
        shift32(&v.lo, v.lo, n, 0, 0);
    }
    *r = v;
}

static void shr64(W64 *r, const W64 *a, unsigned n, int arith)
{
    W64 v = *a;
    u32 fill = (arith && (v.hi & 0x80000000UL)) ? 0xFFFFFFFFUL : 0;
    n &= 63;
    if (n >= 32) {
        v.lo = v.hi;
        v.hi = fill;
        n -= 32;
    }
    if (n) {
        u32 carry, top;
        shift32(&carry, v.hi, 32 - n, 0, 0);
        shift32(&v.lo, v.lo, n, 1, 0);
        v.lo |= carry;
        shift32(&top, fill, 32 - n, 0, 0);
        shift32(&v.hi, v.hi, n, 1, 0);
        v.hi |= top;
    }
    *r = v;
}

void __zcc_shl64(W64 *r, const W64 *a, unsigned n) { shl64(r, a, n); }
void __zcc_lshr64(W64 *r, const W64 *a, unsigned n) { shr64(r, a, n, 0); }
void __zcc_ashr64(W64 *r, const W64 *a, unsigned n) { shr64(r, a, n, 1); }

void __zcc_mul64(W64 *r, const W64 *a, const W64 *b)
{
    u16 x[4] = {(u16)a->lo, (u16)(a->lo >> 16), (u16)a->hi, (u16)(a->hi >> 16)};
    u16 y[4] = {(u16)b->lo, (u16)(b->lo >> 16), (u16)b->hi, (u16)(b->hi >> 16)};
    u16 z[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++) {
        u32 carry = 0;
        for (int j = 0; i + j < 4; j++) {
            u32 t = (u32)x[i] * y[j] + z[i + j] + carry;
            z[i + j] = (u16)t;
            carry = t >> 16;
        }
    }
    r->lo = ((u32)z[1] << 16) | z[0];
    r->hi = ((u32)z[3] << 16) | z[2];
}

static int less64(const W64 *a, const W64 *b)
{
    return a->hi < b->hi || (a->hi == b->hi && a->lo < b->lo);
}

/* Shift-and-subtract division: quotient and remainder of unsigned values. */
static void divmod64(const W64 *a, const W64 *b, W64 *q, W64 *rem)
{
    W64 quot = {0, 0}, r = {0, 0};
    for (int i = 63; i >= 0; i--) {
        shl64(&r, &r, 1);
        u32 bit = i >= 32 ? (a->hi >> (i - 32)) & 1 : (a->lo >> i) & 1;
        r.lo |= bit;
        shl64(&quot, &quot, 1);
        if (!less64(&r, b)) {
            __zcc_sub64(&r, &r, b);
            quot.lo |= 1;
        }
    }
    *q = quot;
    *rem = r;
}

void __zcc_udiv64(W64 *r, const W64 *a, const W64 *b)
{
    W64 rem;
    divmod64(a, b, r, &rem);
}

void __zcc_urem64(W64 *r, const W64 *a, const W64 *b)
{
    W64 q;
    divmod64(a, b, &q, r);
}

static W64 mag64(const W64 *v)
{
    W64 m = *v, zero = {0, 0};
    if (v->hi & 0x80000000UL)
        __zcc_sub64(&m, &zero, v);
    return m;
}

void __zcc_div64(W64 *r, const W64 *a, const W64 *b)
{
    W64 ma = mag64(a), mb = mag64(b), q, rem, zero = {0, 0};
    divmod64(&ma, &mb, &q, &rem);
    if ((a->hi ^ b->hi) & 0x80000000UL)
        __zcc_sub64(&q, &zero, &q);
    *r = q;
}

void __zcc_rem64(W64 *r, const W64 *a, const W64 *b)
{
    W64 ma = mag64(a), mb = mag64(b), q, rem, zero = {0, 0};
    divmod64(&ma, &mb, &q, &rem);
    if (a->hi & 0x80000000UL)
        __zcc_sub64(&rem, &zero, &rem);
    *r = rem;
}

/* Bit counts for the ctpop, ctlz and cttz intrinsics (a zero argument gives
   the width). optnone: the optimiser would turn these loops back into the
   intrinsics they implement. */
#define BITCOUNT __attribute__((optnone, noinline))

BITCOUNT int __zcc_ctpo16(u16 v)
{
    int n = 0;
    for (; v; v &= v - 1)
        n++;
    return n;
}

BITCOUNT int __zcc_ctpo32(u32 v) { return __zcc_ctpo16((u16)v) + __zcc_ctpo16((u16)(v >> 16)); }

BITCOUNT int __zcc_ctlz16(u16 v)
{
    int n = 0;
    for (u16 bit = 0x8000u; bit && !(v & bit); bit >>= 1)
        n++;
    return n;
}

BITCOUNT int __zcc_ctlz32(u32 v) { return (v >> 16) ? __zcc_ctlz16((u16)(v >> 16)) : 16 + __zcc_ctlz16((u16)v); }

BITCOUNT int __zcc_cttz16(u16 v)
{
    int n = 0;
    for (u16 bit = 1; bit && !(v & bit); bit <<= 1)
        n++;
    return n;
}

BITCOUNT int __zcc_cttz32(u32 v) { return (u16)v ? __zcc_cttz16((u16)v) : 16 + __zcc_cttz16((u16)(v >> 16)); }

/* The *.with.overflow intrinsics the back end does not do inline: the
   result at res, the overflow flag in the byte after it. optnone keeps the
   optimiser from turning the checks back into the intrinsics. */
#define OVERFLOW __attribute__((optnone, noinline))

OVERFLOW void __zcc_smulo16(void *res, int a, int b)
{
    long p = (long)a * b;
    *(int *)res = (int)p;
    ((unsigned char *)res)[2] = p < -32768L || p > 32767L;
}

OVERFLOW void __zcc_uaddo32(void *res, u32 a, u32 b)
{
    u32 s = a + b;
    *(u32 *)res = s;
    ((unsigned char *)res)[4] = s < a;
}

OVERFLOW void __zcc_usubo32(void *res, u32 a, u32 b)
{
    *(u32 *)res = a - b;
    ((unsigned char *)res)[4] = a < b;
}

OVERFLOW void __zcc_umulo32(void *res, u32 a, u32 b)
{
    unsigned long long p = (unsigned long long)a * b;
    *(u32 *)res = (u32)p;
    ((unsigned char *)res)[4] = (p >> 32) != 0;
}

OVERFLOW void __zcc_saddo32(void *res, long a, long b)
{
    long long s = (long long)a + b;
    *(long *)res = (long)s;
    ((unsigned char *)res)[4] = s < -2147483647LL - 1 || s > 2147483647LL;
}

OVERFLOW void __zcc_ssubo32(void *res, long a, long b)
{
    long long s = (long long)a - b;
    *(long *)res = (long)s;
    ((unsigned char *)res)[4] = s < -2147483647LL - 1 || s > 2147483647LL;
}

OVERFLOW void __zcc_smulo32(void *res, long a, long b)
{
    long long p = (long long)a * b;
    *(long *)res = (long)p;
    ((unsigned char *)res)[4] = p < -2147483647LL - 1 || p > 2147483647LL;
}

/* 64-bit bit counts from the 32-bit ones, and bit reversal by words (the
   back end reverses the order of the words itself). */
typedef unsigned long long u64;

BITCOUNT int __zcc_ctpo64(u64 v) { return __zcc_ctpo32((u32)v) + __zcc_ctpo32((u32)(v >> 32)); }

BITCOUNT int __zcc_ctlz64(u64 v) { return (v >> 32) ? __zcc_ctlz32((u32)(v >> 32)) : 32 + __zcc_ctlz32((u32)v); }

BITCOUNT int __zcc_cttz64(u64 v) { return (u32)v ? __zcc_cttz32((u32)v) : 32 + __zcc_cttz32((u32)(v >> 32)); }

BITCOUNT u16 __zcc_brev16(u16 v)
{
    u16 r = 0;
    for (int i = 0; i < 16; i++) {
        r = (u16)((r << 1) | (v & 1));
        v >>= 1;
    }
    return r;
}

/* The 64-bit overflow checks: operands by address, the result at res and
   the overflow flag in the byte after it. The products are built from
   16-bit pieces into 128 bits, the overflow read from the upper half. */
static void mul128(u16 z[8], const u64 *a, const u64 *b)
{
    u16 x[4], y[4];
    for (int i = 0; i < 4; i++) {
        x[i] = (u16)(*a >> (16 * i));
        y[i] = (u16)(*b >> (16 * i));
    }
    for (int i = 0; i < 8; i++)
        z[i] = 0;
    for (int i = 0; i < 4; i++) {
        u32 carry = 0;
        for (int j = 0; j < 4; j++) {
            u32 t = (u32)x[i] * y[j] + z[i + j] + carry;
            z[i + j] = (u16)t;
            carry = t >> 16;
        }
        z[i + 4] = (u16)carry;
    }
}

static void put64(void *res, u64 v, int overflow)
{
    *(u64 *)res = v;
    ((unsigned char *)res)[8] = (unsigned char)overflow;
}

OVERFLOW void __zcc_uaddo64(void *res, const u64 *a, const u64 *b)
{
    u64 s = *a + *b;
    put64(res, s, s < *a);
}

OVERFLOW void __zcc_usubo64(void *res, const u64 *a, const u64 *b) { put64(res, *a - *b, *a < *b); }

OVERFLOW void __zcc_umulo64(void *res, const u64 *a, const u64 *b)
{
    u16 z[8];
    mul128(z, a, b);
    put64(res, *a * *b, (z[4] | z[5] | z[6] | z[7]) != 0);
}

#define SIGN64 0x8000000000000000ULL

OVERFLOW void __zcc_saddo64(void *res, const u64 *a, const u64 *b)
{
    u64 s = *a + *b;
    put64(res, s, ((*a ^ s) & (*b ^ s) & SIGN64) != 0);
}

OVERFLOW void __zcc_ssubo64(void *res, const u64 *a, const u64 *b)
{
    u64 s = *a - *b;
    put64(res, s, ((*a ^ *b) & (*a ^ s) & SIGN64) != 0);
}

/* The magnitudes' product must stay below 2^63, or reach it exactly when
   the result is negative (the most negative value). */
OVERFLOW void __zcc_smulo64(void *res, const u64 *a, const u64 *b)
{
    u64 ma = (*a & SIGN64) ? 0 - *a : *a, mb = (*b & SIGN64) ? 0 - *b : *b;
    u16 z[8];
    mul128(z, &ma, &mb);
    u64 low = *a * *b, mag = ma * mb;
    int negative = ((*a ^ *b) & SIGN64) && mag != 0;
    int overflow = (z[4] | z[5] | z[6] | z[7]) != 0;
    if (!overflow && (mag & SIGN64))
        overflow = !negative || mag != SIGN64;
    put64(res, low, overflow);
}
