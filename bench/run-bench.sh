#!/usr/bin/env bash
# Times orvelle-cli against ImageMagick (convert), libvips (vips copy, vipsthumbnail) and
# GraphicsMagick on the same conversions of a generated colour corpus, side by side, with
# peak memory: format conversions, a resize, the same resize with both watermarks. Then
# checks the speed targets of bench/README.md and prints PASS or FAIL for each.
#   bench/run-bench.sh [path/to/orvelle-cli]      N=24 images of W x H pixels by default
#   SECTIONS="formats resize watermark" (all by default), ROUNDS=2 runs of each raced command
# Exits non-zero when a target is missed or a command fails.
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=$(realpath "${1:-build/bin/orvelle-cli}")
N=${N:-24}
W=${W:-6000}
H=${H:-4000}
SECTIONS=${SECTIONS:-formats resize watermark}
ROUNDS=${ROUNDS:-2}
BOX=${BOX:-1920}
P=$(nproc)
MAX_MB=400
wanted() { [[ " $SECTIONS " == *" $1 "* ]]; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/colour" "$work/multi" "$work/out"
c="$work/colour"
out="$work/out"

echo "Corpus: $N colour JPEGs of ${W}x${H} with EXIF, a 3-page TIFF, a 3-frame GIF ($P cores)"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
# Photographs have colour: three bands of their own, so that no tool takes a grey shortcut.
# Smooth shapes from enlarged noise plus fine grain compress like a photograph.
for band in 1 2 3; do
    vips gaussnoise "$work/coarse$band.v" $((W / 64)) $((H / 64)) --mean 128 --sigma 60 --seed $band
    vips resize "$work/coarse$band.v" "$work/smooth$band.v" 64 --kernel cubic
    vips gaussnoise "$work/grain$band.v" "$W" "$H" --sigma 6 --seed $((band + 10))
    vips add "$work/smooth$band.v" "$work/grain$band.v" "$work/band$band.v"
done
vips bandjoin "$work/band1.v $work/band2.v $work/band3.v" "$work/colour.v"
vips cast "$work/colour.v" "$work/colour8.v" uchar
vips copy "$work/colour8.v" "$work/colour.jpg[Q=90]"
exiftool -q -overwrite_original -Make=Bench -Model=Generated -DateTimeOriginal="2024:06:01 12:00:00" \
    -ExposureTime=1/250 -FNumber=5.6 -ISO=200 "$work/colour.jpg"
for i in $(seq -w 1 "$N"); do cp "$work/colour.jpg" "$c/img$i.jpg"; done
vips crop "$work/colour8.v" "$work/p1.v" 0 0 $((W / 3)) $((H / 4 * 3))
vips copy "$work/p1.v" "$work/multi/pages.tif[page-height=$((H / 4)),compression=lzw]"
vips crop "$work/colour8.v" "$work/g1.v" 0 0 $((W / 8)) $((H / 8 * 3))
vips copy "$work/g1.v" "$work/multi/frames.gif[page-height=$((H / 8))]"
rm -f "$work"/*.v

# each BODY: a command that runs BODY, a shell line over one source $f (its name without
# .jpg in $b), for every JPEG of the corpus, P files at once with one thread each: the
# parallelism orvelle-cli has with -j P.
each() {
    # Named by its body: each runs in a subshell of its own, where no counter would last.
    local script="$work/each-$(printf '%s' "$1" | md5sum | cut -c1-16).sh"
    printf '#!/bin/sh\nexport MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1\nf=$1\nb=$(basename "$f" .jpg)\n%s\n' \
        "$1" >"$script"
    chmod +x "$script"
    echo "printf '%s\\n' $c/*.jpg | xargs -P $P -n 1 $script"
}
PER_FILE="one process per file, $P at once, 1 thread each"

# run NAME EXPECTED COMMAND: wall seconds and peak resident memory (MB) of the command and
# its children into $seconds and $megabytes; $seconds stays empty when the command failed or
# did not write EXPECTED files.
run() {
    local name=$1 expected=$2 command=$3 code=0 written kilobytes
    rm -rf "$out" && mkdir -p "$out"
    sync
    /usr/bin/time -f "%e %M" -o "$work/time.txt" sh -c "$command" >"$work/run.log" 2>&1 || code=$?
    read -r seconds kilobytes < <(tail -1 "$work/time.txt")
    megabytes=$((kilobytes / 1024))
    written=$(find "$out" -type f | wc -l)
    if ((code != 0 || written != expected)); then
        echo "  $name failed (exit $code, $written of $expected outputs): row dropped" >&2
        tail -3 "$work/run.log" | sed 's/^/    /' >&2
        seconds=""
    fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# race TITLE IMAGES EXPECTED NAME SETTINGS COMMAND...: every command ROUNDS times, in turn, so
# that a change of load on a shared machine meets them all alike, each to write EXPECTED files
# from IMAGES pictures; a table of the best time of each, pictures per second, peak memory and the time against orvelle-cli (the first). The best
# times and peaks stay in BEST and PEAK for the targets; a failed command has none.
declare -A BEST PEAK
race() {
    local title=$1 images=$2 expected=$3
    shift 3
    local -A settings=() commands=() dropped=()
    local names=() name round
    while (($#)); do
        names+=("$1")
        settings[$1]=$2
        commands[$1]=$3
        shift 3
    done
    BEST=()
    PEAK=()
    echo
    echo "$title (best of $ROUNDS)"
    for ((round = 1; round <= ROUNDS; round++)); do
        for name in "${names[@]}"; do
            [[ -n "${dropped[$name]:-}" ]] && continue
            run "$name" "$expected" "${commands[$name]}"
            if [[ -z "$seconds" ]]; then
                dropped[$name]=1
                unset "BEST[$name]" "PEAK[$name]"
                continue
            fi
            if [[ -z "${BEST[$name]:-}" ]] || awk -v a="$seconds" -v b="${BEST[$name]}" 'BEGIN { exit !(a < b) }'; then
                BEST[$name]=$seconds
            fi
            ((megabytes > ${PEAK[$name]:-0})) && PEAK[$name]=$megabytes
        done
    done
    local base=${BEST[${names[0]}]:-}
    printf "  %-26s %8s %9s %8s %8s  %s\n" tool seconds images/s "peak MB" "t/orvelle" settings
    for name in "${names[@]}"; do
        [[ -n "${BEST[$name]:-}" ]] || continue
        printf "  %-26s %8.2f %9.2f %8d %8s  %s\n" "$name" "${BEST[$name]}" \
            "$(ratio "$images" "${BEST[$name]}")" "${PEAK[$name]}" \
            "$([[ -n "$base" ]] && ratio "${BEST[$name]}" "$base" || echo -)" "${settings[$name]}"
    done
}

# faster TARGET PEER FACTOR: orvelle-cli at least FACTOR times as fast as PEER in the last race.
failures=0
verdict() {
    echo "  $1: $2"
    [[ "$1" == PASS ]] || failures=$((failures + 1))
}
faster() {
    local target=$1 peer=$2 factor=$3 o=${BEST[orvelle-cli]:-} p=${BEST[$2]:-}
    if [[ -z "$o" || -z "$p" ]]; then
        verdict FAIL "$target (not measured)"
    elif awk -v o="$o" -v p="$p" -v f="$factor" 'BEGIN { exit !(p >= f * o) }'; then
        verdict PASS "$target ($peer/orvelle $(ratio "$p" "$o"))"
    else
        verdict FAIL "$target ($peer/orvelle $(ratio "$p" "$o"))"
    fi
}
small() {
    local peak=${PEAK[orvelle-cli]:-}
    if [[ -n "$peak" ]] && ((peak < MAX_MB)); then
        verdict PASS "orvelle-cli peak memory under $MAX_MB MB ($peak MB)"
    else
        verdict FAIL "orvelle-cli peak memory under $MAX_MB MB (${peak:+$peak MB}${peak:-not measured})"
    fi
}

ORVELLE="-j $P: $P images at once, vips threads shared out"
if wanted formats; then
    race "JPEG to PNG, $N images" "$N" "$N" \
        orvelle-cli "deflate 5, no row filter; $ORVELLE" \
        "$CLI -q -j $P -d $out -f png --set Compression=5 --set Filter=0 $c/*.jpg" \
        convert "deflate 5, no row filter; $PER_FILE" \
        "$(each "convert \$f -define png:compression-level=5 -define png:compression-filter=0 $out/\$b.png")" \
        "vips copy" "deflate 5, no row filter; $PER_FILE" \
        "$(each "vips copy \$f \"$out/\$b.png[compression=5,filter=none]\"")"
    faster "at least as fast as vips copy" "vips copy" 1
    faster "at least twice as fast as ImageMagick" convert 2
    small
    race "JPEG to TIFF, $N images" "$N" "$N" \
        orvelle-cli "LZW, horizontal predictor; $ORVELLE" \
        "$CLI -q -j $P -d $out -f tif --set Compression=5 $c/*.jpg" \
        convert "LZW, horizontal predictor; $PER_FILE" \
        "$(each "convert \$f -compress LZW -define tiff:predictor=2 $out/\$b.tif")" \
        "vips copy" "LZW, horizontal predictor; $PER_FILE" \
        "$(each "vips copy \$f \"$out/\$b.tif[compression=lzw,predictor=horizontal]\"")"
    faster "at least as fast as vips copy" "vips copy" 1
    faster "at least twice as fast as ImageMagick" convert 2
    small
    # ImageMagick's own policy refuses to write PDF on Debian; GraphicsMagick stands in.
    race "$N JPEGs to one PDF of JPEG pages" "$N" 1 \
        orvelle-cli "JPEG pages; one document" \
        "$CLI -q -d $out -f pdf --set Compression=4 --one-document all $c/*.jpg" \
        "gm convert" "JPEG pages; one process, its own threads" \
        "gm convert $c/*.jpg -compress JPEG $out/all.pdf"
    race "3-page TIFF and 3-frame GIF to JPEG, a file per page" 6 6 \
        orvelle-cli "JPEG quality 80; $ORVELLE" \
        "$CLI -q -j $P -d $out -f jpg $work/multi/pages.tif $work/multi/frames.gif" \
        convert "JPEG quality 80; one process per file, in turn, its own threads" \
        "convert $work/multi/pages.tif -quality 80 $out/pages.jpg && convert $work/multi/frames.gif -coalesce -quality 80 $out/frames.jpg"
fi

FIT="bilinear, JPEG quality 80"
if wanted resize; then
    race "Fit $N colour JPEGs of ${W}x${H} into ${BOX}x${BOX}, $FIT" "$N" "$N" \
        orvelle-cli "$FIT; $ORVELLE" \
        "$CLI -q -j $P -d $out -f jpg --set Quality=80 --resize ${BOX}x${BOX} --filter bilinear $c/*.jpg" \
        vipsthumbnail "shrink on load, lanczos3, quality 80; $PER_FILE" \
        "$(each "vipsthumbnail \$f -s $BOX -o '$out/%s.jpg[Q=80]'")" \
        convert "triangle, quality 80; $PER_FILE" \
        "$(each "convert \$f -filter Triangle -resize ${BOX}x${BOX} -quality 80 $out/\$b.jpg")" \
        "convert jpeg:size" "shrink on load, triangle, quality 80; $PER_FILE" \
        "$(each "convert -define jpeg:size=${BOX}x${BOX} \$f -filter Triangle -resize ${BOX}x${BOX} -quality 80 $out/\$b.jpg")" \
        "gm convert" "triangle, quality 80; $PER_FILE" \
        "$(each "gm convert \$f -filter Triangle -resize ${BOX}x${BOX} -quality 80 $out/\$b.jpg")"
    faster "at least 4 times as fast as convert" convert 4
    faster "at least as fast as vipsthumbnail" vipsthumbnail 1
    small
fi

if wanted watermark; then
    # The main job with a text watermark (outline and soft shadow) at bottom right and a PNG
    # logo at top left at 70 percent opacity. ImageMagick draws the same: the text with a
    # stroke, its shadow as a blurred copy (-shadow), both composited, then the logo with its
    # alpha scaled; at the sizes orvelle's scales give them on a landscape picture.
    convert -size 600x200 xc:none -fill '#E86A10' -draw 'roundrectangle 0,0 599,199 40,40' \
        -fill white -font Liberation-Sans-Bold -pointsize 110 -gravity center \
        -annotate +0+0 ORVELLE "$work/logo.png"
    text="© Orvelle Photo"
    out_w=$((W > BOX ? BOX : W))
    pt=$((out_w / 25))
    marks="\\( -background none -font Liberation-Sans -pointsize $pt -fill white -stroke black \
        -strokewidth $((pt / 20)) label:'$text' \
        \\( +clone -background black -shadow 85x$((out_w / 170))+$((pt / 12))+$((pt / 12)) \\) \
        +swap -background none -layers merge +repage -channel A -evaluate multiply 0.85 +channel \\) \
        -gravity southeast -composite \
        \\( $work/logo.png -resize $((out_w / 5))x -channel A -evaluate multiply 0.7 +channel \\) \
        -gravity northwest -composite"
    race "Fit $N colour JPEGs of ${W}x${H} into ${BOX}x${BOX}, $FIT, with both watermarks" "$N" "$N" \
        orvelle-cli "$FIT; $ORVELLE" \
        "$CLI -q -j $P -d $out -f jpg --set Quality=80 --resize ${BOX}x${BOX} --filter bilinear \
            --text '$text' --color FFFFFF --outline 000000:40 --shadow 45,5,40,85,000000 \
            --text-anchor bottom-right --text-scale 30 --image-watermark $work/logo.png \
            --image-anchor top-left --image-scale 20 --image-opacity 70 $c/*.jpg" \
        convert "triangle, quality 80; $PER_FILE" \
        "$(each "convert \$f -filter Triangle -resize ${BOX}x${BOX} $marks -quality 80 $out/\$b.jpg")" \
        "convert jpeg:size" "shrink on load, triangle, quality 80; $PER_FILE" \
        "$(each "convert -define jpeg:size=${BOX}x${BOX} \$f -filter Triangle -resize ${BOX}x${BOX} $marks -quality 80 $out/\$b.jpg")"
    faster "at least 4 times as fast as convert" convert 4
    faster "at least 4 times as fast as convert with jpeg:size" "convert jpeg:size" 4
    step="$(dirname "$CLI")/bench/bench_watermark"
    if [[ -x "$step" ]]; then
        echo
        echo "The watermark step alone, per picture (processor time of all threads)"
        "$step" "$work/logo.png" 10 2>/dev/null
    fi
fi

echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
((failures == 0)) && echo "PASS: every target met" || echo "FAIL: $failures target(s) missed"
((failures == 0))
