/* The character classes whose system call differs from C: C's space class
   also holds vertical tab, form feed and carriage return, and the case
   conversions must give EOF back unchanged. */
#include <ctype.h>

int isspace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
int isblank(int c) { return c == ' ' || c == '\t'; }
int toupper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
int tolower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
