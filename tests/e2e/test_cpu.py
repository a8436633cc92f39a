"""The processor: every opcode group in every addressing mode, the compare
flags and conditions, jumps, calls, switch tables, wrap-around of addresses,
ports, division by zero and the undefined opcodes."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from rows import code_rows, rows_case as lines_case  # noqa: E402
from zoktest import PRELUDE, case, run_file  # noqa: E402


def program(body, data=""):
    # the test's own data comes first, so scratch lies at data address 0
    return "        init\n" + body + "\n        sys exit\n.data\n" + data + "\n" + PRELUDE


def rows_case(name, rows, data=""):
    """One program that runs each row's snippet and prints ACC in hex."""
    return lines_case(name, code_rows(rows, "        call phex\n        call psp\n"),
                      lambda body: program(body, data), line_end="")


# Operands used by the generated mode tests: the word V lies at data address X
# (label opnd); the accumulator starts at A.
A, V = 0xF234, 0x0935
VB = V & 0xFF

READ_OPS = [  # mnemonic, opcode base, result of ACC op operand
    ("ld", 0x00, lambda a, v: v),
    ("add", 0x10, lambda a, v: a + v),
    ("sub", 0x20, lambda a, v: a - v),
    ("mul", 0x30, lambda a, v: a * v),
    ("div", 0x40, lambda a, v: a // v),
    ("and", 0x50, lambda a, v: a & v),
    ("or", 0x60, lambda a, v: a | v),
    ("xor", 0x70, lambda a, v: a ^ v),
    ("cmp", 0x80, lambda a, v: 1 if a == v else 0),
]


def operand_setup(mode):
    """Code before the operation (ACC is loaded last), the operand text and the
    clean-up after it, for each of the eight addressing modes."""
    if mode == 0:
        return "", "#%d" % V, ""
    if mode == 1:
        return "", "opnd", ""
    if mode == 2:
        return "        ldi #opnd", "[i]", ""
    if mode == 3:
        return "        ldi #opnd-7", "[i+7]", ""
    if mode == 4:
        return "        push #%d\n        push #0\n        push #0" % V, "[sp+4]", "        addsp 6"
    if mode == 5:
        return "        push #%d" % V, "pop", ""
    if mode == 6:
        return "        push #opnd", "[pop]", ""
    return "        push #opnd", "[top]", "        addsp 2"


def read_mode_rows():
    rows = []
    for mnem, _, fn in READ_OPS:
        for byte in (False, True):
            for mode in range(8):
                before, operand, after = operand_setup(mode)
                value = VB if byte else V
                if byte and mode == 0:
                    operand = "#%d" % VB
                text = "%s\n        ld #%d\n        %s%s %s\n%s" % (
                    before, A, mnem, "b" if byte else "", operand, after)
                rows.append((text, fn(A, value)))
    for mode in range(8):  # LDI always takes a word
        before, operand, after = operand_setup(mode)
        rows.append(("%s\n        ldi %s\n%s\n        tia" % (before, operand, after), V))
    return rows


def address_mode_rows():
    """LEA, ST, STB, STI, SHR and SHL in all eight modes. Stores are read back
    from the data space; LEA reports INDEX relative to the expected address."""
    rows = []
    n = [0]

    def label():
        n[0] += 1
        return "am%d" % n[0]

    for mnem in ("st", "stb", "sti"):
        for mode in range(8):
            l = label()
            stored = {"st": A, "stb": (0xEE00 | (A & 0xFF)), "sti": V}[mnem]
            if mnem == "stb" and mode in (4, 5):
                stored = A & 0xFF  # the pushed zero word keeps its high byte
            prep = "        ld #0xEEEE\n        st slot\n        ldi #%d\n" % V
            if mode == 0:
                # the operand byte's code address is used as a data address
                text = prep + "        ld #%d\n%s: %s #0\n        ldi #%s+1\n        ld [i]" % (A, l, mnem, l)
                stored = {"st": A, "stb": None, "sti": V}[mnem]
                if mnem == "stb":
                    text = (prep + "        ldi #%s+1\n        ld #0xEEEE\n        st [i]\n        ldi #%d\n"
                            "        ld #%d\n%s: stb #0\n        ldi #%s+1\n        ld [i]") % (l, V, A, l, l)
                    stored = 0xEE00 | (A & 0xFF)
            else:
                setup = {1: ("", "slot", ""),
                         2: ("        ldi #slot", "[i]", ""),
                         3: ("        ldi #slot-9", "[i+9]", ""),
                         4: ("        push #0\n        push #0", "[sp+2]", "        ld [sp+2]\n        addsp 4"),
                         5: ("        push #0", "pop", "        subsp 2\n        ld pop"),
                         6: ("        push #slot", "[pop]", ""),
                         7: ("        push #slot", "[top]", "        addsp 2")}[mode]
                before, operand, after = setup
                if mnem == "sti":
                    # INDEX must hold V when the store runs
                    before = before.replace("ldi #slot-9", "ldi #slot-9").strip("\n")
                    if mode in (2, 3):
                        text = prep + "%s\n        %s %s" % (before, mnem, operand)
                        stored = {2: "slot", 3: "slot-9"}[mode]
                        rows.append((text + "\n        ld slot\n        sub #%s" % stored, 0))
                        continue
                text = prep + "%s\n        ld #%d\n        %s %s\n%s" % (before, A, mnem, operand, after)
                if mode not in (4, 5):
                    text += "\n        ld slot"
            rows.append((text, stored))
    for mode in range(8):  # LEA
        if mode == 0:
            l = label()
            rows.append(("%s: lea #0\n        tia\n        sub #%s" % (l, l), 1))
            continue
        setup = {1: ("", "opnd", "opnd"),
                 2: ("        ldi #opnd", "[i]", "opnd"),
                 3: ("        ldi #opnd-5", "[i+5]", "opnd"),
                 4: ("", "[sp+4]", "sp4"),
                 5: ("", "pop", "sp0"),
                 6: ("        push #opnd", "[pop]", "opnd"),
                 7: ("        push #opnd", "[top]", "opnd")}[mode]
        before, operand, ref = setup
        text = "        tsa\n        st t0\n%s\n        lea %s\n" % (before, operand)
        if mode == 5:
            text += "        subsp 2\n"
        if mode == 7:
            text += "        addsp 2\n"
        text += "        tia\n"
        if ref == "opnd":
            text += "        sub #opnd"
            rows.append((text, 0))
        else:
            text += "        sub t0"
            rows.append((text, 4 if ref == "sp4" else 0))
    for mnem, fn in (("shr", lambda a, c: a >> c), ("shl", lambda a, c: a << c)):
        for mode in range(8):
            if mode == 0:
                rows.append(("        ld #%d\n        %s #3" % (A, mnem), fn(A, 3)))
                continue
            before, operand, after = operand_setup(mode)
            if mode in (4, 5):
                before = before.replace("#%d" % V, "#3")
            operand = operand.replace("opnd", "cnt")
            before = before.replace("opnd", "cnt")
            rows.append(("%s\n        ld #%d\n        %s %s\n%s" % (before, A, mnem, operand, after), fn(A, 3)))
    return rows


# Stores in mode 0 use code addresses as data addresses: the padding keeps
# them off the labels below.
DATA = """
scratch: ds 4
pad:    ds 0x2000
opnd:   dw %d
cnt:    db 3, 0
slot:   dw 0
t0:     dw 0
t1:     dw 0
w1:     dw 0xBEEF
""" % V

CMP_PAIRS = [(0xFFFF, 1), (1, 1), (1, 2), (2, 1), (0x8000, 0x7FFF), (0x7FFF, 0x8000), (0, 0xFFFF), (0x8000, 0x8000)]
CONDITIONS = ["lt", "le", "gt", "ge", "ult", "ule", "ugt", "uge"]


def s16(x):
    return x - 0x10000 if x & 0x8000 else x


def cmp_expect(a, b):
    eq = a == b
    return [int(eq)] + [int(c) for c in (
        s16(a) < s16(b) and not eq, s16(a) <= s16(b), s16(a) > s16(b) and not eq, s16(a) >= s16(b),
        a < b, a <= b, a > b, a >= b)]


def cmp_case():
    body, out = [], []
    for a, b in CMP_PAIRS:
        body.append("        ld #%d\n        cmp #%d\n        add #'0'\n        out 0" % (a, b))
        for c in CONDITIONS:
            body.append("        %s\n        add #'0'\n        out 0" % c)
        body.append("        call psp")
        out.append("".join(str(x) for x in cmp_expect(a, b)) + " ")
    return case("compare flags and the eight conditions", src=program("\n".join(body)),
                stdout="".join(out) + "\n")


SINGLE_ROWS = [
    ("        ld #0x1234", 0x1234),
    ("        ldb #0x34", 0x34),
    ("        ld w1", 0xBEEF),
    ("        ldb w1", 0xEF),
    ("        ld #1\n        addb w1", 0xF0),
    ("        ld #0xFFFF\n        add #1", 0),
    ("        ld #2\n        mulb #0x80", 0x100),
    ("        ld #7\n        div #2\n        ldalt", 1),
    ("        ld #0xFFFE\n        div #2", 0x7FFF),
    ("        ld #0xFFFF\n        divb #0x10\n        ldalt", 0xF),
    ("        ld #0x8001\n        shl #1", 2),
    ("        ld #0xFFFF\n        shr #16", 0),
    ("        ld #0x8000\n        shr #33", 0x4000),
    ("        ld #1\n        shl #31", 0),
    ("        ld #0x8000\n        shr #15", 1),
    # SP after an operand in mode 5, 6 and 7, relative to SP before the push
    ("        tsa\n        st t0\n        push #5\n        ld pop\n        tsa\n        sub t0", 0),
    ("        tsa\n        st t0\n        push #opnd\n        ld [pop]\n        tsa\n        sub t0", 0),
    ("        tsa\n        st t0\n        push #opnd\n        ld [top]\n        tsa\n        sub t0\n        addsp 2",
     0xFFFE),
    # the offsets of [i+n] and [sp+n] are unsigned bytes
    ("        ldi #w1-200\n        ld [i+200]", 0xBEEF),
    ("        ld #0x4321\n        pusha\n        subsp 254\n        ld [sp+254]\n        addsp 254\n        addsp 2",
     0x4321),
    ("        ld #5\n        neg", 0xFFFB),
    ("        clr\n        not", 1),
    ("        ld #7\n        not", 0),
    ("        ld #0x00FF\n        com", 0xFF00),
    ("        ld #0xFFFF\n        inc", 0),
    ("        clr\n        dec", 0xFFFF),
    ("        ld #3\n        tai\n        ld #4\n        iadd\n        tia", 7),
    ("        ldi #0x2468\n        pushi\n        ld pop", 0x2468),
    ("        tsa\n        st t0\n        subsp 200\n        tsa\n        sub t0\n        addsp 200", 0x10000 - 200),
    ("        tsa\n        st t0\n        addsp 6\n        tsa\n        subsp 6\n        sub t0", 6),
    ("        ld #0x1234\n        pusha\n        ldb [sp+1]\n        addsp 2", 0x12),
    # a word at 0xFFFF has its high byte at data address 0
    ("        ld #0xA1B2\n        st 0xFFFF\n        ldb 0", 0xA1),
    ("        ld #0xA1B2\n        st 0xFFFF\n        ld 0xFFFF", 0xA1B2),
    ("        ld #0xA1B2\n        st 0xFFFF\n        ldi #0xFFFF\n        ldb [i+1]", 0xA1),
    # SP wraps from 0 to 0xFFFF
    ("        tsa\n        st t0\n        ld #1\n        tas\n        ld #0xABCD\n        pusha\n"
     "        tsa\n        st t1\n        ld [sp+0]\n        st slot\n        ld t0\n        tas\n        ld t1", 0xFFFF),
    ("        ld slot", 0xABCD),
    ("        in 0", 0),
    # SP + offset wraps past 0xFFFF
    ("        tsa\n        st t0\n        ld #0x5A5A\n        st 0x10\n        ld #0xFFF0\n        tas\n"
     "        ld [sp+0x20]\n        st t1\n        ld t0\n        tas\n        ld t1", 0x5A5A),
    # CMPB compares the whole ACC with the zero-extended byte
    ("        ld #0xFF80\n        cmpb #0x80\n        lt", 1),
    ("        ld #0xFF80\n        cmpb #0x80\n        ugt", 1),
    ("        ld #0x1280\n        cmpb #0x80", 0),
    ("        ld #0x0080\n        cmpb #0x80", 1),
]

JUMPS = """
        clr
        jz j1
        ld #'F'
        out 0
j1:     ld #'T'
        out 0
        ld #1
        jz j2
        ld #'T'
        out 0
j2:     ld #1
        jnz j3
        ld #'F'
        out 0
j3:     ld #'T'
        out 0
        clr
        jnz j4
        ld #'T'
        out 0
j4:     clr
        sjz j5
        ld #'F'
        out 0
j5:     ld #1
        sjnz j6
        ld #'F'
        out 0
j6:     ld #1
        sjz j7
        ld #'T'
        out 0
j7:     ld #3
        st t0
back:   ld #'b'
        out 0
        ld t0
        dec
        st t0
        sjnz back
        ld #j8
        jmpa
        ld #'F'
        out 0
j8:     call rf
after:  sub #after
        call phex
        sjmp j9
        ld #'F'
        out 0
j9:     jmp j10
rf:     ld [sp+0]           ; the return address CALL pushed
        ret
j10:
"""

SWITCH = """
        ld #7
        call sw
        ld #6
        call sw
        ld #5
        call sw
        ld #0x0105
        call sw
        ld #0xFFFF
        call sw
        clr
        call sw
        jmp done
sw:     ldi #tbl
        switch
c5:     ld #'5'
        out 0
        ret
c7:     ld #'7'
        out 0
        ret
cm:     ld #'M'
        out 0
        ret
dflt:   ld #'D'
        out 0
        ret
tbl:    dw c5, 5, c7, 7, cm, 0xFFFF, 0, dflt
done:
"""

# The first entry whose value matches wins, an end entry stops the scan even
# when a later entry would match, and a table past the code size is read from
# the data space.
SWITCH_ORDER = """        init
        ld #5
        call sw
        ld #9
        call sw
        ld #3
        call swd
        ld #4
        call swd
        sys exit
sw:     ldi #tbl
        switch
swd:    ldi #codeend+dtbl
        switch
ca:     ld #'a'
        out 0
        ret
cb:     ld #'b'
        out 0
        ret
cc:     ld #'c'
        out 0
        ret
dflt:   ld #'D'
        out 0
        ret
tbl:    dw ca, 5, cb, 5, 0, dflt, cc, 9
codeend:
.data
        ds 5
dtbl:   dw cb, 3, 0, cc
"""

UNDEFINED = [case("undefined opcode %02X ends the run" % op,
                  raw={"prog.zok": bytes([0, 1, 0, op])},
                  stdout="ZOK: Unknown opcode %02X at 0000\n\n" % op) for op in range(0xEC, 0xFF)]

# A switch table with no end entry and no match: the code space is filled to
# its last byte (code size 65534, then two data bytes) with words 0x1111, so
# the lookup wraps round the whole code space, the program's own bytes
# included. After 16384 entries it gives up and the program goes on after
# the SWITCH opcode.
ENDLESS_SWITCH_ACC = 0x5A5A
ENDLESS_SWITCH_HEAD = """        init
        ld #0x2D2D
        add #0x2D2D
        ldi #tbl
        switch
        ldb #'c'
        out 0
        sys exit
tbl:
"""


# The instruction stream wraps from code address 0xFFFF to 0: an LD whose
# operand word starts at 0xFFFF takes its high byte from code address 0 (the
# CLR opcode, 0xE0), and execution goes on at code address 1.
WRAP_STREAM = """
        clr                     ; entered again from 0xFFFE, this byte is skipped
        jz first
        call phex
        sys exit
first:  init
        ld #0x00                ; LD #word at code address 0xFFFE
        stb 0xFFFE-codeend
        ld #0x57
        stb 0xFFFF-codeend
        jmp 0xFFFE
""" + PRELUDE + "codeend:\n"


def endless_switch_src(head_size=21):  # the head's code bytes
    words = (65534 - head_size) // 2
    lines = ["        dw " + ", ".join(["0x1111"] * 16)] * (words // 16)
    lines.append("        dw " + ", ".join(["0x1111"] * (words % 16)))
    lines.append("        db 0x11" * ((65534 - head_size) % 2))
    return ENDLESS_SWITCH_HEAD + "\n".join(lines) + "\n.data\n        db 0x11, 0x11\n"


def endless_switch_premise(rundir, result):
    """The test's own premise, read from the assembled file: every entry of
    the table has a target other than 0 and a value other than ACC."""
    with open(os.path.join(rundir, "prog.zok"), "rb") as f:
        image = f.read()
    size = image[1] | image[2] << 8
    space = image[3:3 + 65536]
    if size != 65534 or len(space) != 65536:
        return "code size %d, code space of %d bytes" % (size, len(space))
    if space[11] != 0x90:
        return "no ldi #tbl at code address 11"

    def word(a):
        return space[a & 0xFFFF] | space[(a + 1) & 0xFFFF] << 8
    table = word(12)
    for k in range(16384):
        a = table + 4 * k
        if word(a) == 0 or word(a + 2) == ENDLESS_SWITCH_ACC:
            return "the table has an end or a match at %04X" % (a & 0xFFFF)
    return None


CASES = [
    rows_case("read operations in every mode, word and byte", read_mode_rows(), DATA),
    rows_case("address operations in every mode", address_mode_rows(), DATA),
    rows_case("single instructions, wrap-around and edge values", SINGLE_ROWS, DATA),
    cmp_case(),
    case("flags and remainder are zero at start",
         src="".join("        %s\n        add #'0'\n        out 0\n" % c for c in ["ldalt"] + CONDITIONS)
             + "        init\n        sys exit\n.data\n        db 0\n",
         stdout="000000000\n"),
    case("flags survive other instructions",
         src=program("        ld #0xFFFF\n        cmp #1\n        ld #7\n        div #2\n        clr\n"
                     "        lt\n        add #'0'\n        out 0\n        ugt\n        add #'0'\n        out 0\n"
                     "        gt\n        add #'0'\n        out 0\n        ldalt\n        add #'0'\n        out 0"),
         stdout="1101\n"),
    case("jumps, short jumps and calls", src=program(JUMPS, "t0: dw 0\n"), stdout="TTTTTbbb0000\n"),
    case("switch table with default", src=program(SWITCH), stdout="7D5DMD\n"),
    case("switch table: first match, end entry, table in the data space", src=SWITCH_ORDER, stdout="aDbc\n"),
    case("switch table with no end entry and no match goes on after the opcode", src=endless_switch_src(),
         stdout="c\n", check=endless_switch_premise),
    case("instruction stream wraps from code address 0xFFFF to 0", src=WRAP_STREAM, stdout="E057\n"),
    case("code addresses past the code size reach the data space",
         src="        init\n        jmp codeend+dcode\ncodeend:\n.data\n        ds 3\n"
             "dcode:  db 0x08, 'Q', 0xEA, 0, 0xFF, 1\n",
         stdout="Q\n"),
    case("a store into the data space changes the code run past the code size",
         src="        init\n        ld #'S'\n        stb dcode+1\n        jmp codeend+dcode\ncodeend:\n.data\n"
             "        ds 3\ndcode:  db 0x08, 'Q', 0xEA, 0, 0xFF, 1\n",
         stdout="S\n"),
    case("output port 0 writes the low byte",
         src=program("        ld #0x0141\n        out 0"), stdout="A\n"),
    case("output port other than 0 is fatal",
         src=program("        ld #'x'\n        out 0\n        out 5"), stdout="x!:Output port 05\n", status=255),
    case("input port other than 0 is fatal",
         src=program("        in 0x0A"), stdout="!:Input port 0A\n", status=255),
    case("division by zero names the opcode's address",
         src=program("        ld #here\n        call phex\n        ld #5\nhere:   div #0"),
         stdout_re=r"([0-9A-F]{4})!:Div0 \1\n", status=255),
    case("byte division by zero in a stack mode",
         src=program("        ld #here\n        call phex\n        push #0\n        ld #5\nhere:   divb pop"),
         stdout_re=r"([0-9A-F]{4})!:Div0 \1\n", status=255),
    case("undefined opcode after output and a far jump",
         src="        init\n        ld #'z'\n        out 0\n        jmp 0x80\n        ds 0x80-13\n        db 0xF0\n",
         stdout="zZOK: Unknown opcode F0 at 0080\n\n"),
] + UNDEFINED

if __name__ == "__main__":
    run_file(CASES)
