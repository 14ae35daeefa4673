#!/usr/bin/env bash
# The car circuit's screen-mode key under a virtual X display: pressed in an 800 x 450 window it
# goes full screen at the display's size, pressed again it brings back the window it started
# in, and Escape leaves for the menu.
source "$(dirname "$0")/support/lib.sh"
needs xvfb-run xdotool
# The key is 34 x 24 pixels, 16 from the top left corner; script pixels count from the bottom.
# The game and the keyboard take turns, never waiting a time: the game prints the state of the
# space key (Jump, the brake of a car that stands) once it has taken the window's picture; once the
# display has made the window full screen space is held, and let go when the game has its second
# picture, then held again once the window is back, each of which the game waits for.
cat >"$WORK/drive.txt" <<SCRIPT
frames 5
screenshot $WORK/window.png
print button Jump
tap 33 422
until button Jump == true within 120
frames 3
screenshot $WORK/full.png
print button Jump
until button Jump == false within 120
tap 33 692
until button Jump == true within 120
frames 3
screenshot $WORK/back.png
key down escape
frames 2
key up escape
frames 2
expect scene == "Menu"
SCRIPT
cat >"$WORK/run.sh" <<RUN
source "$SUPPORT/waits.sh"
"$BIN" --scene Cardemo --data-dir "$WORK" --screen 800x450 --script "$WORK/drive.txt" >"$WORK/out.txt" 2>"$WORK/err.txt" &
pid=\$!
stop() { kill \$pid 2>/dev/null; wait \$pid; exit 1; }
wait_for_line "$WORK/out.txt" 1 false 120 \$pid || stop
wid=\$(timeout 60 xdotool search --sync --name '^Stopline\$' | head -1)
[[ -n "\$wid" ]] || { echo "the window never appeared"; stop; }
xdotool windowfocus --sync "\$wid"
wait_for_window_size "\$wid" 1280x720 120 \$pid || stop
xdotool keydown space
wait_for_line "$WORK/out.txt" 2 true 120 \$pid || stop
xdotool keyup space
wait_for_window_size "\$wid" 800x450 120 \$pid || stop
xdotool keydown space
wait \$pid
RUN
bash "$SUPPORT/run_in_xvfb.sh" "$WORK/err.txt" "$WORK/run.sh"
code=$?
[[ $code -eq 0 ]] || give_up "windowed run exited $code: $(cat "$WORK/err.txt")"
source "$SUPPORT/png_size.sh"
sized_pictures "$WORK" window:800x450 full:1280x720 back:800x450 || fail "the pictures are not of the window's sizes"
finish
