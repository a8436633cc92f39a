/* math.h: exp, its relatives and the logarithms. */
#include "args.h"

static const function fns[] = {{"exp", exp},     {"exp2", exp2},   {"expm1", expm1}, {"log", log},
                               {"log2", log2},   {"log10", log10}, {"log1p", log1p}, {"cbrt", cbrt},
                               {"sqrt", sqrt}};

int main(void)
{
    run(fns, sizeof fns / sizeof fns[0]);
    return 0;
}
