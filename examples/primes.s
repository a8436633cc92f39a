; primes: prints the primes below 200 by trial division.
        init
        ld #2
        st n
cand:   ld n
        cmp #200
        jnz done
        ld #2
        st d
try:    ld d                ; d * d > n: n is prime
        mul d
        st sq
        ld n
        cmp sq
        ult
        jnz prime
        ld n
        div d
        ldalt
        jz notp             ; d divides n
        ld d
        inc
        st d
        jmp try
prime:  ld n
        call pdec
        ld #' '
        out 0
notp:   ld n
        inc
        st n
        jmp cand
done:   sys exit

include "pdec.inc"      ; pdec: prints ACC in decimal

.data
n:      dw 0
d:      dw 0
sq:     dw 0
