; bubble: bubble sort of N 16-bit words from a 16-bit LCG, ROUNDS times with
; fresh numbers. After each sort the checksum takes the sum of a[k] * (k+1);
; prints it (mod 65536) in decimal. Stresses indexed loads and stores.
N = 1000
ROUNDS = 96

        init
        ld #1
        st x
        ld #ROUNDS
        st rounds
round:  ldi #arr                ; fill: x = x * 25173 + 13849
fill:   ld x
        mul #25173
        add #13849
        st x
        st [i]
        tia
        add #2
        tai
        cmp #arr+2*N
        jz fill
        ld #arr+2*N-2           ; pass limit: the last pair starts below it
        st limit
pass:   ldi #arr
pair:   ld [i]
        cmp [i+2]
        ule
        jnz in_order
        ld [i]                  ; swap a[k] and a[k+1]
        st tmp
        ld [i+2]
        st [i]
        ld tmp
        st [i+2]
in_order:
        tia
        add #2
        tai
        cmp limit
        jz pair
        ld limit
        sub #2
        st limit
        cmp #arr
        jz pass
        ldi #arr                ; checksum += sum of a[k] * (k+1)
        ld #1
        st weight
sum:    ld [i]
        mul weight
        add check
        st check
        ld weight
        inc
        st weight
        tia
        add #2
        tai
        cmp #arr+2*N
        jz sum
        ld rounds
        dec
        st rounds
        jnz round
        ld check
        call pdec
        sys exit

include "../examples/pdec.inc"    ; pdec: prints ACC in unsigned decimal

.data
x:      dw 0
rounds: dw 0
limit:  dw 0
tmp:    dw 0
weight: dw 0
check:  dw 0
arr:    ds 2*N
