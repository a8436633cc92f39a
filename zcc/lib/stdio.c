/* stdio for zcc: FILE over the machine's stream numbers, and printf and
   scanf with C's own rules (the machine's formatter has different ones). */
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fconv.h"

/* Implements buffered-free C streams, formatted output and formatted input on top of the machine's
   numbered streams. A FILE is a slot in one fixed table, holding the machine's stream number, the
   end and error marks and one pushed-back character that reads must take first. Printf calls all
   run through one formatter that writes to a Sink, either a stream behind a 64-byte buffer or
   caller memory. Scanf calls share one scanner that reads a Source, a stream or a string, with one
   character of lookahead. Floating-point conversion goes through hooks that may be null, so the
   formatter and the scanner test them before use. */
int __zok_sys_fopen(const char *name, const char *mode);
int __zok_sys_fclose(int stream);
int __zok_sys_fflush(int stream);
int __zok_sys_rewind(int stream);
int __zok_sys_fseek(int stream, long offset, int origin);
int __zok_sys_ftell(int stream, unsigned *high, unsigned *low);
int __zok_sys_fput(const void *buf, unsigned count, int stream);
int __zok_sys_fget(void *buf, unsigned count, int stream);
int __zok_sys_putc(int c, int stream);
int __zok_sys_getc(int stream);
int __zok_sys_fgets(char *buf, int size, int stream);
int __zok_sys_fputs(const char *s, int stream);
int __zok_sys_delete(const char *name);
int __zok_sys_rename(const char *to, const char *from);
int __zok_sys_freopen(int stream, const char *name, int unused, const char *mode);

/* The marks are separate bits of a FILE's flags, so ungetc and fseek can clear the end mark and
   leave an error mark standing. */
enum { EofMark = 1, ErrorMark = 2, Files = FOPEN_MAX };

/* The first three slots are open from the start on streams 1 to 3. The rest are zero, and a stream
   number of 0 is what marks a slot as free. Their pushed-back character is then 0 and not EOF, so
   fopen has to set it before the slot is read from. */
FILE __zc_files[Files] = {{1, 0, EOF}, {2, 0, EOF}, {3, 0, EOF}};

/* The machine's modes know r, w, a, b and +; anything else is refused here
   (its own letters v, q and h would change what a failed open does). */
static int valid_mode(const char *mode)
{
    /* An empty mode fails here too, since its NUL matches none of the three letters. */
    if (*mode != 'r' && *mode != 'w' && *mode != 'a')
        return 0;
    for (const char *m = mode + 1; *m; m++)
        if (*m != 'b' && *m != '+' && *m != 't')
            return 0;
    return 1;
}

/* Finds a free slot before asking the machine to open the file, so a full table never leaves a
   machine stream open with no FILE to close it. The search starts at index 3, past the standard
   streams. A failed open is reported as ENOENT whatever its cause, because the machine's result is
   only tested for 0. */
FILE *fopen(const char *name, const char *mode)
{
    if (!valid_mode(mode)) {
        errno = EINVAL;
        return 0;
    }
    FILE *f = 0;
    for (int i = 3; i < Files; i++)
        if (!__zc_files[i].stream) {
            f = &__zc_files[i];
            break;
        }
    if (!f)
        return 0;
    int s = __zok_sys_fopen(name, mode);
    if (!s) {
        errno = ENOENT;
        return 0;
    }
    f->stream = s;
    f->flags = 0;
    f->unget = EOF;
    return f;
}

/* Reopens on the same slot and stream number, so existing pointers such as stdout stay valid. When
   the machine refuses, f is closed, and the caller must not go on using it. */
FILE *freopen(const char *name, const char *mode, FILE *f)
{
    if (!name || !valid_mode(mode))
        return 0;
    if (!__zok_sys_freopen(f->stream, name, 0, mode)) {
        fclose(f);
        return 0;
    }
    /* Marks and a pushed-back character belong to the old file and must not reach the new one. */
    f->flags = 0;
    f->unget = EOF;
    return f;
}

int fclose(FILE *f)
{
    int r = __zok_sys_fclose(f->stream) == 0 ? 0 : EOF;
    /* Zeroing the number frees the slot for fopen. Streams 1 to 3 keep theirs, so the standard
       slots are never taken for free ones. The slot is released even when the machine's close
       reports an error. */
    if (f->stream > 3)
        f->stream = 0;
    return r;
}

