/* mandel: the Mandelbrot set in characters, computed in double precision
   (zcc's software floating point), with the area it covers printed after.

     bash examples/run.sh mandel.c [width [height]] */
#include <stdio.h>
#include <stdlib.h>

static const char Shades[] = " .:-=+*#%@";

/* Iterations before z = z^2 + c leaves the circle of radius 2, up to max. */
static int escape(double cr, double ci, int max)
{
    double zr = 0, zi = 0;
    for (int n = 0; n < max; n++) {
        double rr = zr * zr, ii = zi * zi;
        if (rr + ii > 4.0)
            return n;
        zi = 2 * zr * zi + ci;
        zr = rr - ii + cr;
    }
    return max;
}

int main(int argc, char **argv)
{
    int width = argc > 1 ? atoi(argv[1]) : 64, height = argc > 2 ? atoi(argv[2]) : 24;
    if (width < 8 || width > 200 || height < 4 || height > 100) {
        fprintf(stderr, "mandel: width 8 to 200, height 4 to 100\n");
        return 2;
    }
    const int max = 64;
    long inside = 0;
    for (int y = 0; y < height; y++) {
        double ci = -1.2 + 2.4 * y / (height - 1);
        for (int x = 0; x < width; x++) {
            double cr = -2.1 + 2.8 * x / (width - 1);
            int n = escape(cr, ci, max);
            inside += n == max;
            putchar(n == max ? '@' : Shades[n % 9]);
        }
        putchar('\n');
    }
    printf("%ld of %d points inside, area about %.3f\n", inside, width * height,
           2.8 * 2.4 * (double)inside / ((double)width * height));
    return 0;
}
