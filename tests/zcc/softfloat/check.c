/* The soft-float run-time of zcc's C library (zcc/lib/softfloat.c), built
   natively, against the host's floating-point hardware, bit for bit: every
   pair (and for fma every triple) of a table of edge cases, then random
   operands of several kinds.

     check [ROUNDS [SEED]]     ROUNDS random rounds (default 20000)

   Where C leaves the result open or x86 differs from our rules, the
   expected value is made by those rules: a NaN operand comes back quieted
   (the first one), an invalid operation gives the positive default NaN,
   and float-to-integer conversions saturate (NaN gives 0). */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "softfloat.h"

/* Feeds the same bit patterns to the soft-float routines and to the host's arithmetic and compares
   the results as integers, so signed zeros and NaN payloads count. The want_ functions make the
   expected value, the check functions call one group of routines on given operands, and same
   counts each comparison and passes mismatches to report. main goes through the edge tables, then
   integers around powers of two, then random operands, which all draw on one generator state. The
   exit status is 1 if any comparison failed. */
typedef uint32_t u32;
typedef uint64_t u64;
typedef int64_t i64;

/* memcpy carries the bits over unchanged, where a cast would convert the value. */
static float f32(u32 x) { float f; memcpy(&f, &x, 4); return f; }
static double f64(u64 x) { double d; memcpy(&d, &x, 8); return d; }
static u32 b32(float f) { u32 x; memcpy(&x, &f, 4); return x; }
static u64 b64(double d) { u64 x; memcpy(&x, &d, 8); return x; }
/* With the sign masked off, infinity is exactly 0x7F800000 and any larger pattern is a NaN, so
   0x7F800001 counts and infinity does not. */
static int nan32(u32 x) { return (x & 0x7FFFFFFFu) > 0x7F800000u; }
static int nan64(u64 x) { return (x & ~(1ull << 63)) > 0x7FF0000000000000ull; }
#define QNAN32 0x7FC00000u
#define QNAN64 0x7FF8000000000000ull

/* ---- expected results from the host ---- */

enum { ADD, SUB, MUL, DIV, REM, NOPS };
/* Indexed by the enum, as are soft_op32 and soft_op64; a new operation needs an entry at the same
   position in all three and a case in want_op32 and want_op64. */
static const char *op_name[NOPS] = {"add", "sub", "mul", "div", "rem"};

static u32 want_op32(int op, u32 a, u32 b)
{
    float x = f32(a), y = f32(b), r = 0;
    /* NaN operands are settled before the host computes, so its own choice of NaN never matters.
       The OR sets the quiet bit and keeps the payload: 0x7F800001 becomes 0x7FC00001. Testing a
       first makes it win when both are NaN. */
    if (nan32(a)) return a | 0x400000;
    if (nan32(b)) return b | 0x400000;
    switch (op) {
    case ADD: r = x + y; break;
    case SUB: r = x - y; break;
    case MUL: r = x * y; break;
    case DIV: r = x / y; break;
    case REM: r = fmodf(x, y); break;
    }
    /* No operand is a NaN here, so a NaN result means an invalid operation such as infinity minus
       infinity or 0 / 0, and the host's sign and payload are replaced. */
    return isnan(r) ? QNAN32 : b32(r);
}

static u64 want_op64(int op, u64 a, u64 b)
{
    double x = f64(a), y = f64(b), r = 0;
    /* Bit 51 is the quiet bit of a double, as bit 22 is for a float. */
    if (nan64(a)) return a | (1ull << 51);
    if (nan64(b)) return b | (1ull << 51);
    switch (op) {
    case ADD: r = x + y; break;
    case SUB: r = x - y; break;
    case MUL: r = x * y; break;
    case DIV: r = x / y; break;
    case REM: r = fmod(x, y); break;
    }
    return isnan(r) ? QNAN64 : b64(r);
}

