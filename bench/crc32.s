; crc32: bitwise CRC-32 (reflected, polynomial 0xEDB88320) kept in two 16-bit
; halves, over a 4096-byte buffer from a 16-bit LCG, fed ROUNDS times as one
; message. Prints the CRC in hexadecimal. Stresses shifts and logic.
LEN = 4096
ROUNDS = 640

        init
        ldi #buf                ; fill: x = x * 25173 + 13849, byte = high half
        ld #1
        st x
fill:   ld x
        mul #25173
        add #13849
        st x
        shr #8
        stb [i]
        tia
        inc
        tai
        cmp #buf+LEN
        jz fill
        ld #ROUNDS
        st rounds
round:  ldi #buf
byte:   ldb [i]                 ; lo ^= next byte
        xor lo
        st lo
        ld #8
        st bits
bit:    ld lo
        andb #1
        st low                  ; the bit shifted out
        ld hi
        andb #1
        shl #15
        st carry                ; hi's low bit moves into lo's top bit
        ld lo
        shr #1
        or carry
        st lo
        ld hi
        shr #1
        st hi
        ld low
        jz no_xor
        ld lo
        xor #0x8320
        st lo
        ld hi
        xor #0xEDB8
        st hi
no_xor: ld bits
        dec
        st bits
        jnz bit
        tia
        inc
        tai
        cmp #buf+LEN
        jz byte
        ld rounds
        dec
        st rounds
        jnz round
        ld hi                   ; the CRC is the complement
        com
        call phex
        ld lo
        com
        call phex
        sys exit

; phex: prints ACC as four hexadecimal digits through port 0.
phex:   st val
        ld #4
        st digits
ph_dig: ld val
        shr #12
        add #hexd
        tai
        ldb [i]
        out 0
        ld val
        shl #4
        st val
        ld digits
        dec
        st digits
        jnz ph_dig
        ret

.data
hexd:   db "0123456789ABCDEF"
x:      dw 0
rounds: dw 0
bits:   dw 0
low:    dw 0
carry:  dw 0
lo:     dw 0xFFFF
hi:     dw 0xFFFF
val:    dw 0
digits: dw 0
buf:    ds LEN
