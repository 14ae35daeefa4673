#!/usr/bin/env bash
# The camera volumes beside the test track meet the train's camera sensor as it drives: the
# showcase volume on the first straight starts a showcase view (4 or 5) that ends after its
# seconds; past the first stop the tunnel's two ends mark the train in and out of it; the run-in
# volume further on marks the near finish.
source "$(dirname "$0")/support/lib.sh"

run_script volumes 'frames 2
set Drag.Isbrake false
set Drag.diffvalue 0.2
expect flag Camcheck.issubway == false
until flag camfollow.camview >= 4 within 60
expect flag camfollow.camview <= 5
until flag camfollow.camview < 4 within 6
until obj Frontsensor.z > 671.8 within 60
set Drag.Isbrake true
until obj Tyre1.speed < 5 within 20
set Drag.Isbrake false
set Drag.diffvalue 0
until flag Move.finishcount == 1 within 60
until flag Move.changecamera == false within 30
set Drag.diffvalue 0.2
until flag Camcheck.issubway == true within 60
expect obj Frontsensor.z > 760
until flag Camcheck.issubway == false within 60
expect obj Frontsensor.z > 880
expect flag Camcheck.isnearfinish == false
until flag Camcheck.isnearfinish == true within 120
' --scene Testtrack --data-dir "$WORK/d"
expect_code volumes 0
finish