int fflush(FILE *f)
{
    /* A null f flushes the open slots in turn, and their individual results are not reported. */
    if (!f) {
        for (int i = 0; i < Files; i++)
            if (__zc_files[i].stream)
                __zok_sys_fflush(__zc_files[i].stream);
        return 0;
    }
    int s = f->stream;
    return (s >= 1 && s <= 10 && __zok_sys_fflush(s) != 0) ? EOF : 0;
}

/* Takes the pushed-back character first, and only then asks the machine. The result is a byte from
   0 to 255 or EOF, so a 0xFF byte in the data stays distinct from the end. */
int fgetc(FILE *f)
{
    if (f->unget != EOF) {
        int c = f->unget;
        f->unget = EOF;
        return c;
    }
    int c = __zok_sys_getc(f->stream);
    if (c == -1) {
        f->flags |= EofMark;
        return EOF;
    }
    return c & 0xFF;
}

int getc(FILE *f) { return fgetc(f); }
int getchar(void) { return fgetc(stdin); }

/* Keeps the character in the FILE and leaves the machine's stream alone. There is room for one: a
   second call without a read in between returns EOF and changes nothing. */
int ungetc(int c, FILE *f)
{
    if (c == EOF || f->unget != EOF)
        return EOF;
    /* The cast keeps a negative char, such as 0xFF held as -1, from being stored as EOF, which
       here means an empty slot. */
    f->unget = (unsigned char)c;
    /* There is something to read again, so the end no longer holds. */
    f->flags &= ~EofMark;
    return (unsigned char)c;
}

/* Reads through fgetc, so a pushed-back character comes first and the end mark is set there. Stops
   after a newline, which is kept, or after size - 1 characters. If the input ends before the first
   character, buf is left untouched and the result is null. */
char *fgets(char *buf, int size, FILE *f)
{
    int n = 0;
    if (size <= 0)
        return 0;
    while (n < size - 1) {
        int c = fgetc(f);
        if (c == EOF)
            break;
        buf[n++] = (char)c;
        if (c == '\n')
            break;
    }
    if (n == 0)
        return 0;
    buf[n] = 0;
    return buf;
}

int fputc(int c, FILE *f)
{
    /* The mask makes the result the byte written, so writing (char)-1 returns 255 and is not
       mistaken for EOF. */
    if (__zok_sys_putc(c & 0xFF, f->stream) == -1) {
        f->flags |= ErrorMark;
        return EOF;
    }
    return c & 0xFF;
}

int putc(int c, FILE *f) { return fputc(c, f); }
int putchar(int c) { return fputc(c, stdout); }

int fputs(const char *s, FILE *f)
{
    size_t n = strlen(s);
    /* An empty string makes no machine call. A short write counts as an error, though its first
       bytes may already be out. */
    if (n && (size_t)__zok_sys_fput(s, n, f->stream) != n) {
        f->flags |= ErrorMark;
        return EOF;
    }
    return 0;
}

int puts(const char *s)
{
    if (fputs(s, stdout) == EOF || fputc('\n', stdout) == EOF)
        return EOF;
    return 0;
}

size_t fwrite(const void *buf, size_t size, size_t count, FILE *f)
{
    if (!size || !count)
        return 0;
    /* Limits count so that size * count can't wrap. With a 16-bit size_t, size 10 and count 7000
       would wrap to 4464; here count becomes 6553, and the product 65530. */
    if (count > SIZE_MAX / size)
        count = SIZE_MAX / size;
    size_t n = (size_t)__zok_sys_fput(buf, size * count, f->stream);
    if (n != size * count)
        f->flags |= ErrorMark;
    /* Counts whole elements only: 25 bytes written with size 10 give 2. */
    return n / size;
}

/* The pushed-back character is the first byte of the result, and the machine fills in the rest.
   With size 4, count 3, one character pushed back and 8 more bytes available, got is 9 of 12: the
   end mark is set and 2 is returned, with the ninth byte stored but not counted. */
size_t fread(void *buf, size_t size, size_t count, FILE *f)
{
    if (!size || !count)
        return 0;
    if (count > SIZE_MAX / size)
        count = SIZE_MAX / size;
    size_t want = size * count, got = 0;
    char *p = buf;
    if (f->unget != EOF && want) {
        *p++ = (char)f->unget;
        f->unget = EOF;
        got = 1;
    }
    got += (size_t)__zok_sys_fget(p, want - got, f->stream);
    if (got < want)
        f->flags |= EofMark;
    return got / size;
}

int fseek(FILE *f, long offset, int origin)
{
    /* The pushed-back character belongs to the position being left, and would otherwise be the
       first thing read at the new one. */
    f->unget = EOF;
    f->flags &= ~EofMark;
    return __zok_sys_fseek(f->stream, offset, origin) == 0 ? 0 : -1;
}

