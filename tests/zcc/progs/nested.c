/* A parent that runs nestchild.zok through the exec call in each of its
   ways of ending, and goes on after each with the status it got. */
#include <stdio.h>
#include <stdlib.h>
#include <zok.h>

static void bye(void) { printf("parent atexit\n"); }

int main(void)
{
    static const char *const ways[] = {"exit", "return", "abort", "_Exit", "deep"};
    atexit(bye);
    printf("parent start\n");
    for (int i = 0; i < 5; i++) {
        char name[] = "nestchild";
        int status = __zok_sys_exec(name, ways[i]);
        printf("%s -> %d\n", ways[i], status);
    }
    FILE *f = fopen("child.txt", "r");
    char line[40];
    if (f && fgets(line, sizeof line, f))
        printf("child.txt: %s\n", line);
    if (f)
        fclose(f);
    printf("parent end");
    exit(3);
}
