#!/usr/bin/env bash
# Two identical headless runs of the test track, train 3 driven through the lever's flags into
# zone 1 and on, print identical positions, speeds and dumps; and the run itself passes its checks.
source "$(dirname "$0")/support/lib.sh"

cat >"$WORK/run.txt" <<'SCRIPT'
set Menu.Trainnumber 3
load Testtrack
frames 2
set Drag.Isbrake true
frames 30
expect obj Tyre1.speed == 0
set Drag.Isbrake false
set Drag.diffvalue 0.2
until flag Move.Speed > 80 within 40
print obj Tyre1.speed
until obj Frontsensor.z > 671.8 within 60
set Drag.Isbrake true
until obj Tyre1.speed < 5 within 20
set Drag.Isbrake false
set Drag.diffvalue 0
until flag Move.finishcount == 1 within 60
expect obj Finish1.y == 100
until field Tyre1.RigidBody.max_angular_velocity == 50 within 4
expect flag crashcheck.iscrashed == false
set Drag.diffvalue 0.2
seconds 4
print obj Body.x
print obj Body.y
print obj Body.z
print obj Tyre1.speed
dump
SCRIPT
for i in 1 2; do
  run_script "run$i" - --scene Blank <"$WORK/run.txt"
  expect_code "run$i" 0
done
cmp -s "$WORK/run1.out" "$WORK/run2.out" || fail "the two runs differ: $(diff "$WORK/run1.out" "$WORK/run2.out" | head -20)"
expect_in run1 "$WORK/run1.out" '"Move.finishcount":1'
finish
