"""Multi-call test programs written as rows: each row is one step of the
program, what it does and what it prints, so that a failure names the step
whose output first differs from what its row expects.

  rows_case(name, lines, build, line_end=NL, **fields)
      lines is a list of lines, each a list of rows (label, code, expected);
      the program runs the rows' code in order and runs line_end after each
      line (by default it prints a newline; "" runs nothing and expects
      nothing); build(code) makes the whole program. expected is what the
      row prints: a 16-bit value (shown as four hex digits and a blank), a
      tuple of them, or an exact text. The run must print exactly what the
      rows expect and then the newline that closes every run.
  code_rows(rows, show)
      one line of rows from (code, value) pairs, each named by its code, its
      code followed by show, which prints ACC.
  shown(label, code, expected, after="")
      a row of a zfiles program whose code ends by showing ACC; after runs
      silently behind it.
  on(label, name, *args, expected, after="")
      a row that makes system call name and shows its result.
  steps_check(steps, also=None)
      the check of that rule for steps already named: (where, label, text)
      in order; also is a further check run when the output is right.
"""
from zfiles import NL, SHOW, call
from zoktest import case


CLOSING = ("end of run", "closing newline", "\n")


def expected_text(expected):
    if isinstance(expected, str):
        return expected
    values = expected if isinstance(expected, tuple) else (expected,)
    return "".join("%04X " % (v & 0xFFFF) for v in values)


def shown(label, code, expected, after=""):
    return (label, code + SHOW + after, expected)


def on(label, name, *args, expected, after=""):
    return shown(label, call(name, *args), expected, after)


def _steps(lines, newlines=True):
    """(where, label, expected text) for each row, then each line's newline,
    then the closing newline."""
    steps = []
    for n, line in enumerate(lines, 1):
        for m, (label, _, expected) in enumerate(line, 1):
            steps.append(("row %d.%d" % (n, m), label, expected_text(expected)))
        if newlines:
            steps.append(("end of line %d" % n, "newline", "\n"))
    steps.append(CLOSING)
    return steps


def first_difference(steps, out):
    """Names the first step whose text the output does not hold where it
    should, or None when the output is exactly the steps' texts."""
    pos = 0
    for where, label, want in steps:
        got = out[pos:pos + len(want)]
        if got != want:
            return "%s (%s) printed %r, expected %r; output from there %r" % (
                where, label, got, want, out[pos:pos + 80])
        pos += len(want)
    if pos != len(out):
        return "output goes on after the closing newline: %r" % out[pos:pos + 80]
    return None


def steps_check(steps, also=None):
    def check(rundir, result):
        why = first_difference(steps, result["stdout"].decode("latin-1"))
        return why if why or not also else also(rundir, result)

    return check


def rows_case(name, lines, build, line_end=NL, **fields):
    code = "".join("".join(row[1] for row in line) + line_end for line in lines)
    return case(name, src=build(code), check=steps_check(_steps(lines, line_end != "")), **fields)


def code_rows(rows, show):
    return [[(" / ".join(l.strip() for l in code.splitlines() if l.strip()), code + "\n" + show, value)
             for code, value in rows]]
