/* Calls the functions of oddwidths.ll over a table of operands. */
#include <stdio.h>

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

static const int A[] = {0, 1, -1, 300, -300, 32767, -32768, 255, -7};
static const unsigned B[] = {1, 2, 3, 7, 15, 16, 300, 32768, 65535};
static const long LA[] = {0, 1, -1, 2147483647L, -2147483647L - 1, 70000L, -70000L};
static const unsigned long LB[] = {1, 3, 31, 32, 4294967295UL, 2147483648UL, 100000UL};

int main(void)
{
    printf("add");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", add17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", add33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", add9(A[i], (int)B[j]));
    printf("\n");
    printf("sub");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", sub17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", sub33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", sub9(A[i], (int)B[j]));
    printf("\n");
    printf("mul");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", mul17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", mul33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", mul9(A[i], (int)B[j]));
    printf("\n");
    printf("and");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", and17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", and33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", and9(A[i], (int)B[j]));
    printf("\n");
    printf("or");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", or17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", or33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", or9(A[i], (int)B[j]));
    printf("\n");
    printf("xor");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", xor17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", xor33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", xor9(A[i], (int)B[j]));
    printf("\n");
    printf("shl");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", shl17(A[i], B[j] & 15));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", shl33(LA[i], LB[j] & 31));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", shl9(A[i], (int)(B[j] & 7)));
    printf("\n");
    printf("lshr");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", lshr17(A[i], B[j] & 15));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", lshr33(LA[i], LB[j] & 31));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", lshr9(A[i], (int)(B[j] & 7)));
    printf("\n");
    printf("ashr");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", ashr17(A[i], B[j] & 15));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", ashr33(LA[i], LB[j] & 31));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", ashr9(A[i], (int)(B[j] & 7)));
    printf("\n");
    printf("udiv");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", udiv17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", udiv33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", udiv9(A[i], (int)(B[j] | 1)));
    printf("\n");
    printf("sdiv");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", sdiv17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", sdiv33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", sdiv9(A[i], (int)(B[j] | 1)));
    printf("\n");
    printf("urem");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", urem17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", urem33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", urem9(A[i], (int)(B[j] | 1)));
    printf("\n");
    printf("srem");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld", srem17(A[i], B[j]));
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            printf(" %llu", srem33(LA[i], LB[j]));
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %d", srem9(A[i], (int)(B[j] | 1)));
    printf("\n");
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            printf(" %ld %ld", select17(A[i], B[j]), loop17(A[i], (int)(B[j] & 15)));
    printf("\n");
    return 0;
}
