"""Console: keyboard decoding, screen output and the line editor, with the
program's keys on a pipe or a pseudo-terminal and the exact bytes written."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from zoktest import PRELUDE, case, run_file  # noqa: E402

E = "\x1b"
CASES = []


def prog(body, data=""):
    return "  init\n" + body + "\n  sys exit\n.data\n" + data + "\n" + PRELUDE


def putc(b):
    return "  push #%d\n  sys vputc\n  addsp 2\n" % b


def puts(label):
    return "  push #%s\n  sys vputs\n  addsp 2\n" % label


def gotoxy(x, y):
    return "  push #%d\n  push #%d\n  sys vgotoxy\n  addsp 4\n" % (x, y)


def with_arg(name, value):
    return "  push #%d\n  sys %s\n  addsp 2\n" % (value, name)


def typed(*keys):
    return [(delay, k.encode("latin-1")) for delay, k in keys]


# Calls a system call and prints its result as "N,".
def shown(name):
    return "  sys %s\n  call pdec\n  ld #','\n  call pch\n" % name


def text(label, s):
    return "%s: db %s, 0\n" % (label, ", ".join(str(b) for b in s.encode("latin-1")))


# ---------------------------------------------------------------- keyboard
# (bytes typed, key codes Vgetc delivers)
KEYS = [
    (E + "[A", [584]), (E + "[B", [592]), (E + "[D", [587]), (E + "[C", [589]),
    (E + "[5~", [585]), (E + "[6~", [593]),
    (E + "[H", [583]), (E + "OH", [583]), (E + "[1~", [583]),
    (E + "[F", [591]), (E + "OF", [591]), (E + "[4~", [591]),
    (E + "[2~", [594]), (E + "[3~", [595]), ("\x7f", [8]), ("\x08", [8]),
    (E + "OP", [315]), (E + "OQ", [316]), (E + "OR", [317]), (E + "OS", [318]),
    (E + "[15~", [319]), (E + "[17~", [320]), (E + "[18~", [321]), (E + "[19~", [322]),
    (E + "[20~", [323]), (E + "[21~", [324]),
    (E + "[5;5~", [646]), (E + "[6;5~", [630]), (E + "[1;5H", [631]), (E + "[1;5F", [629]),
    (E + "[1;5D", [627]), (E + "[1;5C", [628]),
    ("\r", [10]), ("\n", [10]), ("a", [97]), ("\t", [9]), ("\xc3\xa9", [195, 169]), ("\xff", [255]),
    # Unknown sequences give 27 and are consumed as far as the decoder read.
    (E + "[23~", [27]), (E + "[1;5A", [27]), (E + "x", [27]), (E + "Ox", [27]),
    (E + "[12345~", [27, 126]),   # the fifth digit is taken but does not fit
    (E + "[xyz", [27, 122]),      # 'x' starts the parameters, 'y' ends them
    (E + E + "A", [27, 65]),
    (E + "[1;5~", [27]), (E + "[7~", [27]),
    (E, [27]),                    # alone at the end: after the sequence wait
]
key_bytes = "".join(k for k, _ in KEYS)
key_codes = [c for _, cs in KEYS for c in cs]
CASES.append(case(
    "vgetc decodes every key of the table, and unknown sequences as 27",
    src=prog("  ld #%d\n  st cnt\nkl:\n%s  ld cnt\n  dec\n  st cnt\n  jnz kl\n" % (len(key_codes), shown("vgetc")),
             "cnt: dw 0\n"),
    stdin=key_bytes, stdout="".join("%d," % c for c in key_codes) + "\n"))

CASES.append(case(
    "sys 92 is vgetc too",
    src=prog(shown("92") + shown("92")), stdin=E + "[B" + "q", stdout="592,113,\n"))

# kbhit looks, kbtst takes, kbget waits; raw bytes, no decoding; a NUL byte
# is lost; at the end of standard input a wait ends the run.
CASES.append(case(
    "kbhit kbtst kbget deal in raw bytes",
    src=prog("".join(shown(n) for n in
                     ["kbget", "kbhit", "kbhit", "kbget", "kbtst", "kbtst", "kbtst", "kbget", "kbget",
                      "kbget", "kbget", "kbtst", "kbhit", "kbget"])),
    stdin="wxy\x00z\x1b[A\r",
    stdout="119,120,120,120,121,0,122,27,91,65,13,0,0,!:Input ended\n", status=255))

CASES.append(case(
    "a key wait at the end of input ends the run through the error path",
    src=prog(shown("vgetc") + shown("vgetc")), stdin="k",
    stdout="107,!:Input ended\n", status=255))

# A read error (a directory on standard input) is the end of input too.
CASES.append(case(
    "a read error on standard input ends a key wait like the end of input",
    src=prog(shown("kbhit") + shown("kbget")), dirs=["d"], stdin_from="d",
    stdout="0,!:Input ended\n", status=255))

CASES.append(case(
    "beep is a limited call",
    src=prog(shown("kbtst") + "  sys beep\n"),
    stdout_has=["0,Library function(81) is limited in this version\n"], status=255))

CASES.append(case(
    "beep with -M writes the bell",
    argv=["-M", "prog"], src=prog("  sys beep\n  sys beep\n"), stdout="\x07\x07\n"))

# With a terminal: sequences split over several reads, Esc alone after its
# wait, and ESC [ alone after two waits.
CASES.append(case(
    "tty: split sequences and lone escapes",
    tty=True,
    keys=typed((0.3, E), (0.1, "[A"), (0.2, E + "[1"), (0.1, ";5"), (0.1, "C"), (0.2, E + "O"), (0.1, "P"),
               (0.3, E), (1.2, "x"), (0.3, E + "["), (1.8, "A")),
    src=prog("".join(shown("vgetc") for _ in range(7))),
    stdout="584,628,315,27,120,27,65,\n", timeout=15))

CASES.append(case(
    "tty: escape then a byte within the wait loses the byte",
    tty=True, keys=typed((0.3, E), (0.1, "x"), (0.1, "y")),
    src=prog(shown("vgetc") + shown("vgetc")), stdout="27,121,\n"))

# No echo once raw mode is in force: the typed bytes appear only as numbers.
CASES.append(case(
    "tty: no echo in raw mode",
    tty=True, keys=typed((0.4, "ab"), (0.2, "c\r")),
    src=prog(shown("kbtst") + "".join(shown("kbget") for _ in range(4))),
    stdout="0,97,98,99,10,\n"))

# A read of standard input through a stream leaves raw mode: the line typed
# then is echoed and line-edited, and the key read ahead before stays pending
# for the next key call.
CASES.append(case(
    "tty: a stream read brings echo back and keeps the pending key",
    tty=True, keys=typed((1.0, "k"), (0.6, "hx\x7fi\n")),
    src=prog("wait:\n  push #50\n  sys delay\n  addsp 2\n  sys kbhit\n  jz wait\n  call pdec\n  ld #','\n  call pch\n"
             "  push #line\n  push #20\n  sys gets\n  addsp 4\n  ldi #line\n  call pstr\n  ld #'|'\n  call pch\n"
             + shown("kbget"), "line: ds 24\n"),
    stdout="107,hx\b \bi\nhi|107,\n"))

# ------------------------------------------------------------------ screen
SCREEN = [
    ("clear calls and vcursor",
     "  sys vclscr\n  sys vcleol\n  sys vcleos\n" + with_arg("vcursor", 0x2607) + "  sys vcursor\n",
     E + "[H" + E + "[J" + E + "[K" + E + "[J"),
    ("gotoxy is one-based, row first, not limited",
     gotoxy(0, 0) + gotoxy(79, 24) + gotoxy(300, 1000) + gotoxy(65535, 65535),
     E + "[1;1H" + E + "[25;80H" + E + "[1001;301H" + E + "[65536;65536H"),
    ("vcolor foreground then background",
     with_arg("vcolor", 0x1E) + with_arg("vcolor", 0xF0) + with_arg("vcolor", 0x1234),
     E + "[38;5;11m" + E + "[48;5;4m" + E + "[38;5;0m" + E + "[48;5;15m" + E + "[38;5;1m" + E + "[48;5;6m"),
    ("vfcolor maps every colour and uses the low four bits",
     "".join(with_arg("vfcolor", c) for c in range(16)) + with_arg("vfcolor", 0x3C),
     "".join(E + "[38;5;%dm" % t for t in [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15, 9])),
    ("vbcolor maps and masks",
     with_arg("vbcolor", 0x19) + with_arg("vbcolor", 6), E + "[48;5;12m" + E + "[48;5;3m"),
    ("vopen sets colours then clears",
     with_arg("vopen", 0x07) + with_arg("vopen", 0x4F1E),
     E + "[38;5;7m" + E + "[48;5;0m" + E + "[H" + E + "[J" + E + "[38;5;11m" + E + "[48;5;4m" + E + "[H" + E + "[J"),
    ("vclose resets attributes and the tracked position",
     gotoxy(5, 24) + "  sys vclose\n" + putc(10) + puts("a80"),
     E + "[25;6H" + E + "[0m" + E + "[H" + E + "[J" + "\n" + "a" * 80),
    ("the right margin drops bytes until a carriage return",
     "  sys vclscr\n" + puts("l100") + putc(ord("Z")) + putc(13) + puts("ok") + putc(10) + puts("l100"),
     E + "[H" + E + "[J" + ("0123456789" * 8) + "\rok\n" + ("0123456789" * 8)),
    ("the bottom row holds 79 and a line feed there scrolls",
     gotoxy(0, 24) + puts("a80") + putc(10) + puts("a80") + putc(10) + gotoxy(0, 5) + putc(10) + puts("a80"),
     E + "[25;1H" + "a" * 79 + E + "[100;1H\n" + "a" * 79 + "\n" + E + "[6;1H\n" + "a" * 80),
    ("a line feed on rows other than 24 moves nothing",
     gotoxy(0, 23) + putc(10) + gotoxy(0, 25) + putc(10) + puts("a80"),
     E + "[24;1H\n" + E + "[26;1H\n" + "a" * 79),
    ("backspace at column 0 is written and keeps the column",
     "  sys vclscr\n" + putc(8) + putc(8) + puts("a80") + putc(8) + putc(ord("b")) + putc(ord("c")),
     E + "[H" + E + "[J\b\b" + "a" * 80 + "\bb"),
    ("tab, bell and escape count as columns",
     "  sys vclscr\n" + putc(9) + putc(7) + putc(27) + putc(ord("[")) + puts("a80"),
     E + "[H" + E + "[J\t\x07" + E + "[" + "a" * 76),
    ("the special bytes act inside a text",
     gotoxy(3, 24) + puts("specials") + putc(10),
     E + "[25;4H" + "ab" + E + "[H" + E + "[J" + "cd" + E + "[J" + E + "[K" + E + "[38;5;0m" + E + "[48;5;7m"
     + E + "[38;5;7m" + E + "[48;5;0m" + "\xe9\x84\x8a" + "\n"),
]
SCREEN_DATA = ("l100: dz \"%s\"\nok: dz \"ok\"\na80: dz \"%s\"\n" % ("0123456789" * 10, "a" * 80)
               + text("specials", "ab\x85cd\x86\x87\x88\x89\xe9\x84\x8a"))
for name, body, out in SCREEN:
    CASES.append(case("screen: " + name, src=prog(body, SCREEN_DATA), stdout=out + "\n"))

# A text that runs over the end of the data space continues at address 0.
CASES.append(case(
    "screen: vputs wraps at the end of the data space",
    src=prog("  ld #0x4241\n  st 0xfffe\n  push #0xfffe\n  sys vputs\n  addsp 2\n",
             "  db \"cd\", 0\n"),
    stdout="ABcd\n"))

# ------------------------------------------------------------- line editor
EDIT_DATA = "res: dw 0\nbuf: dz %s\n  ds 200\n"


def edit_prog(initial, words, pre=""):
    body = "  sys vclscr\n" + pre
    for w in words:
        body += "  push #buf\n  push #%d\n  sys vgets\n  addsp 4\n  call pdec\n  ld #'|'\n  call pch\n" % w
        body += "  ldi #buf\n  call pstr\n  ld #'|'\n  call pch\n"
    return prog(body, EDIT_DATA % ('"%s"' % initial if initial else "0"))


def at(x, y=0):
    return E + "[%d;%dH" % (y + 1, x + 1)


CLS = E + "[H" + E + "[J"
LEFT, RIGHT, HOME, END, INS, DEL = E + "[D", E + "[C", E + "[H", E + "[F", E + "[2~", E + "[3~"
# (name, initial text, length words of successive calls, keys, expected output after the clear)
EDITS = [
    ("prefill is cut to the width", "hello world", [5], "\r", at(0) + "hello" + at(0) + "5|hello|"),
    ("bit 7 of the length word is ignored", "hello world", [0x85], "\r", at(0) + "hello" + at(0) + "5|hello|"),
    ("width 0 ignores keys and empties the buffer", "abc", [0], "xy\r", at(0) + at(0) + "0||"),
    ("esc after editing keeps the buffer", "abc", [6], "x" + E,
     at(0) + "abc   " + at(0) + at(0) + "xbc   " + at(1) + "65535|abc|"),
    ("esc with bit 1 gives 27", "abc", [0x206], "x" + E,
     at(0) + "abc   " + at(0) + at(0) + "xbc   " + at(1) + "27|abc|"),
    ("enter with bit 1 gives 10 and the text", "abc", [0x206], "x\r",
     at(0) + "abc   " + at(0) + at(0) + "xbc   " + at(1) + "10|xbc|"),
    ("an unknown sequence ends like esc", "ab", [4], "z" + E + "[23~",
     at(0) + "ab  " + at(0) + at(0) + "zb  " + at(1) + "65535|ab|"),
    ("cursor keys stop at the text's ends", "ab", [5], RIGHT * 3 + LEFT + END + HOME + LEFT + "\r",
     at(0) + "ab   " + at(0) + at(1) + at(2) + at(2) + at(1) + at(2) + at(0) + at(0) + "2|ab|"),
    ("overwrite replaces and appends at the end", "abc", [5], "x" + END + "yz\r",
     at(0) + "abc  " + at(0) + at(0) + "xbc  " + at(1) + at(3) + at(0) + "xbcy " + at(4)
     + at(0) + "xbcyz" + at(5) + "5|xbcyz|"),
    ("a full field takes no more keys", "abc", [3], END + "q\r", at(0) + "abc" + at(0) + at(3) + "3|abc|"),
    ("insert mode shifts and a full field loses its last character", "abcde", [5], INS + "x" + DEL + "\r",
     at(0) + "abcde" + at(0) + at(0) + at(0) + "xabcd" + at(1) + at(0) + "xbcd " + at(1) + "4|xbcd|"),
    ("insert mode stays for the next call", "ab", [5, 5], INS + "\r" + "x\r",
     at(0) + "ab   " + at(0) + at(0) + "2|ab|" + at(0) + "ab   " + at(0) + at(0) + "xab  " + at(1) + "3|xab|"),
    ("delete at the end redraws only", "ab", [3], END + DEL + "\r",
     at(0) + "ab " + at(0) + at(2) + at(0) + "ab " + at(2) + "2|ab|"),
    ("delete at the start", "abc", [4], DEL + "\r", at(0) + "abc " + at(0) + at(0) + "bc  " + at(0) + "2|bc|"),
    ("backspace at 0 writes nothing, later deletes left", "ab", [3], "\x7f" + END + "\x08\r",
     at(0) + "ab " + at(0) + at(2) + at(0) + "a  " + at(1) + "1|a|"),
    ("control keys and special keys are ignored with a zero high byte", "ab", [3],
     "\t\x01" + E + "[A" + E + "OP" + E + "[5;5~" + "\xa0\r", at(0) + "ab " + at(0) + "2|ab|"),
    ("raw bytes equal to internal codes edit", "abc", [5], "\x87\x82\x8c\x86\x8b\x8az\x83\x80\x88\r",
     at(0) + "abc  " + at(0) + at(3) + at(2) + at(0) + "ac   " + at(1) + at(0) + at(0) + "c    " + at(0)
     + at(0) + at(0) + "zc   " + at(1) + at(2) + "2|zc|"),
    # The decided behaviour for special keys with a non-zero high byte.
    ("up ends the input with a mode bit", "ab", [0x203], "x" + E + "[A",
     at(0) + "ab " + at(0) + at(0) + "xb " + at(1) + "584|ab|"),
    ("bit 0 hands the text back with the key", "ab", [0x103], "x" + E + "[21~",
     at(0) + "ab " + at(0) + at(0) + "xb " + at(1) + "324|xb|"),
    ("ctrl keys and pages end the input too", "ab", [0x303, 0x303, 0x303], E + "[1;5C" + E + "[6~" + E + "OS",
     (at(0) + "ab " + at(0) + "%d|ab|") % 628 + (at(0) + "ab " + at(0) + "%d|ab|") % 593
     + (at(0) + "ab " + at(0) + "%d|ab|") % 318),
    ("editing keys still edit with a mode bit", "ab", [0x103], END + "\x7f\r",
     at(0) + "ab " + at(0) + at(2) + at(0) + "a  " + at(1) + "1|a|"),
    # Any non-zero high byte lets special keys end the input; the next
    # call's field starts where the last one left the cursor.
    ("a high byte without bits 0 and 1 still ends on special keys", "ab", [0x403, 0x403], "x\r" + E + "[B",
     at(0) + "ab " + at(0) + at(0) + "xb " + at(1) + "2|xb|" + at(1) + "xb " + at(1) + "592|xb|"),
]
for name, initial, words, keys, out in EDITS:
    CASES.append(case("editor: " + name, src=edit_prog(initial, words), stdin=keys, stdout=CLS + out + "\n"))

# Origin at column 75, width 10: the margin cuts the field on the screen but
# not the cursor; the tracked position afterwards is the editing cursor's.
CASES.append(case(
    "editor: origin and margin",
    src=prog(gotoxy(75, 3) + "  push #buf\n  push #10\n  sys vgets\n  addsp 4\n  st res\n" + puts("digits")
             + "  ld res\n  call pdec\n  ldi #buf\n  call pstr\n",
             'res: dw 0\nbuf: dz "abcdefg"\n  ds 10\ndigits: dz "123456"\n'),
    stdin=END + LEFT * 5 + "\r",
    stdout=at(75, 3) + at(75, 3) + "abcde" + at(75, 3) + at(82, 3) + at(81, 3) + at(80, 3) + at(79, 3) + at(78, 3)
    + at(77, 3) + "123" + "7abcdefg\n"))

# The prefill is drawn through the screen writer: its control bytes act,
# and on the bottom row the field stops at column 79.
CASES.append(case(
    "editor: the prefill goes through the screen writer on the bottom row",
    src=edit_prog("ab\\x87c\\x08de", [8], gotoxy(75, 24)), stdin="\r",
    stdout=CLS + at(75, 24) + at(75, 24) + "ab" + E + "[Kc\bde" + at(75, 24) + "7|ab\x87c\x08de|\n"))

CASES.append(case(
    "editor: the end of input inside the editor ends the run through the error path",
    src=edit_prog("", [4]), stdin="ab",
    stdout=CLS + at(0) + "    " + at(0) + at(0) + "a   " + at(1) + at(0) + "ab  " + at(2) + "!:Input ended\n",
    status=255))

# A nested program shares the insert mode, the tracked position and the key
# read ahead: its field starts at the caller's cursor and the pending 'k' is
# inserted.
NESTED_EDIT = ("  push #buf\n  push #%d\n  sys vgets\n  addsp 4\n  call pdec\n  ld #'|'\n  call pch\n"
               "  ldi #buf\n  call pstr\n  ld #'|'\n  call pch\n")
CASES.append(case(
    "editor: insert mode, cursor and a pending key carry into a nested program",
    src={"prog.zok": prog(gotoxy(10, 2) + NESTED_EDIT % 5 + shown("kbhit")
                          + "  push #name\n  push #args\n  sys exec\n  addsp 4\n",
                          'buf: db 0\n  ds 10\nname: dz "sub"\nargs: db 0\n'),
         "sub.zok": prog(NESTED_EDIT % 4, 'buf: dz "ab"\n  ds 10\n')},
    stdin=INS + "x\r" + "k\r",
    stdout=at(10, 2) + at(10, 2) + "     " + at(10, 2) + at(10, 2) + at(10, 2) + "x    " + at(11, 2) + "1|x|107,"
    + at(11, 2) + "ab  " + at(11, 2) + at(11, 2) + "kab " + at(12, 2) + "3|kab|\n\n"))

# The widest field: 127 characters read from a longer text, inserted into
# while full, and handed back with its NUL.
CASES.append(case(
    "editor: width 127 with a longer text",
    src=edit_prog("", [127], "  ld #0x6161\n  ldi #buf\n  ld #150\n  st res\nfill:\n  ld #0x61\n  stb [i]\n"
                  "  tia\n  inc\n  tai\n  ld res\n  dec\n  st res\n  jnz fill\n"),
    stdin=INS + "b" + END + DEL + "\x7f\r",
    check=lambda d, r: None if r["stdout"].endswith(("126|b" + "a" * 125 + "|\n").encode()) and
    r["stdout"].count(b"\x1b[1;1H") == 6 else "got %r" % r["stdout"][-200:]))

# A buffer at 0xFFFD: the text "abc" + "de" is read across the end of the
# data space, and the edited text and its NUL are written back the same way,
# from data address 0 on (the program's first data bytes).
CASES.append(case(
    "editor: a buffer at the end of the data space wraps to address 0",
    src=prog("  ld #0x6261\n  st 0xfffd\n  ld #0x63\n  stb 0xffff\n"
             "  push #0xfffd\n  push #8\n  sys vgets\n  addsp 4\n  call pdec\n  ld #'|'\n  call pch\n"
             "  ldi #0xfffd\n  call pstr\n  ld #'|'\n  call pch\n  ldi #0\n  call pstr\n",
             '  db "de", 0, "zz", 0\n'),
    stdin=END + "x\r",
    stdout=at(0) + "abcde   " + at(0) + at(5) + at(0) + "abcdex  " + at(6) + "6|abcdex|dex\n"))

# ---------------------------------------------------------------- vprintf
def vprintf(fmt_label, *values):
    body = "  push #%s\n" % fmt_label
    for v in values:
        body += "  push #%s\n" % v
    return body + "  ld #%d\n  sys vprintf\n  addsp %d\n  call pdec\n" % (1 + len(values), 2 * (1 + len(values)))


VPRINTF_DATA = ('f1: dz "%s-%u"\nabc: dz "abc"\nf2: dz "x%cy"\nf3: dz "%s\\r%s"\n'
                'a70: dz "' + "a" * 70 + '"\nb70: dz "' + "b" * 70 + '"\n')
VPRINTF = [
    case("vprintf: the length of the text, even where the margin drops it",
         src=prog(gotoxy(76, 0) + vprintf("f1", "abc", 12), VPRINTF_DATA),
         stdout=E + "[1;77H" + "abc-" + "6\n"),
    case("vprintf: the special bytes act in formatted text",
         src=prog(vprintf("f2", 0x87), VPRINTF_DATA), stdout="x" + E + "[Ky3\n"),
    case("vprintf: a text longer than 127 characters is cut at 127",
         src=prog(vprintf("f3", "a70", "b70"), VPRINTF_DATA), stdout="a" * 70 + "\r" + "b" * 56 + "127\n"),
]

# Every screen call but vprintf leaves ACC as the program had it. Each call
# is made with 0x5A5A in ACC, which is printed after it through port 0 (that
# output does not move the tracked position).
KEPT = 0x5A5A
SCREEN_ACC = [  # (arguments in push order, call, bytes the call writes)
    ((), "vcleol", E + "[K"), ((), "vcleos", E + "[J"), ((), "vclscr", E + "[H" + E + "[J"),
    ((7,), "vcursor", ""), ((0x07,), "vopen", E + "[38;5;7m" + E + "[48;5;0m" + E + "[H" + E + "[J"),
    ((), "vclose", E + "[0m" + E + "[H" + E + "[J"), ((ord("v"),), "vputc", "v"),
    (("#kept_t",), "vputs", "ab"), ((0x1E,), "vcolor", E + "[38;5;11m" + E + "[48;5;4m"),
    ((2,), "vfcolor", E + "[38;5;2m"), ((2,), "vbcolor", E + "[48;5;2m"), ((4, 2), "vgotoxy", E + "[3;5H"),
]


def kept_acc(args, name):
    pushes = "".join("  push %s\n" % (a if isinstance(a, str) else "#%d" % a) for a in args)
    pop = "  addsp %d\n" % (2 * len(args)) if args else ""
    return pushes + "  ld #%d\n  sys %s\n" % (KEPT, name) + pop + "  call phex\n"


CASES.append(case(
    "beep with -M leaves ACC as it was",
    argv=["-M", "prog"], src=prog(kept_acc((), "beep")), stdout="\x07%04X\n" % KEPT))

CASES.append(case(
    "screen calls leave ACC as it was",
    src=prog("".join(kept_acc(args, name) for args, name, _ in SCREEN_ACC), 'kept_t: dz "ab"\n'),
    stdout="".join(out + "%04X" % KEPT for _, _, out in SCREEN_ACC) + "\n"))

if __name__ == "__main__":
    run_file(CASES + VPRINTF)
