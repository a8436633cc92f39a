/* Builtins that the optimiser settles at -O2 and leaves to the back end at
   -O0: both give what LLVM's code generators give when nothing is known. */
#include <stdio.h>

int main(int argc, char **argv)
{
    char b[10];
    __builtin_prefetch(argv);
    printf("objsize %u %u %u\n", (unsigned)__builtin_object_size(b + argc, 0),
           (unsigned)__builtin_object_size(b + argc, 2), (unsigned)__builtin_object_size(b, 0));
    printf("constant %d %d\n", __builtin_constant_p(argc), __builtin_constant_p(5));
    printf("cycles %llu\n", (unsigned long long)__builtin_readcyclecounter());
    return 0;
}
