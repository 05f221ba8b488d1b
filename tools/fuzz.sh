#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (address and undefined-behaviour
# sanitizers on) in build-fuzz/, then fuzzes each target for a while, starting from its committed
# corpus. New inputs gather in build-fuzz/corpus/<target>/; an input that crashes or breaks a
# rule is kept as build-fuzz/crashes/<target>-crash-... (add it to tests/fuzz/<target>/ once
# fixed, so that make test replays it).
#   tools/fuzz.sh [seconds per target, default 60] [target ...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ $# -gt 0 ]] && shift
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for dir in tests/fuzz/*/; do targets+=("$(basename "$dir")"); done
fi

scripts/install-deps.sh --fuzz
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DORVELLE_FUZZ=ON \
  -DORVELLE_TESTS=OFF -DORVELLE_WERROR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# Qt, fontconfig and libvips keep caches until exit.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/crashes"
failed=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/bin/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" \
      "$build/corpus/$target" "tests/fuzz/$target" 2>"$build/fuzz_$target.log"; then
    failed+=("$target")
    tail -n 40 "$build/fuzz_$target.log"
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)|^#[0-9]+ *DONE' \
    "$build/fuzz_$target.log" || true
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build/crashes/)"
  exit 1
fi
echo "fuzzing found no fault in: ${targets[*]}"
