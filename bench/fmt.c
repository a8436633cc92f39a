/* Formatting kernel, native twin of fmt.s: 1,000,000 sprintf calls of
   "%d %s %x" with 16-bit values. */
#include <stdio.h>

int main(void) {
    char buf[64];
    for (int outer = 0; outer < 20; outer++)
        for (unsigned count = 0; count < 50000; count++)
            sprintf(buf, "%d %s %X", (short)count, "abc", count);
    printf("%s\n", buf);
    return 0;
}
