# A new player's first drive: the test track opens with train 1, its cars and back sensor, and a
# stop driven into zone 1 through the lever's flags is counted.
source "$(dirname "$0")/support/lib.sh"

run_script first 'frames 2
expect scene == "Testtrack"
expect flag Menu.Trainnumber == 1
expect obj Bogie1.active == true
expect obj Backsensor.active == true
expect obj Stops1.active == true
set Drag.Isbrake false
set Drag.diffvalue 0.2
until obj Frontsensor.z > 671.8 within 60
set Drag.Isbrake true
until obj Tyre1.speed < 5 within 20
set Drag.Isbrake false
set Drag.diffvalue 0
until flag Move.finishcount == 1 within 60
expect flag Backcheck.Backname == "Backcheck1"
expect flag crashcheck.iscrashed == false
' --scene Testtrack --data-dir "$WORK/d"
expect_code first 0

finish
