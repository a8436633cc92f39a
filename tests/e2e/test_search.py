"""Directory search: wildcard patterns and attribute masks, entries in the
host's own order, both result forms and their layouts, the DOS date, time
and size words (sizes beyond 4 GiB taken modulo 2^32), the one search state
that both call sets share, and the failures that show only as 255.

The programs whose output is positional are lists of lines of rows (label,
code, what it prints), as tests/harness/rows.py runs them: a failure names
the row."""
import calendar
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from rows import rows_case  # noqa: E402
from zoktest import case, run_file  # noqa: E402
from zfiles import NL, SHOW, call, dz  # noqa: E402
from zfiles import program as zfiles_program  # noqa: E402
from zoktest import PRELUDE  # noqa: E402
from hostbuild import LIMIT_32, TIME_LIMIT_32, is_32bit  # noqa: E402

# Result places of the two forms: the record, and five words and a name.
PLACES = """rec:   ds 300
vda:   dw 0
vti:   dw 0
vat:   dw 0
vsl:   dw 0
vsh:   dw 0
vname: ds 260
"""
REC_FIELDS = {"da": "rec", "ti": "rec+2", "at": "rec+4", "sl": "rec+6", "sh": "rec+8"}
VAR_FIELDS = {"da": "vda", "ti": "vti", "at": "vat", "sl": "vsl", "sh": "vsh"}
VAR_SLOTS = ["#vname", "#vsh", "#vsl", "#vat", "#vti", "#vda"]  # slots 5 down to 0


class Prog:
    def __init__(self):
        self.code = ""
        self.texts = {}
        self.tags = 0

    def text(self, value):
        label = "t%d" % len(self.texts)
        self.texts[label] = value
        return "#" + label

    def first(self, pattern, mask, form):
        if form == "rec":
            return call("findfirst", self.text(pattern), "#rec", "#%d" % mask)
        return call("find_first", self.text(pattern), "#%d" % mask, *VAR_SLOTS)

    def next(self, form):
        if form == "rec":
            return call("findnext", "#rec")
        return call("find_next", *VAR_SLOTS)

    def entry(self, form, fields, end=NL):
        """Prints the delivered entry: name, then the fields in hex, then end."""
        places = REC_FIELDS if form == "rec" else VAR_FIELDS
        out = "        ldi #%s\n        call pstr\n" % ("rec+10" if form == "rec" else "vname")
        for f in fields:
            out += "        call psp\n        ld %s\n        call phex\n" % places[f]
        return out + end

    def listing(self, pattern, mask, form="rec", fields=("at",)):
        """One whole search: an entry per line, then 'end' and the last result.
        Adds its code to the program's and gives it back."""
        self.tags += 1
        t = self.tags
        code = self.first(pattern, mask, form) + """lp%d:   jnz en%d
%s%s        jmp lp%d
en%d:   st _keep
        ldi #endtxt
        call pstr
        ld _keep
        call phex
        call pnl
""" % (t, t, self.entry(form, fields), self.next(form), t, t)
        self.code += code
        return code

    def build(self, head=""):
        """The whole program around a given code, for rows_case."""
        def source(code):
            self.code = code
            return self.source(head)
        return source

    def source(self, head=""):
        lines = [".data", head, ".code", "        init", self.code, "        sys exit", PRELUDE,
                 ".data", "_keep: dw 0", 'endtxt: dz "end "', PLACES]
        for label, value in self.texts.items():
            lines.append("%s: %s" % (label, dz(value)))
        return "\n".join(lines) + "\n"


def blocks(out):
    """Splits a listing output into blocks: ([(name, fields...)], end line)."""
    result, cur = [], []
    for line in out.decode("latin-1").split("\n"):
        if line.startswith("end "):
            result.append((cur, line))
            cur = []
        elif line:
            cur.append(tuple(line.split(" ")))
    return result


def in_host_order(searches, subdir_of):
    """A check for a program of listings: each search (pattern, mask, {name:
    fields}) must deliver exactly those entries, each once, the names other
    than "." and ".." in the order the host's directory lists them, and end
    with 255."""
    def check(rundir, result):
        got = blocks(result["stdout"])
        if len(got) != len(searches):
            return "%d listings, expected %d: %r" % (len(got), len(searches), result["stdout"][:300])
        for (pattern, mask, want), (entries, end) in zip(searches, got):
            where = "search %s mask %#x" % (pattern, mask)
            if end != "end 00FF":
                return "%s: ends with %r" % (where, end)
            names = [e[0] for e in entries]
            if sorted(names) != sorted(want):
                return "%s: delivered %s, expected %s" % (where, names, sorted(want))
            for e in entries:
                if e[1:] != tuple(want[e[0]].split(" ")):
                    return "%s: %s has %s, expected %s" % (where, e[0], e[1:], want[e[0]])
            host = [n for n in os.listdir(os.path.join(rundir, subdir_of(pattern))) if n in want]
            plain = [n for n in names if n not in (".", "..")]
            if plain != host:
                return "%s: order %s, host order %s" % (where, plain, host)
        return None
    return check


