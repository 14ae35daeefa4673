#!/usr/bin/env bash
# The car circuit's screen-mode key under a virtual X display: pressed in an 800 x 450 window it
# goes full screen at the display's size, pressed again it brings back the window it started
# in, and Escape leaves for the menu.
set -uo pipefail
bin=$1
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The key is 34 x 24 pixels, 16 from the top left corner; script pixels count from the bottom.
# The game and the keyboard take turns, never waiting a time: the game prints the state of the
# space key (Jump, the brake of a car that stands) once it has taken the window's picture; once the
# display has made the window full screen space is held, and let go when the game has its second
# picture, then held again once the window is back, each of which the game waits for.
cat >"$data/drive.txt" <<SCRIPT
frames 5
screenshot $data/window.png
print button Jump
tap 33 422
until button Jump == true within 120
frames 3
screenshot $data/full.png
print button Jump
until button Jump == false within 120
tap 33 692
until button Jump == true within 120
frames 3
screenshot $data/back.png
key down escape
frames 2
key up escape
frames 2
expect scene == "Menu"
SCRIPT
cat >"$data/run.sh" <<RUN
source "$(cd "$(dirname "$0")" && pwd)/support/waits.sh"
"$bin" --scene Cardemo --data-dir "$data" --screen 800x450 --script "$data/drive.txt" >"$data/out.txt" 2>"$data/err.txt" &
pid=\$!
stop() { kill \$pid 2>/dev/null; wait \$pid; exit 1; }
wait_for_line "$data/out.txt" 1 false 120 \$pid || stop
wid=\$(timeout 60 xdotool search --sync --name '^Stopline\$' | head -1)
[[ -n "\$wid" ]] || { echo "the window never appeared"; stop; }
xdotool windowfocus --sync "\$wid"
wait_for_window_size "\$wid" 1280x720 120 \$pid || stop
xdotool keydown space
wait_for_line "$data/out.txt" 2 true 120 \$pid || stop
xdotool keyup space
wait_for_window_size "\$wid" 800x450 120 \$pid || stop
xdotool keydown space
wait \$pid
RUN
bash "$(dirname "$0")/support/run_in_xvfb.sh" "$data/err.txt" "$data/run.sh"
code=$?
if [[ $code -ne 0 ]]; then echo "windowed run exited $code"; cat "$data/err.txt"; exit 1; fi
source "$(dirname "$0")/support/png_size.sh"
sized_pictures "$data" window:800x450 full:1280x720 back:800x450 || exit 1
echo "the key went full screen and back, and Escape left for the menu"
