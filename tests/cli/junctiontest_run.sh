#!/usr/bin/env bash
# Junctiontest driven from its start as a player drives it, through the on-screen controls at
# 1280 x 720 (the lever by a finger, the points buttons, the brake button), meeting each piece in
# turn: the two junctions, the other train set off by its trigger, the junction tutorial, the
# rockfall, the fail zone, the other-train and brake tutorials, and the station, where train 1's
# passengers walk off and train 2's wagon is swapped and a loaded one placed. Train 1 then drives
# on into the carriage that stands past the station.
#
# Places, world z (the main line runs at x 0 from z 444.1889): the other train's trigger 504.19
# (the train waits at 544.19 on its own line at x 6 and runs to 1044.19), the junction tutorial
# 644.19, the rockfall's trigger 734.19 (rocks beside the line at x -7.5 and less), the fail zone
# 864.19 (6 m deep), the other-train tutorial 964.19, the brake tutorial 1144.19, the front of
# stop zone 1 1444.19 (its border volume 10 m on), the carriage 1544.19 (10 m long).
source "$(dirname "$0")/support/lib.sh"


# From the start to the stop at the station, with the checks of every piece on the way.
route() {
  cat <<SCRIPT
# The level flow keeps the controls hidden for the first 3 s.
until time > 3.05
$(lever_to 150)
expect flag Drag.Isbrake == false
# The left junction, thrown by its button once its volume offers it.
expect obj Points1.x == -2.5
until field Pointssensor.Triggercheck.isleft == true within 60
tap Left
expect obj Points1.x == 0
expect obj Obstacle1.active == false
# The right junction back onto the main line.
until field Pointssensor.Triggercheck.isright == true within 60
tap Right
expect obj Points2.x == -4.5577
expect obj Obstacle2.active == false
until obj Body.z > 470 within 60
expect obj Body.x > -0.01
expect obj Body.x < 0.01
# The other train waits until the player's train reaches its trigger, then runs on its own line.
until obj Frontsensor.z > 500 within 30
expect obj Othertrain.z == 544.1889
until obj Othertrain.z > 545 within 5
expect obj Othertrain.x == 6
# The junction tutorial: a second after its volume game time creeps, with its hint shown.
expect obj Turntrack.alpha == 0
until obj Helptrigger.active == false within 60
expect timescale == 1
seconds 1.05
expect timescale == 0.05
expect obj Turntrack.alpha > 0.45
timescale 1
# The rockfall: the rocks drop as the train passes the trigger, and land beside the line.
until obj Frontsensor.z > 729 within 30
expect obj Rock2.y == 8
until obj Rock2.y < 7.5 within 2
seconds 4
expect obj Rock2.y < 1.5
expect obj Rock2.x < -7
expect obj Rock4.y < 1.5
expect obj Rock4.x < -7
expect flag crashcheck.iscrashed == false
# The other-train tutorial: a second after its volume game time stops, with its hint shown.
expect obj Traintrack.alpha == 0
until obj Traintrigger.active == false within 60
frames 59
expect timescale == 1
frames 2
expect timescale == 0
expect obj Traintrack.alpha == 0.5
timescale 1
# The brake tutorial: the same, with its hint and the finger.
until obj Braketrigger.active == false within 60
frames 59
expect timescale == 1
frames 2
expect timescale == 0
expect obj Brake.alpha == 0.5
expect obj Finger1.alpha > 0.3
timescale 1
# The station: the brake button 80 m before the stop zone, then the lever's first notch to coast
# in; the tyre locks in the zone and the stop is counted.
until obj Frontsensor.z > 1364 within 60
tap Brakes
expect flag Drag.Issteambrake == true
until obj Tyre1.speed < 5 within 20
$(lever_to 102)
expect flag Drag.Isbrake == false
until flag Move.finishcount == 1 within 60
expect obj Frontsensor.z > 1444.19
expect obj Frontsensor.z < 1454.19
expect flag Move.iscrashed == false
expect flag crashcheck.iscrashed == false
# The other train has run its path once and stands at its end.
expect obj Othertrain.z > 1043.5
expect obj Othertrain.z < 1044.2
# The crane lifts the goods at the first counted stop, whichever the train.
until obj Goodscrate1.y > 4.9 within 2
expect field Goodscrate1.Goods.islifted == true
SCRIPT
}

# Train 1: its passengers walk off towards the station house and are gone 4 s later; it hands over
# no wagon. After the dwell it drives on at full lever into the carriage past the station.
run_script passengers "set Menu.Trainnumber 1
load Junctiontest
$(route)
expect obj Cargo.active == false
expect obj Walker1a.active == true
expect field Walker1a.ClipPlayer.playing == \"Z_SUIT2\"
expect obj Walker1a.z > 1416.19
expect obj Walker1c.active == true
seconds 4.5
expect obj Walker1a.active == false
expect obj Walker1b.active == false
expect obj Walker1c.active == false
until flag Move.changecamera == false within 10
$(lever_to 250)
expect flag Drag.diffvalue == 0.2
expect obj Carriage.y == 1.8
# The fail zone past the station reports the run lost, without a crash; the level flow hides the
# controls, and the train runs on as its lever was. The reports are printed there and 20 m on
# (the caller compares them).
expect field Leveltarget.Leveltarget.checkcrashcalls == 0
until field Leveltarget.Leveltarget.checkcrashcalls > 0 within 60
expect obj Frontsensor.z > 1500
expect obj Frontsensor.z < 1508
print field Leveltarget.Leveltarget.checkcrashcalls
until obj Frontsensor.z > 1525 within 10
print field Leveltarget.Leveltarget.checkcrashcalls
expect flag crashcheck.iscrashed == false
until flag crashcheck.iscrashed == true within 30
expect obj Frontsensor.z > 1538
expect obj Frontsensor.z < 1541
frames 3
expect obj Explosion.particles > 50
expect obj Explosion.playing == true
expect obj Crashsoundobj.playing == true
print field Leveltarget.Leveltarget.checkcrashcalls
until obj Carriage.y > 2.5 within 1
seconds 8
expect obj Tyre1.speed < 0.1
quit" --scene Blank --screen 1280x720 --data-dir "$WORK/data"
expect_code passengers 0
# The reports of a lost run: at the fail zone, after it, after the crash.
reports=$(tr '\n' ' ' <"$WORK/passengers.out")
read -r at_zone after_zone after_crash <<<"$reports"
((code != 0)) || [[ ${at_zone:-0} -gt 0 && $after_zone == "$at_zone" && $after_crash -eq $((at_zone + 1)) ]] ||
  fail "passengers: reports of a lost run at the fail zone, after it and after the crash: $reports"

# Train 2: its first wagon is emptied at the stop and a loaded one stands at the transfer point on
# the siding; the passengers are not there for a goods train.
run_script goods "set Menu.Trainnumber 2
load Junctiontest
$(route)
expect obj Walker1a.active == false
until obj Wagon1.active == false within 2
expect obj Emptywagon1.active == true
expect obj Wagon2.active == true
expect obj Stationwagon2.x == 6.5
expect obj Stationwagon2.z == 1424.1889
quit" --scene Blank --screen 1280x720 --data-dir "$WORK/data"
expect_code goods 0

finish
