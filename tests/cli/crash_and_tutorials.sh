#!/usr/bin/env bash
# A scripted run down the crash test line, read the way a script reads it: the brake tutorial
# stops game time a second after its volume, the junction tutorial slows it to 0.05, the fail zone
# reports the loss without a crash, the obstacle crashes the train with an explosion whose
# particles fly, and a reload drives again.
source "$(dirname "$0")/support/lib.sh"

run_script run 'frames 2
set Drag.Isbrake false
set Drag.diffvalue 0.2
until obj Braketrigger.active == false within 30
expect timescale == 1
frames 59
expect timescale == 1
frames 2
expect timescale == 0
timescale 1
until obj Helptrigger.active == false within 30
seconds 1.05
expect timescale == 0.05
timescale 1
until timescale == 0 within 30
timescale 1
until field Leveltarget.Leveltarget.checkcrashcalls > 0 within 30
expect flag crashcheck.iscrashed == false
until flag crashcheck.iscrashed == true within 30
frames 3
expect obj Explosion.particles > 50
expect obj Explosion.playing == true
expect obj Crashsoundobj.playing == true
load Crashtest
frames 2
expect flag crashcheck.iscrashed == false
expect obj Braketrigger.active == true
set Drag.Isbrake false
set Drag.diffvalue 0.2
seconds 2
expect obj Tyre1.speed > 1
quit' --scene Crashtest --data-dir "$WORK/data"
expect_code run 0
finish
