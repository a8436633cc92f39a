/* float and double arithmetic, compares and conversions, printed as IEEE
   bits so that the output does not depend on printf: every operation at
   both widths, every compare with NaN among the operands, conversions from
   and to integers of each width and signedness, values through phis,
   selects, arrays and function pointers. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static unsigned long fb(float f) { uint32_t b; memcpy(&b, &f, 4); return (unsigned long)b; }
static unsigned long long db(double d) { uint64_t b; memcpy(&b, &d, 8); return (unsigned long long)b; }
static float fmk(uint32_t b) { float f; memcpy(&f, &b, 4); return f; }
static double dmk(uint64_t b) { double d; memcpy(&d, &b, 8); return d; }

/* volatile keeps the compiler from folding the operations away */
static volatile double D[] = {0.0, -0.0, 1.0, -1.5, 3.0, 0.1, 1e300, -1e-300, 4.9e-324, 123456789.75,
                              9007199254740993.0, 2.5, -2.5, 1.0 / 0.0};
/* 16777217 is 2^24 + 1, which a float cannot hold, so F[9] is 16777216. In D, 9007199254740993.0
   is rounded in the same way. */
static volatile float F[] = {0.0f, -0.0f, 1.0f, -1.5f, 3.0f, 0.1f, 3e38f, -1e-38f, 1.4e-45f, 16777217.0f,
                             2.5f, -2.5f, 1.0f / 0.0f};
enum { ND = sizeof D / sizeof D[0], NF = sizeof F / sizeof F[0] };

static double dadd(double a, double b) { return a + b; }
static double dsub(double a, double b) { return a - b; }
static double dmul(double a, double b) { return a * b; }
static double ddiv(double a, double b) { return a / b; }
/* Calls through this table are indirect. */
static double (*const dops[])(double, double) = {dadd, dsub, dmul, ddiv};

static void arithmetic(void)
{
    unsigned long long h = 0;
    for (int i = 0; i < ND; i++)
        for (int j = 0; j < ND; j++)
            for (int k = 0; k < 4; k++) {
                double r = dops[k](D[i], D[j]);
                if (r != r)
                    r = 12345.0;  /* NaN payloads differ between hosts */
                /* The multiplication makes the hash depend on order, so two swapped results would
                   show. */
                h = h * 1000003u ^ db(r);
            }
    printf("double ops %016llx\n", h);
    uint32_t hf = 0;
    for (int i = 0; i < NF; i++)
        for (int j = 0; j < NF; j++) {
            float a = F[i], b = F[j];
            /* Storing into a float array rounds each result to float, even where the host
               evaluates in a wider type. */
            float r[4] = {a + b, a - b, a * b, a / b};
            for (int k = 0; k < 4; k++)
                hf = hf * 65599u ^ (r[k] != r[k] ? 1u : fb(r[k]));
        }
    printf("float ops %08lx\n", (unsigned long)hf);
    /* The result takes the sign of the first operand: 123456789.75 by -1.5 leaves 0.75, and -0.0
       by 3.0 stays -0.0. The float case is 16777216 by 3, which leaves 1. */
    printf("fmod %016llx %016llx %08lx\n", db(__builtin_fmod(D[9], D[3])), db(__builtin_fmod(D[1], D[4])),
           fb(__builtin_fmodf(F[9], F[4])));
    double x = D[5], y = D[4];
    /* The second product uses 0.1 rounded to float and then widened, so it differs from a product
       with the double. */
    printf("mixed %016llx %016llx\n", db(x * y + D[2]), db((float)x * y));
}

static void compares(void)
{
    /* Infinity minus infinity gives a NaN at run time. */
    double nan = D[13] - D[13];
    double v[] = {D[1], D[0], D[2], D[3], D[13], nan};
    uint16_t bits = 0;
    unsigned n = 0;
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++) {
            double a = v[i], b = v[j];
            /* Each compare owns one bit, as shifts bind tighter than |. Two equal numbers give
               0x1A: <=, >= and ==. */
            unsigned c = (a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 | (a == b) << 4 | (a != b) << 5 |
                         __builtin_isunordered(a, b) << 6 | __builtin_islessgreater(a, b) << 7;
            bits = (uint16_t)(bits * 31u + c);
            /* A pair with a NaN gives 0x60, != (0x20) plus unordered (0x40). With one NaN among
               six values that is 11 of the 36 pairs. */
            n += c == 0x20 || c == 0x60;
        }
    float fn = (float)nan, f1 = F[2];
    printf("compares %04x %u %d %d %d\n", (unsigned)bits, n, fn == fn, fn != f1, f1 >= F[3]);
}

