#!/usr/bin/env bash
# The ghost of the best run in level 1, driven as the level tests drive it: with a best run kept
# (the hand-written tests/fixtures/replays/best-L1-T1.json: stops at 30 s and 200 s, 100 s in all)
# the ghost is built and a label beside the stop badge says how much later ("+") or sooner ("-")
# each stop came, then goes; the result screen shows the run's time beside the best. Switched
# off, or with no run kept, there is no ghost and no label. The settings page's switch goes
# between on and off, by a press or by the keys, and that is kept.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/level_runs.sh"

keep() {
  mkdir -p "$WORK/$1/replays"
  cp "$TESTS/fixtures/replays/best-L1-T1.json" "$WORK/$1/replays/"
}

# The level's run with the label read as each stop is counted (the referee counts it for the run
# in the frame after the train is confirmed standing) and once it has gone.
labelled_run=$(
  printf 'set Menu.Trainnumber 1\nload Level1\nframes 3\nprint field Ghost.Ghostrun.shown\n'
  drive_level Level1 1 | awk '{ print } /^print time$/ {
    print "frames 1"; print "print obj Ghostlabel.active"; print "print obj Ghostlabeltext.text"
    print "seconds 2.6"; print "print obj Ghostlabel.active" }'
  printf 'seconds 1\nprint obj Besttime.text\n'
)

keep kept
run_script kept "$labelled_run" --scene Blank --data-dir "$WORK/kept"
expect_code kept 0
mapfile -t out <"$WORK/kept.out"
# shown, count, limit, then for each stop: its time, the label shown, its text, the label gone.
[[ ${out[0]:-} == true ]] || fail "kept: no ghost with a best run kept (${out[0]:-nothing})"
check_label() {
  local at=$1 best=$2 sign=$3
  local time=${out[$at]:-} shown=${out[$((at + 1))]:-} text=${out[$((at + 2))]:-} gone=${out[$((at + 3))]:-}
  local want
  want=$(awk -v t="$time" -v b="$best" 'BEGIN { d = t - b; printf "%s%.1f s", (d < 0 ? "-" : "+"), (d < 0 ? -d : d) }')
  [[ $shown == true ]] || fail "kept: no label at the stop counted at $time s"
  [[ $text == "\"$want\"" ]] || fail "kept: the label at $time s against a best of $best s reads $text, not \"$want\""
  [[ ${text:1:1} == "$sign" ]] || fail "kept: the label at $time s should start with $sign: $text"
  [[ $gone == false ]] || fail "kept: the label at $time s is still shown 2.6 s later"
}
check_label 3 30 +
check_label 7 200 -
[[ ${out[11]:-} =~ ^\"TIME\ [0-9]+:[0-9]{2}\.[0-9]\ \ \ BEST\ 1:40\.0\"$ ]] ||
  fail "kept: the result screen's line reads ${out[11]:-nothing}"

# Switched off, or nothing kept: no ghost, and no label at the first stop.
first_stop=$(printf 'set Menu.Trainnumber 1\nload Level1\nframes 3\n'; drive_level Level1 1 | sed '/^print time$/q')
while read -r name setting kept_run; do
  pref=""
  [[ $setting != none ]] && pref="pref text Ghost \"$setting\""
  [[ $kept_run == yes ]] && keep "$name"
  run_script "$name" "$pref
$first_stop
expect field Ghost.Ghostrun.shown == false
expect field Ghost.Ghostrun.labels == 0
expect obj Ghostlabel.active == false
" --scene Blank --data-dir "$WORK/$name"
  expect_code "$name" 0
done <<'CASES'
off Off yes
nothing_kept none no
CASES
# Switched on again by the store: the ghost comes back.
keep on_again
run_script on_again 'pref text Ghost "On"
set Menu.Trainnumber 1
load Level1
frames 3
expect field Ghost.Ghostrun.shown == true
' --scene Blank --data-dir "$WORK/on_again"
expect_code on_again 0

# The settings page's switch: on until pressed, then off, then on, kept in the store; then by keys.
run_script settings 'seconds 3.5
tap Menusettings
seconds 3
expect obj Ghost.texture == "Menu/Ghoston"
tap Ghost
frames 2
expect pref Ghost == "Off"
expect obj Ghost.texture == "Menu/Ghostoff"
tap Ghost
frames 2
expect pref Ghost == "On"
expect obj Ghost.texture == "Menu/Ghoston"
key down down
frames 1
key up down
frames 1
key down left
frames 1
key up left
frames 1
key down up
frames 1
key up up
frames 1
key down left
frames 1
key up left
frames 1
key down return
frames 1
key up return
frames 3
expect pref Ghost == "Off"
expect obj Ghost.texture == "Menu/Ghostoff"
' --scene Menu --data-dir "$WORK/menu"
expect_code settings 0
finish