/* The entries follow the enum order ADD, SUB, MUL, DIV, REM, since check32 uses one index for the
   name, the routine and the expected value. */
static void (*const soft_op32[NOPS])(u32 *, const u32 *, const u32 *) = {
    __zcc_fadd32, __zcc_fsub32, __zcc_fmul32, __zcc_fdiv32, __zcc_frem32};
static void (*const soft_op64[NOPS])(u64 *, const u64 *, const u64 *) = {
    __zcc_fadd64, __zcc_fsub64, __zcc_fmul64, __zcc_fdiv64, __zcc_frem64};

static u32 want_fma32(u32 a, u32 b, u32 c)
{
    float r;
    if (nan32(a)) return a | 0x400000;
    if (nan32(b)) return b | 0x400000;
    /* c is tested even when a * b is itself invalid, so infinity * 0 + NaN expects the quieted c
       and not the default NaN. */
    if (nan32(c)) return c | 0x400000;
    r = fmaf(f32(a), f32(b), f32(c));
    return isnan(r) ? QNAN32 : b32(r);
}

static u64 want_fma64(u64 a, u64 b, u64 c)
{
    double r;
    if (nan64(a)) return a | (1ull << 51);
    if (nan64(b)) return b | (1ull << 51);
    if (nan64(c)) return c | (1ull << 51);
    /* fma rounds once, after the exact product and sum; writing x * y + z could round twice and
       give a different last bit. */
    r = fma(f64(a), f64(b), f64(c));
    return isnan(r) ? QNAN64 : b64(r);
}

static u32 want_sqrt32(u32 a)
{
    float r;
    if (nan32(a)) return a | 0x400000;
    /* A negative operand gives a NaN and so the default pattern, while -0 comes back as -0. */
    r = sqrtf(f32(a));
    return isnan(r) ? QNAN32 : b32(r);
}

static u64 want_sqrt64(u64 a)
{
    double r;
    if (nan64(a)) return a | (1ull << 51);
    r = sqrt(f64(a));
    return isnan(r) ? QNAN64 : b64(r);
}

static int outcome(double x, double y)
{
    /* Exactly one bit is returned: 1 equal, 2 greater, 4 less, 8 unordered. A predicate is a mask
       of these, so 3 means greater or equal, 0 is false for any operands and 15 is true for any. */
    return isunordered(x, y) ? 8 : x == y ? 1 : x > y ? 2 : 4;
}

static i64 want_tosi(double x)
{
    if (isnan(x)) return 0;
    /* The range is tested first because C leaves an out-of-range cast undefined. 2^63 is already
       too large, but -2^63 fits, hence >= here and < on the next test. */
    if (x >= 0x1p63) return INT64_MAX;
    if (x < -0x1p63) return INT64_MIN;
    return (i64)x;
}

static u64 want_toui(double x)
{
    /* Values between -1 and 0 pass this test and truncate to 0 in the cast, which C allows; -1 and
       below saturate to 0. */
    if (isnan(x) || x <= -1) return 0;
    if (x >= 0x1p64) return UINT64_MAX;
    return (u64)x;
}

/* ---- checking ---- */

static long checks, failures;

static void report(const char *what, const char *operands, u64 got, u64 want)
{
    /* Every failure is counted, but only the first 40 are printed. */
    if (++failures <= 40)
        printf("FAIL %s(%s): got %016llx, want %016llx\n", what, operands, (unsigned long long)got,
               (unsigned long long)want);
}

static void same(const char *what, const char *operands, u64 got, u64 want)
{
    checks++;
    if (got != want)
        report(what, operands, got, want);
}

