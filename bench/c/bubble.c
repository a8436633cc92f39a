/* bubble: reference for bench/bubble.s, the same sorts and checksum. */
#include <stdint.h>
#include <stdio.h>

/* Fills an array with generated 16-bit values, bubble-sorts it and adds a position-weighted sum to
   one running checksum, round after round. */
enum { N = 1000, ROUNDS = 96 };

static uint16_t a[N];
static volatile int Rounds = ROUNDS;

int main(void)
{
    uint16_t x = 1, check = 0;
    int rounds = Rounds;
    for (int r = 0; r < rounds; r++) {
        for (int k = 0; k < N; k++) {
            /* Not reset between rounds, so the sequence continues; the first value is 39022. */
            x = (uint16_t)(x * 25173u + 13849u);
            a[k] = x;
        }
        /* Each pass leaves its largest value at a[limit], so the next stops one short. */
        for (int limit = N - 1; limit > 0; limit--)
            for (int k = 0; k < limit; k++)
                if (a[k] > a[k + 1]) {
                    uint16_t t = a[k];
                    a[k] = a[k + 1];
                    a[k + 1] = t;
                }
        for (int k = 0; k < N; k++)
            check = (uint16_t)(check + a[k] * (k + 1u));
    }
    printf("%u\n", (unsigned)check);
    return 0;
}
