/* float and double arithmetic, comparisons and conversions, printed as bit
   patterns so that the output does not depend on printf's conversions.
   The operands come from volatile objects so that the compiler cannot
   fold the arithmetic away. */
#include <stdio.h>
#include <string.h>

/* Runs small operand tables through arithmetic, conversions and iterative loops, and prints the
   results as hexadecimal bit patterns or integers. The stages run in a fixed order from main and
   share only the tables dv and fv, which are paired by index. dbits and fbits turn a value into
   its bits, and pd and pf print one labelled value through them. The arithmetic stage folds every
   operand pair into two running checksums and prints in full only the pairs that involve entry 5. */
static volatile double dv[] = {
    0.0, -0.0, 1.0, -1.5, 3.0, 0.1, 1e300, -1e-300, 4.9406564584124654e-324, 2.2250738585072014e-308,
    1.7976931348623157e308, 9007199254740993.0, 123456.789, -7.25, 0.3333333333333333, 65536.0};
static volatile float fv[] = {
    0.0f, -0.0f, 1.0f, -1.5f, 3.0f, 0.1f, 1e30f, -1e-30f, 1.4e-45f, 1.17549435e-38f,
    3.40282347e38f, 16777217.0f, 123456.789f, -7.25f, 0.33333334f, 65536.0f};
/* Both tables must hold exactly this many entries, since one index walks dv and fv together. */
#define N 16

/* Copying the bytes avoids reading a double through an integer pointer, which the aliasing rules
   forbid. It relies on both types being 8 bytes wide. */
static unsigned long long dbits(double d)
{
    unsigned long long b;
    memcpy(&b, &d, 8);
    return b;
}

/* Builds the value from bytes, lowest first, so it expects little-endian floats. Each half fits 16
   bits and is widened before the final shift, so a 16-bit int is enough. For 1.0f the bytes 00 00
   80 3F give lo 0 and hi 0x3F80, hence 3F800000. */
static unsigned long fbits(float f)
{
    unsigned int lo, hi;
    unsigned char c[4];
    memcpy(c, &f, 4);
    lo = c[0] | ((unsigned int)c[1] << 8);
    hi = c[2] | ((unsigned int)c[3] << 8);
    return ((unsigned long)hi << 16) | lo;
}

/* A NaN prints as "nan": its bits are the machine's own choice. */
static void pd(const char *what, double d)
{
    /* Only a NaN compares unequal to itself. */
    if (d != d)
        printf("%s nan\n", what);
    else
        printf("%s %016llx\n", what, dbits(d));
}

static void pf(const char *what, float f)
{
    if (f != f)
        printf("%s nan\n", what);
    else
        printf("%s %08lx\n", what, fbits(f));
}

static void arithmetic(void)
{
    int i, j;
    unsigned long long sum = 0;
    unsigned long fsum = 0;
    for (i = 0; i < N; i++) {
        for (j = 0; j < N; j++) {
            double a = dv[i], b = dv[j];
            float x = fv[i], y = fv[j];
            double r[4];
            float s[4];
            int k;
            r[0] = a + b;
            r[1] = a - b;
            r[2] = a * b;
            r[3] = a / b;
            s[0] = x + y;
            s[1] = x - y;
            s[2] = x * y;
            s[3] = x / y;
            for (k = 0; k < 4; k++) {
                /* NaNs count as one value whatever their bits */
                sum = sum * 31 + (r[k] != r[k] ? 1 : dbits(r[k]));
                /* The multiplier makes the checksum depend on order as well as on values, so
                   reordering the loops or the four operations changes it. */
                fsum = fsum * 31 + (s[k] != s[k] ? 1 : fbits(s[k]));
                /* unsigned long may be 32 or 64 bits wide; the mask makes the sum wrap at 32 bits
                   on both. */
                fsum &= 0xFFFFFFFFUL;
            }
            /* Row 5 and column 5 overlap once, so 16 + 16 - 1 = 31 of the 256 pairs are printed. */
            if (i == 5 || j == 5) {
                printf("%d %d:", i, j);
                for (k = 0; k < 4; k++)
                    printf(" %016llx", r[k] != r[k] ? 1ULL : dbits(r[k]));
                for (k = 0; k < 4; k++)
                    printf(" %08lx", s[k] != s[k] ? 1UL : fbits(s[k]));
                /* For i = 5 and j = 2 this compares 0.1 with 1.0 and prints 110100. */
                printf(" %d%d%d%d%d%d\n", a < b, a <= b, a == b, a != b, a > b, a >= b);
            }
        }
    }
    printf("double sum %016llx\nfloat sum %08lx\n", sum, fsum);
}

