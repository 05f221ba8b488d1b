#!/bin/sh
# A batch of twelve pictures converted as one process and as four shards under GNU parallel
# (the one-machine recipe of docs/scale-out.md): the same names, the same bytes, and one
# report line per source.
#   parallel-shards.sh <orvelle-cli>
set -eu
cli=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export HOME="$d"
mkdir "$d/photos"
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
    vips black "$d/base.v" $((20 + i)) 16 --bands 3
    vips linear "$d/base.v" "$d/photos/photo$i.png" '1 1 1' "$((i * 20)) 40 $((255 - i * 20))" --uchar
done
naming="{Original_Name}_{Counter}"

"$cli" -q -f png --rename "$naming" -d "$d/one" "$d/photos"

cd "$d"
parallel -q -j 4 "$cli" -q -f png --rename "$naming" --shard {}/4 --report report-{}.jsonl \
    -d "$d/out" "$d/photos" ::: 1 2 3 4

test "$(ls "$d/one")" = "$(ls -A "$d/out")"
for f in "$d"/one/*; do cmp "$f" "$d/out/${f##*/}"; done
test "$(cat "$d"/report-*.jsonl | grep -c '"status":"converted"')" -eq 12
test "$(ls "$d/one" | wc -l)" -eq 12
