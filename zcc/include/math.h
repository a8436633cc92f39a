/* math.h for zcc. float is IEEE single, double and long double are both
   IEEE double; every operation is done by the soft-float run time, always
   rounding to nearest even. Errors are reported through errno only. */
#ifndef _ZCC_MATH_H
#define _ZCC_MATH_H

/* Declares the floating-point functions and supplies the classification and comparison macros,
   which expand to compiler builtins instead of library calls. Most functions come from two
   generator macros that produce the double, float and long double forms together. Those with other
   argument or result types are written out one by one. */
typedef float float_t;
typedef double double_t;

#define HUGE_VAL (__builtin_huge_val())
#define HUGE_VALF (__builtin_huge_valf())
#define HUGE_VALL (__builtin_huge_vall())
#define INFINITY (__builtin_inff())
#define NAN (__builtin_nanf(""))

#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4

/* Built from the compiler's own __INT_MAX__, so limits.h is not needed; with a 16-bit int it is
   -32767 - 1 = -32768. FP_ILOGBNAN has the same value, so the result alone cannot tell zero from
   NaN. */
#define FP_ILOGB0 (-__INT_MAX__ - 1)
#define FP_ILOGBNAN (-__INT_MAX__ - 1)

#define MATH_ERRNO 1
#define MATH_ERREXCEPT 2
/* Testing this against MATH_ERREXCEPT gives 1 & 2 = 0, so portable code knows to check errno, not
   exception flags. */
#define math_errhandling MATH_ERRNO

/* The builtin takes its answers in the order NaN, infinite, normal, subnormal, zero. That differs
   from the numeric order of the FP_ constants, so the arguments must not be sorted. */
#define fpclassify(x) __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x)
#define isnan(x) __builtin_isnan(x)
#define isinf(x) __builtin_isinf(x)
#define isfinite(x) __builtin_isfinite(x)
#define isnormal(x) __builtin_isnormal(x)
#define signbit(x) __builtin_signbit(x)
/* These comparisons are false when either operand is NaN, islessgreater included; only isunordered
   is then true. */
#define isgreater(x, y) __builtin_isgreater(x, y)
#define isgreaterequal(x, y) __builtin_isgreaterequal(x, y)
#define isless(x, y) __builtin_isless(x, y)
#define islessequal(x, y) __builtin_islessequal(x, y)
#define islessgreater(x, y) __builtin_islessgreater(x, y)
#define isunordered(x, y) __builtin_isunordered(x, y)

#define MAXFLOAT 3.40282347e+38F
/* The constants have more digits than a double holds and no suffix, so they are doubles and pull
   float expressions up to double. */
#define M_E 2.7182818284590452354
#define M_LOG2E 1.4426950408889634074
#define M_LOG10E 0.43429448190325182765
#define M_LN2 0.69314718055994530942
#define M_LN10 2.30258509299404568402
#define M_PI 3.14159265358979323846
#define M_PI_2 1.57079632679489661923
#define M_PI_4 0.78539816339744830962
#define M_1_PI 0.31830988618379067154
#define M_2_PI 0.63661977236758134308
#define M_2_SQRTPI 1.12837916709551257390
#define M_SQRT2 1.41421356237309504880
#define M_SQRT1_2 0.70710678118654752440

/* The sign of the last lgamma result. */
extern int signgam;

/* Each function in its three forms: double, float (f) and long double (l). */
#define _ZCC_MATH1(name) double name(double); float name##f(float); long double name##l(long double);
/* The name is pasted to its suffix: _ZCC_MATH2(pow) declares pow, powf and powl. The semicolons
   are inside the macro, so uses need none. */
#define _ZCC_MATH2(name) double name(double, double); float name##f(float, float); \
    long double name##l(long double, long double);
_ZCC_MATH1(acos) _ZCC_MATH1(asin) _ZCC_MATH1(atan) _ZCC_MATH2(atan2)
_ZCC_MATH1(cos) _ZCC_MATH1(sin) _ZCC_MATH1(tan)
_ZCC_MATH1(acosh) _ZCC_MATH1(asinh) _ZCC_MATH1(atanh)
_ZCC_MATH1(cosh) _ZCC_MATH1(sinh) _ZCC_MATH1(tanh)
_ZCC_MATH1(exp) _ZCC_MATH1(exp2) _ZCC_MATH1(expm1)
_ZCC_MATH1(log) _ZCC_MATH1(log10) _ZCC_MATH1(log1p) _ZCC_MATH1(log2) _ZCC_MATH1(logb)
_ZCC_MATH1(cbrt) _ZCC_MATH1(fabs) _ZCC_MATH2(hypot) _ZCC_MATH2(pow) _ZCC_MATH1(sqrt)
_ZCC_MATH1(erf) _ZCC_MATH1(erfc) _ZCC_MATH1(lgamma) _ZCC_MATH1(tgamma)
_ZCC_MATH1(ceil) _ZCC_MATH1(floor) _ZCC_MATH1(nearbyint) _ZCC_MATH1(rint)
_ZCC_MATH1(round) _ZCC_MATH1(trunc)
_ZCC_MATH2(fmod) _ZCC_MATH2(remainder) _ZCC_MATH2(copysign) _ZCC_MATH2(nextafter)
_ZCC_MATH2(fdim) _ZCC_MATH2(fmax) _ZCC_MATH2(fmin)
#undef _ZCC_MATH1
#undef _ZCC_MATH2

double frexp(double, int *);
float frexpf(float, int *);
long double frexpl(long double, int *);
double ldexp(double, int);
float ldexpf(float, int);
long double ldexpl(long double, int);
double scalbn(double, int);
float scalbnf(float, int);
long double scalbnl(long double, int);
/* The exponent is a 32-bit long here, while scalbn takes a 16-bit int that ends at 32767. */
double scalbln(double, long);
float scalblnf(float, long);
long double scalblnl(long double, long);
int ilogb(double);
int ilogbf(float);
int ilogbl(long double);
double modf(double, double *);
float modff(float, float *);
long double modfl(long double, long double *);
double remquo(double, double, int *);
float remquof(float, float, int *);
long double remquol(long double, long double, int *);
long lrint(double);
long lrintf(float);
long lrintl(long double);
long long llrint(double);
long long llrintf(float);
long long llrintl(long double);
/* Halves go away from zero, unlike lrint under rounding to nearest even: 2.5 gives 3 here and 2
   there. */
long lround(double);
long lroundf(float);
long lroundl(long double);
long long llround(double);
long long llroundf(float);
long long llroundl(long double);
/* The second argument is long double in all three forms, so the two-argument macro cannot declare
   them. */
double nexttoward(double, long double);
float nexttowardf(float, long double);
long double nexttowardl(long double, long double);
double fma(double, double, double);
float fmaf(float, float, float);
long double fmal(long double, long double, long double);
double nan(const char *);
float nanf(const char *);
long double nanl(const char *);

#endif