static void check32(u32 a, u32 b)
{
    char ops[64];
    u32 r;
    int op, pred;
    snprintf(ops, sizeof ops, "%08x, %08x", a, b);
    for (op = 0; op < NOPS; op++) {
        char name[16];
        /* Operands and results go through pointers, so the arithmetic is done on raw bit patterns
           and no host float takes part. */
        soft_op32[op](&r, &a, &b);
        snprintf(name, sizeof name, "f%s32", op_name[op]);
        same(name, ops, r, want_op32(op, a, b));
    }
    /* Widening the floats to double for outcome is exact, so the relation is unchanged. The
       expected value is 0 or 1, so a true comparison must return exactly 1. */
    for (pred = 0; pred < 16; pred++)
        same("fcmp32", ops, __zcc_fcmp32(&a, &b, pred), (pred & outcome(f32(a), f32(b))) != 0);
}

static void check64(u64 a, u64 b)
{
    char ops[64];
    u64 r;
    int op, pred;
    snprintf(ops, sizeof ops, "%016llx, %016llx", (unsigned long long)a, (unsigned long long)b);
    for (op = 0; op < NOPS; op++) {
        char name[16];
        soft_op64[op](&r, &a, &b);
        snprintf(name, sizeof name, "f%s64", op_name[op]);
        same(name, ops, r, want_op64(op, a, b));
    }
    /* As in check32, all sixteen masks are tried, including the constant ones 0 and 15. */
    for (pred = 0; pred < 16; pred++)
        same("fcmp64", ops, __zcc_fcmp64(&a, &b, pred), (pred & outcome(f64(a), f64(b))) != 0);
}

static void check_fma32(u32 a, u32 b, u32 c)
{
    char ops[64];
    u32 r;
    snprintf(ops, sizeof ops, "%08x, %08x, %08x", a, b, c);
    __zcc_fma32(&r, &a, &b, &c);
    same("fma32", ops, r, want_fma32(a, b, c));
}

static void check_fma64(u64 a, u64 b, u64 c)
{
    char ops[80];
    u64 r;
    snprintf(ops, sizeof ops, "%016llx, %016llx, %016llx", (unsigned long long)a, (unsigned long long)b,
             (unsigned long long)c);
    /* The soft routine gets addresses of this function's own copies, while want_fma64 receives the
       values. */
    __zcc_fma64(&r, &a, &b, &c);
    same("fma64", ops, r, want_fma64(a, b, c));
}

/* The one-operand functions of a float bit pattern. */
static void check_unary32(u32 a)
{
    char ops[32];
    u64 d, u;
    i64 s;
    u32 r;
    snprintf(ops, sizeof ops, "%08x", a);
    __zcc_fext(&d, &a);
    same("fext", ops, d, b64((double)f32(a)));
    __zcc_fsqrt32(&r, &a);
    same("fsqrt32", ops, r, want_sqrt32(a));
    __zcc_f32tosi(&s, &a);
    /* The float widens to double without loss, so one want_tosi serves both operand sizes. */
    same("f32tosi", ops, (u64)s, (u64)want_tosi(f32(a)));
    __zcc_f32toui(&u, &a);
    same("f32toui", ops, u, want_toui(f32(a)));
}

static void check_unary64(u64 a)
{
    char ops[32];
    u64 r, u;
    i64 s;
    u32 f;
    snprintf(ops, sizeof ops, "%016llx", (unsigned long long)a);
    __zcc_ftrunc(&f, &a);
    /* The host's narrowing cast supplies the expected bits, rounding and overflow to infinity
       included. */
    same("ftrunc", ops, f, b32((float)f64(a)));
    __zcc_fsqrt64(&r, &a);
    same("fsqrt64", ops, r, want_sqrt64(a));
    __zcc_f64tosi(&s, &a);
    same("f64tosi", ops, (u64)s, (u64)want_tosi(f64(a)));
    __zcc_f64toui(&u, &a);
    same("f64toui", ops, u, want_toui(f64(a)));
}

