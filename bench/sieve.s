; sieve: the sieve of Eratosthenes over 8192 byte flags, run ROUNDS times.
; Prints the sum of the prime counts of all rounds (mod 65536) in decimal.
; Stresses byte stores through INDEX, compares and conditional jumps.
N = 8192
ROUNDS = 1600

        init
        ld #ROUNDS
        st rounds
round:  ldi #flags              ; set every flag to 1
        ld #1
fill:   stb [i]
        tia
        inc
        tai
        cmp #flags+N            ; ACC = 1 when the end is reached
        jnz filled
        ld #1
        sjmp fill
filled:
        ldi #flags+2            ; candidate pointer, from 2 on
next:   tia
        cmp #flags+N
        jnz round_done
        ldb [i]
        jz skip
        ld count                ; a prime: count it
        inc
        st count
        tia                     ; step = candidate number = pointer - flags
        sub #flags
        st step
        pushi                   ; keep the candidate pointer
        tia                     ; mark from candidate + step on
        add step
        tai
mark:   tia
        cmp #flags+N
        uge
        jnz mark_done
        clr
        stb [i]
        tia
        add step
        tai
        jmp mark
mark_done:
        ldi pop
skip:   tia
        inc
        tai
        jmp next
round_done:
        ld rounds
        dec
        st rounds
        jnz round
        ld count
        call pdec
        sys exit

include "../examples/pdec.inc"    ; pdec: prints ACC in unsigned decimal

.data
rounds: dw 0
count:  dw 0
step:   dw 0
flags:  ds N
