#!/usr/bin/env bash
# The driver's assist: in level 1, with no word from the player, the readout shows the speed and
# the distance to the stop's marker, the cue sounds once as the stop comes within braking
# distance, and the "Stop" badge shows for a moment as the stop is counted. From level 4 it is off
# until the player turns it on; the settings page's switch goes auto, on, off and back to auto,
# and that is kept.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/level_runs.sh"

# Level 1 to its first stop as the level tests drive it, watching the assist on the way.
run_script level1 "set Menu.Trainnumber 1
load Level1
frames 2
expect obj Readout.active == true
expect obj Stopbadge.active == false
until time > 3.5 within 10
$lever_full
until timescale < 0.2 within 60
tap Speedlever
until obj Frontsensor.z > 300 within 60
print obj Readoutspeed.text
print obj Readoutdistance.text
expect field Assist.Assist.cues == 0
until timescale == 0 within 60
tap Brake
until obj Frontsensor.z > 480 within 60
expect field Assist.Assist.cues == 1
tap Brakes
until obj Tyre1.speed < 4 within 30
touch begin 1 1170 110
frames 1
touch move 1 1170 103
frames 1
touch end 1 1170 103
until flag Move.finishcount == 1 within 60
frames 2
expect obj Stopbadge.active == true
expect field Assist.Assist.badges == 1
seconds 2
expect obj Stopbadge.active == false
expect field Assist.Assist.cues == 1
" --scene Blank --data-dir "$WORK/fresh"
expect_code level1 0
mapfile -t shown <"$WORK/level1.out"
[[ ${shown[0]:-} =~ ^\"[0-9]+\ km/h\"$ ]] || fail "level1: the speed reads ${shown[0]:-nothing}"
[[ ${shown[1]:-} =~ ^\"([0-9]+)\ m\"$ ]] || fail "level1: the distance reads ${shown[1]:-nothing}"
# The stop's marker is at 520 m; the train's front was just past 300.
metres=${BASH_REMATCH[1]:-0}
((metres > 190 && metres < 222)) || fail "level1: $metres m to the stop from 300 m along a line whose stop is at 520"

# Level 4: off by default; on once the store says so; off again when it says off, in level 1 too.
while read -r name level setting want; do
  set_pref=""
  [[ $setting != none ]] && set_pref="pref text Assist \"$setting\""
  run_script "$name" "$set_pref
set Menu.Trainnumber 2
load $level
frames 2
expect obj Readout.active == $want
" --scene Blank
  expect_code "$name" 0
done <<'CASES'
level4_auto Level4 none false
level4_on Level4 On true
level1_off Level1 Off false
CASES

# The settings page's switch: auto, then on, then off, then auto again, kept in the store.
run_script settings 'seconds 3.5
tap Menusettings
seconds 3
expect obj Assist.texture == "Menu/Assistauto"
tap Assist
frames 2
expect pref Assist == "On"
expect obj Assist.texture == "Menu/Assiston"
tap Assist
frames 2
expect pref Assist == "Off"
expect obj Assist.texture == "Menu/Assistoff"
tap Assist
frames 2
expect pref Assist == "Auto"
expect obj Assist.texture == "Menu/Assistauto"
tap Assist
frames 2
expect pref Assist == "On"
tap Assist
frames 2
tap Assist
frames 2
expect pref Assist == "Auto"
' --scene Menu --data-dir "$WORK/menu"
expect_code settings 0
# Back at auto the game chooses again: level 1 has it, level 4 does not.
for level in 1:true 4:false; do
  run_script "auto_level${level%%:*}" "set Menu.Trainnumber 2
load Level${level%%:*}
frames 2
expect pref Assist == \"Auto\"
expect obj Readout.active == ${level##*:}
" --scene Blank --data-dir "$WORK/menu"
  expect_code "auto_level${level%%:*}" 0
done
finish
