/* zcc's text <-> floating-point conversions (zcc/lib/fconv.c) built for
   the host and compared with the host C library's printf, strtod and
   strtof: a table of hard cases, then random values and formats.

     fconv_check [COUNT [SEED]]   COUNT random cases of each kind (default 40000)

   Prints each difference and ends with a summary; status 1 on any. */
#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fconv.h"

/* Counts every difference, even after check_format and check_read stop printing at 30; main turns
   it into the exit status. */
static long failures;

/* Xorshift state. It must not be zero, which the three steps would map to zero for ever. The fixed
   start makes a run repeatable unless main mixes in a seed. */
static uint64_t rng_state = 0x9E3779B97F4A7C15ull;
static uint64_t rnd(void)
{
    rng_state ^= rng_state << 13;
    rng_state ^= rng_state >> 7;
    rng_state ^= rng_state << 17;
    return rng_state;
}
/* n must not be 0; the result lies between 0 and n - 1. */
static unsigned below(unsigned n) { return (unsigned)(rnd() % n); }

/* Values are compared as bits because == would take -0.0 for 0.0 and would call a NaN different
   from itself. */
static uint64_t bits_of(double d)
{
    uint64_t b;
    memcpy(&b, &d, 8);
    return b;
}
static double double_of(uint64_t b)
{
    double d;
    memcpy(&d, &b, 8);
    return d;
}

typedef struct {
    char *p, *end;
} Buf;

/* The sink handed to __zc_put_double. It appends to the Buf in ctx and drops what does not fit, so
   an overlong result is cut short rather than written past the array. */
static void put(void *ctx, const char *p, size_t n)
{
    Buf *b = ctx;
    for (size_t i = 0; i < n && b->p < b->end; i++)
        *b->p++ = p[i];
}

/* One printf conversion: ours against the host's. */
static void check_format(uint64_t bits, int flags, int width, int prec, char conv)
{
    /* The longest request, %.1199f of a value near 1e308, takes about 1510 characters, so 4000
       leaves ample room. */
    char fmt[40], want[4000], got[4000];
    int n = 0;
    fmt[n++] = '%';
    /* The host needs the request as text where ours takes arguments: FlagPlus and FlagZero with
       width 9, no precision and 'e' become "%+09e". */
    if (flags & FlagMinus) fmt[n++] = '-';
    if (flags & FlagPlus) fmt[n++] = '+';
    if (flags & FlagSpace) fmt[n++] = ' ';
    if (flags & FlagHash) fmt[n++] = '#';
    if (flags & FlagZero) fmt[n++] = '0';
    /* Width 0 means none, but precision 0 is a real request, written ".0"; a negative precision is
       the one left out. */
    n += width ? sprintf(fmt + n, "%d", width) : 0;
    n += prec >= 0 ? sprintf(fmt + n, ".%d", prec) : 0;
    fmt[n++] = conv;
    fmt[n] = 0;
    int wn = snprintf(want, sizeof want, fmt, double_of(bits));
    /* The end is one short of the array, which keeps a byte for the terminator that put does not
       write. */
    Buf b = {got, got + sizeof got - 1};
    long gn = __zc_put_double(put, &b, bits, conv, flags, width, prec);
    *b.p = 0;
    /* The returned length is checked too, so a wrong count is a failure even when the text agrees. */
    if (wn != gn || strcmp(want, got)) {
        if (failures++ < 30)
            printf("printf \"%s\" of %016llx: host \"%s\" (%d), ours \"%s\" (%ld)\n", fmt,
                   (unsigned long long)bits, want, wn, got, gn);
    }
}

/* Skips the white space and sign that strtod skips, then looks for 0x. OR with 0x20 folds 'X'
   (0x58) into 'x' (0x78). On an empty text s[0] fails first, so s[1] is not read. */
static int hex_text(const char *s)
{
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        s++;
    if (*s == '+' || *s == '-')
        s++;
    return s[0] == '0' && (s[1] | 0x20) == 'x';
}

