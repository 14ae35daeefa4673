#!/usr/bin/env bash
# Climbs and descents on a level's line. The level generator refuses descriptions that put what
# must lie on level line onto a climb, or a climb too steep or too short, naming the file and the
# item and writing nothing. A level with two climbs and a descent, generated into a copy of the
# content folder, is then driven by every train as a player drives, through the on-screen lever
# and brake: coasting, the train holds its speed on the level and loses it on the climb as its
# height gained asks; it rises by the climb's rise; from the same speed the brake takes it further
# on the descent than on the level; stopped by the brake on the steepest part of a climb at the
# steepest grade the generator allows, it starts up the hill again with the lever up; then it
# throws the points of a junction on the raised line, takes the branch and stops at the raised
# station, which completes the level.
source "$(dirname "$0")/support/lib.sh"

source "$SUPPORT/level_descriptions.sh"
GRAVITY=9.81
RISE=6

# Each refused description: its name, what it sets over the flat level, and what the refusal says.
CLIMB='{"straight": 400}, {"climb": 240, "rise": 6}'
refusals=(
  "stop_on_climb|{\"line\": [$CLIMB, {\"straight\": 800}], \"stops\": [{\"at\": 600}], \"nearfinish\": 400, \"showcase\": [200]}|stop 1 at 600 m lies on the climb of line item 1 (400 to 640 m)"
  "stop_train_on_climb|{\"line\": [$CLIMB, {\"straight\": 800}], \"stops\": [{\"at\": 690}], \"nearfinish\": 490, \"showcase\": [200]}|stop 1 at 690 m lies on the climb of line item 1"
  "junction_after_climb|{\"line\": [$CLIMB, {\"junction\": \"right\"}, {\"straight\": 800}]}|line item 2: the junction comes straight after a climb"
  "climb_beside_spur|{\"line\": [{\"straight\": 400}, {\"junction\": \"right\", \"spur\": 100}, {\"climb\": 240, \"rise\": 6}, {\"straight\": 800}]}|line item 2: the climb starts beside the spur of junction 1, which runs level to 500.05 m"
  "too_steep|{\"line\": [{\"straight\": 400}, {\"climb\": 200, \"rise\": 6}, {\"straight\": 800}]}|line item 1: a climb of 6 m in 200 m is 1 in 33; the steepest is 1 in 40"
  "too_steep_descent|{\"line\": [{\"straight\": 400}, {\"climb\": 200, \"rise\": -6}, {\"straight\": 800}]}|line item 1: a climb of -6 m in 200 m is 1 in 33; the steepest is 1 in 40"
  "too_short|{\"line\": [{\"straight\": 400}, {\"climb\": 80, \"rise\": 1}, {\"straight\": 800}]}|line item 1: a climb is 100 m long or more"
  "no_rise|{\"line\": [{\"straight\": 400}, {\"climb\": 200}, {\"straight\": 800}]}|line item 1: a climb needs its \"rise\""
  "showcase_on_climb|{\"line\": [$CLIMB, {\"straight\": 800}], \"showcase\": [500]}|showcase 1 at 500 m lies on the climb of line item 1"
  "tunnel_on_climb|{\"line\": [$CLIMB, {\"straight\": 800}], \"tunnels\": [{\"at\": 610, \"length\": 60}]}|tunnel 1 from 610 m lies on the climb of line item 1 (400 to 640 m): it needs level line from 600 to 705 m"
  "start_on_climb|{\"line\": [{\"climb\": 200, \"rise\": 4}, {\"straight\": 1200}], \"stops\": [{\"at\": 1300}]}|the start marker at 80 m lies on the climb of line item 0"
  "embankment_too_high|{\"line\": [{\"straight\": 400}, {\"climb\": 1400, \"rise\": 35}, {\"straight\": 600}], \"stops\": [{\"at\": 2300}], \"nearfinish\": 2100}|m above the natural ground near"
)
mkdir -p "$WORK/refused"
for case in "${refusals[@]}"; do
  IFS='|' read -r name overrides want <<<"$case"
  describe "$WORK/$name.json" "$overrides"
  python3 "$GENERATOR" --out "$WORK/refused" "$WORK/$name.json" >"$WORK/$name.out" 2>"$WORK/$name.err"
  code=$?
  expect_code "$name" 1
  expect_in "$name" "$WORK/$name.err" "$WORK/$name.json: "
  expect_in "$name" "$WORK/$name.err" "$want"
