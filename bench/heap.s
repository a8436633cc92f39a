; Heap kernel: alloc/free churn over a fragmented heap. Twelve blocks of 10
; bytes are made and every other one released, so each first-fit walk passes
; holes; then 200,000 rounds (4 x 50,000) of four allocations and four
; releases in mixed order, each round leaving the heap as it found it.
; The C twin is heap.c.
        init
        clr
        st k
make:   push #10
        sys malloc
        addsp 2
        st tmp
        ld k
        shl #1
        add #kept
        tai
        ld tmp
        st [i]
        ld k
        inc
        st k
        cmp #12
        jz make
        clr
        st k
holes:  ld k
        shl #1
        add #kept
        tai
        push [i]
        sys free
        addsp 2
        ld k
        add #2
        st k
        cmp #12
        jz holes
        ld #4
        st outer
round:  clr
        st count
churn:  push #16
        sys malloc
        st a
        ld #40
        st [sp]
        sys malloc
        st b
        ld #8
        st [sp]
        sys malloc
        st c
        ld b
        st [sp]
        sys free
        ld #24
        st [sp]
        sys malloc
        st d
        ld a
        st [sp]
        sys free
        ld c
        st [sp]
        sys free
        ld d
        st [sp]
        sys free
        addsp 2
        ld count
        inc
        st count
        cmp #50000
        jz churn
        ld outer
        dec
        st outer
        jnz round
        sys coreleft
        st tmp
        push #fmt
        push tmp
        ld #2
        sys printf
        addsp 4
        sys exit
.data
fmt:    dz "room left %u", 10
k:      dw 0
tmp:    dw 0
outer:  dw 0
count:  dw 0
a:      dw 0
b:      dw 0
c:      dw 0
d:      dw 0
kept:   ds 24
