/* Text <-> IEEE floating point (see fconv.h), on the bit patterns.

   The exact decimal value of a binary number M * 2^E is read digit by digit
   from a Digits: its integer part is kept in base 10000, its fraction as a
   binary fraction in 16-bit limbs that is multiplied by 10 for each digit.
   printf rounds that digit stream; strtod compares its input with the digit
   stream of the halfway points around a first guess. */
#include "fconv.h"

#include <string.h>

/* Programs that print pull all of this in: the small routines stay out of
   line, or the optimiser copies them into every caller. */
#define OUT_OF_LINE __attribute__((noinline))

enum { FracLimbs = 70, DecLimbs = 84 };

typedef struct {
    uint16_t frac[FracLimbs]; /* the fraction; frac[nfrac-1] holds the bits just below the point */
    int nfrac;
    int flo, fhi;             /* frac[0..flo-1] and frac[fhi..nfrac-1] are zero */
    uint16_t dec[DecLimbs];   /* the integer part in base 10000, least significant first */
    int left;                 /* integer digits not read yet */
    int pushed;               /* the first significant digit when read ahead, or -1 */
} Digits;

/* One work area, shared by printf and strtod: neither calls the other, and
   it keeps about 320 bytes off the stack. */
static Digits work;

static const uint16_t pow10_small[4] = {1, 10, 100, 1000};

/* Multiplies the fraction by m (at most 10000); returns what carries out
   above the point. */
OUT_OF_LINE static unsigned frac_mul(Digits *d, unsigned m)
{
    uint32_t carry = 0;
    for (int i = d->flo; i < d->fhi; i++) {
        uint32_t v = (uint32_t)d->frac[i] * m + carry;
        d->frac[i] = (uint16_t)v;
        carry = v >> 16;
    }
    if (carry && d->fhi < d->nfrac) {
        d->frac[d->fhi++] = (uint16_t)carry;
        carry = 0;
    }
    while (d->flo < d->nfrac && d->frac[d->flo] == 0)
        d->flo++;
    return (unsigned)carry;
}

/* The integer in limb[0..n-1] (consumed) becomes the integer part. */
OUT_OF_LINE static void set_integer(Digits *d, uint16_t *limb, int n)
{
    int k = 0;
    while (n > 0 && limb[n - 1] == 0)
        n--;
    while (n > 0) {
        uint32_t r = 0;
        for (int i = n - 1; i >= 0; i--) {
            uint32_t v = r << 16 | limb[i];
            limb[i] = (uint16_t)(v / 10000);
            r = v % 10000;
        }
        d->dec[k++] = (uint16_t)r;
        while (n > 0 && limb[n - 1] == 0)
            n--;
    }
    if (k == 0)
        d->dec[k++] = 0;
    int digits = (k - 1) * 4 + 1;
    while (digits % 4 && d->dec[k - 1] >= pow10_small[digits % 4])
        digits++;
    d->left = digits;
}

/* d = m * 2^e for m in four 16-bit limbs, least significant first, and
   -16 * FracLimbs <= e <= 16 * (FracLimbs - 5). The limbs hold m shifted to
   a fixed point at a limb boundary: the fraction below it, the integer part
   above. */
OUT_OF_LINE static void digits_init(Digits *d, const uint16_t *m, int e)
{
    int n = e < 0 ? (15 - e) / 16 : 0;
    int t = e + 16 * n, q = t / 16, r = t % 16;
    for (int i = 0; i < FracLimbs; i++)
        d->frac[i] = 0;
    uint32_t carry = 0;
    for (int i = 0; i < 4; i++) {
        uint32_t v = (uint32_t)m[i] << r | carry;
        d->frac[q + i] = (uint16_t)v;
        carry = v >> 16;
    }
    d->frac[q + 4] = (uint16_t)carry;
    set_integer(d, d->frac + n, q + 5 - n);
    d->nfrac = d->fhi = n;
    d->flo = 0;
    while (d->flo < n && d->frac[d->flo] == 0)
        d->flo++;
    while (d->fhi > d->flo && d->frac[d->fhi - 1] == 0)
        d->fhi--;
    d->pushed = -1;
}

