/* hello.c: a first C program for zok, compiled by zcc. */
#include <stdio.h>

int main(int argc, char **argv)
{
    printf("Hello from C on zok!\n");
    for (int i = 1; i < argc; i++)
        printf("argument %d: %s\n", i, argv[i]);
    return 0;
}
