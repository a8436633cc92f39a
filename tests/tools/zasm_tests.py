#!/usr/bin/env python3
"""Tests of the assembler zasm and the disassembler zdis.

    zasm_tests.py --zasm PATH --zdis PATH --root SOURCE_DIR GROUP

GROUP is one of
  encoding   statements assemble to the bytes the instruction set defines
  errors     bad sources give "file:line: message", status 1 and no output file
  map        -m writes the labels, constants and the source line of each code
             address; a failed assembly leaves no map
  roundtrip  assemble, disassemble, reassemble gives the same bytes, for every
             .s file under examples/, tests/ and bench/, a source with every opcode in
             every mode, and byte files that are not well-formed programs
  include    include lines: the bytes of the expanded source, errors that name the
             included file, missing files, cycles and the limits
Prints one line per failure and exits 1 if there was any.
"""
import argparse
import os
import random
import re
import stat
import subprocess
import sys
import tempfile

ARGS = None
FAILURES = []
TMP = None


def fail(what, detail):
    FAILURES.append(what)
    print("FAIL %s: %s" % (what, detail))


def hexs(b):
    return b.hex(" ")


def assemble(source, name="t.s"):
    """Assembles source text; returns (status, stderr, output bytes or None)."""
    src = os.path.join(TMP, name)
    with open(src, "w") as f:
        f.write(source)
    return assemble_file(src)


def assemble_file(src, cwd=None):
    """Assembles the file src; returns (status, stderr, output bytes or None)."""
    out = os.path.join(TMP, "out.zok")
    with open(out, "wb") as f:  # a stale output that a failed run must remove
        f.write(b"stale")
    r = subprocess.run([ARGS.zasm, "-o", out, src], capture_output=True, text=True, cwd=cwd)
    data = None
    if os.path.exists(out):
        with open(out, "rb") as f:
            data = f.read()
    return r.returncode, r.stderr, data


