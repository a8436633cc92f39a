/* sscanf's floating conversions over a table of texts and widths: what
   is read, how much of the text it takes (%n) and what matches at all
   ("0x" alone, "infin", a lone sign or point do not). */
#include <stdio.h>
#include <string.h>

static const char *const texts[] = {
    "1e5", "-.5x", "+", "-", "0x1.8p1", "0x1.8p", "0X10", ".e5", "1.2.3", "00012", "  -inf", "+nan", "NaNx",
    "infinity", "INFINITE", "infin", "1e+5", "1e-", "12e3e4", "0x.8", "0x.", "-0x", "5.e2", "9", "0.000001",
    "1e-320", "1e999", "0xg", "-0xg", "0x", "0x ", "+0x", "0x.g", "0x.p1", "0xp1", "0x1p", "0x1pz", "1e", "1ez",
    "+.", ".", "-.x", "1.5e+z", "100ergs",
};
static const char *const formats[] = {"%lf%n", "%1lf%n", "%2lf%n", "%3lf%n", "%4lf%n", "%lg%n", "%le%n", "%la%n"};

int main(void)
{
    for (size_t i = 0; i < sizeof texts / sizeof *texts; i++) {
        printf("%-10s", texts[i]);
        for (size_t j = 0; j < sizeof formats / sizeof *formats; j++) {
            double d = -99;
            int used = -1;
            int n = sscanf(texts[i], formats[j], &d, &used);
            printf(" %d:%g:%d", n, d, used);
        }
        float f = -99;
        int n = sscanf(texts[i], "%f", &f);
        unsigned long b = 0;
        memcpy(&b, &f, 4);
        printf(" f%d:%08lx\n", n, b & 0xFFFFFFFFul);
    }
    return 0;
}
