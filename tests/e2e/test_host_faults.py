"""Host I/O faults: a full disk, a read-only directory, an unreadable
directory, files removed or renamed while open, and host files of 2 GiB or
more (which the 32-bit build cannot open). Each fault must give the call's
failure result and keep every byte that reached the file before it.

The faults that need the host's help run zok through a launcher that the
case's setup puts in place of the interpreter (bin/zok): it is this file,
started with --launch. As root the launcher works in a mount namespace of its
own: a full disk is a small tmpfs, a read-only directory a tmpfs mounted
read-only, and an unreadable directory is met by zok running as the user
nobody. Where nothing can be mounted, a file size limit (with SIGXFSZ
ignored) stands for the full disk and permissions make the read-only
directory, with zok running as nobody when the tests run as root. The launcher copies the fault
directory to DIR.after once zok has ended, so the files it left can be
checked after the tmpfs is gone."""
import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import zoktest  # noqa: E402
from zoktest import case, run_file  # noqa: E402
from zfiles import COUNTERS, NL, SHOW, call, program, write_n  # noqa: E402
from hostbuild import is_32bit  # noqa: E402

THIS = os.path.abspath(__file__)
DISK = 8192          # bytes a full disk takes before it refuses more
CLONE_NEWNS = 0x00020000
NOBODY = 65534


# ---------------------------------------------------------------- launcher

def _sh(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def _private_mounts():
    """True when this process now has a mount namespace of its own."""
    if os.geteuid() != 0:
        return False
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWNS) != 0:
        return False
    try:
        _sh("mount", "--make-rprivate", "/")
    except (OSError, subprocess.CalledProcessError):
        return False
    return True


def _mount_tmpfs(path, size, read_only):
    """Mounts a tmpfs of size bytes over path, holding what path held."""
    keep = path + ".seed"
    shutil.copytree(path, keep)
    _sh("mount", "-t", "tmpfs", "-o", "size=%d,mode=0777" % size, "tmpfs", path)
    for name in os.listdir(keep):
        shutil.copy2(os.path.join(keep, name), path)
    shutil.rmtree(keep)
    if read_only:
        _sh("mount", "-o", "remount,ro", path)


def launch(conf, argv):
    """Runs the real zok under the fault of conf and ends with its status."""
    fault, path = conf["fault"], os.path.join(os.getcwd(), conf["dir"])
    limit, user = None, False
    # "limit": the file size limit alone, with SIGXFSZ as the user's shell
    # leaves it (ending the process unless zok sees to it).
    namespace = fault in ("full", "readonly") and conf["mount"] and _private_mounts()
    if fault == "limit":
        limit = DISK
    elif fault == "full":
        if namespace:
            _mount_tmpfs(path, DISK, False)
        else:
            limit = DISK
    elif fault == "readonly":
        if namespace:
            _mount_tmpfs(path, 1 << 20, True)
        else:
            for name in os.listdir(path):
                os.chmod(os.path.join(path, name), 0o444)
            os.chmod(path, 0o555)
    elif fault == "unreadable":
        for name, mode in conf["modes"].items():
            os.chmod(os.path.join(os.getcwd(), name), mode)
    # Permissions do not stop root: zok then runs as nobody.
    user = fault in ("readonly", "unreadable") and not namespace and os.geteuid() == 0
    if user:
        os.chmod(os.getcwd(), 0o777)

    def child():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL if fault == "limit" else signal.SIG_IGN)
        if limit is not None:
            import resource
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        if user:
            os.setgroups([])
            os.setgid(NOBODY)
            os.setuid(NOBODY)

    code = subprocess.run([conf["zok"]] + argv, preexec_fn=child, restore_signals=False).returncode
    if not namespace:
        for name in conf.get("modes", {conf["dir"]: 0}):
            os.chmod(os.path.join(os.getcwd(), name), 0o755)
    shutil.copytree(path, path + ".after")
    if code < 0:
        signal.signal(-code, signal.SIG_DFL)
        os.kill(os.getpid(), -code)
    sys.exit(code)