OUT_OF_LINE static int digits_rest_zero(const Digits *d)
{
    if (d->pushed > 0 || d->flo < d->nfrac)
        return 0;
    int k = d->left;
    if (k % 4 && d->dec[k / 4] % pow10_small[k % 4])
        return 0;
    for (int i = 0; i < k / 4; i++)
        if (d->dec[i])
            return 0;
    return 1;
}

OUT_OF_LINE static unsigned digits_next(Digits *d)
{
    if (d->pushed >= 0) {
        unsigned v = (unsigned)d->pushed;
        d->pushed = -1;
        return v;
    }
    if (d->left > 0) {
        d->left--;
        return (unsigned)(d->dec[d->left / 4] / pow10_small[d->left % 4] % 10);
    }
    return d->flo < d->nfrac ? frac_mul(d, 10) : 0;
}

/* Moves to the first significant digit; returns its decimal exponent (0 for
   zero). */
OUT_OF_LINE static int digits_first(Digits *d)
{
    if (d->left > 1 || d->dec[0] != 0)
        return d->left - 1;
    if (d->flo >= d->nfrac)
        return 0;
    d->left = 0;
    int x = -1;
    /* Below 6 in the top limb the next four digits are zeros. */
    while (d->frac[d->nfrac - 1] <= 5) {
        frac_mul(d, 10000);
        x -= 4;
    }
    for (;; x--) {
        unsigned v = frac_mul(d, 10);
        if (v) {
            d->pushed = (int)v;
            return x;
        }
    }
}

/* ---- printf ---- */

typedef struct {
    zc_put_fn put;
    void *ctx;
    long count;
    int measure;  /* only count the characters */
    int zpad;     /* zeros after the sign and prefix, for the 0 flag */
    long before;  /* digits before the point */
    long placed;
    int strip;    /* trailing zeros of the fraction are dropped (%g) */
    int hash;
    int point;    /* the point is written */
    long zeros;   /* fraction zeros held back while stripping */
} Out;

OUT_OF_LINE static void out_put(Out *o, const char *p, size_t n)
{
    o->count += (long)n;
    if (!o->measure)
        o->put(o->ctx, p, n);
}

static void out_char(Out *o, char c) { out_put(o, &c, 1); }

OUT_OF_LINE static void out_repeat(Out *o, char c, long n)
{
    char run[16];
    for (int i = 0; i < 16; i++)
        run[i] = c;
    while (n > 0) {
        int k = n > 16 ? 16 : (int)n;
        out_put(o, run, (size_t)k);
        n -= k;
    }
}

OUT_OF_LINE static void place(Out *o, unsigned digit)
{
    if (o->placed++ < o->before) {
        out_char(o, (char)('0' + digit));
        return;
    }
    if (o->strip && digit == 0) {
        o->zeros++;
        return;
    }
    if (!o->point) {
        out_char(o, '.');
        o->point = 1;
    }
    out_repeat(o, '0', o->zeros);
    o->zeros = 0;
    out_char(o, (char)('0' + digit));
}

static void place_run(Out *o, unsigned digit, long n)
{
    while (n-- > 0)
        place(o, digit);
}

static void start_digits(Out *o, long before, int strip)
{
    o->before = before;
    o->placed = 0;
    o->strip = strip;
    o->point = 0;
    o->zeros = 0;
}

static void end_digits(Out *o)
{
    if (o->hash && !o->point)
        out_char(o, '.');
}

/* Places the next `kept` digits of d rounded half to even on the rest.
   Returns 1 when the rounding carried out of all of them (99.96 -> 100.0):
   fixed notation then has one more digit before the point, scientific
   notation keeps its count and the caller raises the exponent. */