long ftell(FILE *f)
{
    unsigned lo = 0, hi = 0;
    __zok_sys_ftell(f->stream, &hi, &lo);
    /* The machine gives the position in two halves: hi 1 and lo 5 make 65541. The widening to
       unsigned long must come before the shift, or hi would be lost where int has 16 bits. A
       pushed-back character has been read from the machine but not by the caller, so it takes one
       off, giving 65540. */
    long pos = (long)(((unsigned long)hi << 16) | lo);
    return f->unget != EOF ? pos - 1 : pos;
}

void rewind(FILE *f)
{
    f->unget = EOF;
    f->flags = 0;
    __zok_sys_rewind(f->stream);
}

int fgetpos(FILE *f, fpos_t *pos)
{
    *pos = ftell(f);
    return 0;
}

/* Works because fgetpos stores a plain ftell offset from the start of the file. */
int fsetpos(FILE *f, const fpos_t *pos) { return fseek(f, *pos, SEEK_SET); }
int feof(FILE *f) { return (f->flags & EofMark) != 0; }
int ferror(FILE *f) { return (f->flags & ErrorMark) != 0; }
void clearerr(FILE *f) { f->flags = 0; }

void perror(const char *s)
{
    if (s && *s) {
        fputs(s, stderr);
        fputs(": ", stderr);
    }
    fputs(strerror(errno), stderr);
    fputc('\n', stderr);
}

/* Accepts any request and ignores it, since a FILE holds no buffer to replace. The formatter's own
   buffer is emptied before each printf call returns, so its output keeps its order with fputc and
   fputs. */
int setvbuf(FILE *f, char *buf, int mode, size_t size)
{
    (void)f, (void)buf, (void)mode, (void)size;
    return 0;
}

void setbuf(FILE *f, char *buf) { (void)f, (void)buf; }

int remove(const char *name) { return __zok_sys_delete(name) == 0 ? 0 : -1; }
/* The machine's call takes the new name first, the reverse of C's order. */
int rename(const char *from, const char *to) { return __zok_sys_rename(to, from) == 0 ? 0 : -1; }

/* The variadic forms call their v-form with their own argument list. */
#define WITH_ARGS(call)      \
    va_list ap;              \
    va_start(ap, fmt);       \
    int n = call;            \
    va_end(ap);              \
    return n

/* ---- printf ---- */

/* The length modifier of a printf or scanf conversion, fmt moved past it:
   -2 hh, -1 h, 0 int (also z and t: size_t and ptrdiff_t are int here),
   1 long, 2 long long (also L, q and j). */
static int length_modifier(const char **fmt)
{
    /* Repeated letters step the size: the first h gives -1 and the second -2, the first l gives 1
       and the second 2. */
    int size = 0;
    for (;; (*fmt)++) {
        char c = **fmt;
        if (c == 'h') size = size == -1 ? -2 : -1;
        else if (c == 'l') size = size == 1 ? 2 : 1;
        else if (c == 'L' || c == 'q' || c == 'j') size = 2;
        else if (c == 'z' || c == 't') size = 0;
        else return size;
    }
}

/* Where formatted text goes: a stream (through a small buffer) or memory. */
typedef struct {
    /* Null selects memory; otherwise mem and room are unused. */
    FILE *f;
    char *mem;
    size_t room;   /* bytes that may still be stored in mem, the NUL's place excluded */
    /* Goes on counting past the end of room, which is how snprintf can return the length the full
       text would have had. */
    size_t count;  /* characters produced */
    char buf[64];
    unsigned used;
} Sink;

static void sink_flush(Sink *s)
{
    if (s->f && s->used)
        if ((unsigned)__zok_sys_fput(s->buf, s->used, s->f->stream) != s->used)
            s->f->flags |= ErrorMark;
    /* Emptied even after a failed write. sink_put relies on this: with the buffer still full it
       would copy 0 bytes a turn and never finish. */
    s->used = 0;
}

/* Out of line: it has many callers, and copies of it would cost more room
   than the calls. */
__attribute__((noinline)) static void sink_put(Sink *s, const char *p, size_t n)
{
    s->count += n;
    if (s->f) {
        while (n) {
            if (s->used == sizeof s->buf)
                sink_flush(s);
            unsigned k = sizeof s->buf - s->used;
            if (k > n)
                k = (unsigned)n;
            memcpy(s->buf + s->used, p, k);
            s->used += k;
            p += k;
            n -= k;
        }
        return;
    }
    /* Only what fits is stored, and the rest is dropped after being counted. "hello" into a buffer
       of 4 has room 3: "hel" is stored, mem ends at the NUL's place, and count is 5. */
    size_t k = n < s->room ? n : s->room;
    if (k) {
        memcpy(s->mem, p, k);
        s->mem += k;
        s->room -= k;
    }
}

