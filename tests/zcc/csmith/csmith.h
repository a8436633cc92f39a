/* Run-time header for csmith's random programs, written for zcc: the safe
   arithmetic functions return their first operand wherever C would be
   undefined, judged with zok's widths (int 16 bits: narrow operands promote
   to a 16-bit int). Arithmetic is done in a wider type before the check. */
#ifndef ZCC_CSMITH_H
#define ZCC_CSMITH_H
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <limits.h>
#include <float.h>

/* All zero until crc32_gentab fills it, so that call must come before any hashing; with a zero
   table the hashed bytes would no longer reach the checksum. */
static uint32_t crc32_tab[256];
/* Running CRC, shared by every hashing function here and kept in its uninverted form. Code that
   reports it XORs with 0xFFFFFFFF first. Bytes are folded in one after another, so changing the
   order of the hashing calls changes the result. */
static uint32_t crc32_context = 0xFFFFFFFFUL;

/* Precomputes the effect of each possible byte for the bit-reflected CRC-32. Index 128, for
   example, shifts down to 1 in seven rounds and the eighth turns it into 0xEDB88320, which becomes
   crc32_tab[128]. */
static void crc32_gentab(void)
{
    for (int i = 0; i < 256; i++) {
        uint32_t crc = (uint32_t)i;
        /* One round per bit of the index, lowest bit first; the polynomial is XORed in only when
           the bit shifted out was 1. */
        for (int j = 8; j > 0; j--)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320UL : crc >> 1;
        crc32_tab[i] = crc;
    }
}

static void crc32_byte(uint8_t b)
{
    /* The low byte of the state, mixed with b, picks the table entry, and the other three bytes
       move down. Masking with 0xFF keeps the index within the 256 entries. */
    crc32_context = ((crc32_context >> 8) & 0x00FFFFFFUL) ^ crc32_tab[(crc32_context ^ b) & 0xFF];
}

/* Feeds the value lowest byte first by shifting, so the result doesn't depend on the byte order of
   the machine. Eight bytes go in whatever the width of the original variable. */
static void crc32_8bytes(uint64_t val)
{
    for (int i = 0; i < 8; i++)
        crc32_byte((uint8_t)(val >> (i * 8)));
}

/* The conversion to uint64_t sign-extends signed arguments: an int8_t of -1 is hashed as eight
   0xFF bytes. The flag controls printing only, so the final checksum is the same with or without
   the trace. */
static void transparent_crc(uint64_t val, const char *vname, int flag)
{
    crc32_8bytes(val);
    /* Prints the inverted value without storing it, so hashing can carry on from the same state. */
    if (flag)
        printf("...checksum after hashing %s : %lX\n", vname, (unsigned long)(crc32_context ^ 0xFFFFFFFFUL));
}

/* Hashes an object's bytes in memory order, so unlike transparent_crc the result depends on how
   the target lays the object out. An nbytes of zero or less adds nothing. */
static void transparent_crc_bytes(const char *ptr, int nbytes, const char *vname, int flag)
{
    for (int i = 0; i < nbytes; i++)
        crc32_byte((uint8_t)ptr[i]);
    if (flag)
        printf("...checksum after hashing %s : %lX\n", vname, (unsigned long)(crc32_context ^ 0xFFFFFFFFUL));
}

static void platform_main_begin(void) {}

/* Expects a CRC that has already been inverted and prints it as it stands. This line appears
   whatever the flag says. */
static void platform_main_end(uint32_t crc, int flag)
{
    (void)flag;
    printf("checksum = %lX\n", (unsigned long)crc);
}

/* -(-128) is 128, which int8_t can't hold, so INT8_MIN comes back unchanged. */
static int8_t safe_unary_minus_func_int8_t_s(int8_t si) { return si == INT8_MIN ? si : (int8_t)-si; }
/* The cast on a makes the whole sum 64-bit, so r is exact: 100 + 100 gives 200, above 127, and 100
   is returned, while 100 + 27 passes. */
static int8_t safe_add_func_int8_t_s_s(int8_t a, int8_t b) { int64_t r = (int64_t)a + b; return r > INT8_MAX || r < INT8_MIN ? a : (int8_t)r; }
static int8_t safe_sub_func_int8_t_s_s(int8_t a, int8_t b) { int64_t r = (int64_t)a - b; return r > INT8_MAX || r < INT8_MIN ? a : (int8_t)r; }
/* The bounds are inclusive: -16 * 8 = -128 is kept, but 16 * 8 = 128 is not and returns 16. */
static int8_t safe_mul_func_int8_t_s_s(int8_t a, int8_t b) { int64_t r = (int64_t)a * b; return r > INT8_MAX || r < INT8_MIN ? a : (int8_t)r; }
/* Besides a zero divisor, INT8_MIN with -1 is caught because the quotient 128 is out of range; the
   result is then -128, not the arithmetic remainder 0. */
