/* A failed assertion reports itself on standard error and ends as abort()
   does. */
#include <assert.h>
#include <stdio.h>

int main(int argc, char **argv)
{
    (void)argv;
    printf("before\n");
    fflush(stdout);
    assert(argc == 5);
    printf("not reached\n");
    return 0;
}
