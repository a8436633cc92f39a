/* Calls the functions of oddwidths.ll over a table of operands; shift
   counts are kept below the width and divisors away from 0. */
#include <stdio.h>

/* Runs a table of operations at widths 17, 33 and 9 on every pair from fixed operand lists and
   prints one line per operation. Nothing is checked here, so the output has to be compared from
   outside. The prototypes share one signature per width, which lets main call them through
   function pointers; select17 and loop17 are declared at one width only and share the last line. */
long add17(int a, unsigned b);
unsigned long long add33(long a, unsigned long b);
int add9(int a, int b);
long sub17(int a, unsigned b);
unsigned long long sub33(long a, unsigned long b);
int sub9(int a, int b);
long mul17(int a, unsigned b);
unsigned long long mul33(long a, unsigned long b);
int mul9(int a, int b);
long and17(int a, unsigned b);
unsigned long long and33(long a, unsigned long b);
int and9(int a, int b);
long or17(int a, unsigned b);
unsigned long long or33(long a, unsigned long b);
int or9(int a, int b);
long xor17(int a, unsigned b);
unsigned long long xor33(long a, unsigned long b);
int xor9(int a, int b);
long shl17(int a, unsigned b);
unsigned long long shl33(long a, unsigned long b);
int shl9(int a, int b);
long lshr17(int a, unsigned b);
unsigned long long lshr33(long a, unsigned long b);
int lshr9(int a, int b);
long ashr17(int a, unsigned b);
unsigned long long ashr33(long a, unsigned long b);
int ashr9(int a, int b);
long udiv17(int a, unsigned b);
unsigned long long udiv33(long a, unsigned long b);
int udiv9(int a, int b);
long sdiv17(int a, unsigned b);
unsigned long long sdiv33(long a, unsigned long b);
int sdiv9(int a, int b);
long urem17(int a, unsigned b);
unsigned long long urem33(long a, unsigned long b);
int urem9(int a, int b);
long srem17(int a, unsigned b);
unsigned long long srem33(long a, unsigned long b);
int srem9(int a, int b);
long select17(int a, unsigned b);
long loop17(int a, int n);

/* Tells main how to adapt the second operand: SHIFT masks it below the width, DIVIDE makes it odd
   for the 9-bit call, PLAIN passes it unchanged. */
enum Kind { PLAIN, SHIFT, DIVIDE };
static const struct Op {
    const char *name;
    enum Kind kind;
    long (*at17)(int, unsigned);
    unsigned long long (*at33)(long, unsigned long);
    int (*at9)(int, int);
} Ops[] = {
    {"add", PLAIN, add17, add33, add9},
    {"sub", PLAIN, sub17, sub33, sub9},
    {"mul", PLAIN, mul17, mul33, mul9},
    {"and", PLAIN, and17, and33, and9},
    {"or", PLAIN, or17, or33, or9},
    {"xor", PLAIN, xor17, xor33, xor9},
    {"shl", SHIFT, shl17, shl33, shl9},
    {"lshr", SHIFT, lshr17, lshr33, lshr9},
    {"ashr", SHIFT, ashr17, ashr33, ashr9},
    {"udiv", DIVIDE, udiv17, udiv33, udiv9},
    {"sdiv", DIVIDE, sdiv17, sdiv33, sdiv9},
    {"urem", DIVIDE, urem17, urem33, urem9},
    {"srem", DIVIDE, srem17, srem33, srem9},
};

static const int A[] = {0, 1, -1, 300, -300, 32767, -32768, 255, -7};
static const unsigned B[] = {1, 2, 3, 7, 15, 16, 300, 32768, 65535};
/* The lowest 32-bit value is written as a difference because 2147483648 doesn't fit a 32-bit long. */
static const long LA[] = {0, 1, -1, 2147483647L, -2147483647L - 1, 70000L, -70000L};
static const unsigned long LB[] = {1, 3, 31, 32, 4294967295UL, 2147483648UL, 100000UL};

int main(void)
{
    for (unsigned k = 0; k < sizeof Ops / sizeof Ops[0]; k++) {
        const struct Op *o = &Ops[k];
        int shift = o->kind == SHIFT;
        printf("%s", o->name);
        /* The literal bounds are the lengths of A and B (9), and below of LA and LB (7); they must
           change with the tables. */
        for (int i = 0; i < 9; i++)
            for (int j = 0; j < 9; j++)
                printf(" %ld", o->at17(A[i], shift ? B[j] & 15 : B[j]));
        for (int i = 0; i < 7; i++)
            for (int j = 0; j < 7; j++)
                printf(" %llu", o->at33(LA[i], shift ? LB[j] & 31 : LB[j]));
        /* The mask 7 keeps shifts under 9, so 300 becomes 4. For divisors, 32768 has nine zero low
           bits; | 1 makes them 1. */
        for (int i = 0; i < 9; i++)
            for (int j = 0; j < 9; j++)
                printf(" %d", o->at9(A[i], (int)(shift ? B[j] & 7 : o->kind == DIVIDE ? B[j] | 1 : B[j])));
        printf("\n");
    }
    /* The mask keeps loop17's count within 0 to 15: 16 gives 0 and 65535 gives 15. */
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld %ld", select17(A[i], B[j]), loop17(A[i], (int)(B[j] & 15)));
    printf("\n");
    return 0;
}
