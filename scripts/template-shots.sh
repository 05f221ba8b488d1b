#!/usr/bin/env bash
# Takes docs/templates-dialog.png and docs/templates-gallery.png: the template dialog of a
# first start with the starter templates, then the "Templates" page with a photograph in the
# preview and a starter applied, on a virtual display in a throw-away home.
#   scripts/template-shots.sh
# Needs a build (make build) and scripts/install-deps.sh --shots.
set -euo pipefail

photos=""
. "$(dirname "$0")/shots-home.sh"
# No template switch: the template dialog opens, and the templates folder is made with the
# starter templates in it.
write_config
export "${SHOTS_ENV[@]}"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  "$PROGRAM" & pid=$!
  shot() {
    sleep 1.5
    import -window root "$DOCS/templates-$1.png"
    convert "$DOCS/templates-$1.png" -strip "$DOCS/templates-$1.png"
  }
  click() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }
  dialog=$(xdotool search --sync --onlyvisible --name "^Templates$" | head -1)
  xdotool windowsize "$dialog" 680 560 windowmove "$dialog" 300 120
  shot dialog
  click 937 656      # Cancel
  sleep 1
  window=$(xdotool search --sync --onlyvisible --name "^Orvelle Photo Watermark$" | head -1)
  xdotool windowmove "$window" 0 0 windowsize "$window" 1280 800
  xdotool windowfocus --sync "$window"
  sleep 1
  xdotool key --window "$window" alt+f a
  open=$(xdotool search --sync --onlyvisible --name "^Select images$" | head -1)
  xdotool windowfocus --sync "$open"
  xdotool type --delay 20 "\"Canon_PowerShot_S40.jpg\""
  xdotool key Return
  sleep 3
  click 83 197       # Watermark: the preview shows
  click 600 585      # the photograph
  click 498 73       # Templates
  click 322 470      # Copyright corner
  click 482 648      # Apply
  sleep 2
  shot gallery
  kill "$pid"
  wait "$pid" || true
'
ls -la "$root"/docs/templates-*