def under(fault, directory, modes=None):
    """Case fields that run zok under fault, which acts on directory (and for
    "unreadable" gives the directories of modes their modes)."""
    def setup(rundir):
        # ZOK_FAULTS_MOUNT=0 tries the way taken where nothing can be mounted.
        conf = {"fault": fault, "dir": directory, "zok": zoktest.ZOK, "modes": modes or {},
                "mount": os.environ.get("ZOK_FAULTS_MOUNT") != "0"}
        exe = os.path.join(rundir, "bin", "zok")
        os.unlink(exe)
        with open(exe, "w") as f:
            f.write("#!/bin/sh\nexec %s %s --launch '%s' \"$@\"\n" % (sys.executable, THIS, json.dumps(conf)))
        os.chmod(exe, 0o755)
    return {"exe": "bin/zok", "setup": setup, "dirs": [directory] + list(modes or {})}


# ---------------------------------------------------------------- programs

def fill(count, tag, letters=False):
    """Stores count bytes at buf: byte i is i & 255, or with letters the
    letter 'A' + i % 26 (a text without NUL)."""
    value = "        ld _i\n        div #26\n        ldalt\n        add #'A'\n" if letters else "        ld _i\n"
    return """        clr
        st _i
f_{t}:  ld _i
        sub #{n}
        jz fd_{t}
        ld _i
        add #buf
        tai
{value}        stb [i]
        ld _i
        inc
        st _i
        jmp f_{t}
fd_{t}:
""".format(t=tag, n=count, value=value)


def short(count, tag):
    """Prints '<' when the block transfer in ACC moved fewer than count bytes."""
    return """        sub #{n}
        jz all_{t}
        ld #'<'
        call pch
        call psp
all_{t}:
""".format(n=count, t=tag)


def prog(code, **texts):
    return program(code, texts, COUNTERS + "\nbuf: ds 21000")


def fopen(name, mode):
    return call("fopen", name, mode) + "        st _s\n" + SHOW


def pattern(n, start=0):
    return bytes((start + i) & 255 for i in range(n))


def kept(path, head, written, at_least):
    """A check: the file holds head, then a prefix of written that is at
    least at_least bytes long and shorter than all of it."""
    def check(rundir, result):
        with open(os.path.join(rundir, path), "rb") as f:
            got = f.read()
        if not got.startswith(head):
            return "%s lost its first bytes: %r" % (path, got[:60])
        body = got[len(head):]
        if body != written[:len(body)]:
            return "%s holds bytes that were never written" % path
        if not at_least <= len(body) < len(written):
            return "%s holds %d written bytes, expected %d to %d" % (path, len(body), at_least, len(written) - 1)
        return None
    return check


# A disk that fills up: what reached the file stays, the call that meets the
# full disk reports it (a block write by its short count, a flush or a close
# by failure), and the stream's slot is free again after the close.
FULL_BLOCKS = (
    fill(21000, "b") + fopen("#out", "#wb")
    + call("fput", "#buf", "#1000", "_s") + SHOW + call("fflush", "_s") + SHOW + NL
    + call("fput", "#buf+1000", "#20000", "_s") + short(20000, "b") + call("fflush", "_s") + SHOW + call("fclose", "_s") + SHOW + NL
    + fopen("#ok", "#w") + call("fclose", "_s") + SHOW)

FULL_CHARS = fopen("#out", "#w") + write_n("_s", 10000, "c") + "        ld _i\n" + SHOW
FLUSH_CLOSE = call("fclose", "_s") + SHOW + NL + fopen("#ok", "#w")

