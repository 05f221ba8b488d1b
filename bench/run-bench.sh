#!/usr/bin/env bash
# Times orvelle-cli against ImageMagick (convert) and libvips (vips copy) on the same
# conversions of a generated photo-like corpus, side by side, with peak memory.
#   bench/run-bench.sh [path/to/orvelle-cli]      N=24 images of W x H pixels by default
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=$(realpath "${1:-build/bin/orvelle-cli}")
N=${N:-24}
W=${W:-6000}
H=${H:-4000}
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/multi"

echo "Corpus: $N JPEGs of ${W}x${H} with EXIF, a 3-page TIFF, a 3-frame GIF ($(nproc) cores)"
# Smooth shapes from enlarged noise plus fine grain: compresses like a photograph.
vips gaussnoise "$work/coarse.v" $((W / 64)) $((H / 64)) --mean 128 --sigma 60
vips bandjoin "$work/coarse.v $work/coarse.v $work/coarse.v" "$work/c3.v"
vips resize "$work/c3.v" "$work/smooth.v" 64 --kernel cubic
vips gaussnoise "$work/grain.v" "$W" "$H" --sigma 6
vips add "$work/smooth.v" "$work/grain.v" "$work/photo.v"
vips cast "$work/photo.v" "$work/photo8.v" uchar
vips copy "$work/photo8.v" "$work/photo.jpg[Q=90]"
exiftool -q -overwrite_original -Make=Bench -Model=Generated -DateTimeOriginal="2024:06:01 12:00:00" \
    -ExposureTime=1/250 -FNumber=5.6 -ISO=200 "$work/photo.jpg"
for i in $(seq -w 1 "$N"); do cp "$work/photo.jpg" "$work/in/img$i.jpg"; done
vips crop "$work/photo8.v" "$work/p1.v" 0 0 $((W / 3)) $((H / 4 * 3))
vips copy "$work/p1.v" "$work/multi/pages.tif[page-height=$((H / 4)),compression=lzw]"
vips crop "$work/photo8.v" "$work/g1.v" 0 0 $((W / 8)) $((H / 8 * 3))
vips copy "$work/g1.v" "$work/multi/frames.gif[page-height=$((H / 8))]"

# run NAME COMMAND...: wall seconds and peak resident memory (MB) of the command and its
# children, into $seconds and $megabytes.
run() {
    local name=$1
    shift
    rm -rf "$work/out" && mkdir -p "$work/out"
    sync
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1 || echo "  ($name failed)"
    local kilobytes
    read -r seconds kilobytes <"$work/time.txt"
    megabytes=$((kilobytes / 1024))
    printf "  %-12s %8.2f s %7d MB\n" "$name" "$seconds" "$megabytes"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

compare() {
    local title=$1 orvelle=$2 magick=$3 vips=$4
    echo
    echo "$title"
    run orvelle-cli sh -c "$orvelle"
    local o=$seconds om=$megabytes
    run convert sh -c "$magick"
    local m=$seconds
    local v=""
    if [[ -n "$vips" ]]; then
        run "vips copy" sh -c "$vips"
        v=$seconds
    fi
    printf "  ratios: ImageMagick/orvelle %s" "$(ratio "$m" "$o")"
    [[ -n "$v" ]] && printf ", vips/orvelle %s" "$(ratio "$v" "$o")"
    printf ", orvelle peak %d MB\n" "$om"
}

in="$work/in"
out="$work/out"
compare "JPEG to PNG, $N images" \
    "$CLI -q -d $out -f png $in/*.jpg" \
    "for f in $in/*.jpg; do convert \$f $out/\$(basename \$f .jpg).png; done" \
    "for f in $in/*.jpg; do vips copy \$f $out/\$(basename \$f .jpg).png; done"
compare "JPEG to TIFF LZW, $N images" \
    "$CLI -q -d $out -f tif --set Compression=5 $in/*.jpg" \
    "for f in $in/*.jpg; do convert \$f -compress LZW $out/\$(basename \$f .jpg).tif; done" \
    "for f in $in/*.jpg; do vips copy \$f $out/\$(basename \$f .jpg).tif[compression=lzw]; done"
# ImageMagick's own policy refuses to write PDF on Debian; GraphicsMagick stands in.
compare "$N JPEGs to one PDF (JPEG pages; GraphicsMagick for the convert column)" \
    "$CLI -q -d $out -f pdf --set Compression=4 --one-document all $in/*.jpg" \
    "gm convert $in/*.jpg -compress JPEG $out/all.pdf" \
    ""
compare "3-page TIFF and 3-frame GIF to JPEG" \
    "$CLI -q -d $out -f jpg $work/multi/pages.tif $work/multi/frames.gif" \
    "convert $work/multi/pages.tif $out/pages.jpg && convert $work/multi/frames.gif -coalesce $out/frames.jpg" \
    ""
