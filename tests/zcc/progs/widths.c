/* The machine's widths: int 16 bits, long 32, long long 64, pointers 16, and
   C's promotions at those widths. */
#include <limits.h>
#include <stdint.h>
#include <stdio.h>

int main(void)
{
    printf("char %u short %u int %u long %u llong %u ptr %u\n", (unsigned)sizeof(char), (unsigned)sizeof(short),
           (unsigned)sizeof(int), (unsigned)sizeof(long), (unsigned)sizeof(long long), (unsigned)sizeof(void *));
    printf("%d %d %u %ld %lu\n", INT_MIN, INT_MAX, UINT_MAX, LONG_MIN, ULONG_MAX);
    volatile unsigned char a = 200, b = 100;
    int c = a + b;                 /* unsigned char promotes to int: 300 */
    volatile unsigned u = 40000u;
    unsigned w = u + u;            /* wraps at 16 bits */
    volatile int m1 = -1;
    printf("%d %u %d %d\n", c, w, m1 < 0u, (long)m1 < 1u);
    volatile int big = 300;
    long l = big * 200;            /* int multiply: wraps before widening */
    long l2 = (long)big * 200;
    printf("%ld %ld\n", l, l2);
    volatile char ch = (char)0xF0;
    printf("%d %d\n", ch, (unsigned char)ch);
    volatile unsigned short us = 65535;
    printf("%d %u\n", us + 1, (unsigned)(us + 1));
    printf("%u %d\n", (unsigned)-1 >> 15, -32768 / 2);
    return 0;
}
