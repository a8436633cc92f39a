"""Writes rename.h, which gives every name math.h declares the prefix zm_
so that the native check can build zcc's math.c beside the host's libm.
A name missing there would make the check compare the library with
itself, so `rename.py --check` (a ctest) fails when rename.h is stale.

  python3 tests/zcc/libm/rename.py [--check]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = os.path.join(HERE, "..", "..", "..", "zcc", "include", "math.h")
OUT = os.path.join(HERE, "rename.h")


def names():
    text = open(HEADER).read()
    found = set()
    for name in re.findall(r"_ZCC_MATH[12]\((\w+)\)", text):
        if name != "name":  # the parameter of the macros' own definitions
            found.update((name, name + "f", name + "l"))
    for name in re.findall(r"^[a-z][\w ]*?[ *](\w+)\(", text, re.M):
        found.add(name)
    return sorted(found)


def render():
    lines = ["/* The native check builds math.c under other names, beside the host's libm"
             " (written by rename.py). */"]
    lines += ["#define %s zm_%s" % (n, n) for n in names()]
    lines.append("#define signgam zm_signgam")
    return "\n".join(lines) + "\n"


def main():
    want = render()
    if "--check" in sys.argv[1:]:
        if open(OUT).read() != want:
            print("tests/zcc/libm/rename.h does not rename every name of math.h: run rename.py")
            return 1
        print("rename.h renames all %d names of math.h" % len(names()))
        return 0
    with open(OUT, "w") as f:
        f.write(want)
    return 0


if __name__ == "__main__":
    sys.exit(main())