/* A zero or negative n writes nothing, so callers can pass width minus length without checking it. */
static void sink_pad(Sink *s, char c, int n)
{
    char pad[16];
    memset(pad, c, sizeof pad);
    while (n > 0) {
        int k = n > 16 ? 16 : n;
        sink_put(s, pad, (size_t)k);
        n -= k;
    }
}

/* Gives sink_put the void pointer signature that the floating-point printer calls back through. */
static void sink_write(void *s, const char *p, size_t n) { sink_put(s, p, n); }

/* Digits of v in base, least significant last; returns their count. 16-bit
   values take the fast path of the machine's own division. */
static int to_digits(char *out, unsigned long long v, unsigned base, int upper)
{
    const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    /* The longest case is a 64-bit value in octal, 22 digits. */
    char tmp[24];
    int n = 0;
    if (v <= 0xFFFFu) {
        unsigned x = (unsigned)v;
        /* Testing after the division makes 0 come out as "0" and not as no digits. */
        do {
            tmp[n++] = digits[x % base];
            x /= base;
        } while (x);
    } else if (v <= 0xFFFFFFFFul) {
        unsigned long x = (unsigned long)v;
        do {
            tmp[n++] = digits[x % base];
            x /= base;
        } while (x);
    } else {
        do {
            tmp[n++] = digits[v % base];
            v /= base;
        } while (v);
    }
    for (int i = 0; i < n; i++)
        out[i] = tmp[n - 1 - i];
    return n;
}

/* Writes the parts in the order spaces, sign and 0x, zeros, digits, spaces. v is the magnitude,
   and neg carries the sign apart from it. For 42 with "%+06d", the sign and two digits make len 3,
   zeros grows by 3, and "+00042" comes out. */
static void put_number(Sink *s, unsigned long long v, int neg, unsigned base, int upper, int flags,
                       int width, int prec, char conv)
{
    char digits[24];
    /* C prints no digits for a zero value with a precision of zero. */
    int n = (prec == 0 && v == 0) ? 0 : to_digits(digits, v, base, upper);
    char prefix[3];
    int np = 0;
    if (neg)
        prefix[np++] = '-';
    else if (flags & FlagPlus)
        prefix[np++] = '+';
    else if (flags & FlagSpace)
        prefix[np++] = ' ';
    int zeros = prec > n ? prec - n : 0;
    /* The # flag promises octal a leading 0, added only if none is there: 8 gives "010", while 0
       stays "0". With "%#.0o" and 0 there are no digits, and this zero is the whole output. */
    if ((flags & FlagHash) && base == 8 && zeros == 0 && (n == 0 || digits[0] != '0'))
        zeros = 1;
    if ((flags & FlagHash) && base == 16 && v != 0) {
        prefix[np++] = '0';
        prefix[np++] = conv;
    }
    int len = np + zeros + n;
    /* Zero padding gives way to the minus flag and to an explicit precision, as C requires.
       Raising len to width leaves nothing for the space padding below. */
    if ((flags & FlagZero) && !(flags & FlagMinus) && prec < 0 && width > len) {
        zeros += width - len;
        len = width;
    }
    if (!(flags & FlagMinus))
        sink_pad(s, ' ', width - len);
    sink_put(s, prefix, (size_t)np);
    sink_pad(s, '0', zeros);
    sink_put(s, digits, (size_t)n);
    if (flags & FlagMinus)
        sink_pad(s, ' ', width - len);
}

