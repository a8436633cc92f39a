#!/bin/bash
# Builds zok and its tools and runs every test, on both forms of the
# processor (ZOK_CPU unset: pre-decoded; ZOK_CPU=plain).
#   bash tests/run-all.sh            optimised build in build/
#   bash tests/run-all.sh --sanitize AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   bash tests/run-all.sh --switch   the portable switch dispatch in build-switch/
#   bash tests/run-all.sh --m32      the 32-bit x86 build in build-32/
#   bash tests/run-all.sh --failalloc  the allocation-failure sweep over the
#                                    end-to-end programs, then the failures
#                                    with results of their own, in build-failalloc/
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DZOK_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
elif [ "${1:-}" = "--switch" ]; then
  dir=build-switch
  flags=(-DZOK_SWITCH_DISPATCH=ON -DCMAKE_BUILD_TYPE=Release)
elif [ "${1:-}" = "--m32" ]; then
  dir=build-32
  flags=(-DZOK_M32=ON -DCMAKE_BUILD_TYPE=Release)
elif [ "${1:-}" = "--failalloc" ]; then
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cmake -S . -B build-failalloc -DZOK_FAILALLOC=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-failalloc -j"$jobs"
  python3 tests/failalloc/run.py --zok build-failalloc/zok --zasm build-failalloc/tools/zasm
  exec python3 tests/failalloc/targeted.py --zok build-failalloc/zok --zasm build-failalloc/tools/zasm
else
  dir=build
  flags=(-DCMAKE_BUILD_TYPE=Release)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$jobs"
cd "$dir"
ctest --output-on-failure -j"$jobs"
# Every test again on the plain form of the processor (the default is the
# pre-decoded one); the switch build has only the plain form.
ZOK_CPU=plain ctest --output-on-failure -j"$jobs"
