#!/usr/bin/env bash
# The windowed game under a virtual X display: it opens its window, takes scripted frames with
# the pointer held and dragged, shows the same picture as offscreen, and exits 0.
set -uo pipefail
bin=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps installs it)"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cat >"$data/drive.txt" <<SCRIPT
frames 5
press 100 100
frames 3
touch move 0 140 160
frames 3
release
frames 3
expect frame >= 14
screenshot $data/window.png
SCRIPT
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --scene Rendertest --data-dir "$data" --screen 320x180 \
  --script "$data/drive.txt" 2>"$data/err.txt"
code=$?
if [[ $code -ne 0 ]]; then echo "windowed run exited $code"; cat "$data/err.txt"; exit 1; fi
[[ -s "$data/window.png" ]] || { echo "no screenshot from the window"; exit 1; }
"$bin" --headless --scene Rendertest --data-dir "$data" --screen 320x180 --script - <<SCRIPT
frames 14
screenshot $data/offscreen.png
SCRIPT
cmp -s "$data/window.png" "$data/offscreen.png" || { echo "window and offscreen pictures differ"; exit 1; }
