/* string.h, ctype.h, the printf family with C's flags and widths, sscanf and
   strtol. */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Calls the string, character, formatting and parsing functions on fixed inputs and prints what
   they return, one group after another. buf and tmp are reused throughout, so a group that reads
   them depends on the last write before it. */
int main(void)
{
    char buf[80], tmp[40];
    strcpy(buf, "hello");
    strcat(buf, ", world");
    printf("%s %u %d %d\n", buf, (unsigned)strlen(buf), strcmp(buf, "hello") > 0, strcmp("a", "b") < 0);
    printf("%s|%s|%s\n", strchr(buf, 'o'), strrchr(buf, 'o'), strstr(buf, "wor"));
    /* An empty needle matches at the start of any string, even an empty one. */
    printf("%d %d\n", strstr("", "") != NULL, strstr("abc", "") == (char *)NULL);
    printf("%u %u %s\n", (unsigned)strspn("aabbc", "ab"), (unsigned)strcspn("xyz,abc", ","), strpbrk("key=value", "=:"));
    strcpy(tmp, "a,b;;c");
    /* strtok writes terminators into tmp and treats a run of separators as one, so the double
       semicolon yields no empty token: a, b, c. */
    for (char *t = strtok(tmp, ",;"); t; t = strtok(NULL, ",;"))
        printf("[%s]", t);
    printf("\n");
    memset(tmp, '*', 5);
    /* memset adds no terminator, and the strings printed from tmp need one. */
    tmp[5] = 0;
    memmove(tmp + 1, tmp, 3);
    printf("%s %d %d\n", tmp, memcmp("abc", "abd", 3) < 0, memcmp("abc", "abc", 3));
    /* strncpy fills the rest of its count with zeros, so tmp[3] becomes 0. */
    strncpy(tmp, "xy", 5);
    printf("%s %d %d\n", tmp, tmp[3], strncmp("abcdef", "abcxyz", 3));
    /* The last column shows a capital where c is a lower-case letter and a dot otherwise. */
    for (int c = 0; c < 128; c += 7)
        printf("%d%d%d%d%d%d%d%c", !!isalpha(c), !!isdigit(c), !!isspace(c), !!ispunct(c), !!isupper(c),
               !!isxdigit(c), !!isprint(c), toupper(c) == c ? '.' : (char)toupper(c));
    printf(" %d %d\n", toupper(EOF), isalpha(EOF));
    printf("[%8s][%-8s][%.3s][%8.2s][%c][%-3c]\n", "abc", "abc", "abcdef", "abcdef", 'q', 'r');
    printf("[%d][%5d][%-5d][%05d][%+d][% d][%.3d][%8.3d][%-+8.3d]\n", 0, 42, 42, -42, 42, 42, 7, -7, 7);
    printf("[%u][%x][%X][%#x][%#o][%o][%08x][%#10x][%.0d]\n", 65535U, 255U, 255U, 255U, 8U, 0U, 48879U, 48879U, 0);
    printf("[%ld][%lu][%lx][%lld][%llx][%hd][%hhu]\n", -123456789L, 4294967295UL, 0xDEADBEEFUL, -9000000000LL,
           0x123456789ABCULL, (short)-5, (unsigned char)300);
    printf("[%*d][%-*d][%.*s][%%]\n", 6, 12, 6, 12, 2, "xyz");
    /* The return value is the full length, 13, although only nine characters and the terminator
       fit in the limit of 10. */
    int n = snprintf(buf, 10, "%s and %s", "this", "that");
    printf("%d '%s'\n", n, buf);
    n = sprintf(buf, "%d/%d", 22, 7);
    printf("%d %s\n", n, buf);
    int a = 0, b = 0, cnt = 0;
    unsigned x = 0;
    long l = 0;
    char word[16], set[16];
    n = sscanf("  -17 0x1F 077 zz 123456 words_here abc123", "%d %x %i %*s %ld %15s %[a-c]%n", &a, &x, &b, &l, word, set, &cnt);
    printf("%d %d %u %d %ld %s %s %d\n", n, a, x, b, l, word, set, cnt);
    n = sscanf("12:34", "%d:%d", &a, &b);
    /* Empty input gives EOF and leaves a unchanged, so reading a in the same call is well defined. */
    printf("%d %d %d %d\n", n, a, b, sscanf("", "%d", &a));
    char *end;
    printf("%ld %ld %ld", strtol("  +123abc", &end, 10), strtol("-0x1A", NULL, 16), strtol("0777", NULL, 0));
    /* end was set by the first strtol in the previous statement and points at the unparsed "abc". */
    printf(" '%s' %lu %d\n", end, strtoul("4294967295", NULL, 10), atoi("-32768"));
    return 0;
}
