/* Bit operations and overflow checks on 64-bit (and 8-bit) values: counts,
   byte and bit reversal, rotates (funnel shifts), abs, min and max. */
#include <stdint.h>
#include <stdio.h>

/* volatile makes each read a real load, so the operations below cannot be folded into constants.
   The values sit at edges: the sign bit, all ones, the 32-bit boundary, and 3037000499, the
   largest integer whose square fits in int64_t. */
volatile uint64_t V[] = {0, 1, 0x8000000000000000ULL, 0xFFFFFFFFFFFFFFFFULL, 0x0123456789ABCDEFULL,
                         0x00000000FFFF0000ULL, 0x7FFFFFFFFFFFFFFFULL, 0x100000000ULL, 3037000499ULL,
                         4294967296ULL, 0xFFFFFFFF00000000ULL, 0x8000000000000001ULL};
enum { N = sizeof V / sizeof V[0] };
volatile int8_t B[] = {0, 1, -1, 100, 127, -128, 64, -64, 12};
enum { NB = sizeof B / sizeof B[0] };
/* Counts at and beyond the operand width are included, so users must reduce them first: 100 & 63
   is 36. */
volatile unsigned Shift[] = {0, 1, 7, 8, 15, 16, 31, 32, 33, 63, 64, 100};
enum { NS = sizeof Shift / sizeof Shift[0] };

#ifdef __clang__
/* Clang offers these as builtins; other compilers take the loop below, and the printed results
   must be the same. */
#define BREV8(x) __builtin_bitreverse8(x)
#define BREV16(x) __builtin_bitreverse16(x)
#define BREV32(x) __builtin_bitreverse32(x)
#define BREV64(x) __builtin_bitreverse64(x)
#else
/* Moves bit i to bits - 1 - i, so with bits = 8 the value 0x01 becomes 0x80. Higher bits of v are
   not read, so callers need not mask them. */
static uint64_t brev(uint64_t v, int bits)
{
    uint64_t r = 0;
    for (int i = 0; i < bits; i++)
        r |= ((v >> i) & 1) << (bits - 1 - i);
    return r;
}
#define BREV8(x) ((uint8_t)brev(x, 8))
#define BREV16(x) ((uint16_t)brev(x, 16))
#define BREV32(x) ((uint32_t)brev(x, 32))
#define BREV64(x) brev(x, 64)
#endif

/* Rotates written as C programmers write them; the optimiser makes funnel
   shifts of them. */
static uint64_t rol64(uint64_t x, unsigned n) { return (x << (n & 63)) | (x >> (-n & 63)); }
/* -n & 63 is 64 - n for counts 1 to 63 and 0 for 0. Neither shift can therefore reach 64, which
   would be undefined; a count of 0 just ORs x with itself. */
static uint64_t ror64(uint64_t x, unsigned n) { return (x >> (n & 63)) | (x << (-n & 63)); }
static uint32_t rol32(uint32_t x, unsigned n) { return (x << (n & 31)) | (x >> (-n & 31)); }
static uint32_t ror32(uint32_t x, unsigned n) { return (x >> (n & 31)) | (x << (-n & 31)); }
/* x is promoted to int, so bits pass beyond bit 15 and the cast drops them: 0x8001 by 1 gives
   0x10003, cut to 0x0003. */
static uint16_t rol16(uint16_t x, unsigned n) { return (uint16_t)((x << (n & 15)) | (x >> (-n & 15))); }
static uint8_t rol8(uint8_t x, unsigned n) { return (uint8_t)((x << (n & 7)) | (x >> (-n & 7))); }
#ifdef __clang__
#define ROTL64(x, n) __builtin_rotateleft64(x, n)
#define ROTR32(x, n) __builtin_rotateright32(x, n)
#define ROTL16(x, n) __builtin_rotateleft16(x, n)
#define ROTR8(x, n) __builtin_rotateright8(x, n)
#else
#define ROTL64(x, n) rol64(x, n)
#define ROTR32(x, n) ror32(x, n)
#define ROTL16(x, n) rol16(x, n)
/* Both arguments are evaluated twice, so they must have no side effects, and x must already be 8
   bits wide or higher bits would shift in. Hence the local b in rotates. */
#define ROTR8(x, n) ((uint8_t)((x) >> ((n) & 7) | (x) << (-(n) & 7)))
#endif
/* A double-width shift: the high word of (hi:lo) << n. */
static uint64_t shld64(uint64_t hi, uint64_t lo, unsigned n)
{
    n &= 63;
    /* A count of 0 would need lo >> 64, which is undefined, so hi is returned as it is. With hi =
       1, lo = 0x8000000000000000 and n = 1 the result is 3. */
    return n ? (hi << n) | (lo >> (64 - n)) : hi;
}
/* The low word of (hi:lo) >> n, the mirror of shld64, with the same special case for 0. */
static uint32_t shrd32(uint32_t hi, uint32_t lo, unsigned n)
{
    n &= 31;
    return n ? (lo >> n) | (hi << (32 - n)) : lo;
}

