/* math.h: the hyperbolic functions, pow and fma. */
#include "args.h"

static double pow_1_5(double x)
{
    /* For finite x below zero the power 1.5 has no real value, so pow gives NaN. */
    return pow(x, 1.5);
}

static double pow_of_minus_2(double x)
{
    /* A negative base gives NaN for finite non-integer x. */
    return pow(-2.0, x);
}

static double fma_3_1(double x)
{
    /* The product is not rounded before 1 is subtracted. */
    return fma(x, 3.0, -1.0);
}

static const function fns[] = {{"sinh", sinh},     {"cosh", cosh},         {"tanh", tanh},
                               {"asinh", asinh},   {"acosh", acosh},       {"atanh", atanh},
                               {"pow", pow_1_5},   {"pow2", pow_of_minus_2}, {"fma", fma_3_1}};

int main(void)
{
    run(fns, sizeof fns / sizeof fns[0]);
    return 0;
}
