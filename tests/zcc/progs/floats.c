/* scanf reads at most 99 characters of a floating-point number; the rest
   stay for the next conversion. %hf stores a float, never more. */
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
    struct {
        float f;
        unsigned guard[2];
    } box = {0, {0xAAAA, 0x5555}};
    static char hf[] = "%hf"; /* a variable: the compiler warns about h with f */
    n = sscanf("2.5", hf, &box.f);
    unsigned long bits;
    memcpy(&bits, &box.f, 4);
    printf("%d %lx %x %x\n", n, bits, box.guard[0], box.guard[1]);
    return 0;
}
