/* Neighbouring elements a[k] and a[k + C] in one loop: global arrays, arrays
   reached through a pointer argument, rows of a two-dimensional array, fields
   of an array of structs, an element address that is passed on as a value,
   and offsets too far for one address to serve both. */
#include <stdint.h>
#include <stdio.h>

/* Each of three rounds refills the global arrays from a seed, runs loops over elements a fixed
   distance apart, and prints values folded from what they read. fill has to come first in a round,
   because bubble, bubble_bytes, rows and fields change the arrays in place. windows and walk_back
   then read g as bubble left it, in ascending order. */
enum { N = 40 };

static uint16_t g[N];
static uint8_t bytes[N];
static int16_t grid[4][N];
static struct pair { uint16_t lo; int32_t hi; } pairs[N];
static uint16_t wide[300];

static void fill(uint16_t seed)
{
    for (int k = 0; k < N; k++) {
        /* Unsigned arithmetic wraps and the cast keeps the low 16 bits: seed 1 gives 25173 + 13849
           = 39022. */
        seed = (uint16_t)(seed * 25173u + 13849u);
        g[k] = seed;
        bytes[k] = (uint8_t)(seed >> 5);
        for (int r = 0; r < 4; r++)
            grid[r][k] = (int16_t)(seed ^ (r * 977));
        pairs[k].lo = (uint16_t)(seed >> 3);
        /* Widening seed before the multiply keeps the product in 32 bits: 39022 gives 117066 -
           70000 = 47066. */
        pairs[k].hi = (int32_t)seed * 3 - 70000;
    }
    for (int k = 0; k < 300; k++)
        wide[k] = (uint16_t)(k * 40503u);
}

static void bubble(uint16_t *a, int n)
{
    /* Each pass carries the largest remaining value to a[limit], so the next can stop one short; n
       of 0 or 1 does nothing. */
    for (int limit = n - 1; limit > 0; limit--)
        for (int k = 0; k < limit; k++)
            if (a[k] > a[k + 1]) {
                uint16_t t = a[k];
                a[k] = a[k + 1];
                a[k + 1] = t;
            }
}

static void bubble_bytes(void)
{
    for (int limit = N - 1; limit > 0; limit--)
        for (int k = 0; k < limit; k++)
            if (bytes[k] < bytes[k + 1]) {
                uint8_t t = bytes[k];
                bytes[k] = bytes[k + 1];
                bytes[k + 1] = t;
            }
}

static uint32_t sum3(const uint16_t *p) { return (uint32_t)p[0] + p[1] + p[2]; }

static uint32_t windows(void)
{
    uint32_t s = 0;
    /* The bound leaves room for sum3: the last k is 36, which reads g[37] to g[39]. */
    for (int k = 0; k + 4 <= N; k++) {
        s += sum3(&g[k + 1]) ^ g[k];
        if (&g[k + 1] == &g[k] + 1)
            s += 1;
    }
    return s;
}

static uint32_t rows(int r)
{
    uint32_t s = 0;
    /* The else branch stores the element that the next step reads as grid[r][k], so a value loaded
       earlier cannot stand in for it. */
    for (int k = 0; k + 2 < N; k++)
        if (grid[r][k] < grid[r][k + 2])
            s = s * 31 + (uint16_t)(grid[r][k + 2] - grid[r][k]);
        else
            grid[r][k + 1] = grid[r][k];
    return s;
}

static uint32_t fields(void)
{
    uint32_t s = 0;
    /* A single pass, which carries the smallest hi to the end without sorting the rest. */
    for (int k = 0; k + 1 < N; k++)
        if (pairs[k].hi < pairs[k + 1].hi) {
            struct pair t = pairs[k];
            pairs[k] = pairs[k + 1];
            pairs[k + 1] = t;
            s += pairs[k].lo;
        }
    return s;
}

static uint32_t far_apart(void)
{
    uint32_t s = 0;
    for (int k = 0; k + 200 < 300; k++)
        s += (uint32_t)wide[k] * 3u + wide[k + 200] + wide[k + 100] - wide[k + 1];
    return s;
}

static uint32_t walk_back(void)
{
    uint32_t s = 0;
    for (int k = N - 1; k > 0; k--)
        if (g[k] < g[k - 1])
            s += g[k - 1] - g[k];
        else
            s ^= g[k];
    return s;
}

int main(void)
{
    uint32_t check = 0;
    for (uint16_t round = 1; round <= 3; round++) {
        fill(round);
        bubble(g, N);
        bubble_bytes();
        for (int k = 0; k < N; k++)
            check = check * 33 + g[k] + bytes[k];
        printf("sorted %lu %u %u %u\n", (unsigned long)check, (unsigned)g[0], (unsigned)g[N - 1],
               (unsigned)bytes[0]);
        printf("windows %lu\n", (unsigned long)windows());
        for (int r = 0; r < 4; r++)
            printf("row %d %lu\n", r, (unsigned long)rows(r));
        /* Called before the printf because it may swap pairs[0], and the order in which arguments
           are evaluated is not fixed. */
        uint32_t f = fields();
        printf("fields %lu %ld\n", (unsigned long)f, (long)pairs[0].hi);
        printf("far %lu back %lu\n", (unsigned long)far_apart(), (unsigned long)walk_back());
    }
    return 0;
}