static void check_int(u64 v)
{
    char ops[32];
    /* The same 64 bits are tested as signed and as unsigned: all ones is -1 for the sitof calls
       and 2^64 - 1 for the uitof calls. */
    i64 s = (i64)v;
    u32 f;
    u64 d;
    snprintf(ops, sizeof ops, "%016llx", (unsigned long long)v);
    __zcc_sitof32(&f, &s);
    same("sitof32", ops, f, b32((float)s));
    __zcc_uitof32(&f, &v);
    /* Converting straight from 64 bits to float rounds once; going through double could round
       twice. */
    same("uitof32", ops, f, b32((float)v));
    __zcc_sitof64(&d, &s);
    same("sitof64", ops, d, b64((double)s));
    __zcc_uitof64(&d, &v);
    same("uitof64", ops, d, b64((double)v));
}

/* ---- operands ---- */

static const u32 edge32[] = {
    0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x00000002, 0x007FFFFF, 0x807FFFFF, 0x00400000,
    0x00800000, 0x80800000, 0x00800001, 0x00FFFFFF, 0x3F800000, 0xBF800000, 0x3F800001, 0x3F7FFFFF,
    0x3FC00000, 0x40000000, 0x40400000, 0x3EAAAAAB, 0x4B000000, 0x4B000001, 0x4B7FFFFF, 0x4B800000,
    0x5F000000, 0xDF000000, 0x5F7FFFFF, 0x5F800000, 0xDF000001, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F000000,
    0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00000, 0x7F800001, 0x7FA00000, 0xFFBFFFFF, 0x7FC12345,
    0x33800000, 0x34000000, 0x0C800000, 0x3F000000, 0xBF000000, 0x3FFFFFFF, 0x00000003, 0x4EFFFFFF,
};

/* main also passes these patterns to check_int as plain integers. The fma loops grow with the cube
   of the table: 56 entries make 175616 triples. */
static const u64 edge64[] = {
    0x0000000000000000ull, 0x8000000000000000ull, 0x0000000000000001ull, 0x8000000000000001ull,
    0x0000000000000002ull, 0x000FFFFFFFFFFFFFull, 0x800FFFFFFFFFFFFFull, 0x0008000000000000ull,
    0x0010000000000000ull, 0x8010000000000000ull, 0x0010000000000001ull, 0x001FFFFFFFFFFFFFull,
    0x3FF0000000000000ull, 0xBFF0000000000000ull, 0x3FF0000000000001ull, 0x3FEFFFFFFFFFFFFFull,
    0x3FF8000000000000ull, 0x4000000000000000ull, 0x4008000000000000ull, 0x3FD5555555555555ull,
    0x4330000000000000ull, 0x4330000000000001ull, 0x433FFFFFFFFFFFFFull, 0x4340000000000000ull,
    0x4340000000000001ull, 0x43E0000000000000ull, 0xC3E0000000000000ull, 0x43DFFFFFFFFFFFFFull,
    0x43F0000000000000ull, 0xC3E0000000000001ull, 0x43EFFFFFFFFFFFFFull, 0x7FEFFFFFFFFFFFFFull,
    0xFFEFFFFFFFFFFFFFull, 0x7FE0000000000000ull, 0x7FF0000000000000ull, 0xFFF0000000000000ull,
    0x7FF8000000000000ull, 0xFFF8000000000000ull, 0x7FF0000000000001ull, 0x7FF4000000000000ull,
    0xFFF7FFFFFFFFFFFFull, 0x7FF8123456789ABCull, 0x3CA0000000000000ull, 0x3CB0000000000000ull,
    0x0350000000000000ull, 0x3FE0000000000000ull, 0xBFE0000000000000ull, 0x3FFFFFFFFFFFFFFFull,
    0x47EFFFFFE0000000ull, 0x47EFFFFFF0000000ull, 0x36A0000000000000ull, 0x3690000000000000ull,
    0x36A8000000000000ull, 0x380FFFFFF0000000ull, 0x3810000000000000ull, 0x0000000000000003ull,
};

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