static int8_t safe_mod_func_int8_t_s_s(int8_t a, int8_t b) { return (b == 0 || (a == INT8_MIN && b == -1)) ? a : (int8_t)(a % b); }
static int8_t safe_div_func_int8_t_s_s(int8_t a, int8_t b) { return (b == 0 || (a == INT8_MIN && b == -1)) ? a : (int8_t)(a / b); }
/* The count is checked before INT8_MAX >> b is evaluated, so that shift always has a valid count.
   With b = 1 the limit is 63: 63 becomes 126, while 64 is returned unchanged. */
static int8_t safe_lshift_func_int8_t_s_s(int8_t a, int b) { return (a < 0 || b < 0 || b >= 8 || a > (INT8_MAX >> b)) ? a : (int8_t)(a << b); }
/* An unsigned count needs no test below zero; a negative int passed here converts to a large value
   and fails b >= 8. */
static int8_t safe_lshift_func_int8_t_s_u(int8_t a, unsigned int b) { return (a < 0 || b >= 8 || a > (INT8_MAX >> b)) ? a : (int8_t)(a << b); }
/* The limit is 16, the width of the promoted operand, not 8 as for the left shift. Counts 8 to 15
   are therefore carried out and give 0 for a non-negative a. */
static int8_t safe_rshift_func_int8_t_s_s(int8_t a, int b) { return (a < 0 || b < 0 || b >= 16) ? a : (int8_t)(a >> b); }
static int8_t safe_rshift_func_int8_t_s_u(int8_t a, unsigned int b) { return (a < 0 || b >= 16) ? a : (int8_t)(a >> b); }
static int16_t safe_unary_minus_func_int16_t_s(int16_t si) { return si == INT16_MIN ? si : (int16_t)-si; }
static int16_t safe_add_func_int16_t_s_s(int16_t a, int16_t b) { int64_t r = (int64_t)a + b; return r > INT16_MAX || r < INT16_MIN ? a : (int16_t)r; }
static int16_t safe_sub_func_int16_t_s_s(int16_t a, int16_t b) { int64_t r = (int64_t)a - b; return r > INT16_MAX || r < INT16_MIN ? a : (int16_t)r; }
/* Without the 64-bit cast a 16-bit int would overflow before the range test: 300 * 200 = 60000
   exceeds 32767, so 300 is returned. */
