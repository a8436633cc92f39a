/* Heap kernel, native twin of heap.s: twelve kept blocks with every other one
   released, then 200,000 rounds of four allocations and four releases. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    void *kept[12];
    for (int k = 0; k < 12; k++) kept[k] = malloc(10);
    for (int k = 0; k < 12; k += 2) free(kept[k]);
    unsigned long sum = 0;
    for (long n = 0; n < 200000; n++) {
        char *a = malloc(16), *b = malloc(40), *c = malloc(8);
        free(b);
        char *d = malloc(24);
        sum += (unsigned long)(a != 0) + (c != 0) + (d != 0);
        free(a);
        free(c);
        free(d);
    }
    printf("rounds %lu\n", sum / 3);
    for (int k = 1; k < 12; k += 2) free(kept[k]);
    return 0;
}
