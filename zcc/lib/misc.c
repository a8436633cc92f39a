/* setjmp's partner, assert's report, and time from the machine's clock. */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* Wraps machine calls as C library functions and converts between second counts and calendar
   dates. days_from_civil numbers days from 1970; time and mktime build on it, and gmtime inverts
   it. mktime passes its sum back through gmtime to normalise the caller's fields, so it overwrites
   the static result that gmtime and localtime return. */
int __zok_sys_longjmp(jmp_buf env, int value);
int __zok_sys_get_date(unsigned *year, unsigned *month, unsigned *day);
int __zok_sys_get_time(unsigned *hour, unsigned *minute, unsigned *second);

/* C's longjmp never makes setjmp return 0; the machine's keeps a 0. */
_Noreturn void longjmp(jmp_buf env, int value)
{
    __zok_sys_longjmp(env, value ? value : 1);
    /* Keeps the _Noreturn promise even if the call comes back. */
    for (;;) {
    }
}

void __zc_assert_fail(const char *expr, const char *file, int line)
{
    fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, file, line);
    abort();
}

static long days_from_civil(long y, unsigned m, unsigned d)
{
    /* Years start in March here, putting the leap day last: January and February belong to the
       previous year. */
    y -= m <= 2;
    /* Rounds down for negative years: -1 gives era -1 and yoe 399. */
    long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = (unsigned)(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned long doe = (unsigned long)yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097L + (long)doe - 719468L;
}

/* Seconds since 1970 of the host's local time (the machine has no time zone). */
time_t time(time_t *t)
{
    unsigned year, month, day, hour, minute, second;
    __zok_sys_get_date(&year, &month, &day);
    __zok_sys_get_time(&hour, &minute, &second);
    time_t now = days_from_civil(1900L + year, month + 1, day) * 86400L + hour * 3600L +
                 minute * 60L + second;
    if (t)
        *t = now;
    return now;
}

clock_t clock(void) { return -1; }

struct tm *gmtime(const time_t *t)
{
    static struct tm tm;
    long days = *t / 86400, secs = *t % 86400;
    /* Division truncates toward zero, so -1 becomes day -1, second 86399. */
    if (secs < 0) {
        secs += 86400;
        days--;
    }
    tm.tm_hour = (int)(secs / 3600);
    tm.tm_min = (int)(secs / 60 % 60);
    tm.tm_sec = (int)(secs % 60);
    /* Day 0 was a Thursday, 4; adding 11 keeps negative remainders positive. */
    tm.tm_wday = (int)((days % 7 + 11) % 7);
    long z = days + 719468L;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned long doe = (unsigned long)(z - era * 146097);
    /* Removes leap days before dividing: the last day, 146096, gives 145999 / 365 = 399. */
    unsigned long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = (long)yoe + era * 400;
    unsigned long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned long mp = (5 * doy + 2) / 153;
    unsigned d = (unsigned)(doy - (153 * mp + 2) / 5 + 1);
    unsigned m = (unsigned)(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
    tm.tm_year = (int)(y - 1900);
    tm.tm_mon = (int)m - 1;
    tm.tm_mday = (int)d;
    tm.tm_yday = (int)(days - days_from_civil(y, 1, 1));
    tm.tm_isdst = 0;
    return &tm;
}

struct tm *localtime(const time_t *t) { return gmtime(t); }

time_t mktime(struct tm *tm)
{
    long y = 1900L + tm->tm_year + tm->tm_mon / 12;
    int m = tm->tm_mon % 12;
    /* Month -1 becomes December of the year before. */
    if (m < 0) {
        m += 12;
        y--;
    }
    /* Days are added as a signed offset, so tm_mday 0 means the previous month's last day. */
    time_t t = days_from_civil(y, (unsigned)m + 1, 1) * 86400L + (tm->tm_mday - 1) * 86400L +
               tm->tm_hour * 3600L + tm->tm_min * 60L + tm->tm_sec;
    *tm = *gmtime(&t);
    return t;
}
