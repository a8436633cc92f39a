"""The edges of the pre-decoded form of the processor, each run in both forms
(ZOK_CPU=plain and the default): code past the code size N that the program
changes, instructions that reach N, superinstructions cut by N or entered in
the middle, words at 0xFFFF and 0 after stores and after a system call, and a
nested program with a block of its own."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import PRELUDE, case, run_file  # noqa: E402


def program(main, data, tail):
    """main runs first; data starts at data address 0 (= code address N);
    tail is the last code, so it ends at N."""
    return ("        init\n" + main + "\n        sys exit\n.data\n" + data + "\n" + PRELUDE +
            "\n" + tail + "\nN:\n")


SHOW = "        call phex\n        call psp\n"

CASES_ONE_FORM = [
    # The LD at N-1 takes its operand from data address 0; a store changes it.
    ("an instruction below N whose operand lies past N reads the bytes stored there",
     program("""
        ld #0x1111
        st d0
        call tail
""" + SHOW + """
        ld #0x2222
        st d0
        call tail
""" + SHOW, """
d0:     dw 0
        db 0xD9             ; RET at N+2
""", "tail:   db 0x00         ; LD # with its operand word at N"),
     "1111 2222 \n"),

    # Code past N: a call (a decoded branch to N), a jump, a RET into N and
    # a fall-through from the last instruction below N, before and after the
    # program changes that code.
    ("jumps, calls, returns and fall-through into code past N see its new bytes",
     program("""
        call N              ; LD #0x4141; RET
""" + SHOW + """
        ld #0x42
        stb d0+1
        call N              ; LD #0x4142 now
""" + SHOW + """
        call via_ret
""" + SHOW + """
        call fall
""" + SHOW + """
        ld #0x43
        stb d0+1
        call fall
""" + SHOW + """
        jmp N+4             ; LD #0x5151; JMP back
back:
""" + SHOW + """
        ld #0x52
        stb d0+6
        ld #back2
        st jback
        jmp N+4
back2:
""" + SHOW, """
d0:     db 0x00, 0x41, 0x41, 0xD9       ; N: LD #0x4141; RET
        db 0x00, 0x51, 0x51, 0xD0       ; N+4: LD #0x5151; JMP back
jback:  dw back
""", """
via_ret: ld #N
        pusha
        ret                 ; to N, which returns to the caller
fall:   ld #0x3333          ; ends at N: runs on into LD; RET there
"""),
     "4141 4142 4142 4142 4143 5151 5251 \n"),

    # CMP; LT below N and the JNZ past N: the pattern is cut, the jump is
    # read from the data space and can be changed.
    ("a compare-and-branch cut by N runs its part past N from the raw bytes",
     program("""
        ld #3
        call cut
""" + SHOW + """
        ld #9
        call cut
""" + SHOW + """
        ld #0xD1            ; JZ instead of JNZ
        stb d0
        ld #9
        call cut
""" + SHOW, """
d0:     db 0xD2             ; N: JNZ yes
        dw yes
        db 0xE0, 0xD9       ; CLR; RET
""", """
yes:    ld #0x0777
        ret
cut:    cmp #5
        lt
"""),
     "0777 0000 0777 \n"),

    # A jump to the LT of a fused CMP; LT; JNZ runs from the LT on, with the
    # flags the program left.
    ("a jump into the middle of a fused sequence runs from that instruction",
     program("""
        ld #3
        call fused
""" + SHOW + """
        ld #9
        cmp #5              ; flags: greater
        ld #1
        call mid
""" + SHOW + """
        ld #1
        cmp #5              ; flags: less
        ld #0
        call mid
""" + SHOW + """
        ld #7
        call fused
""" + SHOW, "d0:     dw 0", """
yes:    ld #0x0777
        ret
fused:  cmp #5
mid:    lt
        jnz yes
        clr
        ret
"""),
     "0777 0000 0777 0000 \n"),

    # Words at 0xFFFF have their high byte at 0, after every kind of store.
    ("word loads at 0xFFFF and 0 after word, byte and stack stores there",
     program("""
        ld #0x1234
        st 0xFFFF
        ld 0xFFFF
""" + SHOW + """
        ldb 0
""" + SHOW + """
        ld #0xABCD
        st 0
        ld 0xFFFF
""" + SHOW + """
        ld #0x77
        stb 0
        ld 0xFFFF
""" + SHOW + """
        ld #0xFFFF
        pusha
        ld [pop]
""" + SHOW + """
        tsa
        st keep
        ld #1
        tas
        ld #0x5566
        pusha               ; the word at 0xFFFF
        ld keep
        tas
        ld 0xFFFF
""" + SHOW + """
        ld 0
""" + SHOW + """
        ldi #0xFFFF
        ld [i]
""" + SHOW + """
        ldi #0x0199
        sti 0xFFFF
        ld 0
""" + SHOW, "scratch: dw 0\nkeep:   dw 0", ""),
     "1234 0012 CD34 7734 7734 5566 AB55 5566 AB01 \n"),

    # strcpy writes data address 0 behind the processor's back.
    ("a system call that writes address 0, then a word load at 0xFFFF",
     program("""
        ld #0x11
        stb 0xFFFF
        ld 0xFFFF
""" + SHOW + """
        push #0
        push #text
        sys strcpy
        addsp 4
        ld 0xFFFF
""" + SHOW, "scratch: dw 0\ntext:   dz \"A\"", ""),
     "0011 4111 \n"),
]

# The caller runs its loop before and after the nested program, whose code
# at the same addresses is different: each run must use slots of its own.
LOOP = """
count:  ld #0
        st total
        ld #5
cl:     st n
        ld total
        add n
        st total
        ld n
        dec
        jnz cl
        ld total
        ret
"""

PARENT = program("""
        call count
""" + SHOW + """
        push #name
        push #text
        sys exec
        addsp 4
        call count
""" + SHOW, 'total:  dw 0\nn:      dw 0\nname:   dz "child"\ntext:   dz ""', LOOP)

CHILD = program("""
        ld #0xC0DE
""" + SHOW + """
        call count
""" + SHOW, "total:  dw 0\nn:      dw 0", LOOP.replace("add n", "sub n"))


def both_forms(name, **fields):
    return [case(name + " (" + form + ")", env={"ZOK_CPU": value}, **fields)
            for form, value in (("fast", None), ("plain", "plain"))]


CASES = []
for name, src, out in CASES_ONE_FORM:
    CASES += both_forms(name, src=src, stdout=out)
CASES += both_forms("a nested program runs on slots of its own block and the caller's stay",
                    src={"prog.zok": PARENT, "child.zok": CHILD},
                    stdout="000F C0DE FFF1 \n000F \n")

if __name__ == "__main__":
    run_file(CASES)
