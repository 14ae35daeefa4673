#!/usr/bin/env bash
# The windowed game on the test track under a virtual X display, driven by real mouse events: a
# drag up the speed lever releases the brake and the train moves off. The mouse and the game take
# turns: the game prints its brake (on: it stands ready) and then the lever's hold once it has felt
# the press, and the mouse waits for each line, so a slow machine changes only how long it takes.
set -uo pipefail
bin=$1
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cat >"$data/drive.txt" <<'SCRIPT'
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
cat >"$data/run.sh" <<RUN
source "$(cd "$(dirname "$0")" && pwd)/support/waits.sh"
"$bin" --scene Testtrack --data-dir "$data" --screen 1280x720 --script "$data/drive.txt" >"$data/out.txt" 2>"$data/err.txt" &
pid=\$!
stop() { kill \$pid 2>/dev/null; wait \$pid; exit 1; }
wait_for_line "$data/out.txt" 1 true 120 \$pid || stop
wid=\$(timeout 60 xdotool search --sync --name '^Stopline\$' | head -1)
[[ -n "\$wid" ]] || { echo "the window never appeared"; stop; }
xdotool mousemove --window "\$wid" 1170 620 mousedown 1
wait_for_line "$data/out.txt" 2 true 120 \$pid || stop
for y in 600 560 520 480 440 420 400; do xdotool mousemove --window "\$wid" 1170 \$y; done
wait \$pid
RUN
bash "$(dirname "$0")/support/run_in_xvfb.sh" "$data/err.txt" "$data/run.sh"
code=$?
if [[ $code -ne 0 ]]; then echo "windowed run exited $code"; cat "$data/err.txt"; exit 1; fi
echo "drove the train with the mouse"
