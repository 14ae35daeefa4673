#!/usr/bin/env bash
# Takes the pictures the README shows (docs/screenshots/, 1280 x 720): levels 1 to 3 a few
# seconds into their runs in the chase view, levels 4 to 10 at a place along their lines, the
# cab view of level 1, level 1's ghost of the best run, a stop's badge and label, a replay, the
# test track, the menu, the showroom and the level complete screen. Every picture comes from the real program driven by its
# on-screen controls, headless, with a fresh store. Run it after changing how the game looks:
#   make && scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
game() { "$build/stopline" --headless --data-dir "$data/store" "$@"; }

# The lever pushed to full speed by a finger, once the level hands over its controls.
drive='until time > 3.5 within 10
touch begin 1 1170 110
frames 1
touch move 1 1170 300
frames 1
touch end 1 1170 300
'
# Level 1 shows its lever hint on the way; touching it lets time run on.
for level in Level1 Level2 Level3; do
  hint=""
  [[ $level == Level1 ]] && hint=$'until timescale < 0.2 within 30\ntap Speedlever\n'
  game --scene "$level" --script - <<EOF
$drive$hint
seconds 7
screenshot $out/$level.png
EOF
done
game --scene Level1 --script - <<EOF
$drive
until timescale < 0.2 within 30
tap Speedlever
seconds 2
key down c
frames 1
key up c
seconds 3
screenshot $out/Level1-cab.png
EOF
game --scene Testtrack --script - <<EOF
$drive
seconds 8
screenshot $out/Testtrack.png
EOF
# Four levels unlocked, as after a first evening's play.
game --scene Menu --script - <<EOF
pref int LevelsUnlocked 4
seconds 3.5
screenshot $out/Menu.png
tap Play
seconds 2.6
screenshot $out/Levels.png
tap Level1
frames 1
tap 640 360
seconds 2.6
screenshot $out/Showroom.png
EOF
# Level 1 driven to its target stop as the level tests drive it; the result screen then shows.
source "$root/tests/cli/support/level_runs.sh"
game --scene Level1 --script - <<EOF
$(drive_level Level1 1)
seconds 0.2
tap 640 360
seconds 2
screenshot $out/Levelcomplete.png
EOF
# Level 1 again, its lever pushed a moment later than in the run just kept as the best: that
# run's ghost draws ahead.
game --scene Level1 --script - <<EOF
until time > 3.5 within 10
until timescale < 0.2 within 30
tap Speedlever
seconds 3
touch begin 1 1170 110
frames 1
touch move 1 1170 300
frames 1
touch end 1 1170 300
seconds 5
screenshot $out/Level1-ghost.png
EOF
# Level 1 a third time, to its first stop: the stop badge, and the label that says how it came
# against the best run.
game --scene Level1 --script - <<EOF
$(drive_level Level1 1 | sed '/^print time$/q')
frames 2
screenshot $out/Level1-stop.png
EOF
# The best run played again, stopped a while after its first stop: the driving screen says it is
# a replay. (A replay cut short ends without its outcome, which it says; only the picture counts.)
python3 - "$data/store/replays/best-L1-T1.json" "$data/cut.json" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
d["tape"]["frame_times"] = "0.016666668*1500"
d["tape"]["events"] = [e for e in d["tape"]["events"] if e[0] < 1500]
d["tape"]["swallowed"] = [f for f in d["tape"]["swallowed"] if f < 1500]
json.dump(d, open(sys.argv[2], "w"))
EOF
"$build/stopline" --replay "$data/cut.json" --headless --screenshot "$out/Level1-replay.png" >/dev/null 2>&1 || true
# The car circuit, a few seconds down the first straight.
game --scene Cardemo --script - <<EOF
key down up
seconds 5
screenshot $out/Cardemo.png
EOF
# Levels 4 to 10 driven by the autopilot, each with another train, pictured where their place
# shows best: level, train, metres along the line.
while read -r level train metres; do
  python3 "$root/tools/autopilot.py" --bin "$build/stopline" --levels "$level" --trains "$train" \
    --picture "$level" "$metres" "$out/Level$level.png" >/dev/null
done <<'PLACES'
4 3 540
5 4 1000
6 1 1250
7 2 1200
8 5 1700
9 3 1000
10 4 1300
PLACES
ls -la "$out"
