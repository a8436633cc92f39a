/* Arithmetic on the addresses of objects, known only once the program is
   laid out: each line compares it with the same arithmetic on a pointer
   read at run time (from a volatile), and prints 1 when they agree. */
#include <stdint.h>
#include <stdio.h>

char buf[7];
int words[3];
struct S {
    char a;
    int b;
} s;
char *volatile pbuf = buf;
int *volatile pwords = words;
struct S *volatile ps = &s;

/* Several cases of one switch give the same address arithmetic: the
   optimiser makes one phi with an entry for each edge. */
static uintptr_t chosen(int k)
{
    uintptr_t v;
    switch (k) {
    case 1:
    case 3:
    case 5: v = (uintptr_t)&buf[1] % 4; break;
    case 2: v = (uintptr_t)&words[1] >> 1; break;
    default: v = 9;
    }
    return v;
}

int main(int argc, char **argv)
{
    (void)argv;
    uintptr_t b1 = (uintptr_t)(pbuf + 1), w1 = (uintptr_t)(pwords + 1), w2 = (uintptr_t)(pwords + 2);
    printf("%d", ((uintptr_t)&buf[1] & 1) == (b1 & 1));
    printf(" %d", (uintptr_t)&words[1] % 4 == w1 % 4);
    printf(" %d", ((uintptr_t)&words[1] >> 1) == (w1 >> 1));
    printf(" %d", (unsigned long)&words[2] == (unsigned long)w2);
    printf(" %d", (unsigned long long)(uintptr_t)&s.b == (unsigned long long)(uintptr_t)&ps->b);
    printf(" %d", (long)((uintptr_t)&s - (uintptr_t)buf) == (long)((uintptr_t)ps - (uintptr_t)pbuf));
    printf(" %d", ((uintptr_t)&buf[2] * 31u ^ 5u) == ((b1 + 1) * 31u ^ 5u));
    printf(" %d", ((uintptr_t)&s < (uintptr_t)buf) == ((uintptr_t)ps < (uintptr_t)pbuf));
    printf(" %d", (int)(signed char)(uintptr_t)&buf[3] == (int)(signed char)(b1 + 2));
    printf(" %d", chosen(argc) == b1 % 4 && chosen(argc + 1) == w1 >> 1 && chosen(argc + 3) == 9);
    printf(" %lu\n", (unsigned long)(uintptr_t)&words[0] >> 16);
    return 0;
}
