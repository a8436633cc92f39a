/* The overflow-checking builtins at 16 and 32 bits. */
#include <stdio.h>
#include <stdint.h>
/* Runs each ordered pair of table values through the overflow builtins and prints the flags beside
   the wrapped results; 300 * 300 = 90000 sets the flag and stores 90000 - 65536 = 24464. The
   volatile tables force the operands to be read at run time. */
volatile int16_t A[] = {300, -300, 100, 32767, -32768, 2};
volatile int32_t L[] = {2000000000L, -2000000000L, 70000L, 3L, -1L};
int main(void) {
  for (int i = 0; i < 6; i++) for (int j = 0; j < 6; j++) { int16_t r; int o = __builtin_mul_overflow(A[i], A[j], &r); int16_t s; int p = __builtin_add_overflow(A[i], A[j], &s); printf("%d%d %d %d|", o, p, r, s); }
  printf("\n");
  /* The subtraction reuses r, so the r printed is the difference and the product shows only
     through its flag o. */
  for (int i = 0; i < 5; i++) for (int j = 0; j < 5; j++) { int32_t r; uint32_t u; int o = __builtin_mul_overflow(L[i], L[j], &r); int p = __builtin_add_overflow((uint32_t)L[i], (uint32_t)L[j], &u); int q = __builtin_sub_overflow(L[i], L[j], &r); printf("%d%d%d %ld %lu|", o, p, q, (long)r, (unsigned long)u); }
  printf("\n"); return 0; }
