/* Overflow checks on operands of mixed signedness. */
#include <stdint.h>
#include <stdio.h>
/* Runs the compiler's checked add, subtract and multiply on every pair of edge values, first with
   16-bit and then with 32-bit operands. Each builtin works on the exact mathematical result,
   stores it wrapped to the destination's type and returns whether it did not fit. Signed and
   unsigned operands and destinations are mixed. */
volatile int16_t S[] = {0, 1, -1, 300, -300, 32767, -32768, 16384, -16385, 255};
volatile uint16_t U[] = {0, 1, 65535, 300, 32767, 32768, 40000, 255, 256, 65000};
volatile int32_t SL[] = {0, 1, -1, 2147483647L, -2147483647L - 1, 70000L, -70000L, 65536L, 1000000L};
volatile uint32_t UL[] = {0, 1, 4294967295UL, 2147483648UL, 2147483647UL, 70000UL, 65536UL, 4000000000UL, 100000UL};
int main(void)
{
    for (int i = 0; i < 10; i++) {
        for (int j = 0; j < 10; j++) {
            int16_t r1, r2, r3; uint16_t u1, u2, u3;
            /* For -1 and 65535 the exact sum is 65534, too large for int16_t, so the flag is 1 and
               r1 is -2. */
            int o1 = __builtin_add_overflow(S[i], U[j], &r1);
            int o2 = __builtin_sub_overflow(U[j], S[i], &r2);
            int o3 = __builtin_mul_overflow(S[i], U[j], &r3);
            /* Two signed operands can still miss an unsigned destination: -1 + -1 sets the flag
               and stores 65534. */
            int o4 = __builtin_add_overflow(S[i], S[j], &u1);
            int o5 = __builtin_sub_overflow(S[i], U[j], &u2);
            int o6 = __builtin_mul_overflow(S[i], S[j], &u3);
            printf("%d%d%d%d%d%d %d %d %d %u %u %u|", o1, o2, o3, o4, o5, o6, r1, r2, r3, u1, u2, u3);
        }
        printf("\n");
    }
    for (int i = 0; i < 9; i++) {
        for (int j = 0; j < 9; j++) {
            int32_t r1, r2, r3; uint32_t u1, u2, u3;
            /* -2147483648 plus 2147483648 is exactly 0 and sets no flag, though adding them as
               unsigned would wrap. */
            int o1 = __builtin_add_overflow(SL[i], UL[j], &r1);
            int o2 = __builtin_sub_overflow(UL[j], SL[i], &r2);
            int o3 = __builtin_mul_overflow(SL[i], UL[j], &r3);
            int o4 = __builtin_add_overflow(SL[i], SL[j], &u1);
            int o5 = __builtin_sub_overflow(SL[i], UL[j], &u2);
            int o6 = __builtin_mul_overflow(SL[i], SL[j], &u3);
            /* The casts match the long formats whether int32_t is an int or a long. */
            printf("%d%d%d%d%d%d %ld %ld %ld %lu %lu %lu|", o1, o2, o3, o4, o5, o6, (long)r1, (long)r2, (long)r3,
                   (unsigned long)u1, (unsigned long)u2, (unsigned long)u3);
        }
        printf("\n");
    }
    return 0;
}