/* v must not be INT64_MIN, whose negation overflows; minmax passes 0 in its place. */
static int64_t abs64(int64_t v) { return v < 0 ? -v : v; }
static int64_t smin64(int64_t a, int64_t b) { return a < b ? a : b; }
static int64_t smax64(int64_t a, int64_t b) { return a > b ? a : b; }
static uint64_t umin64(uint64_t a, uint64_t b) { return a < b ? a : b; }
static uint64_t umax64(uint64_t a, uint64_t b) { return a > b ? a : b; }

static void counts(void)
{
    for (int i = 0; i < N; i++) {
        uint64_t v = V[i];
        printf("%016llx pop %d", (unsigned long long)v, __builtin_popcountll(v));
        /* clz and ctz are undefined for 0, so they are left out there; ffs is defined and gives 0. */
        if (v)
            printf(" clz %d ctz %d", __builtin_clzll(v), __builtin_ctzll(v));
        printf(" ffs %d parity %d bswap %016llx brev %016llx %08lx %04x %02x\n", __builtin_ffsll((long long)v),
               __builtin_parityll(v), (unsigned long long)__builtin_bswap64(v), (unsigned long long)BREV64(v),
               (unsigned long)BREV32((uint32_t)v), (unsigned)BREV16((uint16_t)v), (unsigned)BREV8((uint8_t)v));
    }
}

static void rotates(void)
{
    for (int i = 0; i < N; i++)
        for (int k = 0; k < NS; k++) {
            /* One volatile read per round, so every column works on the same value. */
            uint64_t v = V[i];
            unsigned n = Shift[k];
            printf("%llx %u: %llx %llx %lx %lx %x %x %llx %lx\n", (unsigned long long)v, n,
                   (unsigned long long)rol64(v, n), (unsigned long long)ror64(v, n),
                   (unsigned long)rol32((uint32_t)v, n), (unsigned long)ror32((uint32_t)(v >> 16), n),
                   (unsigned)rol16((uint16_t)v, n), (unsigned)rol8((uint8_t)(v >> 8), n),
                   (unsigned long long)shld64(v, V[(i + 1) % N], n),
                   (unsigned long)shrd32((uint32_t)v, (uint32_t)(v >> 32), n));
            uint8_t b = (uint8_t)v;
            printf("  builtins %llx %lx %x %x\n", (unsigned long long)ROTL64(v, n),
                   (unsigned long)ROTR32((uint32_t)v, n), (unsigned)ROTL16((uint16_t)v, n), (unsigned)ROTR8(b, n));
        }
    /* Constant counts, as in hash functions. */
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    /* h carries over from round to round, so one wrong result changes all the lines after it. */
    for (int i = 0; i < N; i++) {
        h ^= V[i];
        /* 27 + 37 = 64, which makes the two shifts a single rotate. */
        h = (h << 27) | (h >> 37);
        h *= 0x100000001B3ULL;
        uint32_t w = (uint32_t)h;
        w = (w << 13) | (w >> 19);
        uint16_t s = (uint16_t)h;
        s = (uint16_t)((s >> 3) | (s << 13));
        printf("hash %016llx %08lx %04x\n", (unsigned long long)h, (unsigned long)w, (unsigned)s);
    }
}

static void minmax(void)
{
    for (int i = 0; i < N; i++) {
        /* The partner is five places further on, wrapping at the end of V. */
        int64_t a = (int64_t)V[i], b = (int64_t)V[(i + 5) % N];
        printf("%lld %lld: abs %lld smin %lld smax %lld umin %llu umax %llu\n", (long long)a, (long long)b,
               (long long)abs64(a == INT64_MIN ? 0 : a), (long long)smin64(a, b), (long long)smax64(a, b),
               (unsigned long long)umin64((uint64_t)a, (uint64_t)b), (unsigned long long)umax64((uint64_t)a, (uint64_t)b));
    }
}

