#!/usr/bin/env bash
# Takes docs/menu-options.png and docs/menu-options-2x.png: File > Options opened, with
# "Reopen the last image list" ticked, at 100 and 200 percent, in a throw-away home.
#   scripts/menu-shots.sh [scale]     scale 1 (default) or 2, for 200 percent
# Needs a build (make build) and scripts/install-deps.sh --shots.
set -euo pipefail

scale=${1:-1}
photos=""
. "$(dirname "$0")/shots-home.sh"
write_config quiet
printf '[Reopen the last image list]\nvalue=1\n' >> "$config/config.ini"
suffix=""
[[ "$scale" == 1 ]] || suffix="-${scale}x"
export "${SHOTS_ENV[@]}" SCALE=$scale QT_SCALE_FACTOR=$scale SUFFIX=$suffix
xvfb-run -a -s "-screen 0 $((1280 * scale))x$((800 * scale))x24" bash -c '
  set -euo pipefail
  "$PROGRAM" & pid=$!
  window=$(xdotool search --sync --onlyvisible --name "^Orvelle Photo Watermark$" | head -1)
  xdotool windowmove "$window" 0 0 windowsize "$window" $((1024 * SCALE)) $((720 * SCALE))
  xdotool windowfocus --sync "$window"
  sleep 1
  xdotool key --window "$window" alt+f
  sleep 0.5
  xdotool key o
  sleep 0.5
  xdotool key Down Down
  sleep 1
  out="$DOCS/menu-options$SUFFIX.png"
  import -window root -crop $((640 * SCALE))x$((360 * SCALE))+0+0 "$out"
  convert "$out" -strip +dither -colors 96 "$out"
  kill "$pid"
  wait "$pid" || true
'
echo "wrote $root/docs/menu-options$suffix.png"
