#!/usr/bin/env bash
# What a driver is told about the junctions, read off the screen as a player reads it: the advice
# for the junction ahead, which way its points are set (the lit button, the board beside the
# signal), a throw of the wrong side or one asked for too late said out loud instead of done, and
# no points controls in a level without a junction. Junctiontest's first junction turns left at
# z 240 (its volume at z 180), its second turns right at z 392.0945 on the loop line; the train's
# head starts at z 89.75, 150 m from the first points.
source "$(dirname "$0")/support/lib.sh"
run() {
  local name=$1
  shift
  run_script "$name" - --screen 1280x720 "$@"
  expect_code "$name" 0
}

drive="until time > 3.05
$(lever_to 150)"

run advice --scene Junctiontest <<SCRIPT
$drive
# Too far off yet for any advice.
expect obj Junctionadvice.text == ""
expect field Pointssensor.Triggercheck.setting == ""
until obj Junctionadvice.text == "Set the points to the LEFT" within 30
expect obj Pointssensor.z > 99
expect field Pointssensor.Triggercheck.setting == "straight"
expect obj PointsindicatortextJunction1.text == "STRAIGHT"
expect obj Left.texture == "Pointsleft"
# The wrong button throws nothing and says which way these points go.
tap Right
expect obj Points1.x == -2.5
expect obj Pointsmessage.text == "WRONG WAY - these points turn LEFT"
# Acting on the advice before the signal's volume throws them at once.
expect field Pointssensor.Triggercheck.isleft == false
tap Left
expect obj Points1.x == 0
expect obj Obstacle1.active == false
expect field Pointssensor.Triggercheck.setting == "left"
expect obj Left.texture == "Pointsleftset"
expect obj Right.texture == "Pointsright"
expect obj PointsindicatortextJunction1.text == "< LEFT"
# The volume then offers nothing more: the points are set.
until obj Pointssensor.z > 185 within 30
expect field Pointssensor.Triggercheck.isleft == false
# Past the first points the second junction is the one ahead.
until obj Junctionadvice.text == "Set the points to the RIGHT" within 30
expect field Pointssensor.Triggercheck.setting == "straight"
expect obj Left.texture == "Pointsleft"
# Its volume is met and its right throw offered, but the driver waits until the head is over the
# points: the throw is refused, said so, and the piece stays out of line.
until field Pointssensor.Triggercheck.isright == true within 30
until obj Pointssensor.z > 392.3 within 30
tap Right
expect obj Pointsmessage.text == "TOO LATE - the train is over the points"
expect obj Points2.x == -2.0577
expect obj Junctionadvice.text == ""
SCRIPT

# The message stays up for 3 s of real time, at any frame rate.
for dt in 0.0333333 0.0069444; do
  run "message_$dt" --scene Junctiontest --frame-dt $dt <<SCRIPT
$drive
until obj Junctionadvice.text != "" within 30
tap Right
seconds 2.8
expect obj Pointsmessage.text == "WRONG WAY - these points turn LEFT"
seconds 0.4
expect obj Pointsmessage.text == ""
SCRIPT
done

# Level 1 has no junction: the points buttons and lever stay off the screen once the controls
# come; level 2 has one and shows them, and its junction hint names the way.
run level1 --scene Level1 <<SCRIPT
until time > 3.5
expect obj Left.x > 1
expect obj Controller.x > 1
expect obj Junctionadvice.text == ""
SCRIPT
run level2 --scene Level2 <<SCRIPT
until time > 3.5
expect obj Left.x < 1
expect obj Controller.x < 1
touch begin 1 1152 101
frames 1
touch move 1 1152 300
frames 1
touch end 1 1152 300
until obj Turntrack.texture == "Hints/Turntrackleft" within 120
expect obj Junctionadvice.text == "Set the points to the LEFT"
SCRIPT
finish