OUT_OF_LINE static int put_rounded(Out *o, Digits *d, long kept, int fixed)
{
    int held = -1;
    long nines = 0;
    for (long i = 0; i < kept; i++) {
        unsigned v = digits_next(d);
        if (v == 9) {
            nines++;
            continue;
        }
        if (held >= 0)
            place(o, (unsigned)held);
        place_run(o, 9, nines);
        held = (int)v;
        nines = 0;
    }
    unsigned v = digits_next(d);
    int odd = nines ? 1 : held & 1;
    int up = v > 5 || (v == 5 && (odd || !digits_rest_zero(d)));
    if (held < 0 && up) {
        if (fixed)
            o->before++;
        else
            nines--;
        place(o, 1);
        place_run(o, 0, nines);
        return 1;
    }
    if (held >= 0)
        place(o, (unsigned)held + (unsigned)up);
    place_run(o, up ? 0 : 9, nines);
    return 0;
}

OUT_OF_LINE static void put_exponent(Out *o, char letter, int x, int min_digits)
{
    char text[8];
    int n = 0;
    text[n++] = letter;
    text[n++] = x < 0 ? '-' : '+';
    unsigned u = x < 0 ? (unsigned)-x : (unsigned)x;
    char rev[6];
    int k = 0;
    do {
        rev[k++] = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    while (k < min_digits)
        rev[k++] = '0';
    while (k)
        text[n++] = rev[--k];
    out_put(o, text, (size_t)n);
}

/* %f, %e and %g of m * 2^e. */
static void put_decimal(Out *o, const uint16_t *m, int e, char conv, long prec)
{
    char lower = (char)(conv | 0x20);
    long p = prec < 0 ? 6 : prec;
    int strip = 0, sci = lower == 'e', x;
    if (lower == 'g') {
        p = p ? p : 1;
        strip = !o->hash;
        digits_init(&work, m, e);
        x = digits_first(&work);
        /* Does rounding to p digits carry into a new leading digit? */
        long i = 0;
        int carry = 0;
        while (i < p && digits_next(&work) == 9)
            i++;
        if (i == p && digits_next(&work) >= 5)
            carry = 1;
        if (x + carry >= -4 && x + carry < p) {
            p -= 1 + x + carry;
        } else {
            sci = 1;
            /* The C library of the host prints no fraction digits when the
               carry alone turns fixed notation into scientific (%#.2g of
               99.5 is "1.e+02"); programs are compared with it, so this
               one does too. */
            p = carry && x + 1 == p ? 0 : p - 1;
        }
    }
    digits_init(&work, m, e);
    x = sci ? digits_first(&work) : 0;
    long before = sci ? 1 : work.left;
    start_digits(o, before, strip);
    if (put_rounded(o, &work, before + p, !sci))
        x++;
    end_digits(o);
    if (sci)
        put_exponent(o, conv == 'E' || conv == 'G' ? 'E' : 'e', x, 2);
}

/* %a: the lead digit and 13 hex digits of the fraction in nib[]. */
static void put_hex(Out *o, const uint16_t *w, int expf, long prec, int upper)
{
    const char *hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    unsigned char nib[14];
    int nonzero = 0;
    nib[0] = expf != 0;
    for (int k = 1; k <= 13; k++) {
        int bit = 52 - 4 * k;
        nib[k] = (unsigned char)(w[bit / 16] >> (bit % 16) & 0xF);
        nonzero |= nib[k];
    }
    int x = expf ? expf - 1023 : nonzero ? -1022 : 0;
    int digits = 13;
    if (prec < 0) {
        while (digits > 0 && nib[digits] == 0)
            digits--;
    } else if (prec < 13) {
        digits = (int)prec;
        int rest = 0;
        for (int k = digits + 2; k <= 13; k++)
            rest |= nib[k];
        int next = nib[digits + 1];
        if (next > 8 || (next == 8 && (rest || (nib[digits] & 1))))
            for (int k = digits; k >= 0; k--) {
                if (++nib[k] < 16 || k == 0)
                    break;
                nib[k] = 0;
            }
    }
    char text[16];
    int n = 0;
    text[n++] = hex[nib[0]];
    if (digits > 0 || o->hash || prec > 0)
        text[n++] = '.';
    for (int k = 1; k <= digits; k++)
        text[n++] = hex[nib[k]];
    out_put(o, text, (size_t)n);
    if (prec > 13)
        out_repeat(o, '0', prec - 13);
    put_exponent(o, upper ? 'P' : 'p', x, 1);
}

static void put_value(Out *o, const uint16_t *w, char conv, int flags, long prec)
{
    int upper = conv >= 'A' && conv <= 'Z';
    int expf = w[3] >> 4 & 0x7FF;
    char sign = w[3] >> 15 ? '-' : (flags & FlagPlus) ? '+' : (flags & FlagSpace) ? ' ' : 0;
    uint16_t m[4] = {w[0], w[1], w[2], (uint16_t)(w[3] & 0xF)};
    if (sign)
        out_char(o, sign);
    if (expf == 0x7FF) {
        int nan = (m[0] | m[1] | m[2] | m[3]) != 0;
        out_put(o, nan ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf"), 3);
        return;
    }
    if ((conv | 0x20) == 'a')
        out_put(o, upper ? "0X" : "0x", 2);
    out_repeat(o, '0', o->zpad);
    if ((conv | 0x20) == 'a') {
        put_hex(o, w, expf, prec, upper);
        return;
    }
    if (expf)
        m[3] |= 0x10;
    put_decimal(o, m, expf ? expf - 1075 : -1074, conv, prec);
}

long __zc_put_double(zc_put_fn put, void *ctx, uint64_t bits, char conv, int flags, int width, int prec)
{
    uint16_t w[4]; /* least significant first: the machine and the hosts are little-endian */
    memcpy(w, &bits, sizeof w);
    Out o = {0};
    o.put = put;
    o.ctx = ctx;
    o.hash = (flags & FlagHash) != 0;
    long pad = 0;
    if (width > 0) {
        o.measure = 1;
        put_value(&o, w, conv, flags, prec);
        pad = width - o.count;
        o.measure = 0;
        o.count = 0;
    }
    int finite = (w[3] & 0x7FF0) != 0x7FF0;
    if (pad > 0 && !(flags & FlagMinus)) {
        if ((flags & FlagZero) && finite)
            o.zpad = (int)pad;
        else
            out_repeat(&o, ' ', pad);
    }
    put_value(&o, w, conv, flags, prec);
    if (pad > 0 && (flags & FlagMinus))
        out_repeat(&o, ' ', pad);
    return o.count;
}

/* ---- strtod ---- */

typedef struct {
    int mbits;      /* stored fraction bits */
    int bias;
    int emax;       /* the exponent field of infinity */
    int xmax;       /* decimal exponents from here on overflow */
    int xmin;       /* and up to here round to zero */
    uint64_t hidden; /* the bit above the fraction: the smallest normal number */
    uint64_t inf;
    uint64_t sign;
    uint64_t carries; /* 64-bit mantissas from here on round up at full precision into the next binade */
} Format;

static const Format formats[2] = {
    {52, 1023, 2047, 309, -325, 0x0010000000000000ull, 0x7FF0000000000000ull, 0x8000000000000000ull,
     0xFFFFFFFFFFFFFC00ull},
    {23, 127, 255, 39, -47, 0x00800000, 0x7F800000, 0x80000000, 0xFFFFFF8000000000ull},
};

/* The significant digits of a decimal input: from p to end (after the last
   nonzero digit, perhaps with the point among them); x is the decimal
   exponent of the first. */
typedef struct {
    const char *p, *end;
    long x;
} Decimal;

/* Compares the decimal input with m * 2^e (m > 0). */
OUT_OF_LINE static int compare(const Decimal *in, uint64_t m, int e)
{
    Digits *d = &work;
    uint16_t limbs[4];
    memcpy(limbs, &m, sizeof limbs);
    digits_init(d, limbs, e);
    long x = digits_first(d);
    if (in->x != x)
        return in->x > x ? 1 : -1;
    const char *p = in->p;
    for (;;) {
        int more = p != in->end, dmore = !digits_rest_zero(d);
        if (!more && !dmore)
            return 0;
        unsigned a = 0, b = 0;
        if (more) {
            if (*p == '.')
                p++;
            a = (unsigned)(*p++ - '0');
        }
        if (dmore)
            b = digits_next(d);
        if (a != b)
            return a > b ? 1 : -1;
    }
}

/* Splits finite bits into m * 2^e. */
OUT_OF_LINE static void split(const Format *f, uint64_t bits, uint64_t *m, int *e)
{
    int expf = (int)(bits >> f->mbits);
    *m = bits & (f->hidden - 1);
    *e = 1 - f->bias - f->mbits;
    if (expf) {
        *m |= f->hidden;
        *e += expf - 1;
    }
}

/* Compares the decimal input with finite bits x (where 0), with the halfway
   point above x (1) or below it (-1), or with the one below as if the
   binade below had x's spacing (-2: below the smallest normal number, the
   point where rounding to full precision with an unbounded exponent goes
   up to it). */
OUT_OF_LINE static int compare_near(const Format *f, const Decimal *in, uint64_t x, int where)
{
    uint64_t m;
    int e;
    split(f, x, &m, &e);
    if (where == -2 || (where == -1 && x > f->hidden && !(x & (f->hidden - 1)))) {
        m <<= 1;
        e--;
    }
    if (where) {
        m = 2 * m + (where > 0 ? 1 : 0) - (where < 0 ? 1 : 0);
        e--;
    }
    return compare(in, m, e);
}

/* Rounds h * 2^e (h >= 2^63; sticky: nonzero bits below h) to the format,
   half to even. *tiny: below the smallest normal number even when rounded
   to the full precision with an unbounded exponent; *inexact. */
OUT_OF_LINE static uint64_t pack(const Format *f, uint64_t h, int e, int sticky, int *tiny, int *inexact)
{
    int lead = e + 63, emin = 1 - f->bias;
    int shift = lead >= emin ? 63 - f->mbits : emin - f->mbits - e;
    *tiny = lead < emin && !(lead == emin - 1 && h >= f->carries);
    int round = 0;
    for (int i = 0; i < shift && (h || round); i++) {
        sticky |= round;
        round = (int)h & 1;
        h >>= 1;
    }
    *inexact = round || sticky;
    h += round && (sticky || (h & 1));
    if (h < f->hidden)
        return h;
    e += shift;
    if (h >= 2 * f->hidden) {
        h >>= 1;
        e++;
    }
    int expf = e + f->bias + f->mbits;
    if (expf >= f->emax)
        return f->inf;
    return (uint64_t)expf << f->mbits | (h & (f->hidden - 1));
}

OUT_OF_LINE static int leading_zeros(uint64_t v)
{
    int n = 0;
    while (!(v >> 63)) {
        v <<= 1;
        n++;
    }
    return n;
}

/* The top 64 bits of a * b, both with their top bit set; *e grows by what
   the product moved up. */
OUT_OF_LINE static uint64_t mul_top(uint64_t a, uint64_t b, int *e)
{
    uint64_t ah = a >> 32, al = a & 0xFFFFFFFFu, bh = b >> 32, bl = b & 0xFFFFFFFFu;
    uint64_t hl = ah * bl, lh = al * bh;
    uint64_t mid = ((al * bl) >> 32) + (hl & 0xFFFFFFFFu) + (lh & 0xFFFFFFFFu);
    uint64_t r = ah * bh + (hl >> 32) + (lh >> 32) + (mid >> 32);
    *e += 64;
    if (!(r >> 63)) {
        r = r << 1 | ((mid >> 31) & 1);
        (*e)--;
    }
    return r;
}

/* 10^(2^i) and 10^-(2^i), rounded to 64 bits: mantissa, binary exponent. */
static const uint64_t pow10_mant[9][2] = {
    {0xa000000000000000ull, 0xcccccccccccccccdull}, {0xc800000000000000ull, 0xa3d70a3d70a3d70aull},
    {0x9c40000000000000ull, 0xd1b71758e219652cull}, {0xbebc200000000000ull, 0xabcc77118461cefdull},
    {0x8e1bc9bf04000000ull, 0xe69594bec44de15bull}, {0x9dc5ada82b70b59eull, 0xcfb11ead453994baull},
    {0xc2781f49ffcfa6d5ull, 0xa87fea27a539e9a5ull}, {0x93ba47c980e98ce0ull, 0xddd0467c64bce4a1ull},
    {0xaa7eebfb9df9de8eull, 0xc0314325637a193aull}};
static const int16_t pow10_exp[9][2] = {{-60, -67}, {-57, -70}, {-50, -77}, {-37, -90}, {-10, -117},
                                        {43, -170}, {149, -276}, {362, -489}, {787, -914}};

/* A first guess at the decimal input, within a few units of the last place. */
OUT_OF_LINE static uint64_t guess(const Format *f, const Decimal *in)
{
    uint64_t v = 0;
    int n = 0;
    for (const char *p = in->p; p != in->end && n < 19; p++)
        if (*p != '.') {
            v = v * 10 + (unsigned)(*p - '0');
            n++;
        }
    int z = leading_zeros(v), e = -z;
    v <<= z;
    int k = (int)in->x - n + 1, neg = k < 0;
    unsigned u = neg ? (unsigned)-k : (unsigned)k;
    for (int i = 0; u; i++, u >>= 1)
        if (u & 1) {
            e += pow10_exp[i][neg];
            v = mul_top(v, pow10_mant[i][neg], &e);
        }
    int tiny, inexact;
    uint64_t bits = pack(f, v, e, 0, &tiny, &inexact);
    if (bits == f->inf)
        bits--;
    return bits;
}

/* The correctly rounded value of a nonzero decimal input; *range as for
   __zc_strto_bits. */
OUT_OF_LINE static uint64_t from_decimal(const Format *f, const Decimal *in, int *range)
{
    uint64_t inf = f->inf;
    if (in->x >= f->xmax) {
        *range = 1;
        return inf;
    }
    if (in->x <= f->xmin) {
        *range = 1;
        return 0;
    }
    uint64_t x = guess(f, in);
    for (int step = 0; step < 64; step++) {
        int c = compare_near(f, in, x, 1);
        if (c > 0 || (c == 0 && (x & 1))) {
            if (++x == inf)
                break;
            continue;
        }
        if (x) {
            c = compare_near(f, in, x, -1);
            if (c < 0 || (c == 0 && (x & 1))) {
                x--;
                continue;
            }
        }
        break;
    }
    /* ERANGE: overflow, or a tiny result that is not exact. */
    if (x == inf || x == 0)
        *range = 1;
    else if (x < f->hidden)
        *range = compare_near(f, in, x, 0) != 0;
    else if (x == f->hidden)
        *range = compare_near(f, in, x, -2) < 0;
    return x;
}

static int hex_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c |= 0x20;
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

static int is_digit(int c) { return c >= '0' && c <= '9'; }

/* Reads an exponent after its letter at *pp when one follows; it is kept
   within +-100000, far beyond any value's range. */
OUT_OF_LINE static long read_exponent(const char **pp)
{
    const char *p = *pp + 1;
    int neg = 0;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    if (!is_digit((unsigned char)*p))
        return 0;
    long v = 0;
    for (; is_digit((unsigned char)*p); p++)
        if (v < 100000)
            v = v * 10 + (*p - '0');
    *pp = p;
    return neg ? -v : v;
}

OUT_OF_LINE static uint64_t from_hex(const Format *f, const char **pp, int *range)
{
    const char *p = *pp + 2;
    uint64_t h = 0;
    int sticky = 0, dot = 0;
    long e = 0;
    for (long n = 0; n < 65536; n++, p++) {
        if (*p == '.' && !dot) {
            dot = 1;
            continue;
        }
        int v = hex_value((unsigned char)*p);
        if (v < 0)
            break;
        if (h >> 60 == 0) {
            h = h << 4 | (unsigned)v;
            e -= dot ? 4 : 0;
        } else {
            sticky |= v != 0;
            e += dot ? 0 : 4;
        }
    }
    if ((*p | 0x20) == 'p')
        e += read_exponent(&p);
    *pp = p;
    if (!h)
        return 0;
    int z = leading_zeros(h);
    h <<= z;
    e -= z;
    if (e > 4000) {
        *range = 1;
        return f->inf;
    }
    if (e < -4000)
        e = -4000;
    int tiny, inexact;
    uint64_t bits = pack(f, h, (int)e, sticky, &tiny, &inexact);
    *range = bits == f->inf || (tiny && inexact);
    return bits;
}

static int lower_is(const char *p, const char *word)
{
    for (; *word; p++, word++)
        if ((*p | 0x20) != *word)
            return 0;
    return 1;
}

/* nan(...) takes the number inside as the payload, as the host's C library
   does, when it is one in C's notation (decimal, 0 octal or 0x hex); one too
   large for 64 bits counts as all ones and is a range error. */
OUT_OF_LINE static uint64_t nan_payload(const char *p, const char *end, int *range)
{
    unsigned base = 10;
    if (*p == '0') {
        base = 8;
        p++;
        if ((*p | 0x20) == 'x') {
            base = 16;
            p++;
        }
    }
    /* the largest v for which v * base + digit stays below 2^64 */
    uint64_t limit = base == 16 ? 0x0FFFFFFFFFFFFFFFull : base == 8 ? 0x1FFFFFFFFFFFFFFFull : 1844674407370955161ull;
    uint64_t v = 0;
    int over = 0;
    for (; p != end; p++) {
        int d = hex_value((unsigned char)*p);
        if (d < 0 || (unsigned)d >= base)
            return 0;
        if (v > limit || (v == limit && base == 10 && d > 5))
            over = 1;
        v = v * base + (unsigned)d;
    }
    *range = over;
    return over ? ~(uint64_t)0 : v;
}

static int is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

uint64_t __zc_strto_bits(const char *s, char **end, int single, int *range)
{
    const Format *f = &formats[single != 0];
    const char *p = s;
    uint64_t result = 0;
    *range = 0;
    for (long n = 0; n < 65536 && is_space((unsigned char)*p); n++)
        p++;
    uint64_t sign = 0;
    if (*p == '+' || *p == '-')
        sign = *p++ == '-' ? f->sign : 0;
    if (lower_is(p, "inf")) {
        p += lower_is(p + 3, "inity") ? 8 : 3;
        result = f->inf;
    } else if (lower_is(p, "nan")) {
        p += 3;
        uint64_t payload = 0;
        if (*p == '(') {
            const char *q = p + 1;
            while (is_digit((unsigned char)*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')
                q++;
            if (*q == ')') {
                payload = nan_payload(p + 1, q, range);
                p = q + 1;
            }
        }
        result = f->inf | f->hidden / 2 | (payload & (f->hidden / 2 - 1));
    } else if (p[0] == '0' && (p[1] | 0x20) == 'x' &&
               (hex_value((unsigned char)p[2]) >= 0 || (p[2] == '.' && hex_value((unsigned char)p[3]) >= 0))) {
        result = from_hex(f, &p, range);
    } else {
        Decimal in = {0, 0, 0};
        int dot = 0, any = 0;
        for (long n = 0; n < 65536; n++, p++) {
            char c = *p;
            if (c == '.' && !dot) {
                dot = 1;
                continue;
            }
            if (!is_digit((unsigned char)c))
                break;
            any = 1;
            if (!in.p) {
                if (c == '0') {
                    in.x -= dot;
                    continue;
                }
                in.p = p;
                in.end = p + 1;
                in.x -= dot;
                continue;
            }
            in.x += !dot;
            if (c != '0')
                in.end = p + 1;
        }
        if (!any) {
            if (end)
                *end = (char *)s;
            return 0;
        }
        if ((*p | 0x20) == 'e')
            in.x += read_exponent(&p);
        if (in.p)
            result = from_decimal(f, &in, range);
    }
    if (end)
        *end = (char *)p;
    return sign | result;
}

long (*__zc_float_print)(zc_put_fn put, void *ctx, uint64_t bits, char conv, int flags, int width, int prec) =
    __zc_put_double;
uint64_t (*__zc_float_scan)(const char *s, char **end, int single, int *range) = __zc_strto_bits;
