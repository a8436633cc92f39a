/* math.h: erf, erfc and the gamma functions. */
#include "args.h"

int main(void)
{
    int i;
    for (i = 0; i < NARGS; i++) {
        double x = args[i];
        printf("%d:", i);
        bits("erf", erf(x));
        bits("erfc", erfc(x));
        bits("tgamma", tgamma(x));
        bits("lgamma", lgamma(x));
        printf(" signgam=%d", signgam);
        printf("\n");
    }
    return 0;
}
