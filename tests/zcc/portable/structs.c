/* Structs by value, unions, arrays of structs, function pointers, qsort,
   bsearch and recursion. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Passes structs of several sizes by value, sorts and searches an array of them, and calls
   functions recursively and through a table. make builds the records, weigh reads a copy of each,
   and by_value and by_name order them for qsort. The array must be sorted by name before bsearch
   runs with by_name. */
struct point { int16_t x, y; };
struct rec { char name[12]; int32_t value; uint8_t flag; struct point at; };
/* Three views of the same four bytes; on a little-endian machine 0x11223344 gives h[0] = 0x3344
   and b[0] = 0x44. */
union word { uint32_t u; uint16_t h[2]; uint8_t b[4]; };

static struct point add(struct point a, struct point b)
{
    struct point r = {(int16_t)(a.x + b.x), (int16_t)(a.y + b.y)};
    return r;
}

static struct rec make(const char *name, int32_t v)
{
    struct rec r;
    memset(&r, 0, sizeof r);
    /* At most 11 characters are copied, so the last byte keeps the zero from memset and the name
       stays terminated. */
    strncpy(r.name, name, sizeof r.name - 1);
    r.value = v;
    r.flag = (uint8_t)(v & 1);
    r.at.x = (int16_t)v;
    r.at.y = (int16_t)-v;
    return r;
}

/* For a value v that fits in 16 bits this is 5 * v plus the flag: -6 gives -18 - 6 - 6 + 0 = -30. */
static int32_t weigh(struct rec r) { return r.value * 3 + r.at.x - r.at.y + r.flag; }

static int by_value(const void *a, const void *b)
{
    const struct rec *x = a, *y = b;
    /* Comparing instead of subtracting avoids overflow and the loss of high bits when a 32-bit
       difference is returned as int. */
    return x->value < y->value ? -1 : x->value > y->value;
}

static int by_name(const void *a, const void *b)
{
    return strcmp(((const struct rec *)a)->name, ((const struct rec *)b)->name);
}

/* Larger than the inline copy: passed and returned through block copies. */
struct big { int16_t v[20]; char tag[8]; };

static struct big bump(struct big b, int16_t by)
{
    /* b is the callee's own copy, so the caller's struct keeps its values; with by = 3, v[19] goes
       from 100 to 157 in the returned one. */
    for (int i = 0; i < 20; i++)
        b.v[i] = (int16_t)(b.v[i] + by * i);
    b.tag[0] = 'B';
    return b;
}

static int32_t ackermann(int32_t m, int32_t n)
{
    if (m == 0)
        return n + 1;
    if (n == 0)
        return ackermann(m - 1, 1);
    /* The inner call must finish first, since its result is the outer call's second argument; both
       arguments must start non-negative for the recursion to end. */
    return ackermann(m - 1, ackermann(m, n - 1));
}

static int16_t twice(int16_t v) { return (int16_t)(v * 2); }
static int16_t square(int16_t v) { return (int16_t)(v * v); }
static int16_t (*const Ops[])(int16_t) = {twice, square};

int main(void)
{
    struct point p = {3, 4}, q = {-10, 20};
    struct point s = add(p, q);
    printf("point %d %d\n", s.x, s.y);
    struct rec recs[6];
    const char *names[] = {"delta", "alpha", "echo", "charlie", "bravo", "foxtrot"};
    /* The L suffix makes the product a long, because 5 * 7919 = 39595 does not fit a 16-bit int.
       The values come out as -6, -4, -2, 0, 2, 4, so the sort by value finds them already in
       order. */
    for (int i = 0; i < 6; i++)
        recs[i] = make(names[i], (int32_t)(i * 7919L % 13) - 6);
    for (int i = 0; i < 6; i++)
        printf("%s %ld %u %d %d weigh %ld\n", recs[i].name, (long)recs[i].value, recs[i].flag, recs[i].at.x,
               recs[i].at.y, (long)weigh(recs[i]));
    qsort(recs, 6, sizeof recs[0], by_value);
    for (int i = 0; i < 6; i++)
        printf("%s%c", recs[i].name, i == 5 ? '\n' : ' ');
    qsort(recs, 6, sizeof recs[0], by_name);
    for (int i = 0; i < 6; i++)
        printf("%s%c", recs[i].name, i == 5 ? '\n' : ' ');
    struct rec key;
    /* by_name looks only at the name, so the other fields of key can stay unset. */
    strcpy(key.name, "echo");
    struct rec *found = bsearch(&key, recs, 6, sizeof recs[0], by_name);
    printf("found %s %ld\n", found ? found->name : "none", found ? (long)found->value : 0L);
    strcpy(key.name, "golf");
    printf("golf %s\n", bsearch(&key, recs, 6, sizeof recs[0], by_name) ? "found" : "absent");
    union word w;
    w.u = 0x11223344UL;
    printf("union %x %x %x %x\n", w.h[0], w.h[1], w.b[0], w.b[3]);
    /* The name array lies inside the struct and is copied with it, so changing the copy leaves
       recs[2] alone. */
    struct rec copy = recs[2];
    copy.name[0] = 'X';
    printf("copy %s original %s\n", copy.name, recs[2].name);
    printf("ackermann %ld\n", (long)ackermann(2, 3));
    struct big b0;
    memset(&b0, 0, sizeof b0);
    strcpy(b0.tag, "orig");
    b0.v[19] = 100;
    struct big b1 = bump(b0, 3);
    printf("big %d %d %s %s\n", b0.v[19], b1.v[19], b0.tag, b1.tag);
    for (int i = 0; i < 2; i++)
        printf("op%d %d\n", i, Ops[i](-12));
    return 0;
}
