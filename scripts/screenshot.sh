#!/usr/bin/env bash
# Takes docs/screenshot.png: the window on a virtual display after two photographs were added
# through File > Add, in a throw-away home.
#   scripts/screenshot.sh [photo folder] [first photo] [second photo]
# Needs a build (make build) and scripts/install-deps.sh --shots.
set -euo pipefail

photos=${1:-}
. "$(dirname "$0")/shots-home.sh"
first=${2:-Canon_PowerShot_S40.jpg}
second=${3:-Reconyx_HC500_Hyperfire.jpg}
write_config quiet
export "${SHOTS_ENV[@]}" FIRST=$first SECOND=$second OUT=$root/docs/screenshot.png
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  "$PROGRAM" & pid=$!
  window=$(xdotool search --sync --onlyvisible --name "^Orvelle Photo Watermark$" | head -1)
  xdotool windowmove "$window" 0 0 windowsize "$window" 1280 800
  xdotool windowfocus --sync "$window"
  sleep 1
  xdotool key --window "$window" alt+f a
  dialog=$(xdotool search --sync --onlyvisible --name "^Select images$" | head -1)
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 "\"$FIRST\" \"$SECOND\""
  xdotool key Return
  sleep 3
  import -window root "$OUT"
  kill "$pid"
  wait "$pid" || true
'
echo "wrote $root/docs/screenshot.png"