static void format(Sink *s, const char *fmt, va_list ap)
{
    while (*fmt) {
        if (*fmt != '%') {
            const char *start = fmt;
            while (*fmt && *fmt != '%')
                fmt++;
            sink_put(s, start, (size_t)(fmt - start));
            continue;
        }
        fmt++;
        /* A prec of -1 means none was given, which differs from 0, as in "%.d" or "%.0d". */
        int flags = 0, width = 0, prec = -1;
        for (;; fmt++) {
            if (*fmt == '-') flags |= FlagMinus;
            else if (*fmt == '+') flags |= FlagPlus;
            else if (*fmt == ' ') flags |= FlagSpace;
            else if (*fmt == '#') flags |= FlagHash;
            else if (*fmt == '0') flags |= FlagZero;
            else break;
        }
        if (*fmt == '*') {
            width = va_arg(ap, int);
            /* A negative width from an argument means left alignment in its absolute value; a
               negative precision, further down, counts as not given. */
            if (width < 0) {
                flags |= FlagMinus;
                width = -width;
            }
            fmt++;
        } else {
            while (*fmt >= '0' && *fmt <= '9')
                width = width * 10 + (*fmt++ - '0');
        }
        if (*fmt == '.') {
            fmt++;
            prec = 0;
            if (*fmt == '*') {
                prec = va_arg(ap, int);
                if (prec < 0)
                    prec = -1;
                fmt++;
            } else {
                while (*fmt >= '0' && *fmt <= '9')
                    prec = prec * 10 + (*fmt++ - '0');
            }
        }
        int size = length_modifier(&fmt);
        char conv = *fmt;
        /* A format that ends inside a conversion stops here, with nothing printed for the
           unfinished part. */
        if (!conv)
            break;
        fmt++;
        switch (conv) {
        case 'd':
        case 'i': {
            /* char and short arguments arrive as int, so they are fetched as int and narrowed
               afterwards: 300 with "%hhd" prints 44. */
            long long v = size == 2 ? va_arg(ap, long long) : size == 1 ? va_arg(ap, long) : va_arg(ap, int);
            if (size == -1) v = (short)v;
            if (size == -2) v = (signed char)v;
            /* Negating after the cast to unsigned gives the right magnitude even for the smallest
               long long, whose negation would overflow as a signed value. */
            unsigned long long m = v < 0 ? 0 - (unsigned long long)v : (unsigned long long)v;
            put_number(s, m, v < 0, 10, 0, flags, width, prec, conv);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            unsigned long long v = size == 2 ? va_arg(ap, unsigned long long)
                                   : size == 1 ? va_arg(ap, unsigned long) : va_arg(ap, unsigned);
            if (size == -1) v = (unsigned short)v;
            if (size == -2) v = (unsigned char)v;
            unsigned base = conv == 'u' ? 10 : conv == 'o' ? 8 : 16;
            /* The plus and space flags apply to signed conversions only. */
            put_number(s, v, 0, base, conv == 'X', flags & ~(FlagPlus | FlagSpace), width, prec, conv);
            break;
        }
        case 'p': {
            void *p = va_arg(ap, void *);
            /* Passing 'x' supplies the letter of the 0x prefix. A null pointer prints as plain 0,
               since the prefix is left out for zero. */
            put_number(s, (uintptr_t)p, 0, 16, 0, flags | FlagHash, width, prec, 'x');
            break;
        }
        case 'c': {
            char c = (char)va_arg(ap, int);
            if (!(flags & FlagMinus))
                sink_pad(s, ' ', width - 1);
            sink_put(s, &c, 1);
            if (flags & FlagMinus)
                sink_pad(s, ' ', width - 1);
            break;
        }
        case 's': {
            const char *str = va_arg(ap, const char *);
            if (!str)
                str = "(null)";
            /* With a precision, the string is not read beyond that many bytes, so it need not end
               in a NUL. */
            size_t n = prec >= 0 ? strnlen(str, (size_t)prec) : strlen(str);
            if (!(flags & FlagMinus))
                sink_pad(s, ' ', width - (int)n);
            sink_put(s, str, n);
            if (flags & FlagMinus)
                sink_pad(s, ' ', width - (int)n);
            break;
        }
        case 'n': {
            void *p = va_arg(ap, void *);
            if (size == 2) *(long long *)p = (long long)s->count;
            else if (size == 1) *(long *)p = (long)s->count;
            else if (size == -1) *(short *)p = (short)s->count;
            else if (size == -2) *(signed char *)p = (signed char)s->count;
            else *(int *)p = (int)s->count;
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            /* long double is double here */
            double d = size == 2 ? (double)va_arg(ap, long double) : va_arg(ap, double);
            uint64_t bits;
            memcpy(&bits, &d, sizeof bits);
            if (__zc_float_print) {
                __zc_float_print(sink_write, s, bits, conv, flags, width, prec);
            } else {
                /* no floating point in this program: printed as written */
                sink_put(s, "%", 1);
                sink_put(s, &conv, 1);
            }
            break;
        }
        case '%': sink_put(s, "%", 1); break;
        default:
            /* An unknown conversion is printed as written. */
            sink_put(s, "%", 1);
            sink_put(s, &conv, 1);
            break;
        }
    }
}