def tree(rundir):
    w = os.path.join(rundir, "w")
    os.chmod(os.path.join(w, "r.txt"), 0o444)
    x = os.path.join(rundir, "x")
    os.makedirs(x)
    os.mkfifo(os.path.join(x, "pipe"))
    os.symlink("nowhere", os.path.join(x, "dead"))
    os.symlink("../w/sub", os.path.join(x, "dlink"))
    os.symlink("../w/a.c", os.path.join(x, "flink"))
    with open(os.path.join(x, "plain"), "w") as f:
        f.write("p")
    os.mkdir(os.path.join(x, "rodir"), 0o555)
    os.chmod(os.path.join(x, "rodir"), 0o555)


TREE_FILES = {"w/a.c": "a", "w/B.C": "bb", "w/notes": "n", "w/r.txt": "r", "w/Mixed.Txt": "m",
              "w/sub/inner.txt": "i"}
F, RO, D = "C000", "C001", "8010"  # attribute words
WRITABLE = {"a.c": F, "B.C": F, "notes": F, "Mixed.Txt": F}
DIRS = {".": D, "..": D, "sub": D}
ALL = dict(WRITABLE, **DIRS, **{"r.txt": RO})

# (search pattern, mask, entries delivered with their attribute words).
SEARCHES = [
    ("w\\*.*", 0, WRITABLE),
    ("w\\*.*", 0x10, dict(WRITABLE, **DIRS)),
    ("w\\*.*", 0x11, ALL),
    ("w\\*.*", 0x40, ALL),
    ("w\\*.*", 0x37, ALL),
    ("w\\*", 0x01, dict(WRITABLE, **{"r.txt": RO})),
    ("w\\*", 0x110, dict(WRITABLE, **DIRS)),  # only the low byte counts
    ("w\\*.C", 0, {"B.C": F}),
    ("w\\*.c", 0, {"a.c": F}),
    ("w\\*.txt", 0x37, {"r.txt": RO}),
    ("w\\?.?", 0x37, {"a.c": F, "B.C": F}),
    ("w\\*e*", 0x37, {"notes": F, "Mixed.Txt": F}),
    ("w\\a.c*", 0, {"a.c": F}),  # a final star takes an empty rest
    ("w\\a.c**", 0, {}),  # an inner one never leaves the rest nothing
    ("w\\*.", 0x37, {".": D, "..": D}),
    ("w\\.*", 0x37, {".": D, "..": D}),
    ("w\\sub", 0x10, {"sub": D}),
    ("w\\sub\\", 0x10, {"sub": D}),
    ("w\\sub", 0, {}),
    ("w\\sub\\*.*", 0x37, {".": D, "..": D, "inner.txt": F}),
    ("w\\sub\\..\\a.c", 0, {"a.c": F}),
    ("C:\\w\\Mixed.Txt", 0, {"Mixed.Txt": F}),
    ("w\\mixed.txt", 0x37, {}),  # names compare exactly
    ("x\\*", 0x40, {".": D, "..": D, "dlink": D, "flink": F, "plain": F, "rodir": "8011"}),
    ("x\\*", 0x10, {".": D, "..": D, "dlink": D, "flink": F, "plain": F}),
    ("x\\*", 0x11, {".": D, "..": D, "dlink": D, "flink": F, "plain": F, "rodir": "8011"}),
    ("x\\*", 0, {"flink": F, "plain": F}),
]


def subdir(pattern):
    """The host directory a search pattern searches, relative to the run directory."""
    path = os.path.normpath(pattern.replace("C:\\", "").replace("\\", "/"))
    return os.path.dirname(path)


def listings(searches, form):
    p = Prog()
    for pattern, mask, _ in searches:
        p.listing(pattern, mask, form)
    return p.source()


MANY = {"f%03d.txt" % n: F for n in range(600)}
MANY_SEARCHES = [
    ("many\\*.*", 0x37, dict(MANY, **{".": D, "..": D})),
    ("many\\f?5?.txt", 0, {n: F for n in MANY if n[2] == "5"}),
    ("many\\F*", 0x37, {}),
]


def many_files(rundir):
    d = os.path.join(rundir, "many")
    os.makedirs(d)
    for name in MANY:
        open(os.path.join(d, name), "w").close()


