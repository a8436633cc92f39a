/* The soft-float entry points of zcc's run time that math.c calls, here
   done by the host's processor and libm (both round correctly). The
   builtins reach the host's functions also where math.h is renamed. */
#include <stdint.h>
#include <string.h>

void __zcc_fsqrt64(uint64_t *r, const uint64_t *a);
void __zcc_fsqrt32(uint32_t *r, const uint32_t *a);
void __zcc_fma64(uint64_t *r, const uint64_t *a, const uint64_t *b, const uint64_t *c);
void __zcc_fma32(uint32_t *r, const uint32_t *a, const uint32_t *b, const uint32_t *c);

void __zcc_fsqrt64(uint64_t *r, const uint64_t *a)
{
    double x;
    memcpy(&x, a, 8);
    x = __builtin_sqrt(x);
    memcpy(r, &x, 8);
}
void __zcc_fsqrt32(uint32_t *r, const uint32_t *a)
{
    float x;
    memcpy(&x, a, 4);
    x = __builtin_sqrtf(x);
    memcpy(r, &x, 4);
}
void __zcc_fma64(uint64_t *r, const uint64_t *a, const uint64_t *b, const uint64_t *c)
{
    double x, y, z;
    memcpy(&x, a, 8);
    memcpy(&y, b, 8);
    memcpy(&z, c, 8);
    x = __builtin_fma(x, y, z);
    memcpy(r, &x, 8);
}
void __zcc_fma32(uint32_t *r, const uint32_t *a, const uint32_t *b, const uint32_t *c)
{
    float x, y, z;
    memcpy(&x, a, 4);
    memcpy(&y, b, 4);
    memcpy(&z, c, 4);
    x = __builtin_fmaf(x, y, z);
    memcpy(r, &x, 4);
}

