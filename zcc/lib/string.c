/* The string functions the machine has no system call for (or whose system
   call differs from C); the others are the system calls themselves. */
#include <stdlib.h>
#include <string.h>

size_t strnlen(const char *s, size_t n)
{
    size_t i = 0;
    while (i < n && s[i])
        i++;
    return i;
}

char *strncat(char *dst, const char *src, size_t n)
{
    char *d = dst + strlen(dst);
    while (n-- && *src)
        *d++ = *src++;
    *d = 0;
    return dst;
}

int strncmp(const char *a, const char *b, size_t n)
{
    for (; n; n--, a++, b++) {
        unsigned char x = (unsigned char)*a, y = (unsigned char)*b;
        if (x != y)
            return x < y ? -1 : 1;
        if (!x)
            break;
    }
    return 0;
}

int strcoll(const char *a, const char *b) { return strcmp(a, b); }

char *strrchr(const char *s, int c)
{
    const char *found = 0;
    char ch = (char)c;
    for (;; s++) {
        if (*s == ch)
            found = s;
        if (!*s)
            return (char *)found;
    }
}

/* C finds an empty pattern at the start of any string, the empty one too. */
char *strstr(const char *s, const char *pattern)
{
    size_t n = strlen(pattern);
    if (!n)
        return (char *)s;
    for (; *s; s++)
        if (*s == *pattern && !memcmp(s, pattern, n))
            return (char *)s;
    return 0;
}

size_t strspn(const char *s, const char *accept)
{
    size_t n = 0;
    while (s[n] && strchr(accept, s[n]))
        n++;
    return n;
}

size_t strcspn(const char *s, const char *reject)
{
    size_t n = 0;
    while (s[n] && !strchr(reject, s[n]))
        n++;
    return n;
}

char *strpbrk(const char *s, const char *accept)
{
    s += strcspn(s, accept);
    return *s ? (char *)s : 0;
}

char *strtok(char *s, const char *delim)
{
    static char *next;
    if (!s)
        s = next;
    if (!s)
        return 0;
    s += strspn(s, delim);
    if (!*s) {
        next = 0;
        return 0;
    }
    char *end = s + strcspn(s, delim);
    if (*end) {
        *end = 0;
        next = end + 1;
    } else {
        next = 0;
    }
    return s;
}

/* Through malloc, which keeps the heap clear of the stack. */
char *strdup(const char *s)
{
    size_t n = strlen(s) + 1;
    char *p = malloc(n);
    if (p)
        memcpy(p, s, n);
    return p;
}

char *strerror(int err)
{
    switch (err) {
    case 0: return "No error";
    case 2: return "No such file or directory";
    case 5: return "Input/output error";
    case 9: return "Bad file descriptor";
    case 12: return "Out of memory";
    case 22: return "Invalid argument";
    case 33: return "Argument out of domain";
    case 34: return "Result out of range";
    default: return "Unknown error";
    }
}