def disassemble(data):
    path = os.path.join(TMP, "in.zok")
    with open(path, "wb") as f:
        f.write(data)
    r = subprocess.run([ARGS.zdis, path], capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


def program(code, data=b"", ilib=0, headers=b""):
    """The file layout: header records, Ilib byte, code size, code, data."""
    return headers + bytes([ilib, len(code) & 0xFF, len(code) >> 8]) + code + data


# ---- The instruction set, written out independently of the tools' tables ----

# Moded operations: name, base opcode, bytes of an immediate operand.
MODED = [
    ("ld", 0x00, 2), ("ldb", 0x08, 1), ("add", 0x10, 2), ("addb", 0x18, 1),
    ("sub", 0x20, 2), ("subb", 0x28, 1), ("mul", 0x30, 2), ("mulb", 0x38, 1),
    ("div", 0x40, 2), ("divb", 0x48, 1), ("and", 0x50, 2), ("andb", 0x58, 1),
    ("or", 0x60, 2), ("orb", 0x68, 1), ("xor", 0x70, 2), ("xorb", 0x78, 1),
    ("cmp", 0x80, 2), ("cmpb", 0x88, 1), ("ldi", 0x90, 2), ("lea", 0x98, 1),
    ("st", 0xA0, 1), ("stb", 0xA8, 1), ("sti", 0xB0, 1), ("shr", 0xB8, 1),
    ("shl", 0xC0, 1),
]
# Single instructions from opcode 200 on, in opcode order, with operand kind.
SINGLE = ("lt le gt ge ult ule ugt uge jmp:w jz:w jnz:w sjmp:r sjz:r sjnz:r jmpa switch "
          "call:w ret subsp:b addsp:b pusha pushi tas tsa clr com neg not inc dec tai tia "
          "iadd ldalt out:b in:b").split()


def every_opcode_source():
    """A source with every opcode in every mode, and the code bytes it must give."""
    lines, code = [], bytearray()
    for name, base, imm in MODED:
        forms = [
            ("#0x1234" if imm == 2 else "#0x7F", [0x34, 0x12] if imm == 2 else [0x7F]),
            ("0x2345", [0x45, 0x23]), ("[i]", []), ("[i+5]", [5]), ("[sp+250]", [250]),
            ("pop", []), ("[pop]", []), ("[top]", []),
        ]
        for mode, (operand, tail) in enumerate(forms):
            lines.append("        %s %s" % (name, operand))
            code += bytes([base + mode] + tail)
    lines.append("here:")
    here = len(code)
    for k, entry in enumerate(SINGLE):
        name, _, kind = entry.partition(":")
        opcode = 200 + k
        if kind == "w":
            lines.append("        %s here" % name)
            code += bytes([opcode, here & 0xFF, here >> 8])
        elif kind == "r":
            lines.append("        %s here" % name)
            code += bytes([opcode, (here - (len(code) + 2)) & 0xFF])
        elif kind == "b":
            lines.append("        %s 200" % name)
            code += bytes([opcode, 200])
        else:
            lines.append("        " + name)
            code += bytes([opcode])
    for n in range(256):
        lines.append("        sys %d" % n)
        code += bytes([0xFF, n])
    return "\n".join(lines) + "\n", bytes(code)


# ---- encoding ----

HDR = b"ZOK" + bytes(125)

# (source, expected file bytes)
ENCODING = [
    # the eight addressing modes, word and byte operands
    ("ld #0x1234", program(bytes.fromhex("003412"))),
    ("ldb #0x34", program(bytes.fromhex("0834"))),
    ("ld 0x1234", program(bytes.fromhex("013412"))),
    ("LD [I]\nld [i+3]\nld [SP+6]\nld [sp]\nld pop\nld [pop]\nld [top]",
     program(bytes.fromhex("02 0303 0406 0400 05 06 07"))),
    ("ldi pop\nldi #1\ncmpb [i+1]\nxor #-1\nldb #-1",
     program(bytes.fromhex("95 900100 8b01 70ffff 08ff"))),
    # address operations take one byte in mode 0
    ("lea #0\nst #5\nshr #12\nshl 0x10\nsti [sp+2]\nstb [top]",
     program(bytes.fromhex("9800 a005 b80c c11000 b402 af"))),
    # single instructions and their operands
    ("lt\nuge\njmpa\nswitch\nret\npusha\npushi\ntas\ntsa\nclr\ncom\nneg\nnot\ninc\ndec\n"
     "tai\ntia\niadd\nldalt\nout 0\nin 1\nsubsp 10\naddsp 200",
     program(bytes.fromhex("c8 cf d6 d7 d9 dc dd de df e0 e1 e2 e3 e4 e5 e6 e7 e8 e9 "
                           "ea00 eb01 da0a dbc8"))),
    ("ret\nx: jmp x\njz y\njnz x\ncall y\ny:",
     program(bytes.fromhex("d9 d00100 d10d00 d20100 d80d00"))),
    # short jumps: backward, forward, to itself, and both ends of the range
    ("a: sjmp a\nsjz b\nret\nb: sjmp $", program(bytes.fromhex("d3fe d401 d9 d3fe"))),
    ("sjnz t\nds 127\nt:", program(bytes.fromhex("d57f") + bytes(127))),
    ("t: ds 126\nsjmp t", program(bytes(126) + bytes.fromhex("d380"))),
    # system calls by name in any case, by number, and the shared name
    ("sys fopen\nsys FOPEN\nsys Vcleos\nsys vcleos\nsys _format_\nsys 17\nsys Vgetc\n"
     "sys 92\nsys gets\nsys exit",
     program(bytes.fromhex("ff02 ff02 ff56 ff56 ff12 ff11 ff5b ff5c ff8f ff01"))),
    # macros: init opens the library with the end of the data; push loads and pushes
    ("init\n.data\ndb 1, 2, 3", program(bytes.fromhex("900300ff00"), b"\x01\x02\x03")),
    ("push #7\npush [sp+4]\npush v\n.data\nds 2\nv: dw 0",
     program(bytes.fromhex("000700dc 0404dc 010200dc"), bytes(4))),
    # sections: code chunks first, then data chunks, each counting from 0
    (".data\nv: dw 1\n.code\nld v\nret\n.data\nw: db 2\n.code\nld w",
     program(bytes.fromhex("010000 d9 010200"), b"\x01\x00\x02")),
    ("ld #__end\nld #here\nhere:\n.data\nds 5\nz: dw z, here, __end",
     program(bytes.fromhex("000b00 000600"), bytes(5) + bytes.fromhex("0500 0600 0b00"))),
    # expressions: C precedence, left to right, forward references
    (".data\ndw 1+2*3, (1+2)*3, 0x10>>2, 1<<4, 0xF0&0x3C|1, 7/2, 7%2, -1, 'A'+1, ~0&0xFF, 10-2-3, 6^3",
     program(b"", bytes.fromhex("0700 0900 0400 1000 3100 0300 0100 ffff 4200 ff00 0500 0500"))),
    (".data\ndw n, m\nn = last - first\nm = n * 2\nfirst: db 1, 2, 3\nlast:",
     program(b"", bytes.fromhex("0300 0600 010203"))),
    # data: strings, escapes, characters, comments after and inside quotes
    ('.data\ndb "a\\tb\\"\\\\\\x41\\n", \'x\', \'\\\'\', 0\ndz "hi"\nds 3',
     program(b"", b'a\tb"\\A\nx\'\x00' + b"hi\x00" + bytes(3))),
    (".data\ndb ';', \"a;b\" ; a comment\ndb 255, -128", program(b"", b";a;b\xff\x80")),
    # header records and the Ilib byte
    (".header\nret", HDR + program(b"\xd9")),
    ('.header "ab", 1\n.header\n.ilib 2\nret',
     (b"ZOKab\x01" + bytes(122)) + HDR + program(b"\xd9", ilib=2)),
    # raw files are exactly the emitted bytes
    (".raw", b""),
    (".raw\ndb 1\ndw 0x1234\n.data\ndb 9\n.code\nret", bytes.fromhex("01 3412 d9 09")),
]


def test_encoding():
    source, code = every_opcode_source()
    ENCODING.append((source, program(code)))
    for source, want in ENCODING:
        status, err, got = assemble(source)
        what = "encoding of %r" % source[:60]
        if status != 0:
            fail(what, "status %d: %s" % (status, err.strip()))
        elif got != want:
            fail(what, "got %s, want %s" % (hexs(got[:80]), hexs(want[:80])))


# ---- errors ----

# (source, line of the error, text the message must contain)
ERRORS = [
    ("ret\nfoo 1", 2, "unknown mnemonic 'foo'"),
    (".bogus", 1, "unknown directive"),
    ("ld [x]", 1, "bad operand"),
    ("ld #1, 2", 1, "bad operand"),
    ("jmp #1", 1, "bad operand"),
    ("ld", 1, "missing operand"),
    ("ret 1", 1, "unexpected"),
    ("ret\njmp nowhere", 2, "undefined symbol 'nowhere'"),
    ("dw gone + 1", 1, "undefined symbol 'gone'"),
    ("sjmp t\nds 128\nt:", 1, "short jump"),
    ("t: ds 127\nsjmp t", 2, "short jump"),
    ("a:\nb: ret\na: ret", 3, "duplicate label 'a'"),
    ("n = 1\nn: ret", 2, "duplicate label 'n'"),
    ("ldb #256", 1, "out of range"),
    ("ld #0x10000", 1, "does not fit"),
    ("ld [i+256]", 1, "out of range"),
    ("addsp 256", 1, "out of range"),
    ("sys nosuch", 1, "unknown system call 'nosuch'"),
    ("sys 256", 1, "out of range"),
    ('db "abc', 1, "unterminated string"),
    ("db '\\q'", 1, "unknown escape"),
    ("dw 1/0", 1, "division by zero"),
    ("ds later\nlater:", 1, "ds"),
    ("x = y + 1\ny = x\ndw x", 1, "itself"),
    (".header\n.raw", 2, ".raw"),
    (".raw\n.ilib 1", 2, ".ilib"),
    ("pop: ret", 1, "reserved"),
]


def test_errors():
    for source, line, text in ERRORS:
        status, err, out = assemble(source, "bad.s")
        what = "error for %r" % source
        first = err.splitlines()[0] if err else ""
        m = re.match(r"^(.*):(\d+): (.*)$", first)
        if status != 1:
            fail(what, "status %d, want 1" % status)
        elif not m or not m.group(1).endswith("bad.s") or int(m.group(2)) != line:
            fail(what, "message %r, want bad.s:%d: ..." % (first, line))
        elif text not in m.group(3):
            fail(what, "message %r does not say %r" % (first, text))
        if out is not None:
            fail(what, "an output file was left behind")
    test_all_errors_in_one_run()
    test_command_line()
    test_output_not_a_file()


def test_output_not_a_file():
    """After an error only a regular output file is removed: a pipe or a
    symbolic link named as the output (like /dev/null) stays what it was."""
    top = tempfile.mkdtemp(dir=TMP)
    with open(os.path.join(top, "bad.s"), "w") as f:
        f.write("foo\n")
    with open(os.path.join(top, "target"), "w") as f:
        f.write("keep\n")
    os.mkfifo(os.path.join(top, "pipe.zok"))
    os.symlink("target", os.path.join(top, "link.zok"))
    for out, kind in (("pipe.zok", "a pipe"), ("link.zok", "a symbolic link")):
        r = subprocess.run([ARGS.zasm, "-o", out, "bad.s"], cwd=top, capture_output=True, text=True)
        path = os.path.join(top, out)
        kept = os.path.islink(path) if kind == "a symbolic link" else stat.S_ISFIFO(os.lstat(path).st_mode)
        if r.returncode != 1 or not kept:
            fail("error with %s as the output" % kind, "status %d, still there: %s" % (r.returncode, kept))
    with open(os.path.join(top, "target")) as f:
        if f.read() != "keep\n":
            fail("error with a symbolic link as the output", "its target was changed")


# A file with errors that the first pass sees (unknown mnemonic, bad operand)
# and errors only the second pass can see (undefined symbol, range): all of
# them in one run, in line order, one per line.
MANY_ERRORS = ("ld nowhere\nret\nfoo 1\nld #0x10000\nld [x]\nsjmp far\nds 200\nfar: ret\n"
               "jmp gone\njmp gone2\n", [
                   (1, "undefined symbol 'nowhere'"), (3, "unknown mnemonic 'foo'"),
                   (4, "does not fit"), (5, "bad operand"), (6, "short jump"),
                   (9, "undefined symbol 'gone'"), (10, "undefined symbol 'gone2'")])


def test_all_errors_in_one_run():
    source, want = MANY_ERRORS
    status, err, out = assemble(source, "bad.s")
    got = []
    for line in err.splitlines():
        m = re.match(r"^.*bad\.s:(\d+): (.*)$", line)
        if not m:
            fail("all errors in one run", "unexpected line %r" % line)
            return
        got.append((int(m.group(1)), m.group(2)))
    if status != 1 or out is not None:
        fail("all errors in one run", "status %d, output left: %s" % (status, out is not None))
    if [g[0] for g in got] != [w[0] for w in want]:
        fail("all errors in one run", "lines %s, want %s" % ([g[0] for g in got], [w[0] for w in want]))
        return
    for (line, msg), (_, text) in zip(got, want):
        if text not in msg:
            fail("all errors in one run", "line %d says %r, want %r" % (line, msg, text))
    # More than 50 errors: the first 50 in line order, then one closing line.
    status, err, out = assemble("".join("foo%d\n" % i for i in range(60)), "bad.s")
    lines = err.splitlines()
    if len(lines) != 51 or not lines[49].endswith("bad.s:50: unknown mnemonic 'foo49'") \
            or "more than 50 errors" not in lines[50]:
        fail("more than 50 errors", "got %d lines, last %r" % (len(lines), lines[-1:]))


def test_command_line():
    """--help and --version on standard output with status 0; misuse on standard error."""
    for tool in (ARGS.zasm, ARGS.zdis):
        name = os.path.basename(tool)
        r = subprocess.run([tool, "--help"], capture_output=True, text=True)
        if r.returncode != 0 or not r.stdout.startswith("usage: %s " % name) or r.stderr:
            fail("%s --help" % name, "status %d, stdout %r, stderr %r" % (r.returncode, r.stdout[:40], r.stderr))
        r = subprocess.run([tool, "--version"], capture_output=True, text=True)
        if r.returncode != 0 or not re.match(r"^%s \(zok\) \d+\.\d+\.\d+\n$" % name, r.stdout):
            fail("%s --version" % name, "status %d, stdout %r" % (r.returncode, r.stdout))
        r = subprocess.run([tool, "--bogus"], capture_output=True, text=True)
        if r.returncode != 1 or r.stdout or not r.stderr.startswith("usage: "):
            fail("%s --bogus" % name, "status %d, stdout %r, stderr %r" % (r.returncode, r.stdout, r.stderr))


# ---- round trip ----

def round_trip_bytes(what, data):
    """zdis output must reassemble to exactly `data`."""
    status, text, err = disassemble(data)
    if status != 0:
        fail(what, "zdis status %d: %s" % (status, err.strip()))
        return
    status, err, again = assemble(text, "rt.s")
    if status != 0:
        fail(what, "zdis output does not assemble: %s" % err.strip())
    elif again != data:
        at = next((i for i in range(min(len(again), len(data))) if again[i] != data[i]),
                  min(len(again), len(data)))
        fail(what, "bytes differ at offset %d (%d vs %d bytes)" % (at, len(again), len(data)))


def source_files():
    for top in ("examples", "tests", "bench"):
        for d, _, files in os.walk(os.path.join(ARGS.root, top)):
            for f in sorted(files):
                if f.endswith(".s"):
                    yield os.path.join(d, f)


def test_roundtrip():
    for path in source_files():
        status, err, data = assemble_file(path)  # in place, for its includes
        rel = os.path.relpath(path, ARGS.root)
        if status != 0:
            fail(rel, "does not assemble: %s" % err.strip())
        else:
            round_trip_bytes(rel, data)

    source, _ = every_opcode_source()
    status, err, data = assemble(source)
    if status != 0:
        fail("every opcode", err.strip())
    else:
        round_trip_bytes("every opcode", data)

    # Files that are not well-formed programs, and code zdis cannot fully decode.
    rng = random.Random(7)
    odd = {
        "empty file": b"",
        "one byte": b"\x00",
        "cut in the code size": b"\x00\x05",
        "code size beyond the end": program(b"\xd9")[:-1],
        "Ilib 1": program(b"\xd9", ilib=1),
        "cut header record": b"ZOK" + bytes(50),
        "header with content": (b'ZOK\x01"\\;' + bytes(60) + b"end" + bytes(57))
        + program(b"\xd9"),
        "every byte value as code": program(bytes(range(256))),
        "undefined opcodes": program(bytes(range(0xEC, 0xFF))),
        "cut last instruction": program(bytes.fromhex("d9 0034")),
        "jumps into an instruction and out of the code": program(
            bytes.fromhex("d00100 d3fc d0ffff d8 0300")),
        "data with text and zeros": program(b"\xd9", b'say "hi"; \\ ok' + bytes(300)
                                            + b"\x00\x01" + bytes(9) + b"tail"),
    }
    for k in range(5):
        code = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 400)))
        data = bytes(rng.choice([0, 0, 0x41, rng.randrange(256)]) for _ in range(300))
        odd["random %d" % k] = program(code, data)
    for what, data in odd.items():
        round_trip_bytes(what, data)


