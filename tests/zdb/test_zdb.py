#!/usr/bin/env python3
"""zdb end to end: traces, the profile and scripted debugging sessions (-x)
with their whole transcripts, on programs assembled with their map files.

    test_zdb.py --zok PATH/zdb --zasm PATH/zasm [-k SUBSTRING] [-v]

(--zok names the binary the cases run: here zdb; zok is beside it.)
"""
import os
import pty
import select
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import zoktest  # noqa: E402
from zoktest import case  # noqa: E402

# Counts down from 3 through a subroutine, then fails to open a file.
COUNT = """\
; counts down from 3, printing each value through a subroutine
        init
        ld #3
        st count
again:  ld count
        call show
        ld count
        dec
        st count
        jnz again
        push #name
        push #mode
        sys fopen
        addsp 4
        sys exit

show:   add #'0'
        pusha
        sys putchar
        addsp 2
        ret

.data
count:  dw 0
name:   dz "NO/FILE"
mode:   dz "r"
"""

# Files, a formatted line and a nested program.
FILES = """\
        init
        push #name
        push #wmode
        sys fopen
        addsp 4
        st fd
        push #line
        push fd
        sys fputs
        addsp 4
        push fd
        sys fclose
        addsp 2
        push #nope
        push #rmode
        sys fopen
        addsp 4
        push #fmt
        push #7
        push #word
        ld #3
        sys printf
        addsp 6
        push #kid
        push #args
        sys exec
        addsp 4
        push #word
        sys strlen
        addsp 2
        sys exit
.data
fd:     dw 0
name:   dz "OUT.TXT"
nope:   dz "NO/SUCH.TXT"
wmode:  dz "w"
rmode:  dz "r"
line:   dz "a\\tline\\n"
fmt:    dz "%d %s\\n"
word:   dz "w\\"x"
kid:    dz "kid"
args:   dz "1 2"
"""

KID = """\
        init
        push #t
        sys puts
        addsp 2
        sys exit
.data
t:      dz "kid here"
"""

# Starts kid and ends.
PARENT = """\
        init
        push #kid
        push #args
        sys exec
        addsp 4
        sys exit
.data
kid:    dz "kid"
args:   dz ""
"""

# A stream, a RAM drive and a far segment, for "info".
STATE = """\
        init
        push #name
        push #wmode
        sys fopen
        addsp 4
        push #'R'
        push #16
        sys RDsetup
        addsp 4
        push #ram
        push #wmode
        sys fopen
        addsp 4
        push #4
        sys alloc_seg
        addsp 2
here:   tia
        sys exit
.data
name:   dz "OUT.TXT"
ram:    dz "R:3"
wmode:  dz "w"
"""


# Where every debugging session of COUNT begins.
START = "Program stopped at its start.\n0000  90 0C 00  LDI #0x000C         <prog.s:2>\n"


def build(files):
    """Setup: assembles each NAME.s of the case into NAME.zok and NAME.map."""
    def setup(rundir):
        for name in files:
            r = subprocess.run([zoktest.ZASM, "-o", name + ".zok", "-m", name + ".map", name + ".s"],
                               cwd=rundir, capture_output=True, text=True)
            if r.returncode != 0:
                raise AssertionError("zasm failed: " + r.stderr)
    return setup


def program(sources, **fields):
    """Case fields for the programs {NAME: source}, assembled with their maps."""
    files = dict(fields.pop("files", {}))
    files.update({name + ".s": src for name, src in sources.items()})
    after = fields.pop("after", lambda rundir: None)
    made = build(sources)
    return dict(files=files, setup=lambda rundir: (made(rundir), after(rundir)), **fields)


def session(name, src, script, transcript, **fields):
    """A scripted debugging run of prog: the commands and what zdb answers."""
    return case(name, **program({"prog": src}, files={"s.x": script}),
                argv=["-x", "s.x", "prog"], stdout=transcript, **fields)


