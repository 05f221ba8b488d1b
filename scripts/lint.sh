#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the program's own sources: src/, cli/ and app/.
# Fails on any finding. Uses a build folder of its own, configured without precompiled
# headers, whose compile_commands.json clang-tidy reads.
#   scripts/lint.sh [build-folder]      build-lint by default; JOBS=$(nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-lint}
cmake -S . -B "$dir" -G Ninja -DORVELLE_PCH=OFF -DORVELLE_TESTS=OFF >/dev/null
# The PDF writer is left out: clang 14 cannot parse Debian 12's qpdf headers (a vector of JSON
# before JSON is complete, inside qpdf's own header), which GCC accepts.
run-clang-tidy -quiet -p "$dir" -j "${JOBS:-$(nproc)}" "^$PWD/(src|cli|app)/(?!imageio/PdfWriter\.cpp$).*\.cpp$"