static int16_t safe_mul_func_int16_t_s_s(int16_t a, int16_t b) { int64_t r = (int64_t)a * b; return r > INT16_MAX || r < INT16_MIN ? a : (int16_t)r; }
static int16_t safe_mod_func_int16_t_s_s(int16_t a, int16_t b) { return (b == 0 || (a == INT16_MIN && b == -1)) ? a : (int16_t)(a % b); }
static int16_t safe_div_func_int16_t_s_s(int16_t a, int16_t b) { return (b == 0 || (a == INT16_MIN && b == -1)) ? a : (int16_t)(a / b); }
static int16_t safe_lshift_func_int16_t_s_s(int16_t a, int b) { return (a < 0 || b < 0 || b >= 16 || a > (INT16_MAX >> b)) ? a : (int16_t)(a << b); }
static int16_t safe_lshift_func_int16_t_s_u(int16_t a, unsigned int b) { return (a < 0 || b >= 16 || a > (INT16_MAX >> b)) ? a : (int16_t)(a << b); }
static int16_t safe_rshift_func_int16_t_s_s(int16_t a, int b) { return (a < 0 || b < 0 || b >= 16) ? a : (int16_t)(a >> b); }
static int16_t safe_rshift_func_int16_t_s_u(int16_t a, unsigned int b) { return (a < 0 || b >= 16) ? a : (int16_t)(a >> b); }
static int32_t safe_unary_minus_func_int32_t_s(int32_t si) { return si == INT32_MIN ? si : (int32_t)-si; }
static int32_t safe_add_func_int32_t_s_s(int32_t a, int32_t b) { int64_t r = (int64_t)a + b; return r > INT32_MAX || r < INT32_MIN ? a : (int32_t)r; }
static int32_t safe_sub_func_int32_t_s_s(int32_t a, int32_t b) { int64_t r = (int64_t)a - b; return r > INT32_MAX || r < INT32_MIN ? a : (int32_t)r; }
/* 64 bits still suffice here: the largest magnitude, INT32_MIN squared, is 2 to the power 62. */
static int32_t safe_mul_func_int32_t_s_s(int32_t a, int32_t b) { int64_t r = (int64_t)a * b; return r > INT32_MAX || r < INT32_MIN ? a : (int32_t)r; }
static int32_t safe_mod_func_int32_t_s_s(int32_t a, int32_t b) { return (b == 0 || (a == INT32_MIN && b == -1)) ? a : (int32_t)(a % b); }
static int32_t safe_div_func_int32_t_s_s(int32_t a, int32_t b) { return (b == 0 || (a == INT32_MIN && b == -1)) ? a : (int32_t)(a / b); }
static int32_t safe_lshift_func_int32_t_s_s(int32_t a, int b) { return (a < 0 || b < 0 || b >= 32 || a > (INT32_MAX >> b)) ? a : (int32_t)(a << b); }
static int32_t safe_lshift_func_int32_t_s_u(int32_t a, unsigned int b) { return (a < 0 || b >= 32 || a > (INT32_MAX >> b)) ? a : (int32_t)(a << b); }
static int32_t safe_rshift_func_int32_t_s_s(int32_t a, int b) { return (a < 0 || b < 0 || b >= 32) ? a : (int32_t)(a >> b); }
static int32_t safe_rshift_func_int32_t_s_u(int32_t a, unsigned int b) { return (a < 0 || b >= 32) ? a : (int32_t)(a >> b); }
static int64_t safe_unary_minus_func_int64_t_s(int64_t si) { return si == INT64_MIN ? si : (int64_t)-si; }
/* No wider type is used for 64-bit operands, so the limit is rearranged and tested before adding.
   The sign of a selects the side, which keeps INT64_MAX - a and INT64_MIN - a themselves from
   overflowing. */
static int64_t safe_add_func_int64_t_s_s(int64_t a, int64_t b) { return (a > 0 && b > INT64_MAX - a) || (a < 0 && b < INT64_MIN - a) ? a : a + b; }
/* For a = 0 and b = INT64_MIN the limit INT64_MAX + b is -1; 0 exceeds it, so 0 is returned. */
static int64_t safe_sub_func_int64_t_s_s(int64_t a, int64_t b) { return (b < 0 && a > INT64_MAX + b) || (b > 0 && a < INT64_MIN + b) ? a : a - b; }
/* One test per sign combination, each dividing the limit by an operand already known to be
   non-zero. INT64_MIN is divided only by positive values, so the check can't overflow. For a = -1
   and b = INT64_MIN, b lies below INT64_MAX / -1 and -1 is returned. */
static int64_t safe_mul_func_int64_t_s_s(int64_t a, int64_t b) { return ((a > 0 && b > 0 && a > INT64_MAX / b) || (a > 0 && b <= 0 && b < INT64_MIN / a) || (a <= 0 && b > 0 && a < INT64_MIN / b) || (a < 0 && b <= 0 && a != 0 && b < INT64_MAX / a)) ? a : a * b; }
static int64_t safe_mod_func_int64_t_s_s(int64_t a, int64_t b) { return (b == 0 || (a == INT64_MIN && b == -1)) ? a : (int64_t)(a % b); }
static int64_t safe_div_func_int64_t_s_s(int64_t a, int64_t b) { return (b == 0 || (a == INT64_MIN && b == -1)) ? a : (int64_t)(a / b); }
static int64_t safe_lshift_func_int64_t_s_s(int64_t a, int b) { return (a < 0 || b < 0 || b >= 64 || a > (INT64_MAX >> b)) ? a : (int64_t)(a << b); }
static int64_t safe_lshift_func_int64_t_s_u(int64_t a, unsigned int b) { return (a < 0 || b >= 64 || a > (INT64_MAX >> b)) ? a : (int64_t)(a << b); }
static int64_t safe_rshift_func_int64_t_s_s(int64_t a, int b) { return (a < 0 || b < 0 || b >= 64) ? a : (int64_t)(a >> b); }
static int64_t safe_rshift_func_int64_t_s_u(int64_t a, unsigned int b) { return (a < 0 || b >= 64) ? a : (int64_t)(a >> b); }
/* Unsigned results wrap instead of being range-checked: the cast keeps the low byte, so 1 becomes
   255. */