static void conversions(void)
{
    int i;
    /* big is 2^53 + 1, which lies halfway between two doubles; the tie goes to the even one,
       9007199254740992. */
    volatile long long big = 9007199254740993LL, neg = -123456789012345LL;
    volatile unsigned long long ubig = 18446744073709551615ULL;
    volatile short sh = -1234;
    volatile unsigned char uc = 200;
    volatile signed char sc = -100;
    for (i = 0; i < N; i++) {
        double d = dv[i];
        float f = fv[i];
        pd("widen", (double)f);
        pf("narrow", (float)d);
        /* Converting a value outside the target's range is undefined, so each integer cast below
           has a guard that stays inside its type. */
        if (d > -1e18 && d < 1e18)
            printf("d->ll %lld\n", (long long)d);
        if (f > -1e18f && f < 1e18f)
            printf("f->ll %lld\n", (long long)f);
        if (d > -30000 && d < 30000)
            printf("d->short %d\n", (short)d);
        /* Negative zero passes this test and converts to 0. */
        if (d >= 0 && d < 4e9)
            printf("d->u32 %lu\n", (unsigned long)d);
    }
    pd("ll->d", (double)big);
    pf("ll->f", (float)big);
    pd("neg->d", (double)neg);
    pf("neg->f", (float)neg);
    /* The largest 64-bit value has more bits than a double's 53, so it rounds up to 2^64. */
    pd("ull->d", (double)ubig);
    pf("ull->f", (float)ubig);
    pd("short->d", (double)sh);
    pf("uchar->f", (float)uc);
    pd("schar->d", (double)sc);
    /* The shift leaves 53 one bits, which a double holds exactly, so the trip back must give
       9007199254740991. */
    printf("ull roundtrip %llu\n", (unsigned long long)(double)(ubig >> 11));
}

/* Loops that carry values: series, Newton's square root, a product that
   runs into the subnormals and on to zero. */
static void loops(void)
{
    volatile double two = 2.0, tiny = 1e-300;
    volatile float twof = 2.0f;
    double x = 1.0, h = 0.0, t = tiny;
    float xf = 1.0f, hf = 0.0f;
    int i;
    for (i = 0; i < 20; i++) {
        x = (x + two / x) / 2;
        xf = (xf + twof / xf) / 2;
    }
    pd("sqrt2", x);
    pf("sqrt2f", xf);
    for (i = 1; i <= 200; i++) {
        h += 1.0 / i;
        hf += 1.0f / i;
    }
    pd("harmonic", h);
    pf("harmonicf", hf);
    /* t is subnormal from the third step, near 1e-309, and the eighth product is below half the
       smallest subnormal, so it and the later ones are zero. */
    for (i = 0; i < 12; i++) {
        t *= 1e-3;
        pd("tiny", t);
    }
    /* Evaluation runs from the left: the first product underflows to zero, and the last factor
       cannot bring it back. */
    pd("huge", tiny * 1e-300 * 1e300);
    pd("overflow", 1e300 * (two * 1e10));
    pf("overflowf", 3e38f * twof);
    /* The underflow keeps its sign, so the bits are 8000000000000000. */
    pd("minus zero", -tiny * 1e-300);
    printf("inf compare %d %d\n", 1e300 * (two * 1e10) > 1e308, -(1e300 * (two * 1e10)) < -1e308);
}

int main(void)
{
    arithmetic();
    conversions();
    loops();
    return 0;
}
