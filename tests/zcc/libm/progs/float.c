/* math.h: the float forms. */
#include "args.h"

int main(void)
{
    int i;
    for (i = 0; i < NARGS; i++) {
        double x = args[i];
        float xf = (float)x;
        printf("%d:", i);
        fbits("expf", expf(xf));
        fbits("logf", logf(xf));
        fbits("sinf", sinf(xf));
        fbits("atan2f", atan2f(xf, 1.0f));
        fbits("powf", powf(xf, 3.0f));
        fbits("sqrtf", sqrtf(xf));
        fbits("fmaf", fmaf(xf, xf, -1.0f));
        fbits("cbrtf", cbrtf(xf));
        printf("\n");
    }
    return 0;
}
