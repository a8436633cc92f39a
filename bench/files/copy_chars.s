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
loop:   push in_s
        sys getc
        addsp 2
        st ch
        and #0xFF00             ; end of file has a high byte
        jnz done
        push ch
        push out_s
        sys putc
        addsp 4
        jmp loop
done:   push out_s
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
