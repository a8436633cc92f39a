/* sieve: reference for bench/sieve.s (same sieve, same checksum). */
#include <stdint.h>
#include <stdio.h>

enum { N = 8192, ROUNDS = 1600 };

static unsigned char flags[N];
static volatile int Rounds = ROUNDS; /* keeps the rounds from being folded */

int main(void)
{
    uint16_t count = 0;
    int rounds = Rounds;
    for (int r = 0; r < rounds; r++) {
        for (int i = 0; i < N; i++)
            flags[i] = 1;
        for (int i = 2; i < N; i++) {
            if (!flags[i])
                continue;
            count++;
            for (int k = i + i; k < N; k += i)
                flags[k] = 0;
        }
    }
    printf("%u\n", (unsigned)count);
    return 0;
}
