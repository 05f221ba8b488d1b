#!/usr/bin/env bash
# Takes docs/settings-<page>.png: the resize, rename, corrections and border pages of the
# window on a virtual display, with a photograph in the preview, in a throw-away home.
#   scripts/settings-shots.sh [scale]     scale 1 (default) or 2, for 200 percent
# Needs a build (make build) and scripts/install-deps.sh --shots.
set -euo pipefail

scale=${1:-1}
photos=""
. "$(dirname "$0")/shots-home.sh"
write_config quiet
suffix=""
[[ "$scale" == 1 ]] || suffix="-${scale}x"
export "${SHOTS_ENV[@]}" SCALE=$scale QT_SCALE_FACTOR=$scale SUFFIX=$suffix
xvfb-run -a -s "-screen 0 $((1280 * scale))x$((800 * scale))x24" bash -c '
  set -euo pipefail
  "$PROGRAM" & pid=$!
  window=$(xdotool search --sync --onlyvisible --name "^Orvelle Photo Watermark$" | head -1)
  xdotool windowmove "$window" 0 0 windowsize "$window" $((1280 * SCALE)) $((800 * SCALE))
  xdotool windowfocus --sync "$window"
  sleep 1
  # Positions at 100 percent, in window pixels.
  click() { xdotool mousemove $(($1 * SCALE)) $(($2 * SCALE)) click 1; sleep 0.7; }
  shot() {
    sleep 1.5
    # At 200 percent only the settings column, which is what the scaling is checked on.
    local area=""
    [[ "$SCALE" == 1 ]] || area="-crop $((560 * SCALE))x$((680 * SCALE))+0+0"
    import -window root $area "$DOCS/settings-$1$SUFFIX.png"
    convert "$DOCS/settings-$1$SUFFIX.png" -strip +dither -colors 96 "$DOCS/settings-$1$SUFFIX.png"
  }
  xdotool key --window "$window" alt+f a
  dialog=$(xdotool search --sync --onlyvisible --name "^Select images$" | head -1)
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 "\"Canon_PowerShot_S40.jpg\""
  xdotool key Return
  sleep 3
  click 70 122       # Resize: the preview shows
  click 600 585      # the photograph
  click 222 63       # Original Size off
  click 258 296      # Advanced >>
  shot resize
  click 70 218       # Rename
  click 267 93       # Advanced >>
  shot rename
  click 70 266       # Corrections
  click 438 85       # the brightness box
  xdotool key ctrl+a; xdotool type "20"; xdotool key Tab
  shot corrections
  click 70 314       # Border
  click 222 63       # Apply Border
  click 355 155      # the width box
  xdotool key ctrl+a; xdotool type "4"; xdotool key Tab
  shot border
  kill "$pid"
  wait "$pid" || true
'
ls -la "$root"/docs/settings-*
