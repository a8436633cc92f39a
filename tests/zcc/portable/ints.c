/* Fixed-width integer arithmetic: the same output on any int width. */
#include <stdint.h>
#include <stdio.h>

/* Applies integer operators to every ordered pair from three tables of edge values, one each for
   32, 16 and 64 bits, and prints the results. Arithmetic that could overflow is done on unsigned
   copies, where it wraps. The 32-bit and 16-bit loops also fold shift results into one checksum,
   printed last; the 64-bit loop does not touch it. */
static volatile int32_t V32[] = {0, 1, -1, 7, -7, 123456789, -123456789, INT32_MAX, INT32_MIN, 65535, 65536, -65536};
static volatile int16_t V16[] = {0, 1, -1, 3, -3, 255, -256, 32767, -32768, 1000};
/* The lowest entry is INT64_MIN + 1, so dividing it by -1 still fits and the 64-bit loop need only
   exclude a zero divisor. */
static volatile int64_t V64[] = {0, 1, -1, 1000000007LL, -999999999999LL, INT64_MAX, INT64_MIN + 1, 4294967296LL};

int main(void)
{
    uint32_t sum = 0;
    for (unsigned i = 0; i < sizeof V32 / sizeof V32[0]; i++)
        for (unsigned j = 0; j < sizeof V32 / sizeof V32[0]; j++) {
            int32_t a = V32[i], b = V32[j];
            uint32_t ua = (uint32_t)a, ub = (uint32_t)b;
            printf("%ld %ld: + %ld - %ld * %lu", (long)a, (long)b, (long)(int32_t)(ua + ub),
                   (long)(int32_t)(ua - ub), (unsigned long)(ua * ub));
            /* INT32_MIN / -1 would be 2^31, one more than the type holds, so that pair is skipped
               along with division by zero. */
            if (b != 0 && !(a == INT32_MIN && b == -1))
                printf(" / %ld %% %ld", (long)(a / b), (long)(a % b));
            if (ub != 0)
                printf(" u/ %lu u%% %lu", (unsigned long)(ua / ub), (unsigned long)(ua % ub));
            printf(" < %d %d == %d\n", a < b, ua < ub, a == b);
            /* The remainders keep the shift counts below 32, since shifting by the full width or
               more is undefined. */
            sum += ua ^ (ub >> (j % 32)) ^ (uint32_t)(a >> (i % 32)) ^ (ua << (i % 32));
        }
    for (unsigned i = 0; i < sizeof V16 / sizeof V16[0]; i++)
        for (unsigned j = 0; j < sizeof V16 / sizeof V16[0]; j++) {
            int16_t a = V16[i], b = V16[j];
            uint16_t ua = (uint16_t)a, ub = (uint16_t)b;
            printf("%d %d: %d %d %u", a, b, (int16_t)(ua + ub), (int16_t)(ua * ub), (unsigned)(uint16_t)(ua - ub));
            /* -32768 / -1 is 32768, which does not fit 16 bits. */
            if (b != 0 && !(a == INT16_MIN && b == -1))
                printf(" %d %d", (int16_t)(a / b), (int16_t)(a % b));
            if (ub)
                printf(" %u %u", (unsigned)(uint16_t)(ua / ub), (unsigned)(uint16_t)(ua % ub));
            printf(" %d %d %d %d\n", a < b, a <= b, ua > ub, ua >= ub);
            /* Both shifts work on promoted ints; cutting them to 16 bits first keeps the extra
               high bits of a wider int out of the checksum. */
            sum += (uint32_t)(uint16_t)(a >> (j % 16)) + (uint16_t)(ua << (i % 16));
        }
    for (unsigned i = 0; i < sizeof V64 / sizeof V64[0]; i++)
        for (unsigned j = 0; j < sizeof V64 / sizeof V64[0]; j++) {
            int64_t a = V64[i], b = V64[j];
            uint64_t ua = (uint64_t)a, ub = (uint64_t)b;
            printf("%lld %lld: %llu %llu %llu", (long long)a, (long long)b, (unsigned long long)(ua + ub),
                   (unsigned long long)(ua - ub), (unsigned long long)(ua * ub));
            if (b != 0)
                printf(" %lld %lld", (long long)(a / b), (long long)(a % b));
            if (ub)
                printf(" %llu", (unsigned long long)(ua / ub));
            /* The counts spread over the word: j * 7 reaches 49 and i * 9 reaches 63. The second
               shift works on the signed value, so it copies the sign bit in. */
            printf(" %d %d %llx %llx\n", a < b, ua < ub, (unsigned long long)(ua >> (j * 7 % 64)),
                   (unsigned long long)(a >> (i * 9 % 64)));
        }
    int8_t c = -100;
    uint8_t u = 200;
    /* The operands are promoted to int and the result is cut back to 8 bits: -200 becomes 56, -300
       becomes -44, -100 >> 2 is -25, and 400 becomes 144. */
    printf("%d %d %d %u\n", (int8_t)(c - 100), (int8_t)(c * 3), (int8_t)(c >> 2), (unsigned)(uint8_t)(u + u));
    printf("sum %lu\n", (unsigned long)sum);
    return 0;
}
