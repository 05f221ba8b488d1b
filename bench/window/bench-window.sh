#!/usr/bin/env bash
# The window's responsiveness while it converts a batch of 24-megapixel JPEGs (offscreen): the
# longest stall of its event loop (target < 100 ms) and the progress values it showed.
#   bench/window/bench-window.sh [BUILD_DIR] [COPIES]
# The 6000 x 4000 JPEG is made once in ${ORVELLE_BENCH_CORPUS:-/tmp/orvelle-bench-window}.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
copies=${2:-8}
corpus=${ORVELLE_BENCH_CORPUS:-/tmp/orvelle-bench-window}
large=$corpus/photo-6000x4000.jpg

cmake --build "$build" --target bench_window_convert >/dev/null
if [[ ! -f "$large" ]]; then
  mkdir -p "$corpus"
  # Noise in three bands made apart, so that no codec takes a shortcut.
  vips gaussnoise "$corpus/r.v" 6000 4000 --mean 128 --sigma 50
  vips gaussnoise "$corpus/g.v" 6000 4000 --mean 120 --sigma 40
  vips gaussnoise "$corpus/b.v" 6000 4000 --mean 110 --sigma 60
  vips bandjoin "$corpus/r.v $corpus/g.v $corpus/b.v" "$corpus/rgb.v"
  vips cast "$corpus/rgb.v" "$large[Q=90]" uchar
  rm -f "$corpus"/*.v
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
config="$home/.local/share/Orvelle Photo Watermark/config"
mkdir -p "$config"
printf '[Dont show template dialog]\nvalue=1\n' > "$config/config.ini"
HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config TMPDIR=$home \
  "$build/bin/bench/bench_window_convert" "$large" "$copies" 100
