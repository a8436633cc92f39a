/* math.h: exp, its relatives and the logarithms. */
#include "args.h"

int main(void)
{
    int i;
    for (i = 0; i < NARGS; i++) {
        double x = args[i];
        printf("%d:", i);
        bits("exp", exp(x));
        bits("exp2", exp2(x));
        bits("expm1", expm1(x));
        bits("log", log(x));
        bits("log2", log2(x));
        bits("log10", log10(x));
        bits("log1p", log1p(x));
        bits("cbrt", cbrt(x));
        bits("sqrt", sqrt(x));
        printf("\n");
    }
    return 0;
}
