#!/usr/bin/env bash
# F11 under a virtual X display without a window manager: from an 800 x 450 window the game goes
# full screen and draws frames of the display's size that fill it, and F11 again brings back the
# 800 x 450 window. Each picture is read from the window and must be the offscreen picture of the
# same size.
source "$(dirname "$0")/support/lib.sh"
needs xvfb-run xdotool
# The keys and the game take turns, each waiting for the other's word, never for a time: the game
# prints the state of the space key (Jump) once a picture is taken; F11 goes then, and once the
# display has made the window its new size space is held (or let go, then held again) to say so,
# which the game waits for before its next picture. Space does nothing else in this scene.
cat >"$WORK/drive.txt" <<SCRIPT
frames 14
screenshot $WORK/window.png
print button Jump
until button Jump == true within 120
frames 3
screenshot $WORK/full.png
print button Jump
until button Jump == false within 120
until button Jump == true within 120
frames 3
screenshot $WORK/back.png
SCRIPT
cat >"$WORK/run.sh" <<RUN
source "$SUPPORT/waits.sh"
"$BIN" --scene Rendertest --data-dir "$WORK" --screen 800x450 --script "$WORK/drive.txt" >"$WORK/out.txt" 2>"$WORK/err.txt" &
pid=\$!
stop() { kill \$pid 2>/dev/null; wait \$pid; exit 1; }
wait_for_line "$WORK/out.txt" 1 false 120 \$pid || stop
wid=\$(timeout 60 xdotool search --sync --name '^Stopline\$' | head -1)
[[ -n "\$wid" ]] || { echo "the window never appeared"; stop; }
xdotool windowfocus --sync "\$wid" key F11
wait_for_window_size "\$wid" 1280x720 120 \$pid || stop
xdotool keydown space
wait_for_line "$WORK/out.txt" 2 true 120 \$pid || stop
xdotool keyup space key F11
wait_for_window_size "\$wid" 800x450 120 \$pid || stop
xdotool keydown space
wait \$pid
RUN
bash "$SUPPORT/run_in_xvfb.sh" "$WORK/err.txt" "$WORK/run.sh"
code=$?
[[ $code -eq 0 ]] || give_up "windowed run exited $code: $(cat "$WORK/err.txt")"
source "$SUPPORT/png_size.sh"
sized_pictures "$WORK" window:800x450 full:1280x720 back:800x450 || fail "the pictures are not of the window's sizes"
for pair in window:800x450 full:1280x720 back:800x450; do
  name=${pair%%:*}
  want=${pair#*:}
  "$BIN" --headless --scene Rendertest --data-dir "$WORK" --screen "$want" --script - <<SCRIPT
frames 14
screenshot $WORK/offscreen-$want.png
SCRIPT
  cmp -s "$WORK/$name.png" "$WORK/offscreen-$want.png" ||
    fail "$name picture differs from the offscreen one of $want"
done
finish
