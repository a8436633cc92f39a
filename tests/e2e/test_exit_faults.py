"""How a run ends when its output cannot go anywhere, and the mode texts that
reach the host's open.

- Standard output a closed pipe (as after "| true" has ended): whichever way
  the program ends, its files hold everything it wrote to them, and the
  process ends quietly by SIGPIPE, as a closed pipe ends any writer.
- Standard output that refuses text (/dev/full): the process reports it on
  standard error and does not end with status 0.
- Mode letters the host's library reads as its own extensions (mmap reads,
  wide-character streams) never reach it.
- Setting up the RAM drive again ends a capture onto one of its files."""
import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import CLOSED_PIPE, case, run_file  # noqa: E402
from zfiles import COUNTERS, NL, SHOW, call, program  # noqa: E402

KILLED_BY_PIPE = -signal.SIGPIPE
FULL = "zok: standard output: No space left on device\n"


def fopen(name, mode):
    return call("fopen", name, mode) + "        st _s\n"


# Writes FILE-DATA to the file "kept" and leaves it open on stream _s.
WRITE_KEPT = fopen("#kept", "#w") + call("fputs", "#data", "_s")
KEPT = {"kept": "FILE-DATA"}
TEXTS = {"kept": "kept", "data": "FILE-DATA", "w": "w", "out": "out", "cap": "cap",
         "seen": "seen", "r": "r"}


def prog(code, **texts):
    t = dict(TEXTS)
    t.update(texts)
    return program(code, t, COUNTERS)


# Ways of ending, each after WRITE_KEPT and one byte for standard output.
ENDINGS = [
    ("halt 3", "        push #3\n        sys halt\n"),
    ("the exit call", ""),
    ("a fatal error", "        sys 140\n"),
    ("an undefined opcode", "        db 0xEC\n"),
    ("abort", call("abort", "#seen")),
]

PIPE_CASES = [
    case("closed pipe on standard output: ending by %s keeps the program's file" % name,
         src=prog(WRITE_KEPT + call("putchar", "#'x'") + end),
         stdout_to=CLOSED_PIPE, status=KILLED_BY_PIPE,
         stderr="seen" if name == "abort" else "", expect_files=KEPT)
    for name, end in ENDINGS
] + [
    # The capture stream survives the exit call, which closes every other file.
    case("closed pipe on standard output: a capture still on keeps its file",
         src=prog(fopen("#cap", "#w") + call("setCapture", "_s") + call("puts", "#seen")),
         stdout_to=CLOSED_PIPE, status=KILLED_BY_PIPE, expect_files={"cap": "seen"}),
    # Stream 2 onto a file: the run loop's closing newline still goes to the
    # real standard output.
    case("closed pipe on standard output: stream 2 reopened onto a file keeps it",
         src=prog(call("freopen", "#2", "#out", "#0", "#w") + call("puts", "#seen")
                  + "        ld #'x'\n        out 0\n        push #5\n        sys halt\n"),
         stdout_to=CLOSED_PIPE, status=KILLED_BY_PIPE, expect_files={"out": "seen"}),
    # A program that writes without end is stopped by the closed pipe, with
    # its file kept: once through the library, once through the output port.
    case("closed pipe on standard output: endless putchar stops, the file is kept",
         src=prog(WRITE_KEPT + "again:\n" + call("putchar", "#'x'") + "        jmp again\n"),
         stdout_to=CLOSED_PIPE, status=KILLED_BY_PIPE, expect_files=KEPT),
    case("closed pipe on standard output: endless output port stops, the file is kept",
         src=prog(WRITE_KEPT + "again:\n        ld #'x'\n        out 0\n        jmp again\n"),
         stdout_to=CLOSED_PIPE, status=KILLED_BY_PIPE, expect_files=KEPT),
    # The same program with standard output on a file, which takes everything.
    case("standard output on a file: halt keeps its status and the file",
         src=prog(WRITE_KEPT + call("putchar", "#'x'") + "        push #3\n        sys halt\n"),
         stdout_to="shown", status=3, stdout="x", expect_files=KEPT),
]