/* Keeps a count beyond INT_MAX from turning negative, which callers would read as an error. */
static int clamp_count(size_t n) { return n > INT_MAX ? INT_MAX : (int)n; }

int vfprintf(FILE *f, const char *fmt, va_list ap)
{
    Sink s;
    s.f = f;
    s.mem = 0;
    s.room = 0;
    s.count = 0;
    s.used = 0;
    format(&s, fmt, ap);
    /* Must come before ferror, since the last write happens here and its failure shows only in the
       stream's error mark. */
    sink_flush(&s);
    return ferror(f) ? -1 : clamp_count(s.count);
}

int vsnprintf(char *buf, size_t size, const char *fmt, va_list ap)
{
    Sink s;
    s.f = 0;
    s.mem = buf;
    /* Leaves a place for the NUL. With size 0 nothing is stored, not even the NUL, so buf may be
       null when only the length is wanted. */
    s.room = size ? size - 1 : 0;
    s.count = 0;
    s.used = 0;
    format(&s, fmt, ap);
    if (size)
        *s.mem = 0;
    return clamp_count(s.count);
}

/* SIZE_MAX stands for no limit; the caller must provide enough room. */
int vsprintf(char *buf, const char *fmt, va_list ap) { return vsnprintf(buf, SIZE_MAX, fmt, ap); }
int vprintf(const char *fmt, va_list ap) { return vfprintf(stdout, fmt, ap); }

int printf(const char *fmt, ...) { WITH_ARGS(vfprintf(stdout, fmt, ap)); }

int fprintf(FILE *f, const char *fmt, ...) { WITH_ARGS(vfprintf(f, fmt, ap)); }

int sprintf(char *buf, const char *fmt, ...) { WITH_ARGS(vsnprintf(buf, SIZE_MAX, fmt, ap)); }

int snprintf(char *buf, size_t size, const char *fmt, ...) { WITH_ARGS(vsnprintf(buf, size, fmt, ap)); }

/* ---- scanf ---- */

typedef struct {
    FILE *f;
    const char *str;
    int count;   /* characters consumed */
    /* Needs a value of its own beside EOF, which is -1, and the bytes 0 to 255. */
    int peeked;  /* a character read ahead, or -2 */
} Source;

/* Out of line, as sink_put. */
__attribute__((noinline)) static int src_get(Source *s)
{
    int c;
    if (s->peeked != -2) {
        c = s->peeked;
        s->peeked = -2;
    } else if (s->f) {
        c = fgetc(s->f);
    } else {
        c = *s->str ? (unsigned char)*s->str++ : EOF;
    }
    if (c != EOF)
        s->count++;
    return c;
}

/* Undoes one src_get, in the count as well, so %n does not include a character that was only
   looked at. EOF was never counted, so it is ignored. */
static void src_unget(Source *s, int c)
{
    if (c == EOF)
        return;
    s->count--;
    s->peeked = c;
}

/* Hands the lookahead back to the stream for the next read: "%d" on "12,x" reads the comma to find
   the number's end, and a later fgetc must still see it. The pushback slot is free by then, since
   the character came through fgetc, which empties it first. */
static void src_done(Source *s)
{
    if (s->peeked != -2 && s->peeked != EOF && s->f)
        ungetc(s->peeked, s->f);
    s->peeked = -2;
}

static void store_int(void *p, int size, unsigned long long v)
{
    if (size == 2) *(long long *)p = (long long)v;
    else if (size == 1) *(long *)p = (long)v;
    else if (size == -1) *(short *)p = (short)v;
    else if (size == -2) *(signed char *)p = (signed char)v;
    else *(int *)p = (int)v;
}

static int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

/* Reads the characters of a floating-point number (at most width) into text,
   as the host's C library does: the longest run that can start one, which
   strtod then reads (a NaN's "(...)" is not part of it). Returns 0 when
   what was read cannot be one ("in", "0x", "infin"), -1 when the input
   ended before it. A number longer than text is cut where text ends. */