def xfsz_default(rundir, result):
    """A check: the command's SIGXFSZ is not ignored (bit 24 of SigIgn)."""
    for line in result["stdout"].decode("latin-1").splitlines():
        if line.startswith("SigIgn:"):
            return None if not int(line.split()[1], 16) & (1 << 24) else "the command ignores SIGXFSZ"
    return "no SigIgn line in %r" % result["stdout"]


# A file grown past the host's file size limit: the writes fail, the process
# is not ended by the signal the host sends, and the other file keeps its data.
OVER_LIMIT = (fopen("#other", "#w") + call("fputs", "#hello", "_s") + "        ld _s\n        st _r\n"
              + FULL_CHARS + call("fclose", "_s") + SHOW + call("fclose", "_r") + SHOW)

FULL_APPEND = (fill(20000, "a") + fopen("#keep", "#a") + call("fput", "#buf", "#20000", "_s") + short(20000, "a")
               + call("fclose", "_s") + SHOW)

# buf holds zeros beyond the letters: the text ends there.
FULL_PUTS = (fill(16000, "p", letters=True) + fopen("#out", "#w") + call("fputs", "#buf", "_s") + SHOW + call("fclose", "_s") + SHOW)

READ_ONLY = (
    fopen("#new", "#wv") + fopen("#keep", "#rp") + fopen("#keep", "#a") + NL
    + fopen("#keep", "#r") + call("fgets", "#buf", "#20", "_s") + "        ldi #buf\n        call pstr\n"
    + call("fclose", "_s") + SHOW + NL
    + call("delete", "#keep") + SHOW + call("rename", "#moved", "#keep") + SHOW
    + call("mkdir", "#sub") + SHOW)

# A directory that cannot be read gives no search; one that can be listed
# but not searched gives no entry, since no entry's status can be read.
UNREADABLE = (
    fopen("#inside", "#rv") + fopen("#new", "#w") + call("delete", "#inside") + SHOW
    + call("rename", "#moved", "#inside") + SHOW + call("mkdir", "#sub") + SHOW + NL
    + call("findfirst", "#all", "#buf", "#0xFF") + SHOW + call("findfirst", "#listed", "#buf", "#0xFF") + SHOW
    + call("findfirst", "#open", "#buf", "#0xFF") + SHOW + NL + fopen("#ok", "#w"))

# A file removed while it is read goes on reading to its end; one renamed
# while it is written receives every byte under its new name.
REMOVED = (
    fopen("#data", "#r") + call("fgets", "#buf", "#20", "_s") + "        ldi #buf\n        call pstr\n"
    + call("delete", "#data") + SHOW
    + call("fgets", "#buf", "#20", "_s") + "        ldi #buf\n        call pstr\n"
    + call("fgets", "#buf", "#20", "_s") + "        ldi #buf\n        call pstr\n"
    + call("fgets", "#buf", "#20", "_s") + SHOW + call("fclose", "_s") + SHOW + NL
    + fopen("#data", "#r") + NL
    + fopen("#out", "#w") + call("fputs", "#abc", "_s") + call("rename", "#moved", "#out") + SHOW
    + call("fputs", "#def", "_s") + call("fclose", "_s") + SHOW + NL
    + fopen("#gone", "#w") + call("fputs", "#abc", "_s") + call("delete", "#gone") + SHOW
    + call("fputs", "#def", "_s") + call("fflush", "_s") + SHOW + call("fclose", "_s") + SHOW)


# ---------------------------------------------------------------- large files

def sparse(name, size, last=b"Z"):
    def setup(rundir):
        with open(os.path.join(rundir, name), "wb") as f:
            f.truncate(size - len(last))
            f.seek(size - len(last))
            f.write(last)
    return setup


def by_build(want64, want32):
    def check(rundir, result):
        want = (want32 if is_32bit() else want64).encode()
        return None if result["stdout"] == want else "stdout %r, expected %r" % (result["stdout"], want)
    return check