/* Must never be zero, because the shifts and XORs in rnd would then give zero for ever. */
static u64 rng_state = 0x9E3779B97F4A7C15ull;

static u64 rnd(void)
{
    /* xorshift64* */
    rng_state ^= rng_state >> 12;
    rng_state ^= rng_state << 25;
    rng_state ^= rng_state >> 27;
    return rng_state * 0x2545F4914F6CDD1Dull;
}

/* Gives 0 to n - 1, so n must be positive; the remainder is taken unsigned and cannot be negative. */
static int rndint(int n) { return (int)(rnd() % (u64)n); }

/* A significand that is random, all ones, a single bit, or few bits. */
static u64 rnd_frac(int bits)
{
    /* bits must stay below 64 for the shift to be defined; the callers pass 23 and 52. */
    u64 mask = (1ull << bits) - 1, r = rnd();
    switch (rndint(6)) {
    case 0: return mask;
    case 1: return 0;
    case 2: return 1ull << rndint(bits);
    /* ANDing three random words leaves each bit set about one time in eight; the OR in the next
       case sets about seven in eight. */
    case 3: return r & rnd() & rnd() & mask;
    case 4: return (r | rnd() | rnd()) & mask;
    }
    return r & mask;
}

/* The exponent is masked, so a caller may step outside the range: -3 becomes 253 and does not
   spill into the sign. */
static u32 make32(int sign, int be, u32 frac) { return (u32)sign << 31 | (u32)(be & 0xFF) << 23 | (frac & 0x7FFFFF); }
static u64 make64(int sign, int be, u64 frac)
{
    return (u64)sign << 63 | (u64)(be & 0x7FF) << 52 | (frac & 0xFFFFFFFFFFFFFull);
}

/* An exponent: anywhere, near the ends, or near 1. */
static int rnd_exp(int max)
{
    switch (rndint(4)) {
    /* 0 to 3, where a zero exponent field gives zeros and subnormals. */
    case 0: return rndint(4);
    /* The top four values; max itself gives infinities and NaNs. */
    case 1: return max - rndint(4);
    /* For a float, 255 / 2 = 127 is the exponent field of 1.0, so this covers 123 to 131. */
    case 2: return max / 2 + rndint(9) - 4;
    }
    return rndint(max + 1);
}

static u32 rnd32(void)
{
    /* One draw in three is raw bits; the rest are assembled so that extreme exponents and
       significands turn up often. */
    if (rndint(3) == 0) return (u32)rnd();
    return make32(rndint(2), rnd_exp(255), (u32)rnd_frac(23));
}

static u64 rnd64(void)
{
    if (rndint(3) == 0) return rnd();
    return make64(rndint(2), rnd_exp(2047), rnd_frac(52));
}

/* A value near an integer, for the conversions. */
static u64 near_int64(void)
{
    int bits = rndint(66);
    /* A shift by 64 is undefined, so widths 64 and 65 take the whole random word. */
    u64 v = bits >= 64 ? rnd() : rnd() & ((1ull << bits) - 1);
    double d = (double)v;
    u64 x = b64(rndint(2) ? -d : d);
    /* Adding -2 to 2 to the bit pattern moves to a neighbouring double, just off the integer. From
       a zero pattern, subtracting wraps to a NaN pattern, which the conversions must handle too. */
    return x + (u64)(rndint(5) - 2);
}

static u32 near_int32(void)
{
    int bits = rndint(66);
    u64 v = bits >= 64 ? rnd() : rnd() & ((1ull << bits) - 1);
    float f = (float)v;
    return b32(rndint(2) ? -f : f) + (u32)(rndint(5) - 2);
}