MAP_SOURCE = """\
N = 3
        init
        ldi #text       ; five bytes from line 3
loop:   ldb [i]

        jz done
.data
text:   dz "Hi"
.code
done:   sys exit
"""


def test_map():
    src = os.path.join(TMP, "m.s")
    out = os.path.join(TMP, "m.zok")
    mp = os.path.join(TMP, "m.map")
    with open(src, "w") as f:
        f.write(MAP_SOURCE)
    r = subprocess.run([ARGS.zasm, "-o", out, "-m", mp, src], capture_output=True, text=True)
    if r.returncode != 0:
        fail("map: assembles", r.stderr)
        return
    want = ["zokmap 1", "const 0003 N", "code 000C done", "code 0008 loop", "data 0000 text",
            "line 0000 2 " + src, "line 0005 3 " + src, "line 0008 4 " + src,
            "line 0009 6 " + src, "line 000C 10 " + src]
    with open(mp) as f:
        got = f.read().splitlines()
    if sorted(got) != sorted(want) or got[0] != "zokmap 1":
        fail("map: entries", "got %r" % got)
    lines = [g for g in got if g.startswith("line ")]
    if lines != [w for w in want if w.startswith("line ")]:
        fail("map: line entries in address order", "got %r" % lines)
    # Each line entry names the file its statement came from.
    with open(os.path.join(TMP, "sub.inc"), "w") as f:
        f.write("sub:    ld #1\n        inc\n")
    with open(src, "w") as f:
        f.write('start:  init\n        include "sub.inc"\n        sys exit\n')
    r = subprocess.run([ARGS.zasm, "-o", out, "-m", mp, src], capture_output=True, text=True)
    inc = os.path.join(TMP, "sub.inc")
    with open(mp) as f:
        got = f.read().splitlines() if r.returncode == 0 else r.stderr
    if got != ["zokmap 1", "code 0000 start", "code 0005 sub", "line 0000 1 " + src,
               "line 0005 1 " + inc, "line 0008 2 " + inc, "line 0009 3 " + src]:
        fail("map: lines of an included file", "got %r" % got)
    # A failed assembly removes the map as it removes the program.
    with open(src, "w") as f:
        f.write("        jmp nowhere\n")
    r = subprocess.run([ARGS.zasm, "-o", out, "-m", mp, src], capture_output=True, text=True)
    if r.returncode != 1 or os.path.exists(mp) or os.path.exists(out):
        fail("map: failed assembly", "status %d, map left: %s" % (r.returncode, os.path.exists(mp)))
    r = subprocess.run([ARGS.zasm, "-m", src, src], capture_output=True, text=True)
    if r.returncode != 1 or "would overwrite the source" not in r.stderr:
        fail("map: map over the source", r.stderr)


