#!/usr/bin/env bash
# F11 under a virtual X display without a window manager: from an 800 x 450 window the game goes
# full screen and draws frames of the display's size that fill it, and F11 again brings back the
# 800 x 450 window. Each picture is read from the window and must be the offscreen picture of the
# same size.
set -uo pipefail
bin=$1
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The keys and the game take turns, each waiting for the other's word, never for a time: the game
# prints the state of the space key (Jump) once a picture is taken; F11 goes then, and once the
# display has made the window its new size space is held (or let go, then held again) to say so,
# which the game waits for before its next picture. Space does nothing else in this scene.
cat >"$data/drive.txt" <<SCRIPT
frames 14
screenshot $data/window.png
print button Jump
until button Jump == true within 120
frames 3
screenshot $data/full.png
print button Jump
until button Jump == false within 120
until button Jump == true within 120
frames 3
screenshot $data/back.png
SCRIPT
cat >"$data/run.sh" <<RUN
source "$(cd "$(dirname "$0")" && pwd)/support/waits.sh"
"$bin" --scene Rendertest --data-dir "$data" --screen 800x450 --script "$data/drive.txt" >"$data/out.txt" 2>"$data/err.txt" &
pid=\$!
stop() { kill \$pid 2>/dev/null; wait \$pid; exit 1; }
wait_for_line "$data/out.txt" 1 false 120 \$pid || stop
wid=\$(timeout 60 xdotool search --sync --name '^Stopline\$' | head -1)
[[ -n "\$wid" ]] || { echo "the window never appeared"; stop; }
xdotool windowfocus --sync "\$wid" key F11
wait_for_window_size "\$wid" 1280x720 120 \$pid || stop
xdotool keydown space
wait_for_line "$data/out.txt" 2 true 120 \$pid || stop
xdotool keyup space key F11
wait_for_window_size "\$wid" 800x450 120 \$pid || stop
xdotool keydown space
wait \$pid
RUN
bash "$(dirname "$0")/support/run_in_xvfb.sh" "$data/err.txt" "$data/run.sh"
code=$?
if [[ $code -ne 0 ]]; then echo "windowed run exited $code"; cat "$data/err.txt"; exit 1; fi
source "$(dirname "$0")/support/png_size.sh"
sized_pictures "$data" window:800x450 full:1280x720 back:800x450 || exit 1
failures=0
for pair in window:800x450 full:1280x720 back:800x450; do
  name=${pair%%:*}
  want=${pair#*:}
  "$bin" --headless --scene Rendertest --data-dir "$data" --screen "$want" --script - <<SCRIPT
frames 14
screenshot $data/offscreen-$want.png
SCRIPT
  cmp -s "$data/$name.png" "$data/offscreen-$want.png" ||
    { echo "$name picture differs from the offscreen one of $want"; failures=$((failures + 1)); }
done
((failures == 0)) || exit 1
echo "F11 went full screen and back"
