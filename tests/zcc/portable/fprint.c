/* printf of doubles: every floating conversion with flags, width and
   precision (also from *), exact ties, the extremes of the range, infinity
   and NaN, long double, float.h's limits, and snprintf cutting a long
   number short. */
#include <float.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* Prints every entry of a value table with every entry of a format table, then a set of special
   bit patterns, then single cases for the variable width, limits and truncation rules. This helper
   makes a double from its exact bits, so infinities, NaNs and subnormals reach printf without
   passing through a decimal literal. The format strings are used directly as printf's first
   argument, so each must consume exactly one double. */
static double from_bits(uint64_t b)
{
    double d;
    memcpy(&d, &b, sizeof d);
    return d;
}

/* Several entries sit on rounding edges: with %.0f, 0.5, 1.5 and 2.5 give 0, 2 and 2 under
   ties-to-even, and 999999.5 with %g carries into 1e+06. */
static const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, 0.125, 0.1, 0.05, 9.5, 99.5, 999999.5,
                                9.9999996, 0.00009999995, 123.456, -7.25e-3, 1e15, 1e16, 1e21, 1e22, 1e23,
                                1e100, 1e-100, 6.02214076e23, 3.14159265358979};
static const char *const formats[] = {
    "%f", "%e", "%g", "%a", "%F", "%E", "%G", "%A", "%.0f", "%.0e", "%.0g", "%.0a", "%#.0f", "%#.0e", "%#g",
    "%#.2g", "%.1f", "%.3e", "%.10g", "%.17g", "%.20f", "%.3a", "%+f", "% e", "%+g", "%12.4f|", "%-12.4f|",
    "%012.4f", "%+012.3e", "%-+12.2g|", "% 015.6a", "%#-10.0a|", "%08g",
};
static const uint64_t bits[] = {
    0x0000000000000001ull, /* the smallest subnormal */
    0x000FFFFFFFFFFFFFull, /* the largest subnormal */
    0x0010000000000000ull, /* the smallest normal */
    0x7FEFFFFFFFFFFFFFull, /* the largest finite */
    0x3FB999999999999Aull, /* 0.1 */
    0x7FF0000000000000ull, 0xFFF0000000000000ull, 0x7FF8000000000000ull, 0xFFF8000000000000ull,
};

int main(void)
{
    for (size_t f = 0; f < sizeof formats / sizeof *formats; f++) {
        printf("%s:", formats[f]);
        for (size_t v = 0; v < sizeof values / sizeof *values; v++) {
            printf(" ");
            printf(formats[f], values[v]);
        }
        printf("\n");
    }
    for (size_t b = 0; b < sizeof bits / sizeof *bits; b++) {
        double d = from_bits(bits[b]);
        printf("%g %e %.0f %a %A %12f| %-12e| %+.3g %012g %.30e\n", d, d, d, d, d, d, d, d, d, d);
    }
    /* every digit of the extremes */
    printf("%.1074f\n%.767e\n%.0f\n", from_bits(1), from_bits(1), from_bits(0x7FEFFFFFFFFFFFFFull));
    /* A negative width from * means left-justify, so -9 pads 0.5 on the right to nine columns. A
       negative precision counts as absent, so the last number prints as 1.000000. */
    printf("[%*.*f] [%-*.*e] [%*g] [%.*f]\n", 10, 2, 3.14159, 12, 3, 2.5, -9, 0.5, -1, 1.0);
    printf("%a %a %a %a %a\n", DBL_MAX, DBL_MIN, DBL_EPSILON, DBL_TRUE_MIN, (double)FLT_MAX);
    printf("%a %a %a\n", (double)FLT_MIN, (double)FLT_EPSILON, (double)FLT_TRUE_MIN);
    printf("%d %d %d %d %d %d %d %d %d %d\n", FLT_RADIX, FLT_ROUNDS, FLT_EVAL_METHOD, DBL_MANT_DIG, DBL_DIG,
           DBL_MIN_EXP, DBL_MAX_10_EXP, FLT_MANT_DIG, FLT_DIG, FLT_MAX_EXP);
    /* A quarter is exact in any binary format, so the width of long double does not show. */
    long double l = 1.0L / 4;
    printf("%Lf %Le %Lg\n", l, l, l);
    char buf[12];
    /* The return value is the full length, 22, though only 11 characters and the terminator fit. */
    int n = snprintf(buf, sizeof buf, "%.20f", 1.0 / 3);
    printf("%d [%s]\n", n, buf);
    /* Size 1 leaves room for the terminator alone, yet the result is still 12. */
    n = snprintf(buf, 1, "%e", 12345.678);
    printf("%d [%s]\n", n, buf);
    /* With size 0 nothing is written and the buffer may be null; the count is 301 digits, a point
       and 6 decimals, 308. */
    n = snprintf(0, 0, "%f", 1e300);
    int at = 0;
    printf("%d %g%n|", n, 1e-5, &at);
    /* Needs a call of its own, because arguments are evaluated before printf stores through %n.
       Here at is 9, the length of "308 1e-05". */
    printf(" %d\n", at);
    return 0;
}
