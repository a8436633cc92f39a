; args: prints the program-file path and each argument on a line of its own.
; At the start slot 0 holds the address of the pointer array, slot 1 argc.
        init
        ld [sp+2]
        st count
        ld [sp+0]
        st next
each:   ld count
        jz done
        ld next
        tai
        ldi [i]             ; INDEX = address of this argument's text
print:  ldb [i]
        jz endarg
        out 0
        tia
        inc
        tai
        sjmp print
endarg: ld #10
        out 0
        ld next
        add #2
        st next
        ld count
        dec
        st count
        jmp each
done:   sys exit

.data
count:  dw 0
next:   dw 0
