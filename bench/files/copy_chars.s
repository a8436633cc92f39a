; Copies IN to OUT one character at a time with getc and putc.
        init
        push #in_name
        push #mode_r
        sys fopen
        addsp 4
        st in_s
        push #out_name
        push #mode_w
        sys fopen
        addsp 4
        st out_s
; The arguments stay on the stack: slot 0 is IN for getc; after addsp 2 the
; slots are OUT and the character for putc.
        push #0
        push out_s
        push in_s
loop:   sys getc
        st [sp+4]               ; the character slot of putc
        shr #8                  ; end of file has a high byte
        sjnz done
        addsp 2
        sys putc
        subsp 2
        sjmp loop
done:   addsp 6
        push out_s
        sys fclose
        addsp 2
        sys exit
.data
in_name:  dz "IN"
out_name: dz "OUT"
mode_r:   dz "rb"
mode_w:   dz "wb"
in_s:     dw 0
out_s:    dw 0
ch:       dw 0