static void conversions(void)
{
    static const int64_t ints[] = {0, 1, -1, 127, -128, 255, 32767, -32768, 65535, 2147483647, -2147483647 - 1,
                                   4294967295LL, 9007199254740993LL, -9007199254740993LL, INT64_MAX, INT64_MIN};
    unsigned long long h = 0;
    for (unsigned i = 0; i < sizeof ints / sizeof ints[0]; i++) {
        volatile int64_t s = ints[i];
        /* The same 64 bits read as unsigned: -1 becomes 2^64 once it is rounded to double. */
        volatile uint64_t u = (uint64_t)ints[i];
        /* For non-negative input both conversions give the same bits, which would cancel under ^
           if one were not shifted. */
        h = h * 31u ^ db((double)s) ^ db((double)u) << 1;
        h = h * 31u ^ fb((float)s) ^ (unsigned long long)fb((float)u) << 3;
        h = h * 31u ^ db((double)(int8_t)s) ^ db((double)(uint8_t)u) << 5 ^ db((double)(int16_t)s) << 7;
        h = h * 31u ^ db((double)(uint16_t)u) ^ db((double)(int32_t)s) << 9 ^ db((double)(uint32_t)u) << 11;
        h = h * 31u ^ fb((float)(int16_t)s) ^ fb((float)(uint32_t)u);
    }
    printf("to float %016llx\n", h);
    static const double reals[] = {0.0, -0.0, 0.5, -0.99, 1.0, -1.0, 126.9, -128.5, 255.5, 32767.9, -32768.9,
                                   65535.5, 2147483647.5, -2147483648.5, 4294967295.5, 1e18, -1e18,
                                   9223372036854774784.0, 18446744073709549568.0};
    unsigned long long g = 0;
    for (unsigned i = 0; i < sizeof reals / sizeof reals[0]; i++) {
        volatile double d = reals[i];
        volatile float f = (float)reals[i];
/* The bounds are exclusive because conversion truncates toward zero: -128.5 still fits int8_t as
   -128, and -0.99 fits an unsigned type as 0. A value beyond them would make the cast undefined. */
#define IN(v, lo, hi) ((v) > (lo) && (v) < (hi))
        /* The signed result is wrapped to unsigned before it is added, so -1.0 contributes 255. */
        if (IN(d, -129, 128) && IN(f, -129, 128))
            g = g * 31u + (uint8_t)(int8_t)d + (uint8_t)(int8_t)f;
        if (IN(d, -1, 256))
            g = g * 31u + (uint8_t)d;
        if (IN(d, -32769, 32768) && IN(f, -32769, 32768))
            g = g * 31u + (uint16_t)(int16_t)d + (uint16_t)(int16_t)f;
        if (IN(d, -1, 65536))
            g = g * 31u + (uint16_t)d;
        if (IN(d, -2147483649.0, 2147483648.0))
            g = g * 31u + (uint32_t)(int32_t)d;
        if (IN(d, -1, 4294967296.0))
            g = g * 31u + (uint32_t)d;
        /* f is tested separately because narrowing may round up to the limit:
           9223372036854774784.0 becomes 2^63 as a float, which int64_t cannot hold. */
        if (IN(d, -9223372036854775808.0, 9223372036854775808.0) && IN(f, -9223372036854775808.0f, 9223372036854775808.0f))
            g = g * 31u + (uint64_t)(int64_t)d + (uint64_t)(int64_t)f;
        if (IN(d, -1, 18446744073709551616.0) && IN(f, -1, 18446744073709551616.0f))
            g = g * 31u + (uint64_t)d + (uint64_t)f;
    }
    printf("to int %016llx\n", g);
    volatile _Bool t = 1;
    /* Conversion to _Bool tests for nonzero and does not truncate, so 0.1 gives 1, while -0.0
       gives 0. */
    printf("bool %016llx %d %d\n", db(t), (_Bool)D[5], (_Bool)D[1]);
    /* Widening is exact. Narrowing rounds 0.1, takes 4.9e-324 to zero and 1e300 to infinity. */
    printf("widen %016llx %016llx narrow %08lx %08lx %08lx\n", db(F[5]), db(F[8]), fb((float)D[5]), fb((float)D[8]),
           fb((float)D[6]));
    printf("bits %08lx %016llx\n", fb(fmk(0x3fc00000u) * 2), db(dmk(0x3ff8000000000000ull) * 2));
    static float other[2];
    /* The addresses belong to different objects, so fa is 1. The equality is 0, and negating it as
       a double makes fz -0.0, with the sign bit set. */
    float fa = (&F[1] != &other[0]), fz = -(double)(&other[1] == &other[0]);  /* constants made of addresses */
    float fc = (float)((double)(&F[1] != &other[0]) > 0.5);
    /* 3.5 * 1 is truncated to 3. */
    int ic = (int)(3.5 * (double)(&other[1] != &other[0]));
    printf("address compares %08lx %08lx %08lx %d\n", fb(fa), fb(fz), fb(fc), ic);
}

/* Sums 1 - 1/2 + 1/3 and so on, which tends to ln 2. The order of the additions must stay, since
   each one rounds and the exact bits are printed. */
static double series(int n)
{
    double s = 0, t = 1;
    for (int i = 1; i <= n; i++) {  /* phis of doubles */
        s += t / i;
        t = -t;
    }
    return s;
}

int main(void)
{
    arithmetic();
    compares();
    conversions();
    /* D holds no NaN, so the compare is enough; the infinity in D[13] ends up as the maximum. */
    double best = D[0];
    for (int i = 0; i < ND; i++)
        best = D[i] > best ? D[i] : best;  /* a select of doubles */
    printf("series %016llx max %016llx\n", db(series(1000)), db(best));
    return 0;
}
