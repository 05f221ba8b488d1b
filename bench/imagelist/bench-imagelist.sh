#!/usr/bin/env bash
# Adds a folder of 2,000 photographs to the thumbnail list through the real widgets (offscreen)
# and reports time to first display, event-loop stalls and peak memory (limit 500 MB).
#   bench/imagelist/bench-imagelist.sh [BUILD_DIR]
# The corpus (20 distinct 12-megapixel JPEGs under 2,000 names) is made once in
# ${ORVELLE_BENCH_CORPUS:-/tmp/orvelle-bench-imagelist}.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
corpus=${ORVELLE_BENCH_CORPUS:-/tmp/orvelle-bench-imagelist}
count=2000
distinct=20

# The benchmarks are built only when asked for.
cmake -S "$root" -B "$build" -DORVELLE_BENCH=ON >/dev/null
cmake --build "$build" --target bench_imagelist >/dev/null

if [[ $(find "$corpus" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l) -ne $count ]]; then
  echo "Making the corpus in $corpus ..."
  rm -rf "$corpus" && mkdir -p "$corpus/base"
  for i in $(seq 1 $distinct); do
    # Smooth shapes with fine grain, the way a photograph compresses.
    for band in r g b; do
      vips gaussnoise "$corpus/base/$band.v" 400 300 --sigma 60 --mean 128
    done
    vips bandjoin "$corpus/base/r.v $corpus/base/g.v $corpus/base/b.v" "$corpus/base/rgb.v"
    vips resize "$corpus/base/rgb.v" "$corpus/base/big.v" 10 --kernel cubic
    vips gaussnoise "$corpus/base/grain.v" 4000 3000 --sigma 6 --mean 0
    vips add "$corpus/base/big.v" "$corpus/base/grain.v" "$corpus/base/sum.v"
    vips cast "$corpus/base/sum.v" "$corpus/base/photo_$i.jpg[Q=90]" uchar
  done
  rm -f "$corpus"/base/*.v
  for n in $(seq 1 $count); do
    ln "$corpus/base/photo_$(( (n - 1) % distinct + 1 )).jpg" "$corpus/$(printf 'IMG_%05d.jpg' "$n")"
  done
fi

echo "Corpus: $count files, $(du -sh "$corpus/base" | cut -f1) of distinct photographs"
"$build/bin/bench/bench_imagelist" "$corpus" 500
