; Formatting kernel: 1,000,000 sprintf calls of "%d %s %x" into a buffer,
; as 20 rounds of 50,000. The C twin is fmt.c.
        init
        ld #20
        st outer
round:  clr
        st count
step:   push #buf
        push #fmt
        push count
        push #word
        push count
        ld #5
        sys sprintf
        addsp 10
        ld count
        inc
        st count
        cmp #50000
        jz step
        ld outer
        dec
        st outer
        jnz round
        push #buf
        ld #1
        sys printf
        addsp 2
        sys exit
.data
fmt:    dz "%d %s %x"
word:   dz "abc"
outer:  dw 0
count:  dw 0
buf:    ds 64
