/* malloc, calloc, realloc and free: a linked list, a growing buffer. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Exercises the allocator with a linked list built and freed node by node, a string grown by
   repeated realloc, a zeroed array and a duplicated string. */
struct node { struct node *next; int value; char text[10]; };

int main(void)
{
    struct node *head = NULL;
    for (int i = 0; i < 50; i++) {
        struct node *n = malloc(sizeof *n);
        if (!n)
            return 1;
        n->value = i * i;
        sprintf(n->text, "n%d", i);
        /* Pushing at the head reverses the order, so the first text printed is n49. */
        n->next = head;
        head = n;
    }
    long total = 0;
    int count = 0;
    for (struct node *n = head; n; n = n->next) {
        total += n->value;
        count++;
    }
    printf("%d nodes, total %ld, first %s\n", count, total, head->text);
    while (head) {
        /* The link must be read before its node is freed. */
        struct node *next = head->next;
        free(head);
        head = next;
    }
    char *buf = NULL;
    size_t len = 0;
    for (int i = 0; i < 30; i++) {
        char piece[8];
        int n = sprintf(piece, "%d,", i);
        /* The result goes to a separate pointer because buf stays valid if realloc fails. */
        char *grown = realloc(buf, len + (size_t)n + 1);
        if (!grown)
            return 2;
        buf = grown;
        /* The terminator is copied but not counted in len, so the next piece overwrites it. */
        memcpy(buf + len, piece, (size_t)n + 1);
        len += (size_t)n;
    }
    printf("%s %u\n", buf, (unsigned)len);
    free(buf);
    int *zeros = calloc(100, sizeof(int));
    int nonzero = 0;
    for (int i = 0; i < 100; i++)
        nonzero += zeros[i] != 0;
    printf("calloc %d\n", nonzero);
    free(zeros);
    char *d = strdup("duplicate");
    printf("%s\n", d);
    free(d);
    return 0;
}
