/* math.h: the trigonometric functions. */
#include "args.h"

static double atan2_by_minus_2(double x)
{
    /* The negative second argument puts the angle in the left half-plane: x = 0.0 gives pi and x =
       -0.0 gives -pi. */
    return atan2(x, -2.0);
}

static double hypot_with_3(double x)
{
    return hypot(x, 3.0);
}

static const function fns[] = {{"sin", sin},   {"cos", cos},   {"tan", tan},
                               {"asin", asin}, {"acos", acos}, {"atan", atan},
                               {"atan2", atan2_by_minus_2}, {"hypot", hypot_with_3}};

int main(void)
{
    run(fns, sizeof fns / sizeof fns[0]);
    return 0;
}