def ignore_sigpipe():
    signal.signal(signal.SIGPIPE, signal.SIG_IGN)


def sigpipe_default(rundir, result):
    try:
        with open(os.path.join(rundir, "sig")) as f:
            mask = int(f.read().split()[1], 16)
    except (OSError, IndexError, ValueError) as e:
        return "the host command left no signal mask: %s" % e
    if mask & (1 << (signal.SIGPIPE - 1)):
        return "the host command's shell ignores SIGPIPE"
    return None


# A host command started while zok runs gets SIGPIPE's default action, even
# when zok's own parent ignored it (an ignored signal is passed on to every
# program started).
SYSTEM_CASES = [
    case("a host command gets the default action of SIGPIPE when zok's parent ignored it",
         src=prog(call("system", "#cmd"), cmd="grep SigIgn /proc/self/status > sig"),
         preexec=ignore_sigpipe, stdout="\n", check=sigpipe_default),
]

FULL_CASES = [
    case("full standard output: the exit call ends with 255 and says so",
         src=prog(call("puts", "#seen")), stdout_to="/dev/full", status=255, stderr=FULL),
    case("full standard output: halt 0 ends with 255 and says so",
         src=prog(call("puts", "#seen") + "        push #0\n        sys halt\n"),
         stdout_to="/dev/full", status=255, stderr=FULL),
    case("full standard output: a status of the program's own is kept",
         src=prog(call("puts", "#seen") + "        push #7\n        sys halt\n"),
         stdout_to="/dev/full", status=7, stderr=FULL),
    case("full standard output: a fatal error's message lost is reported too",
         src=prog("        sys 140\n"), stdout_to="/dev/full", status=255, stderr=FULL),
    # The failed flush drops what it held, so nothing is left for the end of
    # the run to write: the failure seen by the flush is the one reported.
    case("full standard output: a failure met by a flush is reported at the end",
         src=prog(call("puts", "#seen") + call("fflush", "#2")
                  + "        push #0\n        sys halt\n"),
         stdout_to="/dev/full", status=255, stderr=FULL),
    # A key poll flushes standard output too: its failure keeps the reason.
    case("full standard output: a failure met by a key poll's flush is reported with its reason",
         src=prog(call("puts", "#seen") + call("kbhit") + "        push #0\n        sys halt\n"),
         stdout_to="/dev/full", status=255, stderr=FULL),
    case("full standard output: files are still written",
         src=prog(WRITE_KEPT + call("puts", "#seen")), stdout_to="/dev/full", status=255,
         stderr=FULL, expect_files=KEPT),
    case("standard output that takes everything: status 0 and nothing on standard error",
         src=prog(call("puts", "#seen")), stdout="seen\n"),
]

