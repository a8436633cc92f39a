// The heap: one chain of blocks in the data space from UniMem + 6 up to the
// end tag. Each block has a 3-byte header (tag, little-endian size); the
// headers are the whole state of the heap, so programs may read them.
#include "lib/lib.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

enum { TAG_END = 0, TAG_FREE = 1, TAG_USED = 2, HEADER = 3 };

static uint16_t heap_start() { return (uint16_t)(UniMem + 6); }
static uint16_t block_size(uint16_t h) { return RDmem2((uint16_t)(h + 1)); }

// Steps from the header at h to the next one. A chain that ends meets each of
// the 65536 addresses at most once before its end tag, so a walk that has
// taken 65536 steps is going round a chain that leads back onto itself (only
// a program that overwrites headers can make one); it then gives up. A chain
// may wrap round the top of the data space and pass its own start, and still
// end.
static bool step(uint16_t *h, uint32_t *steps) {
    *h = (uint16_t)(*h + HEADER + block_size(*h));
    return ++*steps < DATA_SIZE;
}

// Where a block of size fits, first fit from the bottom: its header address,
// and the size of the free block found there (-1 when it goes at the end tag).
static bool find_fit(uint16_t size, uint16_t *at, int32_t *free_size) {
    uint16_t b = heap_start();
    uint32_t steps = 0;
    for (;;) {
        if ((uint32_t)b + HEADER + size > 0xFFFF) return false;
        uint8_t tag = RDmem1(b);
        if (tag == TAG_END) {
            *at = b;
            *free_size = -1;
            return true;
        }
        if (tag == TAG_FREE && block_size(b) >= size) {
            *at = b;
            *free_size = block_size(b);
            return true;
        }
        if (!step(&b, &steps)) return false;
    }
}

static void write_header(uint16_t h, uint8_t tag, uint16_t size) {
    WRmem1(h, tag);
    WRmem2((uint16_t)(h + 1), size);
}

// Writes the headers of the block that find_fit placed at b.
static void take_block(uint16_t b, int32_t free_size, uint16_t size) {
    uint16_t behind = (uint16_t)(b + HEADER + size);
    if (free_size < 0) {
        write_header(b, TAG_USED, size);
        WRmem1(behind, TAG_END);
    } else if (free_size > size + HEADER) {
        write_header(behind, TAG_FREE, (uint16_t)(free_size - size - HEADER));
        write_header(b, TAG_USED, size);
    } else {
        WRmem1(b, TAG_USED);  // the whole free block; its header keeps its size
    }
}

uint16_t Malloc(uint16_t size) {
    uint16_t b;
    int32_t free_size;
    if (!find_fit(size, &b, &free_size)) return 0;
    take_block(b, free_size, size);
    return (uint16_t)(b + HEADER);
}

// Marks the block free, then merges every run of adjacent free blocks in the
// list; a run just below the end tag leaves the heap.
void Free(uint16_t block) {
    WRmem1((uint16_t)(block - HEADER), TAG_FREE);
    uint16_t b = heap_start(), run = 0;
    uint32_t run_length = 0, steps = 0;
    bool open = false;
    for (;;) {
        uint8_t tag = RDmem1(b);
        if (tag == TAG_END) break;
        if (tag == TAG_FREE) {
            if (!open) {
                run = b;
                run_length = 0;
                open = true;
            }
            run_length += HEADER + block_size(b);
        } else if (open) {
            WRmem2((uint16_t)(run + 1), (uint16_t)(run_length - HEADER));
            open = false;
        }
        if (!step(&b, &steps)) return;
    }
    if (open) WRmem1(run, TAG_END);
}

// Address of the end tag, or false for a chain without one.
static bool heap_end(uint16_t *end) {
    uint16_t b = heap_start();
    uint32_t steps = 0;
    while (RDmem1(b) != TAG_END)
        if (!step(&b, &steps)) return false;
    *end = b;
    return true;
}

void LIBmalloc() { ACC = Malloc(Arg0()); }

void LIBcalloc() {
    uint16_t n = (uint16_t)((uint32_t)Arg0() * Arg1());  // unsigned: no int overflow
    ACC = Malloc(n);
    if (ACC == 0) return;
    for (uint32_t i = 0; i < n; i++) WRmem1((uint16_t)(ACC + i), 0);
}

void LIBfree() { Free(Arg0()); }

// The room between 100 bytes above the heap end and the stack pointer.
void LIBcoreleft() {
    uint16_t end;
    ACC = 0;
    if (heap_end(&end) && (uint32_t)end + 100 < SP) ACC = (uint16_t)(SP - (end + 100));
}

// Releases the old block first so that it can be reused in place or merged,
// then moves the contents before the new headers are written: a split-off
// header or an end tag may fall inside the old contents.
void LIBrealloc() {
    uint16_t old = Arg0(), size = Arg1(), b;
    int32_t free_size;
    Free(old);
    if (!find_fit(size, &b, &free_size)) {
        ACC = 0;
        return;
    }
    uint16_t block = (uint16_t)(b + HEADER);
    if (block < old) {
        for (uint32_t i = 0; i < size; i++)
            WRmem1((uint16_t)(block + i), RDmem1((uint16_t)(old + i)));
    } else if (block > old) {
        for (uint32_t i = size; i > 0; i--)
            WRmem1((uint16_t)(block + i - 1), RDmem1((uint16_t)(old + i - 1)));
    }
    take_block(b, free_size, size);
    ACC = block;
}
