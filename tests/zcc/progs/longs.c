/* long is 32 bits: arithmetic wraps there, and the library's conversions. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    volatile long a = 2147483647L;
    unsigned long u = (unsigned long)a + 1;
    printf("%lu %ld\n", u, (long)(u * 3));
    errno = 0;
    long big = strtol("99999999999", NULL, 10);
    printf("%ld %d\n", big, errno == ERANGE);
    printf("%lu\n", strtoul("-1", NULL, 10));
    ldiv_t d = ldiv(-100000L, 7L);
    printf("%ld %ld %ld\n", d.quot, d.rem, labs(-70000L));
    return 0;
}
