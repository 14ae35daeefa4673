#!/usr/bin/env bash
# The windowed game under a virtual X display: it opens its window, takes scripted frames with
# the pointer held and dragged, shows the same picture as offscreen, and exits 0.
source "$(dirname "$0")/support/lib.sh"
needs xvfb-run
cat >"$WORK/drive.txt" <<SCRIPT
frames 5
press 100 100
frames 3
touch move 0 140 160
frames 3
release
frames 3
expect frame >= 14
screenshot $WORK/window.png
SCRIPT
xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --scene Rendertest --data-dir "$WORK" --screen 320x180 \
  --script "$WORK/drive.txt" 2>"$WORK/err.txt"
code=$?
[[ $code -eq 0 ]] || give_up "windowed run exited $code: $(cat "$WORK/err.txt")"
[[ -s "$WORK/window.png" ]] || give_up "no screenshot from the window"
"$BIN" --headless --scene Rendertest --data-dir "$WORK" --screen 320x180 --script - <<SCRIPT
frames 14
screenshot $WORK/offscreen.png
SCRIPT
cmp -s "$WORK/window.png" "$WORK/offscreen.png" || fail "window and offscreen pictures differ"
finish