/* One string read by strtod (single 0) or strtof (single 1). */
static void check_read(const char *s, int single)
{
    char *want_end, *got_end;
    /* Library calls do not clear errno, so an ERANGE left by an earlier text would be charged to
       this one. */
    errno = 0;
    uint64_t want;
    if (single && hex_text(s)) {
        /* The host's strtof misrounds some hexadecimal texts near zero; its
           strtold reads up to 64 bits exactly and the conversion to float
           then rounds once. */
        float f = (float)strtold(s, &want_end);
        uint32_t u;
        memcpy(&u, &f, 4);
        want = u;
        /* Called for errno alone: where long double has a wider range, strtold does not report a
           result that overflows or underflows just in float. */
        strtof(s, 0);
    } else if (single) {
        float f = strtof(s, &want_end);
        uint32_t u;
        memcpy(&u, &f, 4);
        want = u;
    } else {
        want = bits_of(strtod(s, &want_end));
    }
    /* Taken before our conversion runs, so that it reflects the host's calls alone. */
    int want_range = errno == ERANGE, range;
    /* With single set, the float's pattern sits in the low 32 bits, matching want, which is
       widened from a uint32_t. */
    uint64_t got = __zc_strto_bits(s, &got_end, single, &range);
    /* The host's library leaves out ERANGE for some inexact subnormal
       results from hexadecimal text (not for decimal text): ours sets it for
       every one. */
    if (hex_text(s) && got == want && !(got & (single ? 0x7F800000u : 0x7FF0000000000000ull)))
        want_range = range;
    /* An equal value is not enough: "0x1p+" reads as 1 but must end at offset 3, before the
       unfinished exponent. */
    if (got != want || got_end != want_end || range != want_range) {
        if (failures++ < 30)
            printf("%s \"%.80s\": host %llx end %d range %d, ours %llx end %d range %d\n",
                   single ? "strtof" : "strtod", s, (unsigned long long)want, (int)(want_end - s), want_range,
                   (unsigned long long)got, (int)(got_end - s), range);
    }
}

/* Many entries sit on or beside a rounding boundary. 9007199254740993 is 2^53 + 1, a tie that goes
   to the even neighbour ...992, while the same number with a distant trailing 1 must round up to
   ...994. Others try overflow, subnormals, unfinished exponents and nan payloads. */