LARGE = (fopen("#big", "#rb") + call("fseek", "_s", "#0xFFFF", "#0xFFFF", "#2") + SHOW
         + call("getc", "_s") + SHOW
         + call("ftell", "_s", "#_hi", "#_lo") + "        ld _hi\n" + SHOW + "        ld _lo\n" + SHOW)

LARGE_DATA = "\n_lo: dw 0xAAAA\n_hi: dw 0xAAAA"

# The record's attribute and size words of a search for the name.
def search(name):
    return (call("findfirst", name, "#rec", "#0xFF") + SHOW
            + "".join("        ld rec+%d\n" % o + SHOW for o in (4, 6, 8)) + NL)


SEARCH_DATA = "_s: dw 0\nrec: ds 80"

# One more byte at the end of a file of 2 GiB - 1 bytes.
GROW = (fopen("#big", "#rpb") + call("fseek", "_s", "#0", "#0", "#2") + SHOW + call("putc", "#'Q'", "_s")
        + call("fclose", "_s") + SHOW)

GIB2 = 1 << 31


def grown(rundir, result):
    want64, want32 = ("0004 0000 0000 \n", GIB2), ("0004 0000 00FF \n", GIB2 - 1)
    out, size = want32 if is_32bit() else want64
    got = os.path.getsize(os.path.join(rundir, "big"))
    if result["stdout"] != out.encode() or got != size:
        return "stdout %r and %d bytes, expected %r and %d" % (result["stdout"], got, out, size)
    return None

