#!/usr/bin/env bash
# Cargo and props through the real program: train 2 driven into stop 1 of Cargotest, where the
# stop is counted, handed to the cargo handling by the level flow, wagon 1 is emptied, a loaded
# wagon stands at the first transfer point and the crane lifts the goods; train 1 at the same stop
# swaps and places nothing, and its first passengers walk off. Cargofaults reports each bad piece
# on one line naming the scene and the object, and runs on.
source "$(dirname "$0")/support/lib.sh"

drive_to_stop1='frames 2
set Drag.Isbrake false
set Drag.diffvalue 0.2
until obj Frontsensor.z > 150 within 60
set Drag.Isbrake true
until obj Tyre1.speed < 5 within 20
set Drag.Isbrake false
set Drag.diffvalue 0
until flag Move.finishcount == 1 within 60
'

run_script goods "set Menu.Trainnumber 2\nload Cargotest\n${drive_to_stop1}expect obj Wagon1.active == true
until obj Goodscrate1.y > 4.9 within 2
expect field Goodscrate1.Goods.islifted == true
until obj Wagon1.active == false within 2
expect obj Emptywagon1.active == true
expect obj Wagon2.active == true
expect obj Stationwagon2.x == 6.5
expect obj Walker1a.active == false
expect flag crashcheck.iscrashed == false
quit" --scene Blank
expect_code goods 0

run_script passengers "set Menu.Trainnumber 1\nload Cargotest\n${drive_to_stop1}frames 1
expect obj Walker1a.active == true
expect field Walker1a.ClipPlayer.playing == \"Z_SUIT2\"
expect obj Walker2a.active == true
seconds 4.5
expect obj Walker1a.active == false
expect obj Walker2a.active == true
expect obj Cargo.active == false
expect field Goodscrate1.Goods.islifted == true
quit" --scene Blank
expect_code passengers 0
[[ $(grep -c "Stationwagon" "$WORK/passengers.out") -eq 0 ]] || fail "passengers: a wagon was placed"

run_script faults "set Menu.Trainnumber 2\nframes 30\nexpect obj Stuckcart.x == -8\nquit" --scene Cargofaults
expect_code faults 0
expect_in faults "$WORK/faults.err" 'Cargofaults: Goodstransfer on "Cargo" finds no transfer point'
expect_in faults "$WORK/faults.err" 'Cargofaults: Loopmove on "Stuckcart" has no waypoints'
expect_in faults "$WORK/faults.err" 'Cargofaults: traintrigger on "Lonetrigger" has no train'
# The scene has a referee but no HUD, which the referee reports on lines of its own.
expect_in faults "$WORK/faults.err" 'Cargofaults: Leveltarget on "Leveltarget" finds no "Levelfail"'
[[ $(grep -vc 'Cargofaults: Leveltarget on' "$WORK/faults.err") -eq 3 ]] ||
  fail "faults: one line each, got: $(cat "$WORK/faults.err")"

finish
