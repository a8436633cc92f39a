/* Text to floating point: strtod, strtof, atof and the scanf conversions
   (%f %e %g %a, %lf, %Lf, width, *), checked by the bits they give, the
   end pointer and errno. */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Reads a table of texts with strtod and strtof, then runs single sscanf cases, and last writes
   numbers to a file and reads them back with fscanf. dbits and fbits show results as exact bits,
   so a last-place rounding error is visible. The sscanf cases share a, b and rest, so a failed
   conversion prints what an earlier case left there, and reordering them changes the output. */
static unsigned long long dbits(double d)
{
    uint64_t b;
    memcpy(&b, &d, sizeof b);
    return (unsigned long long)b;
}

static unsigned long fbits(float f)
{
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return (unsigned long)b;
}

/* Neighbouring entries straddle rounding limits: 2.4703282292062327e-324 is just under half the
   smallest subnormal and gives zero, while the same text ending in 8 gives that subnormal. */
static const char *const inputs[] = {
    "0", "-0", "1", "  \t-1.5e3xyz", "0.1", "1e23", "1.7976931348623157e308", "1.7976931348623159e308", "1e309",
    "2.2250738585072011e-308", "2.2250738585072014e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
    "2.4703282292062328e-324", "1e-400", "9007199254740993", "9007199254740992.5000000000000000000000001",
    "1.00000000000000011102230246251565404236316680908203125", "0x1.8p3", "0X.8P-1", "0x1p-1074", "0x1p-1075",
    "0x1.fffffffffffff8p1023", "0x", "0x1p", "1e", "1e+", ".", ".5", "5.", "-.e1", "inf", "-Infinity", "infinit",
    "nan", "-NAN", "nan(0x7b)", "nan(", "3.4028235e38", "3.4028236e38", "1.4e-45", "7e-46", "1.17549435e-38",
    "123456789012345678901234567890e-29", "+000.000000000000000000001e21",
};

int main(void)
{
    for (size_t i = 0; i < sizeof inputs / sizeof *inputs; i++) {
        char *end;
        /* The library sets errno on a range error but does not clear it on success, so it is reset
           before each call. */
        errno = 0;
        double d = strtod(inputs[i], &end);
        /* Must be saved before errno is cleared for strtof. */
        int derr = errno == ERANGE;
        errno = 0;
        char *fend;
        float f = strtof(inputs[i], &fend);
        /* The offsets tell how much text was used; +0 means no number was found, and "1e+" gives
           +1 because the incomplete exponent is left behind. */
        printf("\"%s\": %016llx +%d %d | %08lx +%d %d | %.17g\n", inputs[i], dbits(d), (int)(end - inputs[i]), derr,
               fbits(f), (int)(fend - inputs[i]), errno == ERANGE, d);
    }
    printf("atof %g %g\n", atof("  2.5e-1"), atof("x"));
    char *end;
    long double l = strtold("0.375q", &end);
    printf("strtold %Lg %s\n", l, end);

    double a = 0, b = 0;
    float c = 0;
    long double e = 0;
    /* One byte more than the %15s limit, for the terminator. */
    char rest[16] = "";
    int n = sscanf("3.5 -2E-3 0x1.8p1 7.25 tail", "%lf %le %f %Lf %15s", &a, &b, &c, &e, rest);
    printf("%d %g %g %08lx %Lg %s\n", n, a, b, fbits(c), e, rest);
    /* The width splits the number into 1234 and 5.678, then the third conversion overwrites a with
       99, so this prints 3 99 5.678. */
    n = sscanf("12345.678 99", "%4lf%lf %lf", &a, &b, &a);
    printf("%d %g %g\n", n, a, b);
    /* Unlike strtod, scanf cannot back up over "e+" once it is taken, so the match fails and n is
       0. */
    n = sscanf("1.5e+z", "%lf%15s", &a, rest);
    printf("%d %g %s\n", n, a, rest);
    n = sscanf("100ergs", "%lg%15s", &a, rest);
    printf("%d %g %s\n", n, a, rest);
    double z = 0;
    n = sscanf("-inf nan INFINITY", "%lf %lf %lf", &a, &b, &z);
    printf("%d %f %f %f\n", n, a, b, z);
    n = sscanf("nan(12)", "%lf%15s", &a, rest);
    printf("%d %f %s\n", n, a, rest);
    n = sscanf("infin", "%lf", &a);
    printf("%d\n", n);
    n = sscanf("0x", "%lf", &a);
    printf("%d\n", n);
    n = sscanf("", "%lf", &a);
    printf("%d\n", n);
    /* The starred conversion reads .25 but stores and counts nothing, so n is 1. */
    n = sscanf("  .25 x", "%*f %15s", rest);
    printf("%d %s\n", n, rest);
    /* Three characters cover "-1." only, so a becomes -1. */
    n = sscanf("-1.25e2,", "%3lf", &a);
    printf("%d %g\n", n, a);

    /* fscanf reads the numbers back from a file */
    FILE *fp = fopen("nums.txt", "w+");
    fprintf(fp, "%.17g %a -%e 42\n", 0.1, 1.0 / 3, 6.5e-7);
    /* A stream open for update needs a reposition between writing and reading. */
    rewind(fp);
    double x = 0, y = 0, w = 0;
    int k = 0;
    n = fscanf(fp, "%lf %la %lg %d", &x, &y, &w, &k);
    printf("%d %016llx %016llx %g %d\n", n, dbits(x), dbits(y), w, k);
    fclose(fp);
    remove("nums.txt");
    return 0;
}