def same_as_zok(argv, stderr=True):
    """A check that zok itself gives the same status and output (and the
    same standard error, unless zdb writes its trace there)."""
    def check(rundir, result):
        zok = os.path.join(os.path.dirname(zoktest.ZOK), "zok")
        for f in ("OUT.TXT",):  # made again by zok's run
            if os.path.exists(os.path.join(rundir, f)):
                os.remove(os.path.join(rundir, f))
        p = subprocess.run([zok] + argv, cwd=rundir, capture_output=True, env=zoktest.clean_env(rundir, {}))
        got = (result["status"], result["stdout"], result["stderr"] if stderr else b"")
        want = (p.returncode, p.stdout, p.stderr if stderr else b"")
        return None if got == want else "zok gave %r, zdb %r" % (want, got)
    return check


# --tty: the pseudo-terminals the program runs on, by run directory.
TERMINALS = {}


def make_terminal(rundir):
    """Setup: a new pseudo-terminal, reachable as RUNDIR/tty."""
    master, slave = pty.openpty()
    os.symlink(os.ttyname(slave), os.path.join(rundir, "tty"))
    os.close(slave)
    TERMINALS[rundir] = master


def terminal_with(keys):
    """Setup: a pseudo-terminal as make_terminal, with keys already typed."""
    def setup(rundir):
        make_terminal(rundir)
        os.write(TERMINALS[rundir], keys)
    return setup


def read_terminal(rundir):
    """What the program's terminal received, once the run is over."""
    master = TERMINALS.pop(rundir)
    got = b""
    try:
        while select.select([master], [], [], 0.5)[0]:
            chunk = os.read(master, 4096)
            if not chunk:
                break
            got += chunk
    except OSError:  # every side of the terminal is closed
        pass
    os.close(master)
    return got


def terminal_shows(text):
    """A check that the program's terminal received text (and zdb's own
    transcript stayed on standard output)."""
    def check(rundir, result):
        got = read_terminal(rundir)
        return None if got.replace(b"\r\n", b"\n") == text else "the terminal got %r" % got
    return check


def terminal_has(texts):
    """A check that the terminal received each of texts."""
    def check(rundir, result):
        got = read_terminal(rundir)
        missing = [t for t in texts if t not in got]
        return "the terminal got %r, without %r" % (got, missing) if missing else None
    return check


FILES_TRACE = """\
0003   0 init()
000D   2 fopen("OUT.TXT", "w") = 4 (host "{RUNDIR}/OUT.TXT")
001C  14 fputs("a\\tline\\n", 4) = 1
0024   3 fclose(4) = 0
0030   2 fopen("NO/SUCH.TXT", "r") = 0 (host "{RUNDIR}/NO/SUCH.TXT": No such file or directory)
0043  19 printf("%d %s\\n", 0x0007, 0x0029) = 6
004F 103 exec("kid", "1 2") <unfinished ...>
[1] 0003   0 init()
[1] 0009 142 puts("kid here") = 1
[1] 000D   1 exit() = ?
<... exec resumed> = 1
0057  46 strlen("w\\"x") = 3
005B   1 exit() = ?
"""

