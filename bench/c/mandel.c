/* mandel: escape counts of a 48 x 32 Mandelbrot grid in double, at most 64
   iterations a point, summed; as lua/mandel.lua. Under zcc every double
   operation is a call of the soft-float run-time. An argument repeats the
   whole grid that many times (for hosts too fast to time one). */
#include <stdio.h>
#include <stdlib.h>

/* read at each repeat, so that no compiler computes the grid only once */
static volatile int limit = 64;

static long grid(int lim)
{
    long total = 0;
    for (int py = 0; py < 32; py++) {
        for (int px = 0; px < 48; px++) {
            double cr = -2.0 + px * (3.0 / 48), ci = -1.2 + py * (2.4 / 32);
            double zr = 0, zi = 0;
            int n = 0;
            while (n < lim && zr * zr + zi * zi <= 4.0) {
                double t = zr * zr - zi * zi + cr;
                zi = 2 * zr * zi + ci;
                zr = t;
                n++;
            }
            total += n;
        }
    }
    return total;
}

int main(int argc, char **argv)
{
    int repeat = argc > 1 ? atoi(argv[1]) : 1;
    long total = 0;
    for (int r = 0; r < repeat; r++)
        total = grid(limit);
    printf("%ld\n", total);
    return 0;
}
