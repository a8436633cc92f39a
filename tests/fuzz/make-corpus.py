#!/usr/bin/env python3
"""Builds the seed corpora of the fuzz targets from the end-to-end tests.

    python3 tests/fuzz/make-corpus.py --zasm build-fuzz/tools/zasm --out build-fuzz/corpus

imports every tests/e2e/test_*.py, takes its CASES and writes
  OUT/program/  each assembled source and each raw program file, followed by
                "|KEYS|" and the case's standard input or typed keys, if any
  OUT/options/  the case's command line and option files, in the layout of
                fuzz_options.cpp
  OUT/keys/     the case's standard input or keys, as plain key streams and
                behind a line-editor header (fuzz_keys.cpp)
Files are named by the hash of their content, so duplicates collapse.
"""
import argparse
import glob
import hashlib
import importlib.util
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "harness"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

KEYS_MARK = b"|KEYS|"


def lat(s):
    return s if isinstance(s, bytes) else s.encode("latin-1")


def save(directory, data):
    os.makedirs(directory, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def assemble(zasm, text, workdir):
    src = os.path.join(workdir, "seed.s")
    out = os.path.join(workdir, "seed.zok")
    with open(src, "w", encoding="latin-1") as f:
        f.write(text)
    r = subprocess.run([zasm, "-o", out, src], capture_output=True, cwd=workdir)
    if r.returncode != 0:
        return None
    with open(out, "rb") as f:
        return f.read()


def case_keys(c):
    keys = lat(c.get("stdin", b"") or b"")
    for _, typed in c.get("keys", []) or []:
        keys += lat(typed)
    return keys


def load_cases(path):
    spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return getattr(module, "CASES", [])


def programs_of(c, zasm, workdir):
    src = c.get("src")
    texts = [src] if isinstance(src, str) else list((src or {}).values())
    for text in texts:
        image = assemble(zasm, text, workdir)
        if image is not None:
            yield image
    for data in (c.get("raw") or {}).values():
        yield lat(data)


def options_seed(c):
    words = [lat(w) for w in c.get("argv", ["prog"]) if isinstance(w, (str, bytes))]
    ini = b""
    for name, content in (c.get("files") or {}).items():
        if name.lower().endswith(".ini"):
            ini = lat(content)
    return bytes([0]) + b"\0".join(words) + b"\xff" + ini


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zasm", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    zasm = os.path.abspath(args.zasm)
    counts = {"program": 0, "options": 0, "keys": 0}
    with tempfile.TemporaryDirectory() as workdir:
        for path in sorted(glob.glob(os.path.join(ROOT, "tests", "e2e", "test_*.py"))):
            try:
                cases = load_cases(path)
            except Exception as e:  # a test file that cannot be imported gives no seeds
                print("skipped %s: %s" % (path, e), file=sys.stderr)
                continue
            for c in cases:
                keys = case_keys(c)
                for image in programs_of(c, zasm, workdir):
                    save(os.path.join(args.out, "program"), image + (KEYS_MARK + keys if keys else b""))
                    counts["program"] += 1
                save(os.path.join(args.out, "options"), options_seed(c))
                counts["options"] += 1
                if keys:
                    save(os.path.join(args.out, "keys"), keys)
                    # Line editor on a 20-wide field at address 0x1000, prefilled "abc".
                    save(os.path.join(args.out, "keys"), bytes([1, 0, 0x10, 20, 0, 0, 0, 3]) + b"abc" + keys)
                    counts["keys"] += 2
    for target in counts:
        os.makedirs(os.path.join(args.out, target), exist_ok=True)
    print("seeds: " + ", ".join("%s %d" % kv for kv in counts.items()))


if __name__ == "__main__":
    main()
