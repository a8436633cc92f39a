/* zok.h: the machine's own calls by name, and the time functions. */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <zok.h>

/* Calls several machine routines by name and prints their results, then checks the time functions
   on the current time and on one fixed date. The clock and free memory vary between runs, so those
   lines print only range tests. */
int __zok_sys_strupr(char *s);
int __zok_sys_itoa(int value, char *out, int base);

int main(void)
{
    char text[16] = "machine";
    __zok_sys_strupr(text);
    char digits[8];
    int n = __zok_sys_itoa(-255, digits, -16);
    printf("%s %s %d\n", text, digits, n);
    printf("coreleft %s\n", __zok_sys_coreleft() > 1000 ? "plenty" : "short");
    printf("delay %d\n", __zok_sys_delay(1));
    time_t now = time(NULL);
    struct tm *tm = localtime(&now);
    /* tm_year counts from 1900, so the accepted years are 2020 to 2199. */
    printf("year ok %d month ok %d\n", tm->tm_year >= 120 && tm->tm_year < 300, tm->tm_mon >= 0 && tm->tm_mon < 12);
    struct tm when = {0};
    /* Year 100 and month 1, counted from 0, make 29 February 2000, a leap day. */
    when.tm_year = 100;
    when.tm_mon = 1;
    when.tm_mday = 29;
    when.tm_hour = 12;
    /* mktime also fills in tm_wday and tm_yday, so it has to run before they are printed: 2 for
       Tuesday and 59. */
    time_t t = mktime(&when);
    printf("%ld %d %d %d\n", (long)t, when.tm_wday, when.tm_yday, gmtime(&t)->tm_mday);
    return 0;
}
