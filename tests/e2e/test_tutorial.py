"""The examples of docs/tutorial.md, read from the markdown itself so that
they cannot drift: every ```asm block marked <!-- example NAME.s --> is
assembled, and every ```text block marked <!-- run {...} --> is the output of
running one of them. The run's JSON names argv, and may give stdin, tty with
keys ([delay, text] pairs), status, files_after (files the run must leave)
and has (the output must contain the block's lines instead of being them;
for screen programs, whose output holds escape sequences)."""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from zoktest import case, run_file  # noqa: E402

TUTORIAL = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "tutorial.md")

# A fenced block and the marker comment on the line after it.
BLOCK = re.compile(r"```(\w+)\n(.*?)```\n<!-- (example|run) ?(.*?) -->", re.S)


def read_tutorial():
    with open(TUTORIAL, encoding="utf-8") as f:
        text = f.read()
    sources, runs = {}, []
    for m in BLOCK.finditer(text):
        lang, body, kind, arg = m.groups()
        if kind == "example":
            if lang != "asm" or arg in sources:
                raise SystemExit("tutorial: bad or repeated example %r" % arg)
            sources[arg] = body
        else:
            runs.append((body, json.loads(arg)))
    # Every example block must have been recognised: a typo in a marker
    # would otherwise drop an example silently.
    if text.count("```asm") != len(sources) or text.count("<!-- run") != len(runs):
        raise SystemExit("tutorial: an example or run marker was not recognised")
    return sources, runs


def make_cases():
    sources, runs = read_tutorial()
    src = {name[:-2] + ".zok": body for name, body in sources.items()}
    cases = []
    for body, spec in runs:
        c = {"src": src, "argv": spec["argv"], "status": spec.get("status", 0)}
        if "stdin" in spec:
            c["stdin"] = spec["stdin"]
        if spec.get("tty"):
            c["tty"] = True
            c["keys"] = [(d, k.encode("latin-1")) for d, k in spec["keys"]]
        if spec.get("has"):
            c["stdout_has"] = [line for line in body.splitlines() if line]
            c["stdout_re"] = ".*"
        else:
            c["stdout"] = body + "\n"  # zok's own newline at the end of the run
        if "files_after" in spec:
            c["expect_files"] = spec["files_after"]
        cases.append(case("tutorial: zok " + " ".join(spec["argv"]), **c))
    # Examples that no run uses must still assemble.
    used = {spec["argv"][0] for _, spec in runs}
    for name in sources:
        if name[:-2] not in used:
            cases.append(case("tutorial: %s assembles" % name, src=src, argv=["-?"],
                              stdout_re=".*"))
    return cases


CASES = make_cases()

if __name__ == "__main__":
    run_file(CASES)
