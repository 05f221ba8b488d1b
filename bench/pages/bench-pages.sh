#!/usr/bin/env bash
# Times orvelle-cli over sources of many pages: a TIFF of N one-pixel pages and a GIF of N
# one-pixel frames, N = 100, 400 and 999 (under the decode limit of 1,000 pages), converted to
# a file per page and into one PDF, TIFF and GIF. A cost that grows with the square of the
# pages shows as the time for 999 pages far above ten times that for 100.
#   bench/pages/bench-pages.sh [path/to/orvelle-cli]        PAGES="100 400 999" by default
set -euo pipefail
cd "$(dirname "$0")/../.."
CLI=$(realpath "${1:-build/bin/orvelle-cli}")
PAGES=${PAGES:-100 400 999}
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
vips black "$work/pixel.tif" 1 1
vips black "$work/pixel.png" 1 1

# seconds ARGS...: the run's wall time; the run must succeed.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$CLI" -q "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

printf '%-6s %-6s %12s %10s %10s %10s\n' source pages "file/page" "one PDF" "one TIFF" "one GIF"
for n in $PAGES; do
    # tiffcp joins its inputs as the pages of one file; each frame of the GIF is its own.
    tiffcp $(yes "$work/pixel.tif" | head -n "$n") "$work/pages$n.tif"
    convert $(yes "$work/pixel.png" | head -n "$n") "$work/frames$n.gif"
    for kind in tif gif; do
        source="$work/pages$n.tif"
        [ "$kind" = gif ] && source="$work/frames$n.gif"
        rm -rf "$work/out"
        files=$(seconds -f png -d "$work/out" "$source")
        test "$(find "$work/out" -type f | wc -l)" -eq "$n"
        row=()
        for format in pdf tif gif; do
            rm -rf "$work/out"
            row+=("$(seconds -f $format --one-document doc -d "$work/out" "$source")")
        done
        printf '%-6s %-6s %12.2f %10.2f %10.2f %10.2f\n' "$kind" "$n" "$files" "${row[@]}"
    done
done
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