# Mode letters: b, + and x reach the host; glibc's own letters are dropped.
BIG = "".join("%05d\n" % i for i in range(2000))  # 12000 bytes
MODE_CASES = [
    # "m" would read through a mapping of the file: after the file is cut
    # short, a read from the mapping would end the process by SIGBUS.
    case("mode letter m is dropped: a file cut short while open reads to its end",
         src=prog(fopen("#big", "#rm") + SHOW + call("getc", "_s") + SHOW
                  + fopen("#big", "#w") + call("fclose", "_s")
                  + call("fget", "#0x8000", "#8000", "#4") + SHOW,
                  big="big", rm="rm"),
         files={"big": BIG}, stdout_re=r"0004 0030 [0-9A-F]{4} \n", expect_files={"big": ""}),
    # ",ccs=" would make a wide-character stream: seeking it spun for ever
    # and byte reads gave end of file.
    case("mode extension ,ccs= is dropped: the stream reads and seeks by bytes",
         src=prog(fopen("#in", "#ccs") + SHOW + call("getc", "_s") + SHOW
                  + call("fseek", "_s", "#0", "#1", "#0") + SHOW + call("getc", "_s") + SHOW
                  + call("fclose", "_s") + SHOW,
                  ccs="r,ccs=UTF-16", **{"in": "in"}),
         files={"in": "ABC"}, stdout="0004 0041 0000 0042 0000 \n", timeout=5),
    # Each glibc letter alone with a write open: the file is made as by "w".
    # ("e" closes on exec, "c" drops cancellation points: no meaning here.)
    case("modes we, wc and wm open for writing",
         src=prog("".join(fopen("#m%d" % i, "#m%d" % i) + SHOW + call("fputs", "#m%d" % i, "_s")
                          + call("fclose", "_s") for i in range(3)),
                  m0="we", m1="wc", m2="wm"),
         stdout="0004 0004 0004 \n", expect_files={"we": "we", "wc": "wc", "wm": "wm"}),
    # What a program relies on still reaches the host: read-write, append,
    # binary, and x, which refuses to replace an existing file (names
    # without letters, which name recovery cannot retry in another case).
    case("modes r+b, a, w+ and wx keep their meaning",
         src=prog(fopen("#f", "#rpb") + SHOW + call("fputs", "#zz", "_s") + call("fclose", "_s")
                  + fopen("#f", "#a") + call("fputs", "#zz", "_s") + call("fclose", "_s")
                  + fopen("#g", "#wp") + call("fputs", "#zz", "_s") + call("rewind", "_s")
                  + call("getc", "_s") + SHOW + call("fclose", "_s")
                  + fopen("#g", "#wx") + SHOW + fopen("#h", "#wx") + SHOW + call("fclose", "_s"),
                  f="f", g="9", h="7", rpb="r+b", a="a", wp="w+", wx="wx", zz="zz"),
         files={"f": "abcd", "9": "old"}, stdout="0004 007A 0000 0004 \n",
         expect_files={"f": "zzcdzz", "9": "zz", "7": ""}),
    # The failure message shows the mode text as the program's letters built
    # it; only the open itself goes without the dropped letters.
    case("the v message shows the mode as built, dropped letters included",
         src=prog(fopen("#no", "#rmv") + SHOW, no="no", rmv="rmv"),
         stdout="{RUNDIR}/no: open(rm) failed!\n0000 \n"),
]

# A capture onto R:0, then the drive set up again: the capture ends with the
# file, so a new R:0 gets only what is written to it.
RAM_CAPTURE = (
    call("RDsetup", "#'R'", "#16") + fopen("#r0", "#w") + SHOW + call("setCapture", "_s")
    + call("puts", "#one") + call("RDsetup", "#'R'", "#16")
    + fopen("#r0", "#w") + SHOW + call("puts", "#two") + call("fputs", "#own", "_s")
    + call("fclose", "_s") + SHOW + NL
    + fopen("#r0", "#r") + SHOW + call("fget", "#0x8000", "#100", "_s") + SHOW
    + "        ld #0\n        st 0x8000+3\n        ldi #0x8000\n        call pstr\n")
RAM_CASES = [
    case("setting up the RAM drive again ends a capture onto one of its files",
         src=prog(RAM_CAPTURE, r0="R:0", one="one", two="two", own="own"),
         stdout="000B one000B two0000 \n000B 0003 own\n"),
    case("removing the RAM drive ends a capture onto one of its files",
         src=prog(call("RDsetup", "#'R'", "#16") + fopen("#r0", "#w") + call("setCapture", "_s")
                  + call("RDsetup", "#0", "#0") + call("RDsetup", "#'R'", "#16")
                  + fopen("#r0", "#w") + call("puts", "#two") + call("fclose", "_s") + SHOW
                  + fopen("#r0", "#r") + SHOW + call("getc", "_s") + SHOW,
                  r0="R:0", two="two"),
         stdout="two0000 000B FFFF \n"),
]

CASES = PIPE_CASES + SYSTEM_CASES + FULL_CASES + MODE_CASES + RAM_CASES

if __name__ == "__main__":
    run_file(CASES)