# ---- include ----

def write_tree(files):
    """Writes {relative path: text} into a fresh folder; returns the folder."""
    top = tempfile.mkdtemp(dir=TMP)
    for rel, text in files.items():
        path = os.path.join(top, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text.replace("{TOP}", top))
    return top


# (what, {path: text}, expected file bytes): m.s is assembled from its folder.
INCLUDE_BYTES = [
    ("nested includes count from the including file's folder; sections carry over", {
        "m.s": 'ld #1\ninclude "sub/a.inc" ; the rest of the line is a comment\nld x\n'
               '.data\ny: dw y\n',
        "sub/a.inc": 'ret\ninclude "b.inc"\n.data\nx: dw z\n',
        "sub/b.inc": "z: jmp z",
    }, program(bytes.fromhex("000100 d9 d00400"), bytes.fromhex("0400 010000 0500"))),
    ("any case, an absolute path, and a label and a constant named include", {
        "m.s": 'INCLUDE "{TOP}/lib/w.inc"\ninclude: ret\ninclude2 = include + 1\n'
               'db include2\n',
        "lib/w.inc": "db 9\n",
    }, program(bytes.fromhex("09 d9 02"))),
    ("a file included twice, not within itself, is no cycle", {
        "m.s": 'include "w.inc"\ninclude "w.inc"\n',
        "w.inc": "inc\n",
    }, program(bytes.fromhex("e4 e4"))),
]

