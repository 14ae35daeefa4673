#!/usr/bin/env bash
# The driver's assist and the ghost are ours, and a player can switch both off. With both off the
# level flow plays as it always did: levels 1 to 3 are driven to their target stops with neither
# the readout, the badge, the ghost nor its labels. And they only ever show: level 1 driven twice
# with both on (the second run with the first's ghost beside it) and twice with both off goes
# through the same world at every stop, by the hashes its kept runs hold.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/level_runs.sh"

off='pref text Assist "Off"
pref text Ghost "Off"
'
on='pref text Assist "On"
pref text Ghost "On"
'
# A level's drive, and then LINES as its target stop is counted, before the result screen comes.
drive_then() {
  drive_level "$1" "$2" | awk -v extra="$3" '{ lines[NR] = $0; if ($0 == "print time") last = NR }
    END { for (i = 1; i <= NR; i++) { print lines[i]; if (i == last) print "frames 1\n" extra } }'
}
for level in Level1 Level2 Level3; do
  run_script "off-$level" "${off}set Menu.Trainnumber 2
load $level
frames 3
$(drive_then "$level" 2 'expect obj Readout.active == false
expect field Assist.Assist.cues == 0
expect field Assist.Assist.badges == 0
expect obj Stopbadge.active == false
expect field Ghost.Ghostrun.shown == false
expect field Ghost.Ghostrun.labels == 0')
until scene == \"Levelcomplete\" within 10
" --scene Blank --data-dir "$WORK/off-$level"
  expect_code "off-$level" 0
done

# Level 1 twice, on and off: the second run has a best run kept before it.
for mode in on off; do
  prefs=$on
  [[ $mode == off ]] && prefs=$off
  run_script "twice-$mode" "${prefs}set Menu.Trainnumber 1
load Level1
frames 3
$(drive_level Level1 1)
until scene == \"Levelcomplete\" within 10
load Blank
frames 2
load Level1
frames 3
$(drive_then Level1 1 'print field Ghost.Ghostrun.shown
print field Ghost.Ghostrun.labels
print field Assist.Assist.badges')
until scene == \"Levelcomplete\" within 10
" --scene Blank --data-dir "$WORK/twice-$mode"
  expect_code "twice-$mode" 0
done
[[ "$(tail -3 "$WORK/twice-on.out" | paste -sd' ')" == "true 2 2" ]] ||
  fail "both on: the second run's ghost, labels and badges are $(tail -3 "$WORK/twice-on.out" | paste -sd' '), wanted true 2 2"
[[ "$(tail -3 "$WORK/twice-off.out" | paste -sd' ')" == "false 0 0" ]] ||
  fail "both off: the second run's ghost, labels and badges are $(tail -3 "$WORK/twice-off.out" | paste -sd' '), wanted false 0 0"
stops() {
  python3 -c '
import json, sys
for f in sorted(sys.argv[1:]):
    print(" ".join(s["hash"] for s in json.load(open(f))["game"]["stops"]))' "$1"/replays/run-*.json
}
on_stops=$(stops "$WORK/twice-on")
off_stops=$(stops "$WORK/twice-off")
[[ $(wc -l <<<"$on_stops") -eq 2 && -n "$on_stops" ]] || fail "both on: kept runs $on_stops, wanted two"
[[ "$on_stops" == "$off_stops" ]] || fail "the world at the stops differs with the switches: on $on_stops; off $off_stops"
finish
