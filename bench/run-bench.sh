#!/usr/bin/env bash
# Times orvelle-cli against ImageMagick (convert) and libvips (vips copy) on the same
# conversions of a generated photo-like corpus, side by side, with peak memory; then the
# resize of a colour corpus against vipsthumbnail, ImageMagick and GraphicsMagick.
#   bench/run-bench.sh [path/to/orvelle-cli]      N=24 images of W x H pixels by default
#   SECTIONS="formats resize" (both by default), ROUNDS=2 runs of each resize command
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=$(realpath "${1:-build/bin/orvelle-cli}")
N=${N:-24}
W=${W:-6000}
H=${H:-4000}
SECTIONS=${SECTIONS:-formats resize}
ROUNDS=${ROUNDS:-2}
BOX=${BOX:-1920}
wanted() { [[ " $SECTIONS " == *" $1 "* ]]; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/multi" "$work/colour"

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
    printf "  %-20s %8.2f s %7d MB\n" "$name" "$seconds" "$megabytes"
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
if wanted formats; then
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
fi

# race TITLE NAME=COMMAND...: every command ROUNDS times, in turn, so that a change of load
# on a shared machine meets them all alike; the best time of each, images per second, peak
# memory and the time of each against orvelle-cli's.
race() {
    local title=$1
    shift
    local -A best=() peak=()
    local names=() entry name
    echo
    echo "$title (best of $ROUNDS)"
    for entry in "$@"; do names+=("${entry%%=*}"); done
    for ((round = 1; round <= ROUNDS; round++)); do
        for entry in "$@"; do
            name=${entry%%=*}
            run "$name" sh -c "${entry#*=}"
            if [[ -z "${best[$name]:-}" ]] || awk -v a="$seconds" -v b="${best[$name]}" 'BEGIN { exit !(a < b) }'; then
                best[$name]=$seconds
            fi
            ((megabytes > ${peak[$name]:-0})) && peak[$name]=$megabytes
        done
    done
    local base=${best[${names[0]}]}
    printf "  %-22s %8s %9s %8s %10s\n" tool seconds images/s "peak MB" "t/${names[0]}"
    for name in "${names[@]}"; do
        printf "  %-22s %8.2f %9.2f %8d %10s\n" "$name" "${best[$name]}" \
            "$(ratio "$N" "${best[$name]}")" "${peak[$name]}" "$(ratio "${best[$name]}" "$base")"
    done
}

if wanted resize; then
    # Photographs have colour: three bands of their own, so that no peer takes a grey shortcut.
    for band in 1 2 3; do
        vips gaussnoise "$work/coarse$band.v" $((W / 64)) $((H / 64)) --mean 128 --sigma 60 --seed $band
        vips resize "$work/coarse$band.v" "$work/smooth$band.v" 64 --kernel cubic
        vips gaussnoise "$work/grain$band.v" "$W" "$H" --sigma 6 --seed $((band + 10))
        vips add "$work/smooth$band.v" "$work/grain$band.v" "$work/band$band.v"
    done
    vips bandjoin "$work/band1.v $work/band2.v $work/band3.v" "$work/colour.v"
    vips cast "$work/colour.v" "$work/colour8.v" uchar
    vips copy "$work/colour8.v" "$work/colour.jpg[Q=90]"
    exiftool -q -overwrite_original -Make=Bench -Model=Generated -ExposureTime=1/250 \
        -FNumber=5.6 -ISO=200 "$work/colour.jpg"
    rm -f "$work"/*.v
    for i in $(seq -w 1 "$N"); do cp "$work/colour.jpg" "$work/colour/img$i.jpg"; done
    c="$work/colour"
    each() { echo "for f in $c/*.jpg; do $1; done"; }
    race "Fit $N colour JPEGs of ${W}x${H} into ${BOX}x${BOX}, bilinear, JPEG quality 80" \
        "orvelle-cli=$CLI -q -d $out -f jpg --set Quality=80 --resize ${BOX}x${BOX} --filter bilinear $c/*.jpg" \
        "vipsthumbnail=vipsthumbnail -s $BOX -o $out/%s.jpg[Q=80] $c/*.jpg" \
        "convert=$(each "convert \$f -resize ${BOX}x${BOX} -quality 80 $out/\$(basename \$f)")" \
        "convert jpeg:size=$(each "convert -define jpeg:size=${BOX}x${BOX} \$f -resize ${BOX}x${BOX} -quality 80 $out/\$(basename \$f)")" \
        "gm convert=$(each "gm convert \$f -resize ${BOX}x${BOX} -quality 80 $out/\$(basename \$f)")"
fi
