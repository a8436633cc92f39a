/* Floating-point arithmetic whose results go through printf and come back
   through sscanf and strtod: floats promoted in variadic calls, sums and
   products printed to every digit, and text read and computed with. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    float f = 1.0f;
    double d = 1.0;
    for (int i = 0; i < 12; i++) {
        f = f * 1.7f + 0.3f;
        d = d / 3.0 + i;
        printf("%2d %.9g %a %.17g %e %f\n", i, f, f, d, d / 1e9, d * 1e9);
    }
    double sum = 0;
    for (int i = 1; i <= 100; i++)
        sum += 1.0 / i;
    printf("harmonic %.20f %.3e %g %A\n", sum, sum, sum, sum);

    const char *text = "3.25 -0.125 1e-3 2.5e10";
    double a, b, c, e;
    float g;
    int n = sscanf(text, "%lf %lf %lf %lf", &a, &b, &c, &e);
    printf("%d %g\n", n, a * b + c / e);
    n = sscanf("0.1 0.2", "%f %lf", &g, &a);
    printf("%d %.10f %.17g %.17g\n", n, g, g + a, (double)g + a);

    char *end;
    double x = strtod("  6.02214076e23 mol", &end);
    printf("%.6e [%s] %.0f\n", x / 1000, end, x);
    printf("%.3f %.3f %.3f %.3f\n", 0.0005, 0.0015, 0.0025, 1.0005);
    printf("%10.4f|%-10.2e|%+g|% G\n", -3.14159f, 2.71828f, 1e-10f, 1e20f);
    return 0;
}
