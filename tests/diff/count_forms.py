#!/usr/bin/env python3
"""The count build (zok-count) counts the same VM instructions in both forms
of the processor: a program of loops, calls and fused sequences, run with
ZOK_CPU=plain and on the pre-decoded form.

    python3 tests/diff/count_forms.py --zok-count build/zok-count --zasm build/tools/zasm
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

SOURCE = """
        init
        ld #300
        st outer
o_loop: ld #0
        st inner
i_loop: ld inner
        pusha
        call twice          ; pushes, compares and returns
        addsp 2
        add total
        st total
        ld inner
        inc
        st inner
        cmp #50
        lt
        jnz i_loop
        ld outer
        dec
        st outer
        jnz o_loop
        ld total
        out 0
        sys exit
twice:  ld [sp+2]
        cmp #25
        ult
        jnz small
        ld [sp+2]
        shl #1
        ret
small:  ld [sp+2]
        ret
.data
outer:  dw 0
inner:  dw 0
total:  dw 0
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zok-count", required=True)
    ap.add_argument("--zasm", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="zok-count-")
    src = os.path.join(work, "p.s")
    with open(src, "w") as f:
        f.write(SOURCE)
    subprocess.run([args.zasm, "-o", os.path.join(work, "p.zok"), src], check=True)
    results = {}
    for form in ("plain", "fast"):
        env = {"PATH": "/usr/bin:/bin"}
        if form == "plain":
            env["ZOK_CPU"] = "plain"
        r = subprocess.run([os.path.abspath(args.zok_count), "p"], cwd=work, env=env,
                           capture_output=True, timeout=60)
        m = re.search(rb"ZOK-COUNT (\d+)", r.stderr)
        results[form] = (r.returncode, r.stdout, int(m.group(1)) if m else None)
    for name in os.listdir(work):
        os.unlink(os.path.join(work, name))
    os.rmdir(work)
    print("plain %r\nfast  %r" % (results["plain"], results["fast"]))
    ok = results["plain"] == results["fast"] and results["plain"][2]
    print("same count in both forms" if ok else "the counts differ")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