static const char *const hard_reads[] = {
    "0", "-0", "+0.0e999999", "1", "  \t\n-1.5e3xyz", "0.1", "1e23", "8.98846567431158e307", "1.7976931348623157e308",
    "1.7976931348623158e308", "1.7976931348623159e308", "1e309", "-1e400", "2.2250738585072011e-308",
    "2.2250738585072012e-308", "2.2250738585072014e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
    "2.4703282292062328e-324", "1e-324", "1e-400", "7.2057594037927933e16", "9007199254740993",
    "9007199254740992.5", "9007199254740993.0000000000000000000000000000000000001", "1.00000000000000011102230246251565404236316680908203125",
    "1.00000000000000011102230246251565404236316680908203124", "1.00000000000000011102230246251565404236316680908203126",
    "0x1p-1074", "0x1p-1075", "0x1.8p-1075", "0x1p-1022", "0x1.fffffffffffffp-1023", "0x1.ffffffffffffffp-1023",
    "0x1.fffffffffffff8p1023", "0x1.fffffffffffff7ffp1023", "0X1.8P3", "0x.8", "0x1.", "0x", "0x.p1", "0x1p", "0x1p+",
    "0xg", "1e", "1e+", "1e-", ".e1", ".", "-.", "+", "", "   ", ".5", "5.", "00000.000001000", "1.5e-310",
    "inf", "-INF", "Infinity", "infinit", "infinityx", "nan", "-nan", "NaN(0x123)", "nan(123)", "nan(0777)",
    "nan(abc)", "nan(", "nan()", "nan(1 2)", "nan(0x12345678901234567)", "nan(0xffffffffffffffff)", "nan(18446744073709551615)",
    "nan(18446744073709551616)", "nan(1777777777777777777777)", "nan(2000000000000000000000)", "3.4028235e38", "3.4028236e38",
    "3.40282357e38", "1.17549435e-38", "1.4e-45", "7e-46", "7.1e-46", "0x1p-149", "0x1p-150",
    "0x1.fffffep127", "0x1.ffffffp127", "0x1.fffffefffffp127", "1.00000005960464477539062499", "1.000000059604644775390625",
    "123456789012345678901234567890e-30", "0.000000000000000000000000000000000000000000000000000001e54",
    "4.940656458412465441765687928682213723650598026143247644255856825006755072702087518652998363616359923797965646954457177309266567103559397963987747960107818781263007131903114045278458171678489821036887186360569987307230500063874091535649843873124733972731696151400317153853980741262385655911710266585566867681870395603106249319452715914924553293054565444011274801297099995419319894090804165633245247571478690147267801593552386115501348035264934720193790268107107491703332226844753335720832431936092382893458368060106011506169809753078342277318329247904982524730776375927247874656084778203734469699533647017972677717585125660551199131504891101451037862738167250955837389733598993664809941164205702637090279242767544565229087538682506419718265533447265625e-324",
    "2.47032822920623272088284396434110686182529901307162382212792841250337753635104375932649918180817996189898282347722858865463328355177969898199387398005390939063150356595155702263922908583924491051844359318028499365361525003193704576782492193656236698636584807570015857692699037063119282795585513329278343384093519780155312465972635795746227664652728272200563740064854999770965994704540208281662262378573934507363390079677619305775067401763246736009689513405355374585166611342237666786041621596804619144672918403005300575308490487653917113865916462395249126236538818796362393732804238910186723484976682350898633885879256283027559956575244555072551893136908362547791869486679949683240497058210285131854513962138377228261454376934125320985913276672363281255e-324",
};

/* Where the host's library is wrong: the expected bits are ours. */
static const struct {
    const char *text;
    /* Nonzero reads the text as a float; bits then holds a 32-bit pattern. */
    int single;
    uint64_t bits;
    int range;
} known_reads[] = {
    {"0x1.000001p-150", 1, 0x00000001, 1}, /* above half the smallest subnormal */
    {"-0x1.2360e1p-128", 1, 0x80246c1c, 1}, /* inexact subnormals */
    {"-0x0.26b9d1f1c05b81p-1022", 0, 0x80026b9d1f1c05b8ull, 1},
    {"-0x1.128f1bp-127", 1, 0x8044a3c7, 1}, /* misrounded by the host */
};

static void check_hard_reads(void)
{
    for (size_t i = 0; i < sizeof known_reads / sizeof *known_reads; i++) {
        int range;
        /* These rows bypass check_read, which would take the host's answer as the right one. The
           end pointer is passed as null and not compared. */
        uint64_t got = __zc_strto_bits(known_reads[i].text, 0, known_reads[i].single, &range);
        if (got != known_reads[i].bits || range != known_reads[i].range) {
            failures++;
            printf("\"%s\": want %llx range %d, ours %llx range %d\n", known_reads[i].text,
                   (unsigned long long)known_reads[i].bits, known_reads[i].range, (unsigned long long)got, range);
        }
    }
    for (size_t i = 0; i < sizeof hard_reads / sizeof *hard_reads; i++) {
        /* Both widths are tried because the limits differ: 1.7976931348623157e308 is a finite
           double but overflows a float. */
        check_read(hard_reads[i], 0);
        check_read(hard_reads[i], 1);
    }
}

/* 0.5, 1.5 and 2.5 are exact ties under ".0f" and give 0, 2 and 2. 0.15 and 0.35 only look like
   ties at one place, since the stored double lies to one side. 9.5 and 999.5 carry into a new
   digit. */