# Status words: (host file, size, local modification time, date, time).
STATUS = [
    ("empty", 0, (2021, 3, 15, 10, 20, 31), "526F", "528F"),
    ("big", 70000, (1980, 1, 1, 0, 0, 0), "0021", "0000"),
    ("huge", 4 * 2 ** 30 + 70000, (1979, 12, 31, 23, 59, 58), "FF9F", "BF7D"),
    ("huger", 5 * 2 ** 30 + 3, (2107, 12, 31, 23, 59, 59), "FF9F", "BF7D"),
    ("wrap", 2 ** 32, (2108, 1, 1, 0, 0, 1), "0021", "0000"),
]
SIZE_WORDS = {0: ("0000", "0000"), 70000: ("1170", "0001"), 4 * 2 ** 30 + 70000: ("1170", "0001"),
              5 * 2 ** 30 + 3: ("0003", "4000"), 2 ** 32: ("0000", "0000")}
TZ = "EST5"  # five hours behind UTC, no summer time


def status_files(rundir):
    for name, size, when, _, _ in STATUS:
        path = os.path.join(rundir, "s", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.truncate(size)  # sparse
        stamp = calendar.timegm(when) + 5 * 3600
        os.utime(path, (stamp, stamp))


def status_rows():
    p = Prog()
    lines = []
    for form in ("rec", "var"):
        for name, size, when, da, ti in STATUS:
            code = p.listing("s\\" + name, 0, form, ("da", "ti", "at", "sl", "sh"))
            # The 32-bit build cannot examine such files: the search skips them.
            if is_32bit() and (size > LIMIT_32 or calendar.timegm(when) + 5 * 3600 > TIME_LIMIT_32):
                want = "end 00FF\n"
            else:
                want = "%s %s %s C000 %s %s\nend 00FF\n" % ((name, da, ti) + SIZE_WORDS[size])
            lines.append([("%s search of s\\%s" % (form, name), code, want)])
    return lines, p.build()


def mark_places(form):
    """Overwrites the result places with markers: words 0x1234 and a name '#'."""
    places = REC_FIELDS if form == "rec" else VAR_FIELDS
    out = "".join("        ld #0x1234\n        st %s\n" % a for a in places.values())
    name = "rec+10" if form == "rec" else "vname"
    return out + "        ld #'#'\n        st %s\n" % name


def state_rows():
    p = Prog()
    t = p.text
    # Nothing open yet; the close call leaves ACC alone.
    lines = [[("findnext with nothing open", call("findnext", "#rec") + SHOW, 0xFF),
              ("find_next with nothing open", call("find_next", *VAR_SLOTS) + SHOW, 0xFF),
              ("find_close keeps ACC", "        ld #0x4321\n        sys find_close\n" + SHOW, 0x4321)]]
    # After the last entry further calls fail and leave the places alone.
    for form in ("var", "rec"):
        other = "rec" if form == "var" else "var"
        lines.append([("%s search of w\\a.c" % form, p.first("w\\a.c", 0, form) + SHOW, 0),
                      ("%s next after the last entry" % form, mark_places(form) + p.next(form) + SHOW, 0xFF),
                      ("%s next again" % form, p.next(form) + SHOW, 0xFF),
                      ("%s next" % other, p.next(other) + SHOW, 0xFF),
                      ("the places are left alone", p.entry(form, ("da", "ti", "at", "sl", "sh"), end=""),
                       "# 1234 1234 1234 1234 1234")])
    # A record search abandons a variables search, and both continue the same.
    lines.append([("find_first of w\\*", call("find_first", t("w\\*"), "#0x37", *VAR_SLOTS) + SHOW, 0),
                  ("findfirst of w\\B.C", call("findfirst", t("w\\B.C"), "#rec", "#0") + SHOW, 0),
                  ("findnext", call("findnext", "#rec") + SHOW, 0xFF),
                  ("find_next", call("find_next", *VAR_SLOTS) + SHOW, 0xFF)])
    # Mixed continuation of one search: a.c then nothing.
    lines.append([("findfirst of w\\*.c", call("findfirst", t("w\\*.c"), "#rec", "#0") + SHOW, 0),
                  ("find_next continues it", call("find_next", *VAR_SLOTS) + SHOW, 0xFF)])
    # A failed start closes the search in progress, resolved or not; so does 109.
    line = []
    for pattern in ("Q:\\*", "w\\SUB\\*.*", "..\\*", "w\\a.c\\*"):
        line += [("find_first of w\\*", call("find_first", t("w\\*"), "#0x37", *VAR_SLOTS) + SHOW, 0),
                 ("findfirst of %s fails" % pattern, call("findfirst", t(pattern), "#rec", "#0x37") + SHOW, 0xFF),
                 ("findnext after it", call("findnext", "#rec") + SHOW, 0xFF)]
    line += [("findfirst of w\\*", call("findfirst", t("w\\*"), "#rec", "#0x37") + SHOW, 0),
             ("findnext after find_close", "        sys find_close\n" + call("findnext", "#rec") + SHOW, 0xFF)]
    lines.append(line)
    return lines, p.build()


def wrap_rows():
    # A record eight bytes before the end of the data space runs on at 0;
    # a date word at 0xFFFF has its high byte at 0.
    p = Prog()
    line = [("findfirst into a record at 0xFFF8", call("findfirst", p.text("w\\big"), "#0xFFF8", "#0") + SHOW, 0)]
    for addr, value in (("0xFFF8", 0x526F), ("0xFFFA", 0x528F), ("0xFFFC", 0xC000), ("0xFFFE", 0x1170), ("0", 1)):
        line.append(("the word at %s" % addr, "        ld %s\n" % addr + SHOW, value))
    line.append(("the name at 2", "        ldi #2\n        call pstr\n" + NL, "big\n"))
    lines = [line, [
        ("find_first with the name at 0xFFFE and the date at 0xFFFF",
         call("find_first", p.text("w\\big"), "#0", "#0xFFFE", "#vsh", "#vsl", "#vat", "#vti", "#0xFFFF") + SHOW, 0),
        ("the byte at 0xFFFE", "        ldi #0xFFFE\n        ldb [i]\n        call pch\n", "b"),
        ("the byte at 0xFFFF", "        ldi #0xFFFF\n        ldb [i]\n        call phex\n", "006F"),
        ("the byte at 0", "        ldi #0\n        ldb [i]\n        call phex\n", "0052")]]
    return lines, p.build(head="low: ds 16")


def wrap_setup(rundir):
    path = os.path.join(rundir, "w", "big")
    stamp = calendar.timegm((2021, 3, 15, 10, 20, 31)) + 5 * 3600
    os.utime(path, (stamp, stamp))


# A search the caller starts goes on in a nested program, whose exit leaves
# it open, and then in the caller again: one entry each, then the end.
NESTED_PARENT = zfiles_program(
    call("findfirst", "#spec", "#rec", "#0") + SHOW + "        ldi #rec+10\n        call pstr\n" + NL
    + call("exec", "#sub", "#none")
    + call("findnext", "#rec") + SHOW + "        ldi #rec+10\n        call pstr\n" + NL
    + call("findnext", "#rec") + SHOW + NL,
    {"spec": "n\\?", "sub": "sub", "none": ""}, "rec: ds 300")
NESTED_CHILD = zfiles_program(
    call("find_next", *VAR_SLOTS) + SHOW + "        ldi #vname\n        call pstr\n" + NL, data=PLACES)


def nested_check(rundir, result):
    names = re.findall(r"^0000 (\w)$", result["stdout"].decode("latin-1"), re.M)
    return None if sorted(names) == ["1", "2", "3"] else "entries %r" % names


CASES = [
    case("patterns and attribute masks, record form, in host order",
         src=listings(SEARCHES, "rec"), files=TREE_FILES, setup=tree,
         check=in_host_order(SEARCHES, subdir)),
    case("patterns and attribute masks, variables form, in host order",
         src=listings(SEARCHES, "var"), files=TREE_FILES, setup=tree,
         check=in_host_order(SEARCHES, subdir)),
    case("a directory of 600 entries, whole and through a pattern",
         src=listings(MANY_SEARCHES, "rec"), setup=many_files,
         check=in_host_order(MANY_SEARCHES, lambda s: "many")),
    rows_case("date, time and size words of both forms, sizes beyond 4 GiB modulo 2^32",
              *status_rows(), line_end="", setup=status_files, env={"TZ": TZ}),
    rows_case("the search state: nothing open, after the end, shared by both call sets, failed starts",
              *state_rows(), files=TREE_FILES),
    case("a search goes on in a nested program and after its exit",
         src={"prog.zok": NESTED_PARENT, "sub.zok": NESTED_CHILD}, env={"ZOK": ""},
         files={"n/1": "", "n/2": "", "n/3": ""},
         stdout_re=r"0000 \w\n0000 \w\n\n?0000 \w\n00FF \n\n", check=nested_check),
    rows_case("result places at the end of the data space wrap to address 0",
              *wrap_rows(), line_end="", files={"w/big": "x" * 70000}, setup=wrap_setup, env={"TZ": TZ}),
]


def other_drive_prog():
    p = Prog()
    p.listing("D:*.c", 0)
    p.listing("D:\\..\\*", 0x37)
    return p.source()


OPTION_CASES = [
    case("a search on another mapped drive, and one that climbs above its root",
         argv=["-DD{RUNDIR}/w", "prog"], src=other_drive_prog(), files=TREE_FILES,
         stdout="a.c C000\nend 00FF\nend 00FF\n\n"),
]

CASES += OPTION_CASES

if __name__ == "__main__":
    run_file(CASES)
