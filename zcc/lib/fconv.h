/* Conversions between text and IEEE floating point for the C library's
   printf, scanf and strtod families. They work on the bit patterns with
   integer arithmetic only, so the same file also builds with the host's C
   compiler and can be checked against the host's own printf and strtod. */
#ifndef ZC_FCONV_H
#define ZC_FCONV_H
#include <stddef.h>
#include <stdint.h>

/* printf's flags. */
enum { FlagMinus = 1, FlagPlus = 2, FlagSpace = 4, FlagHash = 8, FlagZero = 16 };

typedef void (*zc_put_fn)(void *ctx, const char *p, size_t n);

/* Prints the double with the given bits for conversion conv (one of
   f F e E g G a A) with printf's flags, width and precision (-1: none).
   Returns the number of characters written through put. */
long __zc_put_double(zc_put_fn put, void *ctx, uint64_t bits, char conv, int flags, int width, int prec);

/* Reads a floating-point number as strtod does; single selects float.
   Returns the bits (a float's in the low 32); *range is set to 1 on
   overflow or on an inexact tiny result, else 0. */
uint64_t __zc_strto_bits(const char *s, char **end, int single, int *range);

/* printf's and scanf's way to the two above. zcc sets both to null in a
   program where no float or double and no floating conversion in a string
   appears, so that such a program carries none of this code. */
extern long (*__zc_float_print)(zc_put_fn put, void *ctx, uint64_t bits, char conv, int flags, int width, int prec);
extern uint64_t (*__zc_float_scan)(const char *s, char **end, int single, int *range);
#endif
