/* float and double values moved without arithmetic: constants and
   initialisers, loads and stores, struct members passed and returned by
   value, variadic doubles, and the sign operations (negate, fabs,
   copysign) done on the bits. Printed as their IEEE bits. */
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static unsigned long fbits(float f) { uint32_t b; memcpy(&b, &f, 4); return (unsigned long)b; }
static unsigned long long dbits(double d) { uint64_t b; memcpy(&b, &d, 8); return (unsigned long long)b; }

float table[4] = {1.0f, 2.5f, -0.0f, 3.4028235e38f};
double dtable[3] = {3.25, -1e-310, 1.0 / 3};
volatile double vd = -7.5;
volatile float vf = 0.1f;

struct mixed { char tag; float x; double y; };

static struct mixed make(char tag, float x, double y)
{
    struct mixed m = {tag, x, y};
    return m;
}

static double last_of(int n, ...)
{
    va_list ap;
    double r = 0;
    va_start(ap, n);
    while (n-- > 0)
        r = va_arg(ap, double);
    va_end(ap);
    return r;
}

int main(void)
{
    for (int i = 0; i < 4; i++)
        printf("table[%d] %08lx\n", i, fbits(table[i]));
    for (int i = 0; i < 3; i++)
        printf("dtable[%d] %016llx\n", i, dbits(dtable[i]));
    double n = -vd;
    printf("neg %016llx fabs %016llx\n", dbits(n), dbits(__builtin_fabs(vd)));
    printf("copysign %016llx %016llx\n", dbits(__builtin_copysign(2.0, vd)), dbits(__builtin_copysign(vd, 1.0)));
    float nf = -vf;
    printf("negf %08lx fabsf %08lx\n", fbits(nf), fbits(__builtin_fabsf(nf)));
    struct mixed m = make('q', vf, vd);
    printf("struct %c %08lx %016llx\n", m.tag, fbits(m.x), dbits(m.y));
    printf("varargs %016llx\n", dbits(last_of(3, 1.0, dtable[1], vd)));
    float copy[4];
    memcpy(copy, table, sizeof copy);
    printf("copy %08lx %d\n", fbits(copy[3]), (int)sizeof(double));
    return 0;
}
