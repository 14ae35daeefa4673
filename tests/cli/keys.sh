#!/usr/bin/env bash
# The keyboard drives the on-screen controls as a finger does: Up and Down (W, S) move the speed
# lever's knob, Space presses the brake button, Left and Right (A, D) the points buttons.
source "$(dirname "$0")/support/lib.sh"
# run NAME ARGS...: the script on standard input at 1280 x 720, which must pass.
run() {
  run_script "$1" - --screen 1280x720 "${@:2}"
  expect_code "$1" 0
}

# The lever: a press is a step of 0.02; held, it moves on at 0.2 a second after 0.3 s; the knob
# goes with it on the screen.
run lever_keys --scene Screentest <<'SCRIPT'
frames 2
key down up
frames 1
key up up
frames 3
expect flag Drag.diffvalue == 0.02
expect obj Accel.y == 0.16
expect flag Drag.Isbrake == false
key down w
seconds 1
key up w
frames 3
# 0.02 from the press before, 0.02 for this press, 0.7 s at 0.2 a second.
expect flag Drag.diffvalue > 0.175
expect flag Drag.diffvalue < 0.19
expect obj Accel.y > 0.315
# Held past the top, the lever stays at its top stop.
key down up
seconds 2
key up up
frames 3
expect flag Drag.diffvalue == 0.2
expect obj Accel.y == 0.34
# Space: the brake button, the strong brake, the knob at the bottom.
key down space
frames 2
expect flag Drag.Isbrake == true
expect flag Drag.Issteambrake == true
expect obj Accel.y == 0.14
key up space
frames 2
# Down from the bottom stop keeps the lever braked; a touch of the lever by a key turns the
# strong brake into the ordinary one, as a finger's does.
key down s
frames 1
key up s
frames 3
expect flag Drag.Isbrake == true
expect flag Drag.Issteambrake == false
expect obj Accel.y == 0.14
SCRIPT

# The points buttons by key, after a junction volume, on Junctiontest.
run points_keys --scene Junctiontest <<'SCRIPT'
# The level flow keeps the controls hidden for the first 3 s.
until time > 3.05
key down left
frames 2
key up left
frames 2
expect obj Points1.x == -2.5
key down up
seconds 1
key up up
until field Pointssensor.Triggercheck.isleft == true within 30
key down left
frames 2
expect obj Points1.x == 0
expect obj Obstacle1.active == false
key up left
until field Pointssensor.Triggercheck.isright == true within 60
key down d
frames 2
key up d
expect obj Points2.x == -4.5577
SCRIPT

# Escape presses the pause button, which the level draws in its GUI pass, and then the pause
# menu's own close button (Start on a controller is bound to the same).
run pause_key --scene Refereetest <<'SCRIPT'
until time > 3.5
key down escape
frames 2
key up escape
expect flag Leveltarget.ispaused == true
seconds 1.2
expect timescale == 0
frames 30
key down escape
frames 2
key up escape
frames 2
expect flag Leveltarget.ispaused == false
expect timescale == 1
SCRIPT
finish
