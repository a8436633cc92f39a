#!/usr/bin/env python3
"""zokcfg: writes built-in options into a copy of the zok executable.

    zokcfg.py SOURCE DEST [OPTION ...]   copy SOURCE to DEST with these built-in options
    zokcfg.py --list EXE                 print the built-in options of EXE, one a line

The executable holds a 104-byte option area: a 4-byte marker, then 100 bytes
of option texts, each ended by a NUL, the list ended by an empty text. zok
applies these options at start-up before those of its command line. Writing a
copy with no OPTION gives a copy without built-in options.

Every OPTION is checked before anything is written: it must be an option text
zok accepts ('-' and option letters, a value letter D, H or I taking the rest),
must not ask for a help screen (that would make the copy unusable), and all
texts with their NULs and the closing empty text must fit the 100 bytes.
Exit status 0 on success, 1 with a message on standard error otherwise.
"""
import os
import sys
import tempfile

# Spelled in pieces so this file itself never holds the marker.
MARKER = b"d" + b"{" * 3
TEXTS = 100
FLAGS = b"$MRLU"
VALUES = b"DHI"


def fail(msg):
    sys.stderr.write("zokcfg: %s\n" % msg)
    sys.exit(1)


def find_area(image, path):
    at = image.find(MARKER)
    if at < 0 or len(image) < at + len(MARKER) + TEXTS:
        fail("%s: no built-in option area found" % path)
    if image.find(MARKER, at + 1) >= 0:
        fail("%s: the option-area marker occurs more than once" % path)
    return at + len(MARKER)


def check_text(text):
    """Returns None when zok accepts text as an option, else the reason."""
    if not text:
        return "an empty option would end the list"
    if b"\0" in text:
        return "an option cannot hold a NUL byte"
    if MARKER in text:
        return "an option cannot hold the option-area marker"
    if text[:1] != b"-":
        return "an option begins with '-'"
    if len(text) == 1:
        return "'-' without an option letter"
    for ch in text[1:]:
        letter = bytes([ch]).upper()
        if letter in VALUES:
            return None  # the value is the rest of the text
        if letter == b"?":
            return "a help request would make the executable show help only"
        if letter not in FLAGS:
            return "unknown option letter %r" % letter.decode("latin-1")
    return None


def build_area(texts):
    for t in texts:
        why = check_text(t)
        if why:
            fail("%s: %s" % (t.decode("latin-1"), why))
    area = b"".join(t + b"\0" for t in texts)
    if len(area) + 1 > TEXTS:
        fail("the options need %d bytes with their NULs and the closing empty text; "
             "the area holds %d" % (len(area) + 1, TEXTS))
    return area + bytes(TEXTS - len(area))


def read_file(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        fail("%s: %s" % (path, e.strerror))


def list_options(path):
    image = read_file(path)
    at = find_area(image, path)
    area = image[at:at + TEXTS]
    pos = 0
    while pos < TEXTS and area[pos]:
        end = area.find(b"\0", pos)
        if end < 0:
            end = TEXTS
        sys.stdout.buffer.write(area[pos:end] + b"\n")
        pos = end + 1


def write_copy(source, dest, texts):
    area = build_area(texts)
    image = read_file(source)
    at = find_area(image, source)
    image = image[:at] + area + image[at + TEXTS:]
    # A new file renamed into place: DEST may be the running executable.
    folder = os.path.dirname(os.path.abspath(dest))
    try:
        fd, tmp = tempfile.mkstemp(prefix=".zokcfg-", dir=folder)
    except OSError as e:
        fail("%s: %s" % (folder, e.strerror))
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(image)
        os.chmod(tmp, os.stat(source).st_mode & 0o7777)
        os.replace(tmp, dest)
    except OSError as e:
        os.unlink(tmp)
        fail("%s: %s" % (dest, e.strerror))


def main(argv):
    if len(argv) == 2 and argv[0] == "--list":
        list_options(argv[1])
    elif len(argv) >= 2 and not argv[0].startswith("--"):
        write_copy(argv[0], argv[1], [os.fsencode(t) for t in argv[2:]])
    else:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1:])
