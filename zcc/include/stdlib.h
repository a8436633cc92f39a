/* stdlib.h for zcc: the heap is the machine's own, between the data and the
   stack. */
#ifndef _ZCC_STDLIB_H
#define _ZCC_STDLIB_H
#include <stddef.h>
#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
/* The smallest limit the C standard permits; it fits even a 16-bit int. */
#define RAND_MAX 32767
/* Division truncates toward zero and rem takes the dividend's sign: -7 by 2 gives quot -3, rem -1. */
typedef struct { int quot, rem; } div_t;
typedef struct { long quot, rem; } ldiv_t;
typedef struct { long long quot, rem; } lldiv_t;
void *malloc(size_t size);
void *calloc(size_t count, size_t size);
/* On failure the old block stays allocated, so keep p until the result is known to be non-null. */
void *realloc(void *p, size_t size);
void free(void *p);
int atoi(const char *s);
long atol(const char *s);
long long atoll(const char *s);
long strtol(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
long long strtoll(const char *s, char **end, int base);
unsigned long long strtoull(const char *s, char **end, int base);
/* With no number at s, *end is set to s and the result is 0. An exponent letter without digits is
   left unread: "1e+" gives 1 with *end at the e. */
double strtod(const char *s, char **end);
float strtof(const char *s, char **end);
long double strtold(const char *s, char **end);
double atof(const char *s);
int abs(int v);
long labs(long v);
long long llabs(long long v);
div_t div(int a, int b);
ldiv_t ldiv(long a, long b);
void qsort(void *base, size_t count, size_t size, int (*cmp)(const void *, const void *));
void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*cmp)(const void *, const void *));
int rand(void);
void srand(unsigned seed);
_Noreturn void exit(int status);
_Noreturn void _Exit(int status);
_Noreturn void abort(void);
int atexit(void (*fn)(void));
char *getenv(const char *name);
int system(const char *command);
#endif
