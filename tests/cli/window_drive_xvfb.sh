#!/usr/bin/env bash
# The windowed game on the test track under a virtual X display, driven by real mouse events: a
# drag up the speed lever releases the brake and the train moves off. The mouse and the game take
# turns: the game prints its brake (on: it stands ready) and then the lever's hold once it has felt
# the press, and the mouse waits for each line, so a slow machine changes only how long it takes.
source "$(dirname "$0")/support/lib.sh"
needs xvfb-run xdotool
cat >"$WORK/drive.txt" <<'SCRIPT'
frames 5
print flag Drag.Isbrake
until field Leverarea.Drag.ishold == true within 120
expect flag Drag.Isbrake == true
print field Leverarea.Drag.ishold
until flag Drag.diffvalue > 0.19 within 120
expect flag Drag.Isbrake == false
until flag Move.Speed > 4 within 120
SCRIPT
# The lever's touch area spans x 1101..1240 and y 72..311 from the bottom on a 1280 x 720 screen;
# X counts y from the top.
cat >"$WORK/run.sh" <<RUN
source "$SUPPORT/waits.sh"
"$BIN" --scene Testtrack --data-dir "$WORK" --screen 1280x720 --script "$WORK/drive.txt" >"$WORK/out.txt" 2>"$WORK/err.txt" &
pid=\$!
stop() { kill \$pid 2>/dev/null; wait \$pid; exit 1; }
wait_for_line "$WORK/out.txt" 1 true 120 \$pid || stop
wid=\$(timeout 60 xdotool search --sync --name '^Stopline\$' | head -1)
[[ -n "\$wid" ]] || { echo "the window never appeared"; stop; }
xdotool mousemove --window "\$wid" 1170 620 mousedown 1
wait_for_line "$WORK/out.txt" 2 true 120 \$pid || stop
for y in 600 560 520 480 440 420 400; do xdotool mousemove --window "\$wid" 1170 \$y; done
wait \$pid
RUN
bash "$SUPPORT/run_in_xvfb.sh" "$WORK/err.txt" "$WORK/run.sh"
code=$?
[[ $code -eq 0 ]] || give_up "windowed run exited $code: $(cat "$WORK/err.txt")"
finish
