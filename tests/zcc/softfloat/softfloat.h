/* The soft-float run-time's entry points (zcc/lib/softfloat.c), for the
   programs that call them directly: operands by address, result first. */
#include <stdint.h>

/* Declares arithmetic, comparison and conversion on single and double precision values held as
   uint32_t and uint64_t bit patterns, so a caller needs no floating type. Results come back
   through r, except those of the comparisons, which are returned. */
void __zcc_fadd32(uint32_t *r, const uint32_t *a, const uint32_t *b);
void __zcc_fsub32(uint32_t *r, const uint32_t *a, const uint32_t *b);
void __zcc_fmul32(uint32_t *r, const uint32_t *a, const uint32_t *b);
void __zcc_fdiv32(uint32_t *r, const uint32_t *a, const uint32_t *b);
void __zcc_frem32(uint32_t *r, const uint32_t *a, const uint32_t *b);
void __zcc_fadd64(uint64_t *r, const uint64_t *a, const uint64_t *b);
void __zcc_fsub64(uint64_t *r, const uint64_t *a, const uint64_t *b);
void __zcc_fmul64(uint64_t *r, const uint64_t *a, const uint64_t *b);
void __zcc_fdiv64(uint64_t *r, const uint64_t *a, const uint64_t *b);
void __zcc_frem64(uint64_t *r, const uint64_t *a, const uint64_t *b);
/* The predicate is passed by value, unlike the operands; onzok.c runs it from 0 to 15. */
int __zcc_fcmp32(const uint32_t *a, const uint32_t *b, int pred);
int __zcc_fcmp64(const uint64_t *a, const uint64_t *b, int pred);
/* The two formats convert into each other here: fext widens single to double, ftrunc narrows
   double to single. */
void __zcc_fext(uint64_t *r, const uint32_t *a);
void __zcc_ftrunc(uint32_t *r, const uint64_t *a);
/* The number in these names is the width of the floating result; the integer is 64 bits wide in
   all four, so a narrower one must be extended before its address is passed. */
void __zcc_sitof32(uint32_t *r, const int64_t *a);
void __zcc_uitof32(uint32_t *r, const uint64_t *a);
void __zcc_sitof64(uint64_t *r, const int64_t *a);
void __zcc_uitof64(uint64_t *r, const uint64_t *a);
/* Here the number is the width of the floating source, and the integer result again fills 64 bits. */
void __zcc_f32tosi(int64_t *r, const uint32_t *a);
void __zcc_f32toui(uint64_t *r, const uint32_t *a);
void __zcc_f64tosi(int64_t *r, const uint64_t *a);
void __zcc_f64toui(uint64_t *r, const uint64_t *a);
void __zcc_fsqrt32(uint32_t *r, const uint32_t *a);
void __zcc_fsqrt64(uint64_t *r, const uint64_t *a);
void __zcc_fma32(uint32_t *r, const uint32_t *a, const uint32_t *b, const uint32_t *c);
void __zcc_fma64(uint64_t *r, const uint64_t *a, const uint64_t *b, const uint64_t *c);
