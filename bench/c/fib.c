/* fib: reference for bench/fib.s, fib(36) mod 65536 by plain recursion. */
#include <stdint.h>
#include <stdio.h>

static volatile uint16_t Arg = 36;

/* noinline: inlined into itself, the recursion is flattened by the compiler
   and the reference no longer makes one call per fib. */
__attribute__((noinline)) static uint16_t fib(uint16_t n)
{
    return n < 2 ? n : (uint16_t)(fib(n - 1) + fib(n - 2));
}

int main(void)
{
    printf("%u\n", (unsigned)fib(Arg));
    return 0;
}