static const double hard_values[] = {0.0, 0.5, 1.5, 2.5, 0.125, 0.375, 9.5, 99.5, 999.5, 0.05, 0.15, 0.25, 0.35,
                                     9.9999996, 99999.95, 999999.5, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23, 123.456,
                                     0.1, 1e-5, 0.0001, 0.00009999995, 1e300, 1.7976931348623157e308,
                                     2.2250738585072014e-308, 4.9406564584124654e-324, 1e-310, 0.999999, 9.5e-5};
/* Each entry is an optional precision followed by one conversion letter, the form
   check_hard_formats takes apart. */
static const char *const hard_formats[] = {"f", "e", "g", "a", ".0f", ".0e", ".0g", ".1f", ".1e", ".2g", ".3a", ".0a",
                                           ".20f", ".17g", ".17e", ".40e", ".1100f", ".800e", ".800g", ".25a"};

static void check_hard_formats(void)
{
    for (size_t i = 0; i < sizeof hard_values / sizeof *hard_values; i++)
        for (size_t j = 0; j < sizeof hard_formats / sizeof *hard_formats; j++)
            for (int neg = 0; neg < 2; neg++) {
                /* strtol moves f past the digits, so *f is the conversion letter either way:
                   ".17g" gives prec 17 and 'g', while plain "g" keeps prec at -1. */
                const char *f = hard_formats[j];
                int prec = -1;
                if (*f == '.')
                    prec = (int)strtol(f + 1, (char **)&f, 10);
                /* Setting bit 63 negates any of the values, and turns 0.0 into -0.0. */
                uint64_t bits = bits_of(hard_values[i]) | (uint64_t)neg << 63;
                check_format(bits, 0, 0, prec, *f);
                /* Clearing 0x20 makes the letter a capital, 'e' (0x65) to 'E' (0x45), so this call
                   tries the capitals along with the # flag. */
                check_format(bits, FlagHash, 0, prec, (char)(*f & ~0x20));
            }
    const uint64_t specials[] = {0x7FF0000000000000ull, 0xFFF0000000000000ull, 0x7FF8000000000000ull,
                                 0xFFF8000000000000ull, 0x7FF0000000000001ull};
    const char convs[] = "fFeEgGaA";
    /* The bound of 8 leaves out the terminator of convs. Odd flags values also get a width of 9,
       so padding of infinities and NaNs is tried. */
    for (size_t i = 0; i < sizeof specials / sizeof *specials; i++)
        for (int c = 0; c < 8; c++)
            for (int flags = 0; flags < 32; flags++)
                check_format(specials[i], flags, flags & 1 ? 9 : 0, -1, convs[c]);
}

/* A double that is interesting to print: any bit pattern, a short decimal,
   a tie at some digit, an integer, or near a power of ten. */
static uint64_t random_value(void)
{
    double d;
    switch (below(6)) {
    /* Infinities, NaNs and subnormals can come up here. */
    case 0: return rnd();
    /* At most three decimal places, from 0 to 2000: 1234567 gives 1234.567. */
    case 1: d = (double)(int64_t)(rnd() % 2000001) / 1000; break;
    /* A power of two as divisor keeps the fraction exact, so it can end in a 5 that ties: 5 / 8 is
       0.625, a tie at two places. */
    case 2: d = (double)(rnd() % 100000) / (double)(1u << below(20)); break;
    /* The shift of 0 to 63 gives integers of every length; those too long for 53 bits are rounded
       on conversion. */
    case 3: d = (double)(rnd() >> below(64)); break;
    /* Builds a text from "1e00" to "1e29". */
    case 4: d = strtod((char[]){'1', 'e', (char)('0' + below(3)), (char)('0' + below(10)), 0}, 0); break;
    default: {
        /* Keeps the sign and the mantissa and replaces the exponent field: 0 to 19 for subnormals
           and the smallest normals, or 963 to 1082 for magnitudes from 2^-60 up to just under
           2^60. */
        uint64_t b = rnd() & 0x800FFFFFFFFFFFFFull;
        return b | (uint64_t)(below(2) ? below(20) : 1023 - 60 + below(120)) << 52;
    }
    }
    /* The cases that return early carry a random sign bit already. */
    return bits_of(below(2) ? -d : d);
}