static uint8_t safe_unary_minus_func_uint8_t_u(uint8_t ui) { return (uint8_t)(0 - (unsigned int)ui); }
static uint8_t safe_add_func_uint8_t_u_u(uint8_t a, uint8_t b) { return (uint8_t)((unsigned int)a + (unsigned int)b); }
static uint8_t safe_sub_func_uint8_t_u_u(uint8_t a, uint8_t b) { return (uint8_t)((unsigned int)a - (unsigned int)b); }
/* Unsigned operands matter even for bytes: 255 * 255 = 65025 would overflow a signed 16-bit int.
   The result is then cut to 8 bits, so 20 * 20 = 400 gives 144. */
static uint8_t safe_mul_func_uint8_t_u_u(uint8_t a, uint8_t b) { return (uint8_t)((unsigned int)a * (unsigned int)b); }
static uint8_t safe_mod_func_uint8_t_u_u(uint8_t a, uint8_t b) { return b == 0 ? a : (uint8_t)(a % b); }
static uint8_t safe_div_func_uint8_t_u_u(uint8_t a, uint8_t b) { return b == 0 ? a : (uint8_t)(a / b); }
/* Counts up to 15 are allowed, and bits pushed past the low byte are dropped: 0x81 << 1 gives 2,
   and a count of 8 or more gives 0. */
static uint8_t safe_lshift_func_uint8_t_u_s(uint8_t a, int b) { return (b < 0 || b >= 16) ? a : (uint8_t)((unsigned int)a << b); }
static uint8_t safe_lshift_func_uint8_t_u_u(uint8_t a, unsigned int b) { return b >= 16 ? a : (uint8_t)((unsigned int)a << b); }
static uint8_t safe_rshift_func_uint8_t_u_s(uint8_t a, int b) { return (b < 0 || b >= 16) ? a : (uint8_t)(a >> b); }
static uint8_t safe_rshift_func_uint8_t_u_u(uint8_t a, unsigned int b) { return b >= 16 ? a : (uint8_t)(a >> b); }
static uint16_t safe_unary_minus_func_uint16_t_u(uint16_t ui) { return (uint16_t)(0 - (unsigned int)ui); }
static uint16_t safe_add_func_uint16_t_u_u(uint16_t a, uint16_t b) { return (uint16_t)((unsigned int)a + (unsigned int)b); }
static uint16_t safe_sub_func_uint16_t_u_u(uint16_t a, uint16_t b) { return (uint16_t)((unsigned int)a - (unsigned int)b); }
/* Where int is wider than 16 bits, uint16_t would promote to signed int and 65535 * 65535 could
   overflow; the casts keep the product unsigned. */
static uint16_t safe_mul_func_uint16_t_u_u(uint16_t a, uint16_t b) { return (uint16_t)((unsigned int)a * (unsigned int)b); }
static uint16_t safe_mod_func_uint16_t_u_u(uint16_t a, uint16_t b) { return b == 0 ? a : (uint16_t)(a % b); }
static uint16_t safe_div_func_uint16_t_u_u(uint16_t a, uint16_t b) { return b == 0 ? a : (uint16_t)(a / b); }
static uint16_t safe_lshift_func_uint16_t_u_s(uint16_t a, int b) { return (b < 0 || b >= 16) ? a : (uint16_t)((unsigned int)a << b); }
static uint16_t safe_lshift_func_uint16_t_u_u(uint16_t a, unsigned int b) { return b >= 16 ? a : (uint16_t)((unsigned int)a << b); }
static uint16_t safe_rshift_func_uint16_t_u_s(uint16_t a, int b) { return (b < 0 || b >= 16) ? a : (uint16_t)(a >> b); }
static uint16_t safe_rshift_func_uint16_t_u_u(uint16_t a, unsigned int b) { return b >= 16 ? a : (uint16_t)(a >> b); }
static uint32_t safe_unary_minus_func_uint32_t_u(uint32_t ui) { return (uint32_t)(0 - (uint32_t)ui); }
static uint32_t safe_add_func_uint32_t_u_u(uint32_t a, uint32_t b) { return (uint32_t)((uint32_t)a + (uint32_t)b); }
static uint32_t safe_sub_func_uint32_t_u_u(uint32_t a, uint32_t b) { return (uint32_t)((uint32_t)a - (uint32_t)b); }
static uint32_t safe_mul_func_uint32_t_u_u(uint32_t a, uint32_t b) { return (uint32_t)((uint32_t)a * (uint32_t)b); }
static uint32_t safe_mod_func_uint32_t_u_u(uint32_t a, uint32_t b) { return b == 0 ? a : (uint32_t)(a % b); }
static uint32_t safe_div_func_uint32_t_u_u(uint32_t a, uint32_t b) { return b == 0 ? a : (uint32_t)(a / b); }
/* The count limit follows the operand's own width from here on: 32 for these functions, 64 for the
   uint64_t ones. */
