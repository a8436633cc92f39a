; Copies IN to OUT in blocks of 32 KiB with fget and fput.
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
loop:   push #buf
        push #32768
        push in_s
        sys fget
        addsp 6
        jz done
        st got
        push #buf
        push got
        push out_s
        sys fput
        addsp 6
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
got:      dw 0
buf:      ds 32768
