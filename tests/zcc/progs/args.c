/* main(argc, argv) from the machine's argument frame; exit() gives the
   status after the atexit handlers ran. */
#include <stdio.h>
#include <stdlib.h>

static void bye(void) { printf("bye\n"); }

int main(int argc, char **argv)
{
    atexit(bye);
    for (int i = 0; i < argc; i++)
        printf("argv[%d]=%s\n", i, argv[i]);
    exit(argc + 10);
}
