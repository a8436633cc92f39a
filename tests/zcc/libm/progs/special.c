/* math.h: erf, erfc and the gamma functions. */
#include "args.h"

/* lgamma and the sign it leaves in signgam */
static double lgamma_signed(double x)
{
    double r = lgamma(x);
    return signgam < 0 ? -r : r;
}

static const function fns[] = {{"erf", erf}, {"erfc", erfc}, {"tgamma", tgamma}, {"lgamma", lgamma_signed}};

int main(void)
{
    run(fns, sizeof fns / sizeof fns[0]);
    return 0;
}