# (what, {path: text}, [(file, line, text the message must contain)]): every
# error in order.
INCLUDE_ERRORS = [
    ("errors name the included file and its line, in source order", {
        "m.s": 'foo1\ninclude "sub/a.inc"\nfoo3\n',
        "sub/a.inc": 'ret\nfoo2\ninclude "b.inc"\n',
        "sub/b.inc": "jmp nowhere\n",
    }, [("m.s", 1, "unknown mnemonic 'foo1'"), ("sub/a.inc", 2, "unknown mnemonic 'foo2'"),
        ("sub/b.inc", 1, "undefined symbol 'nowhere'"), ("m.s", 3, "unknown mnemonic 'foo3'")]),
    ("a missing file and a directory", {
        "m.s": 'ret\ninclude "gone.inc"\ninclude "d"\n', "d/x": "",
    }, [("m.s", 2, "cannot include gone.inc: No such file or directory"),
        ("m.s", 3, "cannot include d: Is a directory")]),
    ("a file that includes itself", {
        "m.s": 'ret\ninclude "m.s"\n',
    }, [("m.s", 2, "include cycle: m.s -> m.s")]),
    ("a cycle through two files", {
        "m.s": 'include "sub/p.inc"\n', "sub/p.inc": 'ret\ninclude "../m.s"\n',
    }, [("sub/p.inc", 2, "include cycle: m.s -> sub/p.inc -> sub/../m.s")]),
    ("a name defined in two files", {
        "m.s": 'a: ret\ninclude "d.inc"\nb: ret\n', "d.inc": "b: ret\na = 1\n",
    }, [("d.inc", 2, "duplicate symbol 'a' (first defined at m.s:1)"),
        ("m.s", 3, "duplicate label 'b' (first defined at d.inc:1)")]),
    ("malformed include lines", {
        "m.s": 'include\ninclude x.inc\ninclude "w.inc" x\nl: include "w.inc"\n'
               'include "w.inc\ninclude ""\n',
        "w.inc": "ret\n",
    }, [("m.s", 1, "include needs a file name in double quotes"),
        ("m.s", 2, "include needs a file name in double quotes"),
        ("m.s", 3, "unexpected 'x' after include"),
        ("m.s", 4, "include must stand on a line of its own"),
        ("m.s", 5, "unterminated string"), ("m.s", 6, "include needs a file name")]),
    ("includes nested deeper than 64", dict(
        [("m.s", 'include "i1.inc"\n')]
        + [("i%d.inc" % k, 'ret\ninclude "i%d.inc"\n' % (k + 1)) for k in range(1, 70)]),
     [("i63.inc", 2, "includes nested more than 64 deep")]),
]