static u64 rnd_int(void)
{
    int bits = rndint(65);
    u64 v = bits >= 64 ? rnd() : rnd() & ((1ull << bits) - 1);
    switch (rndint(4)) {
    case 0: return v;
    /* Unsigned subtraction wraps to the two's complement negative, so 5 becomes the pattern of -5. */
    case 1: return 0 - v;
    /* Sets the bit below the highest one, so 8 becomes 12. The test on v is needed because
       __builtin_clzll is undefined for 0. */
    case 2: return v | (v ? 1ull << (63 - __builtin_clzll(v)) >> 1 : 0); /* many significant bits */
    }
    /* Shifts zeros in at the bottom and then may set bit 0, leaving a lone low bit that rounding
       has to notice. */
    return (v << rndint(12)) | (rndint(2) ? 1 : 0);
}

int main(int argc, char **argv)
{
    long rounds = argc > 1 ? atol(argv[1]) : 20000, n;
    size_t i, j, k;
    if (argc > 2)
        rng_state = strtoull(argv[2], 0, 0) | 1;

    for (i = 0; i < COUNT(edge32); i++) {
        check_unary32(edge32[i]);
        for (j = 0; j < COUNT(edge32); j++) {
            check32(edge32[i], edge32[j]);
            for (k = 0; k < COUNT(edge32); k++)
                check_fma32(edge32[i], edge32[j], edge32[k]);
        }
    }
    for (i = 0; i < COUNT(edge64); i++) {
        check_unary64(edge64[i]);
        check_int(edge64[i]);
        for (j = 0; j < COUNT(edge64); j++) {
            check64(edge64[i], edge64[j]);
            for (k = 0; k < COUNT(edge64); k++)
                check_fma64(edge64[i], edge64[j], edge64[k]);
        }
    }
    for (i = 0; i < 64; i++) {
        u64 p = 1ull << i;
        check_int(p);
        check_int(p - 1);
        check_int(p + 1);
        /* The unsigned wrap gives the pattern of -p, which the signed conversions read as a
           negative power of two. */
        check_int(0 - p);
        /* The extra lowest bit puts the value just above the midpoint. For i = 40 a float keeps
           bits 40 to 17, bit 16 is the half and bit 15 tips it, so it rounds up. */
        check_int(p | p >> 24 | p >> 25);  /* a float halfway case */
        check_int(p | p >> 53 | p >> 54);  /* a double halfway case */
        /* Without that bit the value is an exact tie, which goes to the even significand: for i =
           40 back down to 2^40. */
        check_int(p | p >> 24);
        check_int(p | p >> 53);
    }

    for (n = 0; n < rounds; n++) {
        u32 a = rnd32(), b = rnd32(), c = rnd32();
        u64 x = rnd64(), y = rnd64(), z = rnd64();
        check32(a, b);
        check64(x, y);
        /* close exponents: cancellation in add and sub, long fmod loops */
        check32(a, make32(rndint(2), (int)(a >> 23 & 0xFF) + rndint(7) - 3, (u32)rnd_frac(23)));
        /* The second operand's exponent is within 3 of x's; at the ends of the range make64 wraps
           it round. */
        check64(x, make64(rndint(2), (int)(x >> 52 & 0x7FF) + rndint(7) - 3, rnd_frac(52)));
        check_unary32(a);
        check_unary32(near_int32());
        check_unary64(x);
        check_unary64(near_int64());
        check_int(rnd_int());
        check_fma32(a, b, c);
        check_fma64(x, y, z);
        /* c near the product, so that the sum cancels */
        check_fma32(a, b, b32(-f32(a) * f32(b)) ^ (u32)rndint(4));
        /* The negated host product is already rounded, so an exact fma is left with little more
           than the rounding error. The XOR changes the low two bits of c, so the remainder varies
           in size and sign. */
        check_fma64(x, y, b64(-f64(x) * f64(y)) ^ (u64)rndint(4));
    }
    printf("%ld checks, %ld failed\n", checks, failures);
    /* Reduced to 0 or 1 because a raw count could be cut to its low byte, making 256 failures look
       like success. */
    return failures != 0;
}
