#!/bin/sh
# File-transfer benchmark: copies a 16 MiB file through the system calls, by
# characters (getc/putc) and by 32 KiB blocks (fget/fput), and beside it with
# cp. Prints MiB/s for each. Usage: bench/files/run.sh [build-dir]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size_mib=16
head -c $((size_mib * 1024 * 1024)) /dev/urandom > "$work/IN"
"$build/tools/zasm" -o "$work/chars.zok" "$here/copy_chars.s"
"$build/tools/zasm" -o "$work/blocks.zok" "$here/copy_blocks.s"

# Best of three runs, in seconds.
best() {
    b=""
    for i in 1 2 3; do
        rm -f "$work/OUT"
        s=$(date +%s.%N)
        (cd "$work" && "$@" > /dev/null)
        e=$(date +%s.%N)
        t=$(echo "$e - $s" | bc -l)
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc -l)" = 1 ]; then b=$t; fi
        cmp -s "$work/IN" "$work/OUT" || { echo "copy differs: $*" >&2; exit 1; }
    done
    echo "$b"
}
report() {
    printf '%-28s %8.3f s %9.1f MiB/s\n' "$1" "$2" "$(echo "$size_mib / $2" | bc -l)"
}
t_cp=$(best cp IN OUT)
t_blocks=$(best "$build/zok" blocks)
t_chars=$(best "$build/zok" chars)
report "cp" "$t_cp"
report "zok block copy (fget/fput)" "$t_blocks"
report "zok char copy (getc/putc)" "$t_chars"
printf 'block copy / cp time: %.2f\n' "$(echo "$t_blocks / $t_cp" | bc -l)"
