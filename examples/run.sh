#!/bin/bash
# Builds zok and runs one of the bundled examples:
#   bash examples/run.sh [hello|args|primes] [arguments...]
#   bash examples/run.sh hello.c|mandel.c [arguments...]    compiled by zcc
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target zok zasm >/dev/null
name=${1:-hello}
shift || true
if [[ $name == *.c ]]; then
  cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target zcc >/dev/null
  name=${name%.c}
  build/zcc/zcc -O2 -o "build/$name.zok" "examples/$name.c"
else
  build/tools/zasm -o "build/$name.zok" "examples/$name.s"
fi
exec build/zok "build/$name" "$@"
