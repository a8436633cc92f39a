/* scanf reads at most 99 characters of a floating-point number; the rest
   stay for the next conversion. */
#include <stdio.h>
#include <string.h>

int main(void)
{
    char text[140], rest[40];
    double d = 0;
    text[0] = '1';
    memset(text + 1, '0', 110);
    strcpy(text + 111, " x");
    int n = sscanf(text, "%lf%39s", &d, rest);
    printf("%d %g %s\n", n, d, rest);
    return 0;
}
