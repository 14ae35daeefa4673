#!/usr/bin/env bash
# The junctions of Junctiontest driven as a player drives them, through the on-screen controls at
# 1280 x 720: the points buttons "Left" and "Right", the points lever, and a junction passed
# without a throw. The first junction point lies at z 240 on the straight approach (its movable
# piece "Points1" out of line at x -2.5 until thrown to x 0); the loop line runs at x -4.5577 to
# the second junction point at z 392.0945 ("Points2" out of line at x -2.0577 until thrown to
# x -4.5577); the main line runs on at x 0 from z 444.19.
source "$(dirname "$0")/support/lib.sh"
# run NAME: the script on standard input on Junctiontest at 1280 x 720, which must pass.
run() {
  run_script "$1" - --scene Junctiontest --screen 1280x720
  expect_code "$1" 0
}

# The lever a third of the way up, by a finger on the knob (x 1152, y 100.8 at the bottom stop).
# The level flow keeps the controls hidden for the first 3 s.
drive="until time > 3.05
$(lever_to 150)"

run buttons <<SCRIPT
$drive
# Before any junction, "Left" does nothing.
tap Left
tap Right
expect field Pointssensor.Triggercheck.isleft == false
expect field Pointssensor.Triggercheck.isright == false
expect obj Points1.x == -2.5
expect obj Obstacle1.active == true
# The first junction's volume offers a left throw; one press throws it.
until field Pointssensor.Triggercheck.isleft == true within 30
expect field Pointssensor.Triggercheck.isright == false
expect obj Points1.x == -2.5
tap Left
expect obj Points1.x == 0
expect obj Points1.z == 240
expect obj Obstacle1.active == false
expect field Pointssensor.Triggercheck.isleft == false
# A later "Left" does nothing, and "Right" was never on offer.
tap Left
tap Right
expect obj Points1.x == 0
expect obj Points2.x == -2.0577
expect obj Obstacle2.active == true
# The train takes the branch onto the loop line and runs along it to the second junction.
until obj Body.z > 330 within 60
expect obj Body.x < -4.55
expect obj Body.x > -4.56
until field Pointssensor.Triggercheck.isright == true within 60
tap Right
expect obj Points2.x == -4.5577
expect obj Points2.z == 392.0945
expect obj Obstacle2.active == false
# Back onto the main line, and on along it.
until obj Body.z > 600 within 60
expect obj Body.x > -0.01
expect obj Body.x < 0.01
expect obj Obstacle1.active == false
SCRIPT

run passing_without_a_throw <<SCRIPT
$drive
until field Pointssensor.Triggercheck.isleft == true within 30
# Without a throw the train runs straight on into the blocked spur, where the obstacle that an
# unthrown junction leaves in the way crashes it; the movable piece stays out of line.
until flag crashcheck.iscrashed == true within 60
expect obj Body.x == 0
expect obj Obstacle1.active == true
expect obj Points1.x == -2.5
seconds 20
expect obj Body.z < 281
expect obj Body.x == 0
expect obj Tyre1.speed == 0
SCRIPT

# The points lever: its knob "Controller" rests at x 0.18, y 0.1 (pixel 230.4, 72); it throws
# left below 0.1 (128 px) and right above 0.26 (332.8 px); its band is y 0.05 to 0.15 (36 to 108
# px) and x up to 0.4 (512 px), inside the lever's touch area (x 25.6 to 537.6, y 0 to 144).
run points_lever <<SCRIPT
until time > 3.05
# In the first 4 s nothing springs back: a knob let go off its rest stays where it is.
touch begin 2 230 72
frames 1
touch move 2 160 72
frames 1
expect obj Controller.x == 0.125
expect field Pointslever.Drag2.ishold == true
touch end 2 160 72
frames 1
expect field Pointslever.Drag2.ishold == false
expect obj Controller.texture == "Previoustexture"
until time > 3.9
expect obj Controller.x == 0.125
# From 4 s on it springs back to where it rested at the start.
until time > 7
expect obj Controller.x == 0.18
$drive
until field Pointssensor.Triggercheck.isleft == true within 30
# Just right of the left mark nothing is thrown; the first moved frame past it throws.
touch begin 3 230 72
frames 1
touch move 3 132 72
frames 1
expect obj Points1.x == -2.5
expect field Pointssensor.Triggercheck.isleft == true
touch move 3 126 72
frames 1
expect obj Points1.x == 0
expect obj Obstacle1.active == false
expect field Pointssensor.Triggercheck.isleft == false
# Held at the end, later moved frames throw nothing more; the knob stops at 0.07.
touch move 3 40 72
frames 1
expect obj Controller.x == 0.07
expect obj Points2.x == -2.0577
touch end 3 40 72
frames 1
until field Pointssensor.Triggercheck.isright == true within 60
touch begin 4 230 72
frames 1
touch move 4 330 72
frames 1
expect obj Points2.x == -2.0577
touch move 4 336 72
frames 1
expect obj Points2.x == -4.5577
expect obj Obstacle2.active == false
expect field Pointssensor.Triggercheck.isright == false
touch end 4 336 72
frames 1
# A finger that leaves the band upwards ends the drag: it moves the knob no more, and the knob
# springs back.
touch begin 5 230 72
frames 1
touch move 5 200 72
frames 1
expect obj Controller.x == 0.15625
touch move 5 200 116
frames 1
expect field Pointslever.Drag2.ishold == false
touch move 5 300 72
frames 1
expect obj Controller.x > 0.15625
expect obj Controller.x < 0.18
seconds 3
expect obj Controller.x == 0.18
touch end 5 300 72
# So does one that goes past x 0.4.
touch begin 6 230 72
frames 1
touch move 6 520 72
frames 1
expect field Pointslever.Drag2.ishold == false
expect obj Controller.x == 0.29
touch end 6 520 72
SCRIPT
finish
