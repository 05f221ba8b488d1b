#!/usr/bin/env bash
# The preview's speed in the window's preview mode (offscreen): a cold 24-megapixel JPEG, a
# cached image, a settings refresh at 800 x 800, and a 2,000-image strip scrolled end to end,
# with peak memory (limit 500 MB). Prints PASS or FAIL against each target.
#   bench/preview/bench-preview.sh [BUILD_DIR]
# Uses the image list bench's corpus (made by bench/imagelist/bench-imagelist.sh, or here) and a
# 6000 x 4000 JPEG made once in ${ORVELLE_BENCH_CORPUS:-/tmp/orvelle-bench-imagelist}.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
corpus=${ORVELLE_BENCH_CORPUS:-/tmp/orvelle-bench-imagelist}
large=$corpus/base/photo-6000x4000.jpg

# The benchmarks are built only when asked for.
cmake -S "$root" -B "$build" -DORVELLE_BENCH=ON >/dev/null
cmake --build "$build" --target bench_preview bench_imagelist >/dev/null
if [[ $(find "$corpus" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l) -ne 2000 ]]; then
  ORVELLE_BENCH_CORPUS=$corpus "$root/bench/imagelist/bench-imagelist.sh" "$build" >/dev/null
fi
if [[ ! -f "$large" ]]; then
  vips resize "$corpus/base/photo_1.jpg" "$large[Q=90]" 1.5 --vscale 1.3333334 --kernel cubic
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
config="$home/.local/share/Orvelle Photo Watermark/config"
mkdir -p "$config"
printf '[Dont show template dialog]\nvalue=1\n' > "$config/config.ini"
echo "Large: $(vipsheader "$large")"
HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config TMPDIR=$home \
  "$build/bin/bench/bench_preview" "$corpus" "$large" 500