__attribute__((noinline)) static int scan_float_text(Source *s, char *text, int size, int width)
{
    int n = 0, c = src_get(s);
    if (width > size - 1)
        width = size - 1;
/* Stores c and reads the next one, so c is at each point the first character not yet taken, the
   one to give back at the end. The bound n < width must be checked before each use. */
#define TAKE() (text[n++] = (char)c, c = src_get(s))
    if ((c == '+' || c == '-') && n < width)
        TAKE();
    if (lower(c) == 'i' || lower(c) == 'n') {
        const char *word = lower(c) == 'i' ? "infinity" : "nan";
        int k = 0;
        while (word[k] && n < width && lower(c) == word[k]) {
            TAKE();
            k++;
        }
        src_unget(s, c);
        text[n] = 0;
        /* Three letters are "inf" or "nan", eight are "infinity"; a stop in between, as in
           "infin", is no number. */
        return k == 3 || k == 8;
    }
    int hex = 0, digits = 0, dot = 0, exp = 0;
    if (c == '0' && n < width) {
        TAKE();
        digits = 1;
        /* An x that would end the width is left unread: "0x" is no number. */
        if (lower(c) == 'x' && n + 1 < width) {
            TAKE();
            hex = 1;
            /* The 0 belonged to the prefix, so a hex digit has to follow before an exponent can
               start. */
            digits = 0;
        }
    }
    while (n < width && c != EOF) {
        if (isdigit(c) || (hex && !exp && isxdigit(c))) {
            digits = 1;
        } else if (c == '.' && !dot && !exp) {
            dot = 1;
        } else if (digits && !exp && lower(c) == (hex ? 'p' : 'e')) {
            exp = 1;
            TAKE();
            if ((c == '+' || c == '-') && n < width)
                TAKE();
            /* The exponent letter and its sign are already stored, so the TAKE at the loop's end
               must be passed over. */
            continue;
        } else {
            break;
        }
        TAKE();
    }
#undef TAKE
    src_unget(s, c);
    text[n] = 0;
    if (n == 0 && c == EOF)
        return -1;
    /* "0x." is read as the 0 before it, "0x" alone not at all */
    return digits || (hex && dot);
}

/* Walks the format and returns the number of values stored, stopping at the first mismatch. Where
   the input ends before anything was assigned, the result is EOF instead, so a caller can tell the
   end from a mismatch. Values read with * are consumed but not counted. */
