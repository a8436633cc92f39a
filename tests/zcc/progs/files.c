/* stdio on files and the standard streams. */
#include <stdio.h>
#include <string.h>

/* Writes a small text file, reads it back by line, block and character, then renames and removes
   it, and finally echoes standard input and writes to standard error. It returns 1 if the file
   cannot be created. */
int main(void)
{
    FILE *f = fopen("out.txt", "w");
    if (!f)
        return 1;
    for (int i = 1; i <= 3; i++)
        fprintf(f, "line %d\n", i);
    fputs("tail", f);
    fclose(f);
    /* The fclose before this flushed the buffered text, so the new stream can read all of it. */
    f = fopen("out.txt", "r");
    char line[32];
    while (fgets(line, sizeof line, f))
        printf("read: %s", line);
    printf("\neof %d\n", feof(f));
    fseek(f, 5, SEEK_SET);
    printf("at %ld char %c\n", ftell(f), fgetc(f));
    rewind(f);
    char block[6] = {0};
    /* Five bytes go into a zeroed block of six, so the text stays terminated. */
    printf("fread %u %s\n", (unsigned)fread(block, 1, 5, f), block);
    int c = fgetc(f);
    ungetc(c, f);
    printf("ungetc %c %c\n", c, fgetc(f));
    fclose(f);
    printf("missing %s\n", fopen("no-such-file.txt", "r") ? "opened" : "null");
    printf("rename %d remove %d remove again %d\n", rename("out.txt", "moved.txt"), remove("moved.txt"),
           remove("moved.txt"));
    char in[40];
    while (fgets(in, sizeof in, stdin))
        printf("stdin: %s", in);
    fprintf(stderr, "to stderr %d\n", 42);
    return 0;
}