static void random_formats(long count)
{
    const char convs[] = "fFeEgGaA";
    for (long i = 0; i < count; i++) {
        uint64_t bits = random_value();
        char conv = convs[below(8)];
        /* Three in four leave the precision out. One in fifty is then given up to 1199 places,
           more than the 1074 that the smallest double needs in full. */
        int prec = below(4) ? -1 : (int)below(25);
        if (below(50) == 0)
            prec = (int)below(1200);
        int width = below(3) ? 0 : (int)below(40);
        check_format(bits, (int)below(32), width, prec, conv);
    }
}

/* Decimal and hex text of random values, near values and exact ties. */
static void random_reads(long count)
{
    char s[1300];
    for (long i = 0; i < count; i++) {
        uint64_t bits = random_value();
        double d = double_of(bits);
        int single = below(3) == 0;
        switch (below(5)) {
        case 0: snprintf(s, sizeof s, "%.*g", 1 + below(20), d); break;
        /* For a float read, d is narrowed first, so the text lies close to a float. */
        case 1: snprintf(s, sizeof s, "%.*e", below(30), single ? (double)(float)d : d); break;
        case 2: snprintf(s, sizeof s, "%.*a", below(16), d); break;
        case 3: {
            /* the exact halfway point between d and its neighbour */
            long double h = single ? ((long double)(float)d + (long double)nextafterf((float)d, INFINITY)) / 2
                                   : ((long double)d + (long double)nextafter(d, INFINITY)) / 2;
            /* A tie needs far more digits than the 17 that identify a double; a shorter text would
               fall to one side of it. */
            snprintf(s, sizeof s, "%.*Le", 750, h);
            break;
        }
        default:
            snprintf(s, sizeof s, "%.*f", below(8), d);
            break;
        }
        if (below(4) == 0) {
            /* nudge the last digit */
            size_t n = strlen(s);
            /* The digit to change stands before the exponent mark, or at the end when there is
               none: "1.25e+10" becomes "1.26e+10". A 9 is left alone, so no carry arises. */
            char *e = strpbrk(s, "eEpP");
            char *last = (e ? e : s + n) - 1;
            if (*last >= '0' && *last <= '8')
                (*last)++;
        }
        check_read(s, single);
    }
}

/* Short texts from the characters numbers are made of, in any order: the
   end pointer and the value must agree on every prefix rule. */
static void random_texts(long count)
{
    static const char alphabet[] = "0123456789..eEpPxX+-+-iInNfFaAtTyY()_ \t";
    char s[16];
    for (long i = 0; i < count; i++) {
        int n = 1 + (int)below(12);
        /* Two characters in three are plain digits, so that many texts begin as numbers. The - 1
           keeps the terminator of alphabet out of the draw. */
        for (int k = 0; k < n; k++)
            s[k] = below(3) ? "0123456789"[below(10)] : alphabet[below(sizeof alphabet - 1)];
        s[n] = 0;
        check_read(s, below(2));
    }
}

int main(int argc, char **argv)
{
    /* A COUNT that is not a number reads as 0, which leaves just the hard cases. */
    long count = argc > 1 ? atol(argv[1]) : 40000;
    /* Base 0 accepts decimal, octal and 0x seeds. The odd multiplier spreads a small seed over the
       high bits; seed 0 keeps the default sequence. */
    if (argc > 2)
        rng_state ^= strtoull(argv[2], 0, 0) * 0x2545F4914F6CDD1Dull;
    check_hard_reads();
    check_hard_formats();
    random_formats(count);
    random_reads(count);
    random_texts(count);
    printf("%ld differences in %ld random conversions and the hard cases\n", failures, 3 * count);
    return failures != 0;
}
