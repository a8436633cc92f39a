; hello: prints a greeting through the processor's output port 0.
        init
        ldi #greeting
loop:   ldb [i]             ; next character of the greeting
        jz done
        out 0
        tia
        inc
        tai
        jmp loop
done:   sys exit            ; the run ends with a newline

.data
greeting: dz "Hello from zok!"
