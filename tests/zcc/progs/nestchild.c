/* Started by nested.c with one word saying how to end. Its output before
   the end has no newline: the end must flush it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zok.h>

static void bye(void) { printf("[child atexit]"); }

int main(int argc, char **argv)
{
    const char *way = argc > 1 ? argv[1] : "exit";
    atexit(bye);
    printf("child %s", way);
    if (!strcmp(way, "exit")) {
        FILE *f = fopen("child.txt", "w");
        fputs("written, never closed", f);
        exit(7);
    }
    if (!strcmp(way, "abort"))
        abort();
    if (!strcmp(way, "_Exit"))
        _Exit(300);
    if (!strcmp(way, "deep")) {
        char name[] = "nestchild";
        int status = __zok_sys_exec(name, "return");
        printf("grandchild -> %d;", status);
        return 11;
    }
    return 5;
}
