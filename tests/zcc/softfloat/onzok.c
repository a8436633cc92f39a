/* The soft-float run-time as zcc compiles it: every function on a few
   thousand operands (edge cases and random ones), each function's results
   folded into one checksum line. Built natively with zcc/lib/softfloat.c it
   must print the same lines (tests/zcc/run.py compares the two), so a
   fault of the compiler in this code shows here. No float type is used:
   operands and results are bit patterns.

     onzok [ROUNDS]     (default 300) */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "softfloat.h"

/* Drives the soft-float entry points with generated operands and condenses their results into one
   32-bit sum per function. In each round main draws three operands of either width from the shared
   generator state and derives integers from one of them. It hands these to the functions and folds
   each result into that function's slot of sums. The slots are printed once all rounds are done.
   Folding depends on order, so moving calls that share a slot, or drawing operands in another
   order, changes the printed sums. */
typedef uint32_t u32;
typedef uint64_t u64;
typedef int64_t i64;

/* Index of names and sums alike: a new function needs its entry at the same position in names, and
   NFUNCS must stay last because it sizes both arrays. */
enum {
    ADD32, SUB32, MUL32, DIV32, REM32, CMP32, SQRT32, FMA32, EXT, TOSI32, TOUI32,
    ADD64, SUB64, MUL64, DIV64, REM64, CMP64, SQRT64, FMA64, TRUNC, TOSI64, TOUI64,
    SITOF32, UITOF32, SITOF64, UITOF64, NFUNCS
};
static const char *const names[NFUNCS] = {
    "fadd32", "fsub32", "fmul32", "fdiv32", "frem32", "fcmp32", "fsqrt32", "fma32", "fext", "f32tosi", "f32toui",
    "fadd64", "fsub64", "fmul64", "fdiv64", "frem64", "fcmp64", "fsqrt64", "fma64", "ftrunc", "f64tosi", "f64toui",
    "sitof32", "uitof32", "sitof64", "uitof64"};
static u32 sums[NFUNCS];

static void fold(int f, u64 v)
{
    u32 h = sums[f];
    /* unsigned long may be wider than 32 bits; storing into h keeps the low 32, so the sum is the
       same for either width. The multiplier is odd, so two sums that differ stay different while
       equal values are folded into them. */
    h = (h ^ (u32)v) * 16777619UL;
    h = (h ^ (u32)(v >> 32)) * 16777619UL;
    sums[f] = h;
}

/* Must not be zero: the shifts and XORs in rnd would then return zero for ever. */
static u32 seed = 12345;

static u32 rnd(void)
{
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
}

static const u32 edge32[] = {0x00000000, 0x80000000, 0x00000001, 0x007FFFFF, 0x00800000, 0x3F800000, 0xBF800001,
                             0x4B800000, 0x5F000000, 0x7F7FFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0x7FA00001};
static const u64 edge64[] = {0x0000000000000000ULL, 0x8000000000000000ULL, 0x0000000000000001ULL,
                             0x000FFFFFFFFFFFFFULL, 0x0010000000000000ULL, 0x3FF0000000000000ULL,
                             0xBFF0000000000001ULL, 0x4340000000000001ULL, 0x43E0000000000000ULL,
                             0x7FEFFFFFFFFFFFFFULL, 0x7FF0000000000000ULL, 0xFFF0000000000000ULL,
                             0x7FF8000000000000ULL, 0x7FF4000000000001ULL};
/* Length of both edge tables. The operand functions reduce their index modulo this, so a value
   above either length would read past its end. */
#define NEDGE 14

/* Random bits, or a number of moderate size, or one of the edge cases. */
static u32 operand32(void)
{
    u32 r = rnd();
    /* A quarter of the range of r picks an edge case: r = 0xF00 gives 15 % 14 = 1, the second
       entry. */
    if (r < 0x40000000UL)
        return edge32[(r >> 8) % NEDGE];
    /* Biased exponents 110 to 141 around the bias of 127 give magnitudes from 2^-17 to just under
       2^15, close enough for operands to interact in sums and remainders. */
    if (r < 0x80000000UL)
        return (r & 0x807FFFFFUL) | ((u32)(110 + (rnd() & 31)) << 23);
    return rnd();
}

