#!/usr/bin/env bash
# Converts N small JPEGs made on the fly in one headless batch (resize, text and image
# watermark) and samples the resident memory of orvelle-cli as it goes. Reports the peak and
# the slope of memory over the second half of the run, where a leak shows as growth.
#   bench/longbatch/bench-longbatch.sh [path/to/orvelle-cli]
#   N=10000 W=640 H=480 MAX_MB=250 RESIZE_ONLY=1 (no watermark options) JOBS=2
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cli=$(realpath "${1:-$root/build/bin/orvelle-cli}")
n=${N:-10000}
w=${W:-640}
h=${H:-480}
max_mb=${MAX_MB:-250}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out"

# A hundred different pictures, each copied under a hundred names.
vips xyz "$work/xyz.v" "$w" "$h"
vips bandjoin "$work/xyz.v $work/xyz.v" "$work/xy.v"
vips bandjoin "$work/xy.v $work/xyz.v" "$work/rgb.v"
for ((i = 0; i < 100; i++)); do
  vips linear "$work/rgb.v" "$work/seed$i.jpg[Q=85]" 0.$((i + 10)) "$i" --uchar
done
for ((i = 0; i < n; i++)); do
  ln "$work/seed$((i % 100)).jpg" "$work/in/$(printf 'photo%05d.jpg' "$i")"
done
vips black "$work/logo.png" 120 60 --bands 4
rm -f "$work"/*.v

options=(-q -d "$work/out" -f jpg --resize 400x300 -j "${JOBS:-2}")
[[ -n "${RESIZE_ONLY:-}" ]] ||
  options+=(--text 'Orvelle {Original_Name}' --image-watermark "$work/logo.png")
started=$(date +%s)
"$cli" "${options[@]}" "$work/in" &
pid=$!
: >"$work/rss"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  done_files=$(find "$work/out" -maxdepth 1 -name '*.jpg' | wc -l)
  [[ -n "$rss" ]] && echo "$(date +%s.%N) $done_files $rss" >>"$work/rss"
  sleep 1
done
code=0
wait "$pid" || code=$?
elapsed=$(($(date +%s) - started))
written=$(find "$work/out" -maxdepth 1 -name '*.jpg' | wc -l)

# Peak, and the least-squares slope of RSS against files written over the second half.
awk -v n="$n" -v written="$written" -v elapsed="$elapsed" -v code="$code" -v max="$max_mb" '
  { t[NR] = $1; f[NR] = $2; r[NR] = $3 / 1024; if (r[NR] > peak) peak = r[NR] }
  END {
    half = int(NR / 2) + 1
    for (i = half; i <= NR; i++) { k++; sx += f[i]; sy += r[i]; sxx += f[i] * f[i]; sxy += f[i] * r[i] }
    slope = (k * sxx - sx * sx) > 0 ? (k * sxy - sx * sy) / (k * sxx - sx * sx) : 0
    printf "files %d of %d written in %.0f s (exit %d), %d samples\n", written, n, elapsed, code, NR
    printf "RSS first %.0f MB, middle %.0f MB, last %.0f MB, peak %.0f MB\n", r[1], r[half], r[NR], peak
    printf "slope over the second half: %.3f MB per 1000 files\n", slope * 1000
    ok = written == n && code == 0 && peak < max && slope * 1000 < 1
    print ok ? "PASS" : "FAIL"
    exit ok ? 0 : 1
  }' "$work/rss"
