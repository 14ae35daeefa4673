#!/usr/bin/env bash
# The fail screen says why the run was lost, with the figures the loss was found with, in the text
# object "Failreason" (wrapped to the box, so a script joins its lines). Driven through copies of
# the test scenes with the real fail screen put in: Refereetest (stops at 200 and 400 m, 90 s) for
# a stop taken too fast, one not held (its back volume taken out), one that is just slow enough,
# and the time running out; Crashtest's line (the fail zone at 150 m, the rocks at 200, the red
# block at 250, the carriage at 300), each met first with those before it taken out; Junctiontest
# for the closed spur of a junction passed without a throw.
source "$(dirname "$0")/support/lib.sh"
needs python3

CONTENT=$WORK/content
copy_content "$CONTENT"
python3 - "$CONTENT/scenes" <<'EOF'
import json, sys

scenes = sys.argv[1]


def without(objects, names):
    out = []
    for o in objects:
        if o["name"] in names:
            continue
        if "children" in o:
            o["children"] = without(o["children"], names)
        out.append(o)
    return out


def copy(name, source, drop=()):
    with open("%s/%s.json" % (scenes, source)) as f:
        scene = json.load(f)
    objects = without(scene["objects"], set(drop) | {"Levelfail", "Tutorials"})
    at = next(i for i, o in enumerate(objects) if o["name"] == "Leveltarget")
    objects.insert(at, {"name": "Levelfail", "template": "Hud/Levelfail"})
    scene["objects"] = objects
    with open("%s/%s.json" % (scenes, name), "w") as f:
        json.dump(scene, f)


copy("Failstops", "Refereetest")
copy("Failunheld", "Refereetest", ["Backcheck1"])
copy("Failzone", "Crashtest")
copy("Failrock", "Crashtest", ["Failzone"])
copy("Failblock", "Crashtest", ["Failzone", "Obstacles"])
copy("Failtrain", "Crashtest", ["Failzone", "Obstacles", "Crashblock"])
copy("Failjunction", "Junctiontest")
EOF
for s in Levelcomplete Menu; do
  [[ -e $CONTENT/scenes/$s.json ]] || cp "$CONTENT/scenes/Blank.json" "$CONTENT/scenes/$s.json"
done

# run NAME SCENE TRAIN LEVER [SCRIPT]: train TRAIN driven with the lever at LEVER from when the
# controls come; SCRIPT follows, then a wait for the fail screen. Then the reason (its
# lines joined) is the last line of NAME.out.
run() {
  local name=$1 scene=$2 train=$3 lever=$4
  local then=${5:-}
  run_script "$name" "set Menu.Trainnumber $train
load $scene
until time > 3.1 within 10
set Drag.Isbrake false
set Drag.diffvalue $lever
$then
until pref isLevelFailed == \"true\" within 120
seconds 0.5
print obj Failreason.text
quit" --scene Blank --content "$CONTENT"
  expect_code "$name" 0
}
# reason NAME: the last line printed, a JSON text, with its line breaks as spaces.
reason() { tail -n 1 "$WORK/$1.out" | sed 's/\\n/ /g; s/^"//; s/"$//'; }
# kmh M_PER_S: whole km/h.
kmh() { awk -v v="$1" 'BEGIN { printf "%d", v * 3.6 + 0.5 }'; }
# near A B TOLERANCE: true when the two numbers differ by TOLERANCE or less.
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
# figures NAME: the km/h figures of the reason, in order, on one line.
figures() { reason "$1" | grep -oE '[0-9]+(\.[0-9])? km/h' | sed 's/ km\/h//' | tr '\n' ' '; }

# Into stop 1 at two speeds, both too fast: the reason gives the speed it came in at (read here as
# the front came into the stop) and the most the stop takes. That most is the stop's, not the
# run's: the same within a km/h from either speed.
into_stop='until flag frontcheck.Frontname == "Frontcheck1" within 90
print obj Tyre1.speed'
run fast Failstops 2 0.2 "$into_stop"
run faster_than_it_takes Failstops 2 0.05 "$into_stop"
for name in fast faster_than_it_takes; do
  text=$(reason $name)
  [[ $text =~ ^"TOO FAST INTO THE STATION: "[0-9]+" km/h, the most it takes is "[0-9]+" km/h. Brake earlier."$ ]] ||
    fail "$name: the reason reads: $text"
  read -r came most <<<"$(figures $name)"
  entry=$(kmh "$(head -n 1 "$WORK/$name.out")")
  near "$came" "$entry" 1 || fail "$name: came in at $came km/h, the tyre read $entry km/h"
  awk -v m="$most" -v c="$came" 'BEGIN { exit !(m < c && m >= 18 && m <= 32) }' ||
    fail "$name: the most it takes, $most km/h, is not a stop's from $came km/h"
  echo "$most" >>"$WORK/mosts"
done
mosts=($(cat "$WORK/mosts"))
near "${mosts[0]}" "${mosts[1]}" 1 || fail "the most stop 1 takes differs with the speed: ${mosts[*]} km/h"

