; fib: recursive Fibonacci through CALL and RET, fib(N) mod 65536.
; Prints the result in decimal. Stresses calls, returns and the stack modes.
N = 36

        init
        ld #N
        call fib
        call pdec
        sys exit

; fib: ACC = n on entry, ACC = fib(n) mod 65536 on return.
fib:    pusha                   ; [sp+0] = n
        cmp #2
        ult
        jnz fib_small
        ld [sp+0]
        dec
        call fib                ; ACC = fib(n-1)
        pusha                   ; [sp+0] = fib(n-1), [sp+2] = n
        ld [sp+2]
        sub #2
        call fib                ; ACC = fib(n-2)
        add pop
        addsp 2
        ret
fib_small:
        ld pop                  ; fib(0) = 0, fib(1) = 1
        ret

include "../examples/pdec.inc"    ; pdec: prints ACC in unsigned decimal