static void overflow64(void)
{
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++) {
            int64_t a = (int64_t)V[i], b = (int64_t)V[j], s, d, p;
            uint64_t us, ud, up;
            /* These builtins store the wrapped low bits even when they report overflow, so all the
               results can be printed. */
            int o1 = __builtin_add_overflow(a, b, &s), o2 = __builtin_sub_overflow(a, b, &d);
            int o3 = __builtin_mul_overflow(a, b, &p);
            /* The same bits can differ in outcome: -1 + 1 is a plain 0 when signed, but as
               unsigned values the sum carries out. */
            int o4 = __builtin_add_overflow((uint64_t)a, (uint64_t)b, &us);
            int o5 = __builtin_sub_overflow((uint64_t)a, (uint64_t)b, &ud);
            int o6 = __builtin_mul_overflow((uint64_t)a, (uint64_t)b, &up);
            printf("%d%d%d%d%d%d %llx %llx %llx %llx %llx %llx\n", o1, o2, o3, o4, o5, o6, (unsigned long long)s,
                   (unsigned long long)d, (unsigned long long)p, (unsigned long long)us, (unsigned long long)ud,
                   (unsigned long long)up);
        }
    /* Signed products near the limits. */
    static const int64_t edge[] = {INT64_MIN, -1, 2, -2, 4294967296LL, -4294967296LL, 3037000499LL, -3037000500LL,
                                   3037000500LL, INT64_MAX};
    /* 3037000499 squared fits and 3037000500 squared does not; INT64_MIN times -1 overflows as
       well. */
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++) {
            int64_t p;
            int o = __builtin_mul_overflow(edge[i], edge[j], &p);
            printf("%d", o);
            if (!o)
                printf("(%lld)", (long long)p);
        }
    printf("\n");
}

static void overflow8(void)
{
    for (int i = 0; i < NB; i++) {
        for (int j = 0; j < NB; j++) {
            int8_t a = B[i], b = B[j], s, d, p;
            uint8_t us, ud, up;
            /* Overflow is judged by the type of the destination, not by the promoted int: 100 +
               100 sets o1 and stores -56, while the unsigned sum, 200, fits. */
            int o1 = __builtin_add_overflow(a, b, &s), o2 = __builtin_sub_overflow(a, b, &d);
            int o3 = __builtin_mul_overflow(a, b, &p);
            int o4 = __builtin_add_overflow((uint8_t)a, (uint8_t)b, &us);
            int o5 = __builtin_sub_overflow((uint8_t)a, (uint8_t)b, &ud);
            int o6 = __builtin_mul_overflow((uint8_t)a, (uint8_t)b, &up);
            printf("%d%d%d%d%d%d %d %d %d %u %u %u|", o1, o2, o3, o4, o5, o6, s, d, p, us, ud, up);
        }
        printf("\n");
    }
}

/* The optimiser makes saturating operations of these. */
static uint16_t usub16(uint16_t a, uint16_t b) { return a > b ? a - b : 0; }
static uint16_t uadd16(uint16_t a, uint16_t b)
{
    /* The cast back to 16 bits makes the test work: 0xFFFF + 2 wraps to 1, which is below a, so
       the maximum is returned. As an int the sum would never be below a. */
    uint16_t s = (uint16_t)(a + b);
    return s < a ? 0xFFFF : s;
}
static uint64_t usub64(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }
static uint64_t uadd64(uint64_t a, uint64_t b)
{
    /* No wider type is needed, since an unsigned sum that wrapped is smaller than either operand. */
    uint64_t s = a + b;
    return s < a ? UINT64_MAX : s;
}
static uint8_t usub8(uint8_t a, uint8_t b) { return a > b ? a - b : 0; }
static int16_t sadd16(int16_t a, int16_t b)
{
    /* The sum is formed in 32 bits, where it cannot overflow, and clamped before it is narrowed. */
    int32_t s = (int32_t)a + b;
    return (int16_t)(s > INT16_MAX ? INT16_MAX : s < INT16_MIN ? INT16_MIN : s);
}
static int16_t ssub16(int16_t a, int16_t b)
{
    int32_t s = (int32_t)a - b;
    return (int16_t)(s > INT16_MAX ? INT16_MAX : s < INT16_MIN ? INT16_MIN : s);
}
static int8_t sadd8(int8_t a, int8_t b)
{
    /* Sums run from -256 to 254 and fit in int16_t: 127 + 100 = 227 is clamped to 127. */
    int16_t s = (int16_t)(a + b);
    return (int8_t)(s > INT8_MAX ? INT8_MAX : s < INT8_MIN ? INT8_MIN : s);
}

static void saturating(void)
{
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++) {
            /* Some operands are shifted before narrowing to bring in other bits: 0xFFFF0000 has a
               low half of 0, but shifted by 4 it gives 0xF000. */
            uint64_t a = V[i], b = V[j];
            printf("%u %u %llu %llu %u %d %d %d|", (unsigned)usub16((uint16_t)a, (uint16_t)b),
                   (unsigned)uadd16((uint16_t)(a >> 4), (uint16_t)b), (unsigned long long)usub64(a, b),
                   (unsigned long long)uadd64(a, b), (unsigned)usub8((uint8_t)a, (uint8_t)(b >> 8)),
                   sadd16((int16_t)a, (int16_t)(b >> 3)), ssub16((int16_t)(a >> 16), (int16_t)b),
                   sadd8((int8_t)a, (int8_t)(b >> 1)));
        }
    printf("\n");
}

int main(void)
{
    counts();
    rotates();
    minmax();
    overflow64();
    overflow8();
    saturating();
    return 0;
}
