#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the program's own sources: src/, cli/ and app/.
# Fails on any finding. Uses a build folder of its own, configured without precompiled
# headers, whose compile_commands.json clang-tidy reads.
#   scripts/lint.sh [build-folder]      build-lint by default; JOBS=$(nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-lint}
cmake -S . -B "$dir" -G Ninja -DORVELLE_PCH=OFF -DORVELLE_TESTS=OFF >/dev/null
run-clang-tidy -quiet -p "$dir" -j "${JOBS:-$(nproc)}" "^$PWD/(src|cli|app)/.*\.cpp$"
