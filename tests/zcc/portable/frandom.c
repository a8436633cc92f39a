/* Random doubles printed with random floating formats, random decimal and
   hexadecimal texts read back by strtod and strtof, and random texts read
   by sscanf: every line must be what the host's library prints. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* -DSEED=n -DROUNDS=n for a longer run by hand */
#ifndef SEED
#define SEED 2463534242u
#endif
#ifndef ROUNDS
/* Scales all three loops, so 1 gives 400 + 300 + 300 lines. */
#define ROUNDS 1
#endif

/* Generates reproducible random cases for printf, strtod, strtof and sscanf and prints each case
   with its result. All randomness comes from this one state through next, and below and
   random_double draw on it, so adding, removing or reordering a single draw changes every later
   line. The seed must not be zero, because the generator would then return zero forever. */
static uint32_t state = SEED;

/* A 32-bit xorshift step: each shift and xor can be undone, so a nonzero state never becomes zero. */
static uint32_t next(void)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

/* n must not be zero, as it is the divisor. */
static unsigned below(unsigned n) { return (unsigned)(next() % n); }

static double random_double(void)
{
    /* The high word is drawn first; declarators in one declaration are evaluated in order. */
    uint32_t hi = next(), lo = next();
    /* A third of the values get a biased exponent from 983 to 1062, which puts them between 2^-40
       and 2^40 in size. Raw bits would mostly give huge or tiny numbers; those remain in the last
       case, along with infinities and NaNs. */
    if (below(3) == 0)
        hi = (hi & 0x800FFFFFu) | (uint32_t)(1023 - 40 + below(80)) << 20;
    else if (below(4) == 0)
        hi &= 0x801FFFFFu; /* near zero, subnormal or smallest normals */
    uint64_t bits = (uint64_t)hi << 32 | lo;
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

static unsigned long long bits_of(double d)
{
    uint64_t b;
    memcpy(&b, &d, sizeof b);
    return (unsigned long long)b;
}

int main(void)
{
    static const char convs[] = "fFeEgGaA";
    /* The longest output is about 430 characters: a sign, 309 digits, a point and 119 decimals. */
    char fmt[32], out[700];
    for (long i = 0; i < 400L * ROUNDS; i++) {
        double d = random_double();
        int n = 0;
        fmt[n++] = '%';
        /* Each of the five bits switches one flag character on; 18 sets bits 1 and 4 and gives
           "+0". */
        unsigned flags = below(32);
        for (int k = 0; k < 5; k++)
            if (flags & (1u << k))
                fmt[n++] = "-+ #0"[k];
        if (below(2))
            n += sprintf(fmt + n, "%u", below(30));
        if (below(2))
            n += sprintf(fmt + n, ".%u", below(3) ? below(20) : below(120));
        fmt[n++] = convs[below(8)];
        fmt[n] = 0;
        int len = snprintf(out, sizeof out, fmt, d);
        printf("%s %d [%s]\n", fmt, len, out);
    }
    char text[64];
    for (long i = 0; i < 300L * ROUNDS; i++) {
        int n = 0;
        if (below(2))
            text[n++] = '-';
        int digits = 1 + (int)below(25);
        for (int k = 0; k < digits; k++) {
            text[n++] = (char)('0' + below(10));
            if (k == 0 && below(2))
                text[n++] = '.';
        }
        /* Exponents run from -340 to 339, past both ends of double's range, so overflow and
           underflow occur too. */
        n += sprintf(text + n, "e%d", (int)below(680) - 340);
        double d = strtod(text, 0);
        float f = strtof(text, 0);
        uint32_t fb;
        memcpy(&fb, &f, sizeof fb);
        printf("%s %016llx %08lx", text, bits_of(d), (unsigned long)fb);
        double r = random_double();
        /* Both formats carry enough digits to recover the same double. */
        snprintf(text, sizeof text, i % 2 ? "%.17g" : "%a", r);
        /* The shift drops the sign, after which infinity equals the constant and anything greater
           is a NaN. NaNs count as a match because their payload need not survive the text. */
        int nan = (bits_of(r) << 1) > 0xFFE0000000000000ull;
        printf(" %s %d\n", text, bits_of(strtod(text, 0)) == bits_of(r) || nan);
    }
    /* short texts of number characters in any order through sscanf */
    static const char alphabet[] = "0123456789..eEpPxX+-+-iInNfFaAtTyY() ";
    for (long i = 0; i < 300L * ROUNDS; i++) {
        int n = 1 + (int)below(10);
        for (int k = 0; k < n; k++)
            text[k] = below(3) ? (char)('0' + below(10)) : alphabet[below(sizeof alphabet - 1)];
        text[n] = 0;
        /* These presets show when the conversion fails: d stays 0 and used stays -1, as %n is not
           reached. */
        double d = 0;
        int used = -1;
        char fmt2[8];
        unsigned width = below(7);
        /* A scanf width of zero is not allowed, so zero selects the form without a width. */
        if (width)
            sprintf(fmt2, "%%%ulf%%n", width);
        else
            strcpy(fmt2, "%lf%n");
        int got = sscanf(text, fmt2, &d, &used);
        printf("[%s] %s %d %016llx %d\n", text, fmt2, got, bits_of(d), used);
    }
    return 0;
}
