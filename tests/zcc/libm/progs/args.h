/* The arguments of the programs of math.h's approximations, whose results
   must be the same under zok (soft float) as in the native build of the
   same library. */
#include "../bits.h"

static volatile double args[] = {0.0, -0.0, 0.5, -0.75, 1.0, 2.5, -3.25, 10.0, 0.1, 1e-9, 700.0, -746.0, 1e22,
                                 -1e300, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0};
#define NARGS (int)(sizeof args / sizeof args[0])
