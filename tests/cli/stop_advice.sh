#!/usr/bin/env bash
# Level 1's brake hint comes at the train's braking point for the first stop, not at a place on the
# line: a driver who does nothing but press the brake when it shows, quickly (0.3 s) or only once
# the hint holds the game, and keeps it pressed, stops with each of the five trains inside the
# zone and has the stop counted. A slower train is told later, nearer the stop, and gets in as
# well. On the way the readout's advice says fine while the stop is far, and shows the speed to
# arrive under.
source "$(dirname "$0")/support/lib.sh"

# The zone's start (the stop's marker) and its border, world z along level 1's first straight.
ZONE_START=520
ZONE_BORDER=530

drive() {  # NAME TRAIN LEVER PRESS FRAME_DT
  local name=$1 train=$2 lever=$3 press=$4 dt=$5
  run_script "$name" "set Menu.Trainnumber $train
load Level1
frames 2
until time > 3.5 within 10
set Drag.Isbrake false
set Drag.diffvalue $lever
until timescale < 0.2 within 60
tap Speedlever
expect obj Braketrigger.active == true
until obj Frontsensor.z > 300 within 120
expect obj Readoutadvice.text == \"FINE  under 24 km/h\"
until obj Braketrigger.active == false within 120
print obj Frontsensor.z
print obj Tyre1.speed
$press
key down space
until obj Tyre1.speed < 0.01 within 30
print obj Frontsensor.z
until flag Move.finishcount == 1 within 10
expect flag Move.iscrashed == false
expect flag crashcheck.iscrashed == false
quit" --scene Blank --frame-dt "$dt"
  expect_code "$name" 0
  mapfile -t seen <"$WORK/$name.out"
  # The hint comes before the zone, and the front comes to rest inside it.
  awk -v hint="${seen[0]:-0}" -v rest="${seen[2]:-0}" -v a=$ZONE_START -v b=$ZONE_BORDER \
    'BEGIN { exit !(hint < a && rest > a && rest < b) }' ||
    fail "$name: hint at z ${seen[0]:-?}, the front at rest at z ${seen[2]:-?}; the zone is $ZONE_START to $ZONE_BORDER"
}

quick="seconds 0.3"
at_hold="until timescale == 0 within 5"
for train in 1 2 3 4 5; do
  drive "train${train}_quick" "$train" 0.2 "$quick" 0.0166667
  drive "train${train}_at_hold" "$train" 0.2 "$at_hold" 0.0166667
done
drive train1_quick_30fps 1 0.2 "$quick" 0.0333333
drive train5_at_hold_144fps 5 0.2 "$at_hold" 0.0069444

# A quarter of the lever: train 5 is still slow at the stop, and its hint comes nearer to it.
drive train5_slow 5 0.05 "$at_hold" 0.0166667
mapfile -t slow <"$WORK/train5_slow.out"
mapfile -t fast <"$WORK/train5_at_hold.out"
awk -v s="${slow[1]:-0}" -v f="${fast[1]:-0}" -v zs="${slow[0]:-0}" -v zf="${fast[0]:-0}" \
  'BEGIN { exit !(s < f - 3 && zs > zf + 5) }' ||
  fail "train5_slow: at ${slow[1]:-?} m/s the hint came at z ${slow[0]:-?}; at ${fast[1]:-?} m/s at z ${fast[0]:-?}"

finish