static int scan(Source *s, const char *fmt, va_list ap)
{
    int assigned = 0, c;
    while (*fmt) {
        if (isspace((unsigned char)*fmt)) {
            while (isspace((unsigned char)*fmt))
                fmt++;
            while (isspace(c = src_get(s)))
                ;
            src_unget(s, c);
            continue;
        }
        /* "%%" is matched like an ordinary character, once fmt has moved to its second percent
           sign. */
        if (*fmt != '%' || fmt[1] == '%') {
            if (*fmt == '%')
                fmt++;
            c = src_get(s);
            if (c != (unsigned char)*fmt) {
                src_unget(s, c);
                return c == EOF && assigned == 0 ? EOF : assigned;
            }
            fmt++;
            continue;
        }
        fmt++;
        int skip = 0, width = 0, size;
        if (*fmt == '*') {
            skip = 1;
            fmt++;
        }
        while (*fmt >= '0' && *fmt <= '9')
            width = width * 10 + (*fmt++ - '0');
        size = length_modifier(&fmt);
        char conv = *fmt++;
        if (!conv)
            break;
        if (conv == 'n') {
            if (!skip)
                store_int(va_arg(ap, void *), size, (unsigned long long)s->count);
            continue;
        }
        /* Leading white space is skipped before width begins to count; %c and %[ take it as data. */
        if (conv != 'c' && conv != '[') {
            while (isspace(c = src_get(s)))
                ;
            src_unget(s, c);
        }
        if (width == 0)
            width = conv == 'c' ? 1 : INT_MAX;
        if (conv == 'c' || conv == 's' || conv == '[') {
            char set[256];
            if (conv == '[') {
                /* With ^, the table starts as all ones and the listed characters are cleared;
                   without it, the reverse. For "[^0-9]" the digits end as 0 and the rest as 1. */
                int neg = *fmt == '^';
                if (neg)
                    fmt++;
                memset(set, neg, sizeof set);
                /* A ] directly after the opening is a member and not the end of the set. */
                if (*fmt == ']')
                    set[(unsigned char)*fmt++] = !neg;
                while (*fmt && *fmt != ']') {
                    /* A dash is a range only between two characters, so in "[a-]" it stands for
                       itself. */
                    if (fmt[1] == '-' && fmt[2] && fmt[2] != ']') {
                        for (int k = (unsigned char)fmt[0]; k <= (unsigned char)fmt[2]; k++)
                            set[k] = !neg;
                        fmt += 3;
                    } else {
                        set[(unsigned char)*fmt++] = !neg;
                    }
                }
                if (*fmt == ']')
                    fmt++;
            }
            char *out = skip ? 0 : va_arg(ap, char *);
            int n = 0;
            while (n < width) {
                c = src_get(s);
                /* EOF is tested first, as it would be a negative index into set. */
                if (c == EOF || (conv == 's' && isspace(c)) || (conv == '[' && !set[c])) {
                    src_unget(s, c);
                    break;
                }
                if (out)
                    out[n] = (char)c;
                n++;
            }
            /* %c needs its full width: "%3c" with two characters left fails, where %s would accept
               them. */
            if (n == 0 || (conv == 'c' && n < width))
                return (c == EOF && assigned == 0) ? EOF : assigned;
            if (out && conv != 'c')
                out[n] = 0;
            if (!skip)
                assigned++;
            continue;
        }
        if (strchr("eEfFgGaA", conv)) {
            char text[100], *end = text;
            int range;
            int ok = scan_float_text(s, text, sizeof text, width);
            uint64_t bits = __zc_float_scan ? __zc_float_scan(text, &end, size <= 0, &range) : 0;
            /* end starts at text, so without a floating-point reader the conversion fails as
               though no number had been found. */
            if (ok <= 0 || end == text)
                return (ok < 0 && assigned == 0) ? EOF : assigned;
            if (!skip) {
                void *p = va_arg(ap, void *);
                /* with h or hh, which C leaves without meaning here, a float too */
                if (size <= 0) {
                    uint32_t single = (uint32_t)bits;
                    memcpy(p, &single, sizeof single);
                } else {
                    memcpy(p, &bits, sizeof bits);
                }
                assigned++;
            }
            continue;
        }
        int base = conv == 'd' || conv == 'u' ? 10 : conv == 'o' ? 8 : conv == 'x' || conv == 'X' || conv == 'p' ? 16 : 0;
        if (conv != 'd' && conv != 'u' && conv != 'o' && conv != 'x' && conv != 'X' && conv != 'p' &&
            conv != 'i')
            return assigned;
        char text[40];
        int n = 0;
        c = src_get(s);
        if ((c == '+' || c == '-') && n < width) {
            text[n++] = (char)c;
            c = src_get(s);
        }
        /* Finds the base for %i from the prefix: "0x1F" becomes base 16 and gives 31, "017"
           becomes base 8 and gives 15. %x and %p accept the 0x as well, while %d and %u take the 0
           as a digit. */
        if (c == '0' && n < width && (base == 0 || base == 16)) {
            text[n++] = (char)c;
            c = src_get(s);
            if ((c == 'x' || c == 'X') && n < width) {
                text[n++] = (char)c;
                c = src_get(s);
                base = 16;
            } else if (base == 0) {
                base = 8;
            }
        }
        if (base == 0)
            base = 10;
        /* At most 39 characters are taken, leaving a place for the NUL; further digits stay
           unread. In base 8 the range ends at '7', so "09" with %i reads 0 and leaves the 9. */
        while (n < width && n < (int)sizeof text - 1 && c != EOF &&
               ((base == 16 && isxdigit(c)) || (c >= '0' && c < '0' + (base < 10 ? base : 10)))) {
            text[n++] = (char)c;
            c = src_get(s);
        }
        src_unget(s, c);
        text[n] = 0;
        char *end;
        /* strtoull applies the minus sign by wrapping, so "-5" becomes the largest value less 4,
           and store_int's narrowing turns that into -5. */
        unsigned long long v = strtoull(text, &end, base);
        if (end == text)
            return (c == EOF && assigned == 0) ? EOF : assigned;
        if (!skip) {
            store_int(va_arg(ap, void *), conv == 'p' ? 0 : size, v);
            assigned++;
        }
    }
    return assigned;
}

int vfscanf(FILE *f, const char *fmt, va_list ap)
{
    Source s = {f, 0, 0, -2};
    int r = scan(&s, fmt, ap);
    /* Has to follow the scan even when it failed, or the character read ahead would be lost to the
       stream. vsscanf needs no such step, as its string is not read again. */
    src_done(&s);
    return r;
}

int vsscanf(const char *str, const char *fmt, va_list ap)
{
    Source s = {0, str, 0, -2};
    return scan(&s, fmt, ap);
}

int vscanf(const char *fmt, va_list ap) { return vfscanf(stdin, fmt, ap); }

int scanf(const char *fmt, ...) { WITH_ARGS(vfscanf(stdin, fmt, ap)); }

int fscanf(FILE *f, const char *fmt, ...) { WITH_ARGS(vfscanf(f, fmt, ap)); }

int sscanf(const char *str, const char *fmt, ...) { WITH_ARGS(vsscanf(str, fmt, ap)); }
