/* math.h: the hyperbolic functions, pow and fma. */
#include "args.h"

int main(void)
{
    int i;
    for (i = 0; i < NARGS; i++) {
        double x = args[i];
        printf("%d:", i);
        bits("sinh", sinh(x));
        bits("cosh", cosh(x));
        bits("tanh", tanh(x));
        bits("asinh", asinh(x));
        bits("acosh", acosh(x));
        bits("atanh", atanh(x));
        bits("pow", pow(x, 1.5));
        bits("pow2", pow(-2.0, x));
        bits("fma", fma(x, 3.0, -1.0));
        printf("\n");
    }
    return 0;
}
