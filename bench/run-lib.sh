#!/bin/bash
# Library kernels: formatting (1,000,000 sprintf calls of "%d %s %x") and heap
# churn (200,000 rounds of alloc/free on a fragmented heap), each run on zok
# and as its native C twin, with the wall time of each.
#   bash bench/run-lib.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target zok zasm >/dev/null
out=build/bench-lib
mkdir -p "$out"
for k in fmt heap; do
    build/tools/zasm -o "$out/$k.zok" "bench/$k.s"
    cc -O2 -o "$out/$k" "bench/$k.c"
    start=$(date +%s%N)
    build/zok "$out/$k.zok" >"$out/$k.zok.out"
    mid=$(date +%s%N)
    "$out/$k" >"$out/$k.c.out"
    end=$(date +%s%N)
    printf '%-5s zok %5d ms   C %5d ms   (%s)\n' "$k" $(((mid - start) / 1000000)) \
        $(((end - mid) / 1000000)) "$(head -c 40 "$out/$k.zok.out" | tr -d '\n')"
done
