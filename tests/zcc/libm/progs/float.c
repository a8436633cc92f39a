/* math.h: the float forms (their results widened to double exactly). */
#include "args.h"

/* Adapters give float functions the double signature that run's table needs: they narrow the
   argument, fix any further operands as constants or repeats, and widen the result. */
static double exp_f(double x)
{
    return expf((float)x);
}

static double log_f(double x)
{
    return logf((float)x);
}

static double sin_f(double x)
{
    return sinf((float)x);
}

static double atan2_f(double x)
{
    return atan2f((float)x, 1.0f);
}

static double pow_f(double x)
{
    return powf((float)x, 3.0f);
}

static double sqrt_f(double x)
{
    return sqrtf((float)x);
}

static double fma_f(double x)
{
    float f = (float)x;
    /* Squares f and subtracts 1 with a single rounding, so low bits of the square can survive. */
    return fmaf(f, f, -1.0f);
}

static double cbrt_f(double x)
{
    return cbrtf((float)x);
}

static const function fns[] = {{"expf", exp_f},     {"logf", log_f},   {"sinf", sin_f}, {"atan2f", atan2_f},
                               {"powf", pow_f},     {"sqrtf", sqrt_f}, {"fmaf", fma_f}, {"cbrtf", cbrt_f}};

int main(void)
{
    run(fns, sizeof fns / sizeof fns[0]);
    return 0;
}
