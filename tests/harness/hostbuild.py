"""Which build of zok a test file runs: the 32-bit x86 build uses the host's
32-bit file offsets, sizes and clock, so there host files of 2 GiB or more,
and files whose times lie beyond 2038, can neither be opened nor examined."""
import os
import sys

LIMIT_32 = 2 ** 31 - 1          # largest file size the 32-bit build can examine
TIME_LIMIT_32 = 2 ** 31 - 1     # latest time (seconds since 1970) it can examine


def _zok_from_argv():
    for i, a in enumerate(sys.argv):
        if a == "--zok" and i + 1 < len(sys.argv):
            return os.path.abspath(sys.argv[i + 1])
    return None


def is_32bit(zok=None):
    """True when the interpreter (the --zok of the command line unless given)
    is a 32-bit ELF executable."""
    zok = zok or _zok_from_argv()
    if not zok:
        return False
    with open(zok, "rb") as f:
        return f.read(5)[4:5] == b"\x01"  # ELF class: 1 = 32-bit, 2 = 64-bit
