"""Time, environment and delays: date and time against the host clock in a
given time zone, environment variables with the "ZOK" rule, pauses."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import PRELUDE, case, run_file  # noqa: E402


def program(body, data=""):
    return "        init\n" + body + "\n        sys exit\n.data\n_pad: dw 0\n" + data + "\n" + PRELUDE


def pr(label):
    return "        ld %s\n        call pdec\n        call psp\n" % label


# Prints: day of the week, year, month, day | ACC after get_time, hour,
# minute, second.
CLOCK = program("""
        push #y
        push #mo
        push #d
        sys get_date
        addsp 6
        call pdec
        call psp
""" + pr("y") + pr("mo") + pr("d") + """
        push #h
        push #mi
        push #s
        sys get_time
        addsp 6
        call phex
        call psp
""" + pr("h") + pr("mi") + pr("s"), "y: dw 0xAAAA\nmo: dw 0xAAAA\nd: dw 0xAAAA\n"
                                     "h: dw 0xAAAA\nmi: dw 0xAAAA\ns: dw 0xAAAA")
S_ADDR = 12  # data address of s: the last argument pushed, left in ACC


def clock_case(tz, offset):
    """offset: seconds east of UTC of the POSIX zone tz."""
    started = {}

    def setup(rundir):
        started["t"] = time.time()

    def check(rundir, result):
        fields = result["stdout"].decode().split()
        if len(fields) != 8:
            return "output %r" % result["stdout"]
        wday, year, mon, mday, acc, hour, minute, sec = fields
        if acc != "%04X" % S_ADDR:
            return "get_time changed ACC to %s" % acc
        got_date = tuple(int(v) for v in (year, mon, mday, wday))
        got_secs = int(hour) * 3600 + int(minute) * 60 + int(sec)
        dates, secs = set(), []
        t = int(started["t"]) - 1
        while t <= time.time() + 1:
            g = time.gmtime(t + offset)
            dates.add((g.tm_year - 1900, g.tm_mon - 1, g.tm_mday, (g.tm_wday + 1) % 7))
            secs.append(g.tm_hour * 3600 + g.tm_min * 60 + g.tm_sec)
            t += 1
        if got_date not in dates:
            return "date %r, expected one of %r" % (got_date, sorted(dates))
        if got_secs not in secs:
            return "time %s:%s:%s, expected %r" % (hour, minute, sec, secs)
        return None

    return case("date and time in zone %s" % tz, src=CLOCK, env={"TZ": tz},
                setup=setup, check=check, stdout_re=r"[0-6] \d+ \d+ \d+ 000C \d+ \d+ \d+ \n")


# Each lookup: name, and the buffer's text after it; the buffer starts as
# "keep". The program prints ACC and the buffer in brackets for each.
def getenv_case(name, lookups, env, want_acc_text, **extra):
    body, data = "", ""
    for i, look in enumerate(lookups):
        body += """
        push #n%d
        push #b%d
        sys getenv
        addsp 4
        call pdec
        ldi #b%d
        ld #'['
        call pch
        call pstr
        ld #']'
        call pch
""" % (i, i, i)
        data += 'n%d: dz "%s"\nb%d: dz "keep"\n        ds 600\n' % (i, look, i)
    return case(name, src=program(body, data), env=env, stdout=want_acc_text + "\n", **extra)


LONG_PATH = "/usr/bin:/bin:" + "/opt/x" * 60
CUT = program("""
        push #name
        push #0xFFF8
        sys getenv
        addsp 4
        call pdec
        call psp
        ldi #0xFFF8
        call pstr
        call psp
        ldb 0
        call phex
""", 'name: dz "LONGV"')


# A year word written at 0xFFFF puts its high byte at data address 0 (the
# program's first data word, set to 0xAAAA first). Prints that byte in hex
# and the word at 0xFFFF in decimal.
YEAR_WRAP = program("""
        ld #0xAAAA
        st _pad
        push #0xFFFF
        push #mo
        push #d
        sys get_date
        addsp 6
        ldb 0
        call phex
        call psp
        ld 0xFFFF
        call pdec
""", "mo: dw 0\nd: dw 0")


def year_wrap_check(rundir, result):
    years = {time.gmtime(time.time() + dt).tm_year - 1900 for dt in (-86400, 0, 86400)}
    fields = result["stdout"].decode().split()
    if len(fields) != 2 or fields[0] != "0000" or int(fields[1]) not in years:
        return "output %r, years %r" % (result["stdout"], sorted(years))
    return None


def delay_case(ms, low, high):
    started = {}

    def setup(rundir):
        started["t"] = time.monotonic()

    def check(rundir, result):
        took = time.monotonic() - started["t"]
        if not low <= took <= high:
            return "delay of %d ms took %.3f s" % (ms, took)
        return None

    return case("delay of %d ms" % ms, src=program("""
        push #%d
        sys delay
        addsp 2
        call phex
""" % ms), stdout="0000\n", setup=setup, check=check, timeout=high + 5)


# A pause cut short by a signal gives 0xFFFF and is not resumed: a host
# command left in the background sends zok (its shell's parent) SIGCONT, which
# zok catches, a second into a pause of 6 seconds.
def cut_short_case():
    started = {}

    def setup(rundir):
        started["t"] = time.monotonic()

    def check(rundir, result):
        took = time.monotonic() - started["t"]
        return None if took < 4 else "the cut pause went on for %.1f s" % took

    return case("a delay cut short by a signal", src=program("""
        push #cmd
        sys system
        addsp 2
        push #6000
        sys delay
        addsp 2
        call phex
""", 'cmd: dz "(sleep 1; kill -CONT $PPID) >/dev/null 2>&1 &"'),
        stdout="FFFF\n", setup=setup, check=check, timeout=20)


CASES = [
    clock_case("UTC0", 0),
    clock_case("ZOK-5:30", 5 * 3600 + 1800),
    clock_case("ZOK+10", -10 * 3600),
    getenv_case("getenv of set, empty and missing variables",
                ["ZT_A", "ZT_EMPTY", "ZT_MISSING", "zt_a", "PATH"],
                {"ZT_A": "a value; with \"quotes\"", "ZT_EMPTY": "", "PATH": LONG_PATH},
                "1[a value; with \"quotes\"]1[]0[keep]0[keep]1[%s]" % LONG_PATH),
    getenv_case("getenv of ZOK falls back to the home directory",
                ["ZOK", "zok"], {"ZOK": None}, "1[{RUNDIR}/bin/]0[keep]", exe="bin/zok"),
    getenv_case("getenv of ZOK takes the host variable first",
                ["ZOK"], {"ZOK": "/x;/y"}, "1[/x;/y]"),
    getenv_case("getenv of an empty host ZOK",
                ["ZOK"], {"ZOK": ""}, "1[]"),
    getenv_case("getenv of ZOK with an empty home directory",
                ["ZOK"], {"ZOK": None}, "0[]", argv=["-H", "prog"]),
    getenv_case("getenv of a name with '=' finds nothing",
                ["ZT=B"], {"ZT": "B=C"}, "0[keep]"),
    case("getenv cuts a value at the end of the data space", src=CUT,
         env={"LONGV": "0123456789ABCDEF"}, stdout="1 0123456 0000\n"),
    case("get_date words at the end of the data space wrap to address 0", src=YEAR_WRAP,
         env={"TZ": "UTC0"}, stdout_re=r"0000 \d+\n", check=year_wrap_check),
    delay_case(0, 0, 4),
    delay_case(400, 0.4, 6),
    cut_short_case(),
]

if __name__ == "__main__":
    run_file(CASES)
