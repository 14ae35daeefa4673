#!/usr/bin/env bash
# The speed lever and brake button of the driving HUD in Screentest, driven by scripted touches
# at 1280 x 720; then the screen-width sizing at other --screen sizes.
source "$(dirname "$0")/support/lib.sh"
# run NAME SIZE: the script on standard input on Screentest at SIZE, which must pass.
run() {
  run_script "$1" - --scene Screentest --screen "$2"
  expect_code "$1" 0
}

# The lever's panel covers x 1100.8 to 1240.8 and y 72 to 312, its touch area x 1060.8 to 1280.8
# and y 0 to 432; the brake button x 921.6 to 1041.6, y 72 to 192; the knob's stops are 0.14 and
# 0.34 (y 100.8 and 244.8).
run lever 1280x720 <<'SCRIPT'
frames 2
expect flag Drag.Isbrake == true
expect flag Drag.Issteambrake == false
expect flag Drag.diffvalue == 0
expect obj Basetexturebackground.texture == "Brake"
# A touch on the lever holds it; the knob does not move until the finger does.
touch begin 1 1170 110
frames 1
expect field Leverarea.Drag.ishold == true
expect obj Accel.y == 0.14
expect flag Drag.Isbrake == true
# Up to the top (above the top stop): the full lever, the brake released.
touch move 1 1170 300
frames 1
expect flag Drag.diffvalue == 0.2
expect flag Drag.Isbrake == false
expect obj Accel.y == 0.34
expect obj Basetexturebackground.texture == "Accelarate"
# Below the top: the position's value, 200/720 - 0.14.
touch move 1 1170 200
frames 1
expect flag Drag.diffvalue == 0.1377778
touch end 1 1170 200
frames 1
expect field Leverarea.Drag.ishold == false
# The brake button: the strong brake, the knob at the bottom stop, diffvalue kept.
touch begin 2 980 130
frames 1
expect flag Drag.Isbrake == true
expect flag Drag.Issteambrake == true
expect obj Accel.y == 0.14
expect obj Basetexturebackground.texture == "Brake"
expect flag Drag.diffvalue == 0.1377778
touch end 2 980 130
frames 1
# A new touch on the lever turns the strong brake into the normal one.
touch begin 3 1170 150
frames 1
expect flag Drag.Issteambrake == false
expect flag Drag.Isbrake == true
touch move 3 1170 216
frames 1
expect obj Accel.y == 0.3
# Sliding out of the lever freezes the knob.
touch move 3 1000 400
frames 1
expect obj Accel.y == 0.3
touch move 3 1170 180
frames 1
expect obj Accel.y == 0.25
# A lift-off outside leaves the drag holding: another finger moving inside moves the knob.
touch move 3 1000 400
frames 1
touch end 3 1000 400
frames 1
expect field Leverarea.Drag.ishold == true
touch begin 4 1000 450
frames 1
touch move 4 1170 144
frames 1
expect obj Accel.y == 0.2
expect flag Drag.Isbrake == false
# A tap on the brake button by name (the pointer as touch 0).
tap Brakes
expect flag Drag.Issteambrake == true
expect obj Accel.y == 0.14
SCRIPT

# Quick flicks whose fingers overshoot the lever's panel: the first move already lies beyond the
# panel's end (above, to the side, below), and the finger lifts off further out still.
run lever_flicks 1280x720 <<'SCRIPT'
frames 2
touch begin 1 1152 100
frames 1
touch move 1 1165 380
frames 1
touch end 1 1170 520
frames 1
expect flag Drag.diffvalue == 0.2
expect flag Drag.Isbrake == false
expect obj Accel.y == 0.34
touch begin 2 1152 240
frames 1
touch move 2 1262 60
frames 1
expect obj Accel.y == 0.14
expect flag Drag.Isbrake == true
touch move 2 1255 330
frames 1
touch end 2 1250 400
frames 1
expect flag Drag.diffvalue == 0.2
expect flag Drag.Isbrake == false
touch begin 3 1160 240
frames 1
touch move 3 1140 30
frames 1
touch end 3 1140 0
frames 1
expect flag Drag.diffvalue == 0
expect flag Drag.Isbrake == true
expect obj Accel.y == 0.14
expect field Leverarea.Drag.ishold == false
# The brake button's top right corner still belongs to the button alone.
touch begin 4 1040 190
frames 1
expect flag Drag.Issteambrake == true
expect field Leverarea.Drag.ishold == false
SCRIPT

probe() {
  run "probe_$1" "$1" <<SCRIPT
frames 1
expect obj Probe.rect.x == 0
expect obj Probe.rect.y == 0
expect obj Probe.rect.w == $2
expect obj Probe.rect.h == $3
expect obj Probe.inset.w == $2
SCRIPT
}
probe 1920x1080 300 150
probe 640x480 100 50
probe 1280x720 200 100
probe 1280x1600 200 100

run text_sizes 1000x700 <<'SCRIPT'
frames 1
print obj Text35.fontsize
print obj Text40.fontsize
print obj Text50.fontsize
SCRIPT
out=$(cat "$WORK/text_sizes.out")
[ "$(echo $out)" = "28 25 20" ] || fail "text sizes on 1000 px: $out"
finish