CASES = [
    # ---- the system-call trace ----
    case("trace: every call, texts escaped, host paths and errors, a nested program",
         **program({"prog": FILES, "kid": KID}), argv=["-t", "prog"],
         stdout="7 w\"x\nkid here\n\n", stderr=FILES_TRACE, check=same_as_zok(["prog"], stderr=False),
         expect_files={"OUT.TXT": "a\tline\n"}),
    case("trace: a list of call names",
         **program({"prog": FILES, "kid": KID}), argv=["-t", "fopen,strlen", "prog"],
         stdout="7 w\"x\nkid here\n\n",
         stderr='000D   2 fopen("OUT.TXT", "w") = 4 (host "{RUNDIR}/OUT.TXT")\n'
                '0030   2 fopen("NO/SUCH.TXT", "r") = 0 (host "{RUNDIR}/NO/SUCH.TXT": No such file or directory)\n'
                '0057  46 strlen("w\\"x") = 3\n'),
    case("trace: the file group is the calls of fs and streams",
         **program({"prog": FILES, "kid": KID}), argv=["-t", "file", "prog"],
         stdout="7 w\"x\nkid here\n\n",
         stderr='000D   2 fopen("OUT.TXT", "w") = 4 (host "{RUNDIR}/OUT.TXT")\n'
                '001C  14 fputs("a\\tline\\n", 4) = 1\n'
                '0024   3 fclose(4) = 0\n'
                '0030   2 fopen("NO/SUCH.TXT", "r") = 0 (host "{RUNDIR}/NO/SUCH.TXT": No such file or directory)\n'
                '[1] 0009 142 puts("kid here") = 1\n'),
    case("trace: the vm group, to a file with -o",
         **program({"prog": FILES, "kid": KID}), argv=["-t", "vm", "-o", "t.txt", "prog"],
         stdout="7 w\"x\nkid here\n\n",
         expect_files={"t.txt": "0003   0 init()\n004F 103 exec(\"kid\", \"1 2\") <unfinished ...>\n"
                                "[1] 0003   0 init()\n[1] 000D   1 exit() = ?\n<... exec resumed> = 1\n"
                                "005B   1 exit() = ?\n"}),
    case("trace: an unknown name in a list is refused",
         **program({"prog": COUNT}), argv=["-t", "fopen,nosuch", "prog"], status=2,
         stderr='zdb: -t: no call or group "nosuch" (zdb --calls lists them)\n'
                "usage: zdb [zdb options] [--] [zok options] file[.zok] [arguments]\n"
                "Try 'zdb --help' for more information.\n"),
    case("trace: a missing program gives zok's own message and status",
         argv=["-t", "nothere"], stdout_re=".+", stderr_any=True, status=[0, 1, 255],
         check=same_as_zok(["nothere"])),
    case("trace: a corrupt program gives zok's own message and status",
         raw={"bad.zok": b"\x00\x05"}, argv=["-t", "bad"], stdout_re=".*", stderr_any=True,
         status=[0, 1, 255], check=same_as_zok(["bad"])),
    case("trace: zok's options follow --",
         **program({"prog": COUNT}), argv=["-t", "exit", "--", "-M", "prog"],
         stdout="321\n", stderr="0027   1 exit() = ?\n"),

    # ---- the instruction trace ----
    case("instructions: -n stops the run with status 124",
         **program({"prog": COUNT}), argv=["-i", "-n", "4", "prog"], status=124,
         stderr="0000  90 0C 00  LDI #0x000C        ACC=0000 IX=000C SP=FFF1 FL=00 ALT=0000\n"
                "0003  FF 00     SYS 0              ACC=0000 IX=000C SP=FFF1 FL=00 ALT=0000\n"
                "0005  00 03 00  LD #0x0003         ACC=0003 IX=000C SP=FFF1 FL=00 ALT=0000\n"
                "0008  A1 00 00  ST 0x0000          ACC=0003 IX=000C SP=FFF1 FL=00 ALT=0000\n"
                "zdb: stopped after 4 instructions\n"),
    case("instructions: a nested program's lines come between its exec and the exec's registers",
         **program({"prog": PARENT, "kid": KID}), argv=["-i", "-t", "exec", "prog"],
         stdout="kid here\n\n", check=same_as_zok(["prog"], stderr=False), stderr="""\
0000  90 05 00  LDI #0x0005        ACC=0000 IX=0005 SP=FFF1 FL=00 ALT=0000
0003  FF 00     SYS 0              ACC=0000 IX=0005 SP=FFF1 FL=00 ALT=0000
0005  00 00 00  LD #0x0000         ACC=0000 IX=0005 SP=FFF1 FL=00 ALT=0000
0008  DC        PUSHA              ACC=0000 IX=0005 SP=FFEF FL=00 ALT=0000
0009  00 04 00  LD #0x0004         ACC=0004 IX=0005 SP=FFEF FL=00 ALT=0000
000C  DC        PUSHA              ACC=0004 IX=0005 SP=FFED FL=00 ALT=0000
000D  FF 67     SYS 103            <unfinished ...>
000D 103 exec("kid", "") <unfinished ...>
[1] 0000  90 09 00  LDI #0x0009        ACC=0000 IX=0009 SP=FFF2 FL=00 ALT=0000
[1] 0003  FF 00     SYS 0              ACC=0000 IX=0009 SP=FFF2 FL=00 ALT=0000
[1] 0005  00 00 00  LD #0x0000         ACC=0000 IX=0009 SP=FFF2 FL=00 ALT=0000
[1] 0008  DC        PUSHA              ACC=0000 IX=0009 SP=FFF0 FL=00 ALT=0000
[1] 0009  FF 8E     SYS 142            ACC=0001 IX=0009 SP=FFF0 FL=00 ALT=0000
[1] 000B  DB 02     ADDSP 2            ACC=0001 IX=0009 SP=FFF2 FL=00 ALT=0000
[1] 000D  FF 01     SYS 1
<... exec resumed> = 1
<... resumed> ACC=0001 IX=0009 SP=FFED FL=00 ALT=0000
000F  DB 04     ADDSP 4            ACC=0001 IX=0009 SP=FFF1 FL=00 ALT=0000
0011  FF 01     SYS 1
"""),
    case("instructions: a bad count is refused",
         **program({"prog": COUNT}), argv=["-i", "-n", "x", "prog"], status=2, stderr_any=True),

    # ---- the profile ----
    case("profile: instructions and calls per called function, hottest addresses",
         **program({"prog": COUNT}), argv=["-p", "prog"], stdout="321\n",
         stderr="zdb profile: 44 instructions, 6 system calls\n"
                "function                         instructions system calls\n"
                "0000                                       29            3\n"
                "0029 show                                  15            3\n"
                "hottest addresses\n"
                "000B again prog.s:5                         3\n"
                "000E again+3 prog.s:6                       3\n"
                "0011 again+6 prog.s:7                       3\n"
                "0014 again+9 prog.s:8                       3\n"
                "0015 again+10 prog.s:9                      3\n"
                "0018 again+13 prog.s:10                     3\n"
                "0029 show prog.s:17                         3\n"
                "002C show+3 prog.s:18                       3\n"
                "002D show+4 prog.s:19                       3\n"
                "002F show+6 prog.s:20                       3\n"),

    # ---- scripted debugging ----
    session("debug: breakpoint by label, return addresses, finish, watchpoint, next, syscall",
            COUNT, "break show\ncontinue\nbt\nfinish\nregs\nwatch count 2\ncontinue\nnext\nnext\n"
                   "step 2\ninfo break\ndelete 1\ndelete 2\nsyscall\nc\n",
            START + """\
(zdb) break show
Breakpoint 1 at 0029  <show prog.s:17>
(zdb) continue
Breakpoint 1.
0029  10 30 00  ADD #0x0030         <show prog.s:17>
(zdb) bt
#0  0029  <show prog.s:17>
#1  0011  <again+6 prog.s:7>  (stack FFEF)
(zdb) finish
3Returned.
0011  01 00 00  LD 0x0000           <again+6 prog.s:7>
(zdb) regs
PC=0011 ACC=0033 IX=000C SP=FFF1 FL=00 ALT=0000  <again+6 prog.s:7>
(zdb) watch count 2
Watchpoint 2 (write) at 0000, 2 bytes  count
(zdb) continue
Watchpoint 2: 0000 written by 0015: 03 -> 02.
0018  D2 0B 00  JNZ 0x000B          <again+13 prog.s:10>
(zdb) next
000B  01 00 00  LD 0x0000           <again prog.s:5>
(zdb) next
000E  D8 29 00  CALL 0x0029         <again+3 prog.s:6>
(zdb) step 2
Breakpoint 1.
0029  10 30 00  ADD #0x0030         <show prog.s:17>
(zdb) info break
1   break 0029  <show prog.s:17>  (show)
2   watch write         0000 2 bytes  (count)
(zdb) delete 1
Deleted 1.
(zdb) delete 2
Deleted 2.
(zdb) syscall
System call:
002D  FF 0C     SYS 12              <show+4 prog.s:19>
     12 putchar('2')
(zdb) c
21
"""),
    session("debug: next steps over a call; breakpoints by line and by address; a read watch",
            COUNT, "b prog.s:6\nc\nnext\nregs\nb 0018\nrwatch count\nc\nc\nd\nc\n",
            START + """\
(zdb) b prog.s:6
Breakpoint 1 at 000E  <again+3 prog.s:6>
(zdb) c
Breakpoint 1.
000E  D8 29 00  CALL 0x0029         <again+3 prog.s:6>
(zdb) next
30011  01 00 00  LD 0x0000           <again+6 prog.s:7>
(zdb) regs
PC=0011 ACC=0033 IX=000C SP=FFF1 FL=00 ALT=0000  <again+6 prog.s:7>
(zdb) b 0018
Breakpoint 2 at 0018  <again+13 prog.s:10>
(zdb) rwatch count
Watchpoint 3 (read) at 0000, 1 byte  count
(zdb) c
Watchpoint 3: 0000 read by 0011.
0014  E5        DEC                 <again+9 prog.s:8>
(zdb) c
Breakpoint 2.
0018  D2 0B 00  JNZ 0x000B          <again+13 prog.s:10>
(zdb) d
Deleted all break- and watchpoints.
(zdb) c
21
"""),
    session("debug: next N counts a call as one; a breakpoint ends it early",
            COUNT, "b again\nc\nnext 4\nregs\nnext 7\nc\n",
            START + """\
(zdb) b again
Breakpoint 1 at 000B  <again prog.s:5>
(zdb) c
Breakpoint 1.
000B  01 00 00  LD 0x0000           <again prog.s:5>
(zdb) next 4
30015  A1 00 00  ST 0x0000           <again+10 prog.s:9>
(zdb) regs
PC=0015 ACC=0002 IX=000C SP=FFF1 FL=00 ALT=0000  <again+10 prog.s:9>
(zdb) next 7
Breakpoint 1.
000B  01 00 00  LD 0x0000           <again prog.s:5>
(zdb) c
2Breakpoint 1.
000B  01 00 00  LD 0x0000           <again prog.s:5>
zdb: end of commands; the program runs on.
1
"""),
    session("debug: stepline and nextline go by the map's source lines",
            COUNT, "sl\nsl 2\nnl 3\nsl 2\nstep\nsl\nc\n",
            START + """\
(zdb) sl
0005  00 03 00  LD #0x0003          <prog.s:3>
(zdb) sl 2
000B  01 00 00  LD 0x0000           <again prog.s:5>
(zdb) nl 3
30014  E5        DEC                 <again+9 prog.s:8>
(zdb) sl 2
0018  D2 0B 00  JNZ 0x000B          <again+13 prog.s:10>
(zdb) step
000B  01 00 00  LD 0x0000           <again prog.s:5>
(zdb) sl
000E  D8 29 00  CALL 0x0029         <again+3 prog.s:6>
(zdb) c
21
"""),
    session("debug: memory dump, disassembly, setting registers and memory",
            COUNT, "x name 16\nxc 0 8\ndisas again 3\nb show\nc\ndisas\nset acc 5\nset word count 1\n"
                   "x count 2\nset pc again\nset xx 1\nset acc zz\nc\n",
            START + """\
(zdb) x name 16
0002  4E 4F 2F 46 49 4C 45 00 72 00 00 00 00 00 00 00  NO/FILE.r.......
(zdb) xc 0 8
0000  90 0C 00 FF 00 00 03 00                          ........
(zdb) disas again 3
again:
   000B  01 00 00  LD 0x0000
   000E  D8 29 00  CALL 0x0029
   0011  01 00 00  LD 0x0000
(zdb) b show
Breakpoint 1 at 0029  <show prog.s:17>
(zdb) c
Breakpoint 1.
0029  10 30 00  ADD #0x0030         <show prog.s:17>
(zdb) disas
   001F  00 0A 00  LD #0x000A
   0022  DC        PUSHA
   0023  FF 02     SYS 2
   0025  DB 04     ADDSP 4
   0027  FF 01     SYS 1
show:
=> 0029  10 30 00  ADD #0x0030
   002C  DC        PUSHA
   002D  FF 0C     SYS 12
   002F  DB 02     ADDSP 2
   0031  D9        RET
(zdb) set acc 5
PC=0029 ACC=0005 IX=000C SP=FFEF FL=00 ALT=0000  <show prog.s:17>
(zdb) set word count 1
word 0000 = 0001
(zdb) x count 2
0000  01 00                                            ..
(zdb) set pc again
PC=000B ACC=0005 IX=000C SP=FFEF FL=00 ALT=0000  <again prog.s:5>
(zdb) set xx 1
No register "xx": acc, ix, sp, pc, fl, alt.
(zdb) set acc zz
Bad value "zz": hex, up to 4 digits.
(zdb) c
Breakpoint 1.
0029  10 30 00  ADD #0x0030         <show prog.s:17>
zdb: end of commands; the program runs on.
1
"""),
    session("debug: bad commands say what is wrong and the prompt comes again",
            COUNT, "frobnicate\nsl x\nb nosuch\nb prog.s:99\nb prog.s:x\nb\nwatch again\nwatch count 0\n"
                   "x\ndelete 7\nstep 0\ninfo nothing\ndisas 0 0\nq\n",
            START + """\
(zdb) frobnicate
Unknown command "frobnicate"; "help" lists the commands.
(zdb) sl x
Bad count "x".
(zdb) b nosuch
No symbol "nosuch" in the map.
(zdb) b prog.s:99
No code at line "prog.s:99" in the map.
(zdb) b prog.s:x
Bad line number in "prog.s:x".
(zdb) b
Usage: break LOCATION (FILE:LINE, label or hex address)
(zdb) watch again
"again" is a code label, not a data address.
(zdb) watch count 0
Bad length "0": 1 to 4096 bytes.
(zdb) x
Usage: x ADDRESS [LENGTH]
(zdb) delete 7
No break- or watchpoint "7".
(zdb) step 0
Bad count "0".
(zdb) info nothing
Usage: info break|registers|streams|drives|ramdrive|far|symbols
(zdb) disas 0 0
Bad count "0": 1 to 1000.
(zdb) q
Quit.
"""),
    session("debug: info streams, drives, RAM drive and far segments",
            STATE, "b here\nc\ninfo streams\ninfo drives\ninfo ramdrive\ninfo far\ninfo symbols\nc\n",
            """\
Program stopped at its start.
0000  90 0E 00  LDI #0x000E         <prog.s:1>
(zdb) b here
Breakpoint 1 at 0031  <here prog.s:17>
(zdb) c
Breakpoint 1.
0031  E7        TIA                 <here prog.s:17>
(zdb) info streams
 1 host standard input
 2 host standard output
 3 host standard error
 4 host "{RUNDIR}/OUT.TXT"
14 RAM-drive file R:3, writing
(zdb) info drives
C: root "{RUNDIR}/", current "{RUNDIR}/" (current drive)
(zdb) info ramdrive
RAM drive R:, 16 sectors of 256 bytes
  R:3  first sector 1, 1 sector, open for writing
(zdb) info far
segment 1: 4 paragraphs (64 bytes)
(zdb) info symbols
code  0031 here
data  0000 name
data  0008 ram
data  000C wmode
(zdb) c

"""),
    case("debug: without a map, a symbol is refused and addresses work",
         **program({"prog": COUNT}, files={"s.x": "b show\nsl\nb 29\nc\nq\n"},
                   after=lambda d: os.remove(os.path.join(d, "prog.map"))),
         argv=["-x", "s.x", "prog"],
         stdout="Program stopped at its start.\n0000  90 0C 00  LDI #0x000C       \n"
                "(zdb) b show\nNo symbol \"show\" (no map file is loaded) and no hex address.\n"
                "(zdb) sl\nNo source lines: no map file with lines is loaded; step goes by instructions.\n"
                "(zdb) b 29\nBreakpoint 1 at 0029\n(zdb) c\nBreakpoint 1.\n"
                "0029  10 30 00  ADD #0x0030       \n(zdb) q\nQuit.\n"),
    case("debug: commands from standard input; its end lets the program run on",
         **program({"prog": COUNT}), argv=["prog"], stdin="b show\nc\nwhere\n",
         stdout=START +
                "(zdb) Breakpoint 1 at 0029  <show prog.s:17>\n(zdb) Breakpoint 1.\n"
                "0029  10 30 00  ADD #0x0030         <show prog.s:17>\n"
                "(zdb) 0029  10 30 00  ADD #0x0030         <show prog.s:17>\n"
                "(zdb) zdb: end of commands; the program runs on.\n321\n"),

    case("debug: --tty puts the program on another terminal, the session stays here",
         **program({"prog": COUNT}, files={"s.x": "b show\nc\nregs\nc\n"}, after=make_terminal),
         argv=["--tty", "{RUNDIR}/tty", "-x", "s.x", "prog"],
         stdout=START +
                "(zdb) b show\nBreakpoint 1 at 0029  <show prog.s:17>\n(zdb) c\nBreakpoint 1.\n"
                "0029  10 30 00  ADD #0x0030         <show prog.s:17>\n"
                "(zdb) regs\nPC=0029 ACC=0003 IX=000C SP=FFEF FL=00 ALT=0000  <show prog.s:17>\n"
                "(zdb) c\nBreakpoint 1.\n0029  10 30 00  ADD #0x0030         <show prog.s:17>\n"
                "zdb: end of commands; the program runs on.\n",
         check=terminal_shows(b"321\n")),
    case("trace: --tty keeps the trace on zdb's standard error",
         **program({"prog": COUNT}, after=make_terminal), argv=["--tty", "{RUNDIR}/tty", "-t", "exit", "prog"],
         stderr="0027   1 exit() = ?\n", check=terminal_shows(b"321\n")),

    # The prompt on a terminal: "b shox", Backspace, "w" gives b show; Up
    # brings it back; Left twice and a typed "x" make "b shxow", refused;
    # Ctrl-U clears what is before the cursor; Ctrl-D ends the commands.
    case("debug: the line editor on a terminal: editing, history, Ctrl-D",
         **program({"prog": COUNT}), argv=["prog"], tty=True, timeout=20,
         keys=[(0.5, b"b shox\x7fw\r"), (0.3, b"\x1b[A\r"), (0.3, b"\x1b[A\x1b[D\x1b[Dx\r"),
               (0.3, b"junk\x15\x04"), (0.3, b"\x04")],
         stdout_has=["Breakpoint 1 at 0029  <show prog.s:17>", "Breakpoint 2 at 0029  <show prog.s:17>",
                     'No symbol "shxow" in the map.', "zdb: end of commands; the program runs on.", "321"]),

    case("debug: --zdb-tty takes the commands from another terminal and answers there",
         **program({"prog": COUNT}, after=terminal_with(b"b show\nc\nregs\nq\n")),
         argv=["--zdb-tty", "{RUNDIR}/tty", "prog"], stdout="",
         check=terminal_has([b"(zdb) b show", b"Breakpoint 1 at 0029  <show prog.s:17>",
                             b"PC=0029 ACC=0003 IX=000C SP=FFEF", b"Quit."])),

    case("debug: Ctrl-C stops a program that loops, at the instruction it reached",
         src="        init\nspin:   jmp spin\n", argv=["prog"], tty=True, timeout=20,
         keys=[(0.5, b"c\r"), (0.5, b"\x03"), (0.5, b"regs\r"), (0.3, b"q\r")],
         stdout_has=["^CInterrupted.\n0005  D0 05 00  JMP 0x0005", "\r\nPC=0005 ACC=0000", "Quit."]),

    # ---- maps, the command line ----
    case("map: a file that is no map is refused",
         **program({"prog": COUNT}, files={"bad.map": "hello\n"}), argv=["-m", "bad.map", "-t", "prog"],
         status=2, stderr="zdb: map bad.map: line 1: not a zok map file\n"),
    case("map: a broken entry names its line",
         **program({"prog": COUNT}, files={"bad.map": "zokmap 1\ncode 0000 a\nline 12\n"}),
         argv=["-m", "bad.map", "-t", "prog"], status=2,
         stderr="zdb: map bad.map: line 3: a line entry needs a line and a file\n"),
    case("command line: --version", argv=["--version"], stdout_re=r"zdb \(zok\) \d+\.\d+\.\d+\n"),
    case("command line: --help", argv=["--help"],
         stdout_re=r"usage: zdb \[zdb options\] \[--\] \[zok options\] file\[\.zok\] \[arguments\]\n.*"
                   r"  -t \[CALLS\] .*  --tty DEV .*See zdb\(1\) and docs/zdb\.md\.\n"),
    case("command line: no program", argv=[], status=2,
         stderr="usage: zdb [zdb options] [--] [zok options] file[.zok] [arguments]\n"
                "Try 'zdb --help' for more information.\n"),
    case("command line: after -- an empty line shows zok's own screen", argv=["--"],
         stdout_re=".*ZOK.*", stderr_any=True, status=[0, 1, 255], check=same_as_zok([])),
    case("command line: --calls lists every call with its group", argv=["--calls"], stdout_re=".*",
         check=lambda rundir, r: None if (
             len(r["stdout"].splitlines()) == 144
             and all(len(l.split()) == 3 for l in r["stdout"].decode().splitlines())
             and b"  2 fopen         streams\n" in r["stdout"]
             and b" 87 Vclscr        console\n" in r["stdout"])
         else "calls: %r" % r["stdout"][:400]),
]

if __name__ == "__main__":
    zoktest.run_file(CASES)