static u64 operand64(void)
{
    u32 r = rnd();
    if (r < 0x40000000UL)
        return edge64[(r >> 8) % NEDGE];
    /* Exponents 1000 to 1063 around the bias of 1023; the low six bits of r choose among them. */
    if (r < 0x80000000UL)
        return ((u64)((rnd() & 0x800FFFFFUL) | ((u32)(1000 + (r & 63)) << 20)) << 32) | rnd();
    return ((u64)rnd() << 32) | rnd();
}

int main(int argc, char **argv)
{
    /* atoi gives 0 for text that is not a number; no round runs then and every sum prints as zero. */
    int rounds = argc > 1 ? atoi(argv[1]) : 300, n, f, pred;
    for (n = 0; n < rounds; n++) {
        u32 a = operand32(), b = operand32(), c = operand32(), r32;
        /* The random shift spreads k over integers of all sizes. sk has the same bits, and is
           negative only when the shift is 0 and x has its top bit set. */
        u64 x = operand64(), y = operand64(), z = operand64(), r64, k = x >> (rnd() & 63);
        i64 s, sk = (i64)k;
        __zcc_fadd32(&r32, &a, &b); fold(ADD32, r32);
        __zcc_fsub32(&r32, &a, &b); fold(SUB32, r32);
        __zcc_fmul32(&r32, &a, &b); fold(MUL32, r32);
        __zcc_fdiv32(&r32, &a, &b); fold(DIV32, r32);
        __zcc_frem32(&r32, &a, &b); fold(REM32, r32);
        /* All sixteen predicates go into one slot, in ascending order. */
        for (pred = 0; pred < 16; pred++)
            fold(CMP32, __zcc_fcmp32(&a, &b, pred));
        __zcc_fsqrt32(&r32, &a); fold(SQRT32, r32);
        __zcc_fma32(&r32, &a, &b, &c); fold(FMA32, r32);
        __zcc_fext(&r64, &a); fold(EXT, r64);
        __zcc_f32tosi(&s, &a); fold(TOSI32, (u64)s);
        __zcc_f32toui(&r64, &a); fold(TOUI32, r64);
        __zcc_fadd64(&r64, &x, &y); fold(ADD64, r64);
        __zcc_fsub64(&r64, &x, &y); fold(SUB64, r64);
        __zcc_fmul64(&r64, &x, &y); fold(MUL64, r64);
        __zcc_fdiv64(&r64, &x, &y); fold(DIV64, r64);
        __zcc_frem64(&r64, &x, &y); fold(REM64, r64);
        for (pred = 0; pred < 16; pred++)
            fold(CMP64, __zcc_fcmp64(&x, &y, pred));
        __zcc_fsqrt64(&r64, &x); fold(SQRT64, r64);
        __zcc_fma64(&r64, &x, &y, &z); fold(FMA64, r64);
        __zcc_ftrunc(&r32, &x); fold(TRUNC, r32);
        __zcc_f64tosi(&s, &x); fold(TOSI64, (u64)s);
        __zcc_f64toui(&r64, &x); fold(TOUI64, r64);
        __zcc_sitof32(&r32, &sk); fold(SITOF32, r32);
        __zcc_uitof32(&r32, &k); fold(UITOF32, r32);
        __zcc_sitof64(&r64, &sk); fold(SITOF64, r64);
        __zcc_uitof64(&r64, &k); fold(UITOF64, r64);
    }
    for (f = 0; f < NFUNCS; f++)
        printf("%-8s %08lx\n", names[f], (unsigned long)sums[f]);
    return 0;
}