def error_lines(err):
    """[(file, line, message)] of zasm's standard error, or None if a line has
    another form."""
    got = []
    for line in err.splitlines():
        m = re.match(r"^(.*):(\d+): (.*)$", line)
        if not m:
            return None
        got.append((m.group(1), int(m.group(2)), m.group(3)))
    return got


def test_include():
    for what, files, want in INCLUDE_BYTES:
        status, err, got = assemble_file("m.s", cwd=write_tree(files))
        if status != 0:
            fail(what, "status %d: %s" % (status, err.strip()))
        elif got != want:
            fail(what, "got %s, want %s" % (hexs(got), hexs(want)))
    for what, files, want in INCLUDE_ERRORS:
        status, err, got = assemble_file("m.s", cwd=write_tree(files))
        lines = error_lines(err)
        if status != 1 or got is not None:
            fail(what, "status %d, output left: %s" % (status, got is not None))
        elif lines is None or len(lines) != len(want):
            fail(what, "errors %r, want %d of them" % (err, len(want)))
        else:
            for (file, line, msg), (wfile, wline, text) in zip(lines, want):
                if (file, line) != (wfile, wline) or text not in msg:
                    fail(what, "%s:%d: %s, want %s:%d: ...%s" % (file, line, msg, wfile, wline, text))
    test_include_limits()