static uint32_t safe_lshift_func_uint32_t_u_s(uint32_t a, int b) { return (b < 0 || b >= 32) ? a : (uint32_t)((uint32_t)a << b); }
static uint32_t safe_lshift_func_uint32_t_u_u(uint32_t a, unsigned int b) { return b >= 32 ? a : (uint32_t)((uint32_t)a << b); }
static uint32_t safe_rshift_func_uint32_t_u_s(uint32_t a, int b) { return (b < 0 || b >= 32) ? a : (uint32_t)(a >> b); }
static uint32_t safe_rshift_func_uint32_t_u_u(uint32_t a, unsigned int b) { return b >= 32 ? a : (uint32_t)(a >> b); }
static uint64_t safe_unary_minus_func_uint64_t_u(uint64_t ui) { return (uint64_t)(0 - (uint64_t)ui); }
static uint64_t safe_add_func_uint64_t_u_u(uint64_t a, uint64_t b) { return (uint64_t)((uint64_t)a + (uint64_t)b); }
static uint64_t safe_sub_func_uint64_t_u_u(uint64_t a, uint64_t b) { return (uint64_t)((uint64_t)a - (uint64_t)b); }
static uint64_t safe_mul_func_uint64_t_u_u(uint64_t a, uint64_t b) { return (uint64_t)((uint64_t)a * (uint64_t)b); }
static uint64_t safe_mod_func_uint64_t_u_u(uint64_t a, uint64_t b) { return b == 0 ? a : (uint64_t)(a % b); }
static uint64_t safe_div_func_uint64_t_u_u(uint64_t a, uint64_t b) { return b == 0 ? a : (uint64_t)(a / b); }
static uint64_t safe_lshift_func_uint64_t_u_s(uint64_t a, int b) { return (b < 0 || b >= 64) ? a : (uint64_t)((uint64_t)a << b); }
static uint64_t safe_lshift_func_uint64_t_u_u(uint64_t a, unsigned int b) { return b >= 64 ? a : (uint64_t)((uint64_t)a << b); }
static uint64_t safe_rshift_func_uint64_t_u_s(uint64_t a, int b) { return (b < 0 || b >= 64) ? a : (uint64_t)(a >> b); }
static uint64_t safe_rshift_func_uint64_t_u_u(uint64_t a, unsigned int b) { return b >= 64 ? a : (uint64_t)(a >> b); }

/* float (csmith --float): an operation whose result would leave the finite
   range, or a division by a number too small, returns the first operand. */
static float safe_add_func_float_f_f(float a, float b)
{
    /* Compares half the sum with half of FLT_MAX, because the full sum could become infinite
       before it was tested. FLT_MAX + FLT_MAX halves to FLT_MAX, over the limit, so a is returned. */
    return __builtin_fabsf(0.5f * a + 0.5f * b) > 0.5f * FLT_MAX ? a : a + b;
}
static float safe_sub_func_float_f_f(float a, float b)
{
    return __builtin_fabsf(0.5f * a - 0.5f * b) > 0.5f * FLT_MAX ? a : a - b;
}
static float safe_mul_func_float_f_f(float a, float b)
{
    /* When |a| is at most 1 the product can't exceed |b|, so the division is made only for larger
       a, where its quotient stays finite. */
    return __builtin_fabsf(a) > 1.0f && __builtin_fabsf(b) > FLT_MAX / __builtin_fabsf(a) ? a : a * b;
}
static float safe_div_func_float_f_f(float a, float b)
{
    /* Only a divisor below 1 in magnitude can enlarge a, and there FLT_MAX * |b| stays finite.
       Zero needs its own test, since 0 / 0 would pass the comparison. */
    return __builtin_fabsf(b) < 1.0f && (b == 0.0f || __builtin_fabsf(a) > FLT_MAX * __builtin_fabsf(b)) ? a : a / b;
}
#endif
