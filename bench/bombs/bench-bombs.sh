#!/usr/bin/env bash
# Generates the decompression bombs of tools/bombs.py and checks that each is refused from its
# header in under MAX_MS milliseconds and MAX_MB megabytes added to the process.
#   bench/bombs/bench-bombs.sh [BUILD_DIR]   (MAX_MS=50 MAX_MB=16 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${1:-$root/build}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/bombs.py" "$work"
# The benchmarks are built only when asked for.
cmake -S "$root" -B "$build" -DORVELLE_BENCH=ON >/dev/null
cmake --build "$build" --target bench_bombs >/dev/null
"$build/bin/bench_bombs" "${MAX_MS:-50}" "${MAX_MB:-16}" "$work"/*
