#!/usr/bin/env bash
# The car circuit's screen-mode key under a virtual X display: pressed in an 800 x 450 window it
# goes full screen at the display's size, pressed again it brings back the window it started
# in, and Escape leaves for the menu.
set -uo pipefail
bin=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps installs it)"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The key is 34 x 24 pixels, 16 from the top left corner; script pixels count from the bottom.
cat >"$data/drive.txt" <<SCRIPT
seconds 1
screenshot $data/window.png
tap 33 422
seconds 1.5
screenshot $data/full.png
tap 33 692
seconds 1.5
screenshot $data/back.png
key down escape
frames 2
key up escape
frames 2
expect scene == "Menu"
SCRIPT
cat >"$data/run.sh" <<RUN
"$bin" --scene Cardemo --data-dir "$data" --screen 800x450 --script "$data/drive.txt" 2>"$data/err.txt"
RUN
bash "$(dirname "$0")/support/run_in_xvfb.sh" "$data/err.txt" "$data/run.sh"
code=$?
if [[ $code -ne 0 ]]; then echo "windowed run exited $code"; cat "$data/err.txt"; exit 1; fi
source "$(dirname "$0")/support/png_size.sh"
sized_pictures "$data" window:800x450 full:1280x720 back:800x450 || exit 1
echo "the key went full screen and back, and Escape left for the menu"