done
[[ -z $(ls -A "$WORK/refused") ]] || fail "a refused description wrote $(ls "$WORK/refused")"
python3 "$GENERATOR" --out "$WORK/nowhere" "$WORK/too_short.json" >/dev/null 2>"$WORK/nowhere.err"
code=$?
expect_code nowhere 2
expect_in nowhere "$WORK/nowhere.err" "--out needs a folder that exists"

# The level that is driven: level line, a climb of RISE m at 1 in 40 (400 to 640 m), level line on
# it, a descent back (1040 to 1280 m), level line, a second climb (1580 to 1820 m), a right junction
# at 2020 m on the raised line and its station at 2450 m.
copy_content "$WORK/content"
describe "$WORK/climbs.json" "{\"line\": [{\"straight\": 400}, {\"climb\": 240, \"rise\": $RISE}, {\"straight\": 400},
  {\"climb\": 240, \"rise\": -$RISE}, {\"straight\": 300}, {\"climb\": 240, \"rise\": $RISE}, {\"straight\": 200},
  {\"junction\": \"right\"}, {\"straight\": 500}], \"stops\": [{\"at\": 2450}], \"nearfinish\": 2250, \"showcase\": [700]}"
python3 "$GENERATOR" --out "$WORK/content/scenes" "$WORK/climbs.json" >"$WORK/generate.out" 2>"$WORK/generate.err"
code=$?
expect_code generate 0
((failures == 0)) || finish
# The stop zone's front, world z, from the summary's "fronts at [[x, z]]".
stop_z=$(grep -o 'fronts at \[\[[^]]*' "$WORK/generate.out" | sed 's/.*, //')

source "$SUPPORT/level_runs.sh"  # lever_full
# Just off the lever's bottom stop: no brake, and a drive too weak to matter.
coast='touch begin 1 1170 110
frames 1
touch move 1 1170 103
frames 1
touch end 1 1170 103
frames 1
'

drive() {
  printf 'set Menu.Trainnumber %s\nload Level9\nframes 2\nuntil time > 3.5 within 10\n%s' "$1" "$lever_full"
  # Coasting at about 14 m/s: over level line, then over the first climb, until the whole train
  # (64 m at the longest) is past its top.
  printf 'until obj Tyre1.speed > 14 within 60\n%s' "$coast"
  printf 'until obj Frontsensor.z > 300 within 60\nprint obj Tyre1.speed\n'
  printf 'until obj Frontsensor.z > 390 within 60\nprint obj Tyre1.speed\nprint obj Frontsensor.y\n'
  printf 'until obj Frontsensor.z > 720 within 60\nprint obj Tyre1.speed\nprint obj Frontsensor.y\n'
  # The brake button from 12 m/s on the raised level line, then on the descent.
  printf '%suntil obj Tyre1.speed > 12 within 60\nprint obj Tyre1.speed\nprint obj Frontsensor.z\n' "$lever_full"
  printf 'tap Brakes\nuntil obj Tyre1.speed < 0.3 within 30\nprint obj Frontsensor.z\n'
  printf '%suntil obj Tyre1.speed > 9 within 60\n%s' "$lever_full" "$coast"
  printf 'until obj Frontsensor.z > 1040 within 60\nuntil obj Tyre1.speed > 12 within 60\n'
  printf 'print obj Tyre1.speed\nprint obj Frontsensor.z\n'
  printf 'tap Brakes\nuntil obj Tyre1.speed < 0.3 within 30\nprint obj Frontsensor.z\n'
  # Up the second climb at full lever, stopped with the brake across its steepest part, held there
  # for 2 s; then 2 s with the lever up.
  printf '%suntil obj Frontsensor.z > 1720 within 60\ntap Brakes\n' "$lever_full"
  printf 'until obj Tyre1.speed < 0.05 within 30\nframes 100\nprint obj Frontsensor.z\n'
  printf '%sframes 100\nprint obj Frontsensor.z\nprint obj Tyre1.speed\n' "$lever_full"
  # The points on the raised line, then the raised station, as the level runs of levels_driven.sh.
  printf 'until field Pointssensor.Triggercheck.isright == true within 60\ntap Right\nprint obj Frontsensor.y\n'
  printf 'until obj Frontsensor.z > %s within 60\n' "$(awk "BEGIN { print $stop_z - 40 }")"
  printf 'tap Brakes\nuntil obj Tyre1.speed < 4 within 30\n%s' "$coast"
  printf 'until flag Move.finishcount == 1 within 60\nexpect flag crashcheck.iscrashed == false\n'
  printf 'until scene == "Levelcomplete" within 15\nexpect flag crashcheck.iscrashed == false\nquit\n'
}

# Frames of one physics step each, so that a tap of the brake meets the train at a step's start
# and a braking distance is measured to the step rather than to the phase of frames and steps.
for train in 1 2 3 4 5; do
  name=train$train
  run_script "$name" "$(drive "$train")" --scene Blank --content "$WORK/content" --data-dir "$WORK/data$train" --frame-dt 0.02
  expect_code "$name" 0
  [[ $code -eq 0 ]] || continue
  mapfile -t v <"$WORK/$name.out"
  [[ ${#v[@]} -eq 15 ]] || { fail "$name: printed ${v[*]}"; continue; }
  check() { awk "BEGIN { exit !($1) }" || fail "$name: $2"; }
  # Coasting: on the level the speed holds (the lever just off its stop adds a little); up the
  # climb it falls as the height gained takes, which the lever's little drive makes up in part.
  check "${v[1]} >= ${v[0]} - 0.01" "coasting on the level, the speed fell from ${v[0]} to ${v[1]} m/s"
  lost=$(awk "BEGIN { print (${v[1]} ^ 2 - ${v[3]} ^ 2) / (2 * $GRAVITY * $RISE) }")
  check "${v[3]} < ${v[1]} - 2" "coasting up the climb, the speed went from ${v[1]} to only ${v[3]} m/s"
  check "$lost > 0.8 && $lost < 1.0" "up the climb the train lost $lost of the speed its height gained asks"
  check "${v[4]} - ${v[2]} > $RISE - 0.02 && ${v[4]} - ${v[2]} < $RISE + 0.02" \
    "the front rose from ${v[2]} to ${v[4]} m over a climb of $RISE m"
  # From the same speed, the brake takes the train further on the descent.
  level=$(awk "BEGIN { print ${v[7]} - ${v[6]} }")
  descent=$(awk "BEGIN { print ${v[10]} - ${v[9]} }")
  check "${v[5]} - ${v[8]} < 0.05 && ${v[8]} - ${v[5]} < 0.05" "braked from ${v[5]} m/s on the level, ${v[8]} m/s on the descent"
  check "$level > 5 && $level < 20" "the brake stopped the train in $level m on the level"
  check "$descent > $level + 0.15" "the brake stopped the train in $descent m on the descent, $level m on the level"
  # Stopped on the steepest part of the climb, it goes up again.
  check "${v[12]} > ${v[11]} + 0.3 && ${v[13]} > 0.5" \
    "2 s after the lever went up on the climb the train had gone from ${v[11]} to ${v[12]} m at ${v[13]} m/s"
  check "${v[14]} - ${v[2]} > $RISE - 0.02 && ${v[14]} - ${v[2]} < $RISE + 0.02" \
    "at the junction the front stands at ${v[14]} m, not $RISE m above the start's ${v[2]} m"
  echo "$name: coasting ${v[1]} -> ${v[3]} m/s over the climb ($lost of 2 g h), braking $level m level," \
    "$descent m descent, restart ${v[13]} m/s after 2 s"
done
finish