# Slower than that most, the same stop holds the train and counts. (The most named is the
# readout's, a little under what the slide would hold, so a run just under it is sure to count.)
run_script slow "set Menu.Trainnumber 2
load Failstops
until time > 3.1 within 10
set Drag.Isbrake false
set Drag.diffvalue 0.02
until flag frontcheck.Frontname == \"Frontcheck1\" within 120
print obj Tyre1.speed
until flag Move.finishcount == 1 within 10
expect obj Failreason.text == \"\"
expect field Leveltarget.Leveltarget.failtext == \"\"
quit" --scene Blank --content "$CONTENT"
expect_code slow 0
slow=$(kmh "$(head -n 1 "$WORK/slow.out")")
awk -v s="$slow" -v m="${mosts[0]}" 'BEGIN { exit !(s < m) }' ||
  fail "slow: came in at $slow km/h, not under the most the stop takes (${mosts[0]} km/h)"

# A stop whose back volume is gone cannot hold the train: it runs past the end, at the speed it had
# there (read as the front reached the end).
run unheld Failunheld 2 0.2 'until flag frontcheck.Frontname == "Frontcheck1" within 90
until obj Frontsensor.z > 209.5 within 5
print obj Tyre1.speed'
text=$(reason unheld)
[[ $text =~ ^"OVERRAN THE STOP: the train ran past the end of stop 1 at "[0-9]+" km/h. Stop with its front before the yellow board."$ ]] ||
  fail "unheld: the reason reads: $text"
near "$(figures unheld)" "$(kmh "$(head -n 1 "$WORK/unheld.out")")" 1 ||
  fail "unheld: ran past at $(figures unheld)km/h, the tyre read $(kmh "$(head -n 1 "$WORK/unheld.out")") km/h"

# The clock, ten times as fast: nothing counted of the two stops.
run late Failstops 2 0 'timescale 10'
[[ $(reason late) == "TIME IS UP: your 90 s ran out with 0 of 2 stops made. Keep the lever up between the stops, and brake only for them." ]] ||
  fail "late: the reason reads: $(reason late)"

# Down the crash line: the speed given is the speed the train met the thing at (read 2 m before).
crash_at() {  # the front sensor's z short of the thing hit
  printf 'until obj Frontsensor.z > %s within 60\nprint obj Tyre1.speed' "$1"
}
while read -r name scene at pattern; do
  run "$name" "$scene" 2 0.2 "$(crash_at "$at")"
  text=$(reason "$name")
  [[ $text == $pattern ]] || fail "$name: the reason reads: $text"
  near "$(figures "$name")" "$(kmh "$(head -n 1 "$WORK/$name.out")")" 2 ||
    fail "$name: the reason's speed $(figures "$name")differs from the tyre's $(kmh "$(head -n 1 "$WORK/$name.out")") km/h"
done <<'CASES'
zone Failzone 145 RAN\ PAST\ A\ NO-ENTRY\ BOARD\ at\ *\ km/h:\ the\ line\ beyond\ the\ red\ board\ is\ closed.\ Stop\ before\ it.
rock Failrock 197 HIT\ AN\ OBSTACLE\ at\ *\ km/h.\ Watch\ the\ line\ ahead,\ and\ brake\ in\ time\ for\ anything\ on\ it.
block Failblock 247 HIT\ THE\ BUFFER\ STOP\ at\ *\ km/h:\ the\ line\ ends\ there.\ Brake\ in\ time\ for\ the\ end\ of\ the\ line.
train Failtrain 293 HIT\ ANOTHER\ TRAIN\ at\ *\ km/h.\ With\ a\ train\ on\ the\ line\ ahead,\ take\ the\ other\ track\ at\ the\ junction\ or\ stop\ in\ time.
CASES

# Junction 1 offers a throw to the left; passed without it, the train runs into the closed spur.
run junction Failjunction 2 0.2
[[ $(reason junction) == "TOOK THE BLOCKED TRACK at "*" km/h: the points were left set straight on, into a closed spur. Press LEFT once the train passes the junction's signal." ]] ||
  fail "junction: the reason reads: $(reason junction)"

# Level 1 lost as a newcomer loses it, the lever up and no brake into the first stop.
source "$SUPPORT/losing.sh"
run_script level1 "$LOSE_LEVEL1"'seconds 0.5
print obj Failreason.text
quit' --scene Blank
expect_code level1 0
[[ $(reason level1) =~ ^"TOO FAST INTO THE STATION: "[0-9]+" km/h, the most it takes is "[0-9]+" km/h. Brake earlier."$ ]] ||
  fail "level1: the reason reads: $(reason level1)"

# Nothing lost, nothing said: a level that goes on shows no reason.
run_script none "frames 300
expect obj Failreason.text == \"\"
expect field Leveltarget.Leveltarget.failtext == \"\"
quit" --scene Failstops --content "$CONTENT"
expect_code none 0

finish