CASES = [
    case("full disk: the block write that meets it is short; what was flushed stays",
         src=prog(FULL_BLOCKS, out="disk/out", ok="ok", w="w", wb="wb"), **under("full", "disk"),
         stdout="0004 03E8 0000 \n< 0000 0000 \n0004 0000 \n",
         check=kept("disk.after/out", b"", pattern(21000), 1000)),
    case("full disk: character writes report the character; the close fails and frees the slot",
         src=prog(FULL_CHARS + FLUSH_CLOSE, out="disk/out", w="w", ok="ok"), **under("full", "disk"),
         stdout="0004 2710 00FF \n0004 \n", check=kept("disk.after/out", b"", pattern(10000), 4096)),
    case("a file past the host's file size limit fails its writes; the process and other files live on",
         src=prog(OVER_LIMIT, out="disk/out", other="other", w="w", hello="hello"), **under("limit", "disk"),
         stdout="0004 0005 2710 00FF 0000 \n", expect_files={"other": "hello"},
         check=kept("disk.after/out", b"", pattern(10000), 4096)),
    case("a host command gets the default answer to SIGXFSZ, which only the interpreter ignores",
         src=program(call("system", "#cmd"), {"cmd": "grep SigIgn /proc/self/status"}),
         check=xfsz_default),
    case("full disk: the flush fails; the close after it has nothing left to write",
         src=prog(FULL_CHARS + call("fflush", "_s") + SHOW + FLUSH_CLOSE, out="disk/out", w="w", ok="ok"),
         **under("full", "disk"),
         stdout="0004 2710 FFFF 0000 \n0004 \n", check=kept("disk.after/out", b"", pattern(10000), 4096)),
    case("full disk: an append keeps the file's old contents",
         src=prog(FULL_APPEND, keep="disk/keep", a="a"), **under("full", "disk"),
         files={"disk/keep": "kept\n" * 20}, stdout="0004 < 0000 \n",
         check=kept("disk.after/keep", b"kept\n" * 20, pattern(20000), 4096 - 100)),
    case("full disk: a string write that does not fit reports failure",
         src=prog(FULL_PUTS, out="disk/out", w="w"), **under("full", "disk"),
         stdout="0004 FFFF 0000 \n",
         check=kept("disk.after/out", b"", bytes(65 + i % 26 for i in range(16000)), 4096)),
    case("read-only directory: writes, deletes and renames fail, reads work, nothing changes",
         src=prog(READ_ONLY, new="disk/new", keep="disk/keep", moved="disk/moved", sub="disk/sub",
                  wv="wv", rp="r+", a="a", r="r"),
         **under("readonly", "disk"), files={"disk/keep": "kept\n"},
         stdout="{RUNDIR}/disk/new: open(w) failed!\n0000 0000 0000 \n0004 kept0000 \nFFFF FFFF FFFF \n",
         expect_files={"disk.after/keep": "kept\n", "disk.after/new": None, "disk.after/moved": None,
                       "disk.after/sub": None}),
    case("unreadable directory: opens, deletes and renames inside it fail",
         src=prog(UNREADABLE, inside="locked/f", new="locked/new", moved="locked/moved", sub="locked/sub",
                  all="locked/*", listed="listed/*", open="open/*", rv="rv", w="w", ok="ok"),
         **under("unreadable", "locked", {"locked": 0, "listed": 0o444}),
         files={"locked/f": "secret", "listed/g": "g", "open/h": "h"},
         stdout="{RUNDIR}/locked/f: open(r) failed!\n0000 0000 FFFF FFFF FFFF \n00FF 00FF 0000 \n0004 \n",
         expect_files={"locked.after/f": "secret", "locked.after/new": None, "locked.after/sub": None,
                       "ok": ""}),
    case("files removed or renamed while open keep their data",
         src=prog(REMOVED, data="data", out="out", moved="moved", gone="gone", r="r", w="w",
                  abc="abc", **{"def": "def"}),
         files={"data": "one\ntwo\nthree"},
         stdout="0004 one0000 twothree0000 0000 \n0000 \n0004 0000 0000 \n0004 0000 0000 0000 \n",
         expect_files={"data": None, "out": None, "moved": "abcdef", "gone": None}),
    case("a file of 2 GiB and more: the 64-bit build opens it, the 32-bit build refuses it",
         src=program(LARGE, {"big": "big", "rb": "rb"}, "_s: dw 0" + LARGE_DATA),
         setup=sparse("big", GIB2 + 16),
         check=by_build("0004 0000 005A 8000 0010 \n", "0000 00FF FFFF AAAA AAAA \n")),
    case("a file just below 2 GiB opens in both builds",
         src=program(LARGE, {"big": "big", "rb": "rb"}, "_s: dw 0" + LARGE_DATA),
         setup=sparse("big", GIB2 - 1),
         check=by_build("0004 0000 005A 7FFF FFFF \n", "0004 0000 005A 7FFF FFFF \n")),
    case("a file above 4 GiB: its position is reduced to 32 bits",
         src=program(LARGE, {"big": "big", "rb": "rb"}, "_s: dw 0" + LARGE_DATA),
         setup=sparse("big", (1 << 32) + 6),
         check=by_build("0004 0000 005A 0000 0006 \n", "0000 00FF FFFF AAAA AAAA \n")),
    case("a write that carries a file past 2 GiB fails in the 32-bit build and leaves it as it was",
         src=program(GROW, {"big": "big", "rpb": "r+b"}, "_s: dw 0"), setup=sparse("big", GIB2 - 1),
         check=grown),
    case("a directory search skips a file of 2 GiB in the 32-bit build, which cannot examine it",
         src=program(search("#big") + search("#small"), {"big": "big", "small": "small"}, SEARCH_DATA),
         setup=sparse("big", GIB2 + 16), files={"small": "abc"},
         check=by_build("0000 C000 0010 8000 \n0000 C000 0003 0000 \n\n",
                        "00FF 0000 0000 0000 \n0000 C000 0003 0000 \n\n")),
    case("a program file of 2 GiB is refused by either build",
         argv=["big.zok"], setup=sparse("big.zok", GIB2, b"\0"), status=255,
         stdout_re=r"(\S*big\.zok: unable to open!|!:big\.zok image too large)\n"),
]

if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--launch":
        launch(json.loads(sys.argv[2]), sys.argv[3:])
    run_file(CASES)
