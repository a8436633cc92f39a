#!/bin/bash
# Builds the fuzz targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each once over its seed corpus, made from the
# end-to-end tests, and over its committed regression inputs. This is the CI
# step; docs/robustness.md shows how to run the fuzzers themselves.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
bash tools/install-deps.sh
dir="$root/build-fuzz"
cmake -S . -B "$dir" -DZOK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$dir" -j"$(nproc 2>/dev/null || echo 2)"
rm -rf "$dir/corpus"
python3 tests/fuzz/make-corpus.py --zasm "$dir/tools/zasm" --out "$dir/corpus"
mkdir -p "$dir/artifacts"
status=0
for target in program options keys forms; do
  # fuzz_forms runs the program inputs on both forms of the processor.
  corpus=$target
  [ "$target" = forms ] && corpus=program
  inputs=("$dir/corpus/$corpus")
  [ -d "tests/fuzz/regressions/$target" ] && inputs+=("$root/tests/fuzz/regressions/$target")
  echo "fuzz_$target: ${inputs[*]}"
  # -close_fd_mask=3: the programs' own output is not part of the result.
  # -handle_xfsz=0: a program's output past the file limit fails to be
  # written (fuzz_forms captures it in a file) rather than ending the run.
  if ! "$dir/tests/fuzz/fuzz_$target" -runs=0 -timeout=20 -close_fd_mask=3 -handle_xfsz=0 \
      -artifact_prefix="$dir/artifacts/$target-" "${inputs[@]}" 2>"$dir/fuzz_$target.log"; then
    tail -n 40 "$dir/fuzz_$target.log"
    status=1
  else
    grep -E '^Done|DONE' "$dir/fuzz_$target.log" | tail -n 1
  fi
done
exit $status
