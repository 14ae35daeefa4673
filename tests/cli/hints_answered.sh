#!/usr/bin/env bash
# The tutorial hints are answered by doing what they teach, by any way in, and a hint that has
# gone never leaves the game slowed. In level 1: the lever hint slows the game to a tenth until a
# key moves the lever; a lever hint nobody answers lets go once it has faded from sight; the brake
# button pressed in the second between the brake volume and its stop means the game never stops.
source "$(dirname "$0")/support/lib.sh"

# The lever hint, answered by the Up key: time back at 1, the hint moved away, its finger off.
run_script key_answers "load Level1
until timescale == 0.1 within 10
key down up
frames 2
key up up
frames 2
expect timescale == 1
expect obj Speedlever.x == 100
expect obj Finger.active == false
quit" --scene Blank
expect_code key_answers 0

# Nobody answers: the hint fades out on its own (its second fade's delay runs ten times slower),
# and the game goes on at 1 the moment it is out of sight.
run_script fades "load Level1
until timescale == 0.1 within 10
until obj Speedlever.alpha == 0 within 30
frames 2
expect timescale == 1
quit" --scene Blank
expect_code fades 0

# The brake hint: driven into its volume, then the brake button pressed by key at once. The stop
# asked for a second later belongs to a hint that has gone.
run_script early_brake "load Level1
until timescale == 0.1 within 10
key down up
frames 2
key up up
set Drag.Isbrake false
set Drag.diffvalue 0.2
until obj Braketrigger.active == false within 60
frames 3
key down space
frames 2
key up space
seconds 2
expect timescale == 1
expect obj Brake.x == 100
quit" --scene Blank
expect_code early_brake 0

# Level 2: points set on the junction's advice, before its hint's volume, answer the hint before
# it comes. It never shows and the game never slows for it.
run_script set_before "load Level2
seconds 4
key down up
frames 2
key up up
until obj Junctionadvice.text != \"\" within 90
tap Left
seconds 5
expect timescale == 1
expect obj Turntrack.alpha == 0
quit" --scene Blank
expect_code set_before 0

# Escape over level 1's brake hint, which holds the game at 0: the pause menu still comes in and
# stops the game (on the frames' own time), closes, and the hint holds the game until the brake is
# used.
run_script pause_over_brake_hint "load Level1
until timescale == 0.1 within 10
key down up
seconds 0.5
key up up
until timescale == 0 within 60
key down escape
key up escape
frames 80
expect flag Leveltarget.ispaused == true
expect obj PauseBox.alpha == 1
expect obj Close.y == 0.695
tap Close
frames 20
expect flag Leveltarget.ispaused == false
expect obj Close.y == -1.5
expect timescale == 0
key down space
frames 2
key up space
frames 5
expect timescale == 1
quit" --scene Blank
expect_code pause_over_brake_hint 0

finish
