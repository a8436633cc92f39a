/* math.h: the trigonometric functions. */
#include "args.h"

int main(void)
{
    int i;
    for (i = 0; i < NARGS; i++) {
        double x = args[i];
        printf("%d:", i);
        bits("sin", sin(x));
        bits("cos", cos(x));
        bits("tan", tan(x));
        bits("asin", asin(x));
        bits("acos", acos(x));
        bits("atan", atan(x));
        bits("atan2", atan2(x, -2.0));
        bits("hypot", hypot(x, 3.0));
        printf("\n");
    }
    return 0;
}