def test_include_limits():
    """Includes that multiply end in an error, soon, instead of exhausting the host."""
    # Each file includes the next one twice: 2^13 includes in all.
    files = {"m.s": 'include "t0.inc"\n'}
    for k in range(13):
        files["t%d.inc" % k] = 'include "t{0}.inc"\ninclude "t{0}.inc"\n'.format(k + 1)
    files["t13.inc"] = "inc\n"
    limits = [("2^13 includes", files, "more than 4096 files included")]
    # 65 includes of 1 MiB each.
    big = ("; " + "x" * 61 + "\n") * (1 << 14)
    limits.append(("65 MiB of included text",
                   {"m.s": 'include "big.inc"\n' * 65, "big.inc": big},
                   "m.s:65: included text exceeds 64 MiB"))
    for what, files, text in limits:
        status, err, got = assemble_file("m.s", cwd=write_tree(files))
        first = err.splitlines()[0] if err else ""
        if status != 1 or got is not None or text not in first:
            fail(what, "status %d, first error %r, want %r" % (status, first, text))
    # A directory named as the source cannot be read: it is no empty program.
    top = write_tree({"d/x": ""})
    status, err, got = assemble_file("d", cwd=top)
    if status != 1 or err != "zasm: cannot read d: Is a directory\n":
        fail("a directory as the source", "status %d, stderr %r" % (status, err))


def main():
    global ARGS, TMP
    p = argparse.ArgumentParser()
    p.add_argument("--zasm", required=True)
    p.add_argument("--zdis", required=True)
    p.add_argument("--root", required=True)
    p.add_argument("group", choices=["encoding", "errors", "map", "roundtrip", "include"])
    ARGS = p.parse_args()
    ARGS.zasm, ARGS.zdis = os.path.abspath(ARGS.zasm), os.path.abspath(ARGS.zdis)
    with tempfile.TemporaryDirectory() as TMP:
        {"encoding": test_encoding, "errors": test_errors, "map": test_map,
         "roundtrip": test_roundtrip, "include": test_include}[ARGS.group]()
    print("%s: %d failure(s)" % (ARGS.group, len(FAILURES)))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
