#!/usr/bin/env bash
# The level referee through the real program. On Refereetest (90 s, complete at stop 2, a rock
# after it, the fail screen stood in for by a Counter on "Levelfail"): the opening delay, the
# countdown and the time-out, the clock standing at a stop, the goods at stop 1 and the completion
# at stop 2, every way of losing the run starting one failure routine. On copies of Crashtest named
# as levels 1 to 4 (its hint volumes in a row): the pause menu and the hints of each level. The
# copies and the placeholder result and menu scenes live in a copy of the content folder.
source "$(dirname "$0")/support/lib.sh"

CONTENT=$WORK/content
copy_content "$CONTENT"
for n in 1 2 3; do cp "$CONTENT/scenes/Crashtest.json" "$CONTENT/scenes/Level$n.json"; done
# Level 4 has a stand-in fail screen that counts its first frames.
sed 's/{"name": "Leveltarget",/{"name": "Levelfail", "components": [{"class": "Counter"}]},\n  &/' \
  "$CONTENT/scenes/Crashtest.json" >"$CONTENT/scenes/Level4.json"
for s in Levelcomplete Menu; do
  [[ -e $CONTENT/scenes/$s.json ]] || cp "$CONTENT/scenes/Blank.json" "$CONTENT/scenes/$s.json"
done
run() { run_script "$@" --content "$CONTENT"; }

# The pause button's centre, in script pixels (from the bottom left), at 1280 x 720.
PAUSE='1228 667'
LT='field Leveltarget.Leveltarget'

# Opening: for 3 s only the background is drawn; then 01:27, rounded up, counting down; at zero
# the run is lost, 00:00 drawn once, the fail screen on 0.5 s later with the time scale back at 1.
run timer "frames 2
expect pref isLevelCompleted == \"false\"
expect pref isLevelFailed == \"false\"
expect obj Controls.x == 10
seconds 2.9
expect $LT.starttimer == false
expect $LT.timerdraws == 0
until $LT.starttimer == true within 1
frames 1
expect $LT.text == \"01:27\"
expect obj Controls.x == 0
seconds 1
expect $LT.text == \"01:26\"
timescale 10
until flag crashcheck.iscrashed == true within 20
expect $LT.text == \"00:00\"
expect $LT.roundedRestSeconds == 0
print $LT.timerdraws
expect field Levelfail.Counter.FirstFrames == 0
expect obj Controls.x == 10
seconds 0.1
expect timescale == 1
frames 30
print $LT.timerdraws
expect field Levelfail.Counter.FirstFrames == 1
expect $LT.checkcrashcalls == 1
quit" --scene Refereetest
expect_code timer 0
draws=($(cat "$WORK/timer.out"))
[[ ${#draws[@]} -eq 2 && ${draws[0]} == "${draws[1]}" ]] || fail "timer: the timer was drawn after the time-out: ${draws[*]}"

# Two stops with train 2: the clock stands while the train stands at stop 1, whose goods move
# while the level goes on; stop 2 completes it: the key, the brake, the controls away, the
# unrounded rest kept, and the result scene 5 s later.
stop_at() {  # drive on, brake before the zone that starts at $1 and coast in until stop $2 counts
  printf '%s\n' "set Drag.Isbrake false" "set Drag.diffvalue 0.2" "until obj Frontsensor.z > $(($1 - 50)) within 60" \
    "set Drag.Isbrake true" "until obj Tyre1.speed < 5 within 20" "set Drag.Isbrake false" "set Drag.diffvalue 0" \
    "until flag Move.changecamera == true within 60"
}
run stops "set Menu.Trainnumber 2
load Refereetest
frames 2
$(stop_at 200 1)
print $LT.restSeconds
seconds 1
print $LT.restSeconds
until flag Move.finishcount == 1 within 10
frames 20
expect obj Wagon1.active == false
expect obj Emptywagon1.active == true
expect pref isLevelCompleted == \"false\"
until flag Move.changecamera == false within 10
frames 2
print $LT.restSeconds
$(stop_at 400 2)
until pref isLevelCompleted == \"true\" within 10
print $LT.Finishedtime
print $LT.restSeconds
expect flag Drag.Isbrake == true
expect obj Controls.x == 10
expect obj Emptywagon2.active == true
seconds 4.9
expect scene == \"Refereetest\"
until scene == \"Levelcomplete\" within 0.2
expect flag Leveltarget.islevelcomplete == true
expect pref isLevelFailed == \"false\"
quit" --scene Blank
expect_code stops 0
mapfile -t v <"$WORK/stops.out"
if [[ ${#v[@]} -eq 5 ]]; then
  [[ ${v[0]} == "${v[1]}" ]] || fail "stops: the clock ran while the train stood at stop 1: ${v[0]} then ${v[1]}"
  awk -v a="${v[1]}" -v b="${v[2]}" 'BEGIN { exit !(b < a) }' || fail "stops: the clock did not go on after stop 1"
  [[ ${v[3]} == "${v[4]}" ]] || fail "stops: Finishedtime ${v[3]} is not the rest ${v[4]} at completion"
  awk -v f="${v[3]}" 'BEGIN { exit !(f != int(f)) }' || fail "stops: Finishedtime ${v[3]} was rounded"
else
  fail "stops: printed ${#v[@]} values: ${v[*]}"
fi

# Full speed through stop 1: the overrun reports the loss, the failed confirmation after it raises
# the crash flag; one failure routine, one fail screen. Until the flag, the timer is still drawn
# over the fail screen.
run overrun "set Menu.Trainnumber 2
load Refereetest
frames 2
set Drag.Isbrake false
set Drag.diffvalue 0.2
until $LT.checkcrashcalls == 1 within 60
expect flag crashcheck.iscrashed == false
seconds 0.6
expect field Levelfail.Counter.FirstFrames == 1
expect obj Controls.x == 10
print $LT.timerdraws
frames 10
print $LT.timerdraws
until flag crashcheck.iscrashed == true within 5
seconds 1
expect field Levelfail.Counter.FirstFrames == 1
expect $LT.checkcrashcalls == 1
quit" --scene Blank
expect_code overrun 0
draws=($(cat "$WORK/overrun.out"))
[[ ${#draws[@]} -eq 2 && ${draws[1]} -gt ${draws[0]} ]] || fail "overrun: the timer was not drawn after the overrun: ${draws[*]}"

# Down the crash line as level 4 (no hints of its own, the fail screen stood in for): the fail
# zone, then a crash into the rock. One failure routine (the time scale set after it stays), one
# fail screen, and over it the timer and the pause button while the crash flag is down.
run lost "load Level4
frames 2
set Drag.Isbrake false
set Drag.diffvalue 0.2
until timescale == 0 within 30
timescale 1
until timescale == 0.05 within 30
timescale 1
until timescale == 0 within 30
timescale 1
until $LT.checkcrashcalls > 0 within 30
expect flag crashcheck.iscrashed == false
print $LT.checkcrashcalls
seconds 0.6
expect timescale == 1
expect field Levelfail.Counter.FirstFrames == 1
print $LT.timerdraws
frames 10
print $LT.timerdraws
screenshot $WORK/failzone.png
timescale 0.5
until flag crashcheck.iscrashed == true within 30
print $LT.checkcrashcalls
seconds 2
expect timescale == 0.5
expect field Levelfail.Counter.FirstFrames == 1
quit" --scene Blank
expect_code lost 0
v=($(cat "$WORK/lost.out"))
[[ ${#v[@]} -eq 4 && ${v[2]} -gt ${v[1]} ]] || fail "lost: the timer was not drawn after the fail zone: ${v[*]}"
[[ ${#v[@]} -eq 4 && ${v[3]} -gt ${v[0]} ]] || fail "lost: the crash did not report the loss again: ${v[*]}"

# A stop confirmation that fails raises only the crash flag; that alone starts the failure.
run confirmation "frames 2
set crashcheck.iscrashed true
frames 1
expect $LT.isonetime == true
expect $LT.checkcrashcalls == 0
seconds 0.6
expect field Levelfail.Counter.FirstFrames == 1
quit" --scene Refereetest
expect_code confirmation 0

# Time that ran out while the menu was open (what its opening second runs on) ends the run the
# moment the timer is drawn again, however far below zero it went, showing 00:00.
run paused_timeout "seconds 3.5
tap $PAUSE
seconds 1.2
expect timescale == 0
setfield Leveltarget.Leveltarget.targetseconds -4.5
frames 1
expect flag crashcheck.iscrashed == false
tap Close
frames 1
expect flag crashcheck.iscrashed == true
expect $LT.text == \"00:00\"
quit" --scene Refereetest
expect_code paused_timeout 0

# The pause menu: it slides in, time stops 1 s later; Close resumes; a Close within that second
# drops the freeze; Restart reloads the level as LEVEL1 with time at 1; Home loads the menu. It
# opens over the lever hint as well, in the frames' own time though the hint holds the game at a
# tenth, and the hint holds the game again once it closes.
run pause "load LEVEL1
frames 1
expect scene == \"Level1\"
frames 1
expect flag Leveltarget.currentlevel == 1
until timescale == 0.1 within 10
tap $PAUSE
frames 2
expect flag Leveltarget.ispaused == true
frames 70
expect timescale == 0
expect obj Close.y == 0.695
tap Close
frames 20
expect flag Leveltarget.ispaused == false
expect timescale == 0.1
expect obj Speedlever.alpha == 0.5
tap Speedlever
expect timescale == 1
frames 30
tap $PAUSE
expect flag Leveltarget.ispaused == true
expect obj Controls.x == 10
seconds 0.9
expect timescale == 1
frames 10
expect timescale == 0
expect obj PauseTitle.y == 0.68
expect obj PauseRestart.y == 0.55
expect obj Close.y == 0.695
expect obj PauseBox.alpha == 1
screenshot $WORK/menu.png
tap Close
expect timescale == 1
expect flag Leveltarget.ispaused == false
expect obj Controls.x == 0
frames 30
expect obj Close.y == -1.5
expect obj PauseBox.alpha == 0
tap $PAUSE
seconds 0.4
tap Close
seconds 1.5
expect timescale == 1
expect flag Leveltarget.ispaused == false
tap $PAUSE
frames 70
expect timescale == 0
tap PauseRestart
frames 1
expect scene == \"Level1\"
expect time < 0.1
expect timescale == 1
expect flag Leveltarget.ispaused == false
frames 2
tap $PAUSE
frames 70
tap PauseHome
frames 1
expect scene == \"Menu\"
expect timescale == 1
quit" --scene Blank
expect_code pause 0

# Level 1: the lever hint shows, time slows to 0.1 5 s in, a touch on it restores time and sends
# it and its finger away; the brake tutorial stops time until the brake hint is touched.
run level1 "load Level1
frames 2
seconds 3
expect obj Speedlever.x == -1
until obj Speedlever.x == 0.1 within 5
expect timescale == 0.1
expect obj Speedlever.alpha == 0.5
seconds 1.5
expect obj Finger.alpha == 0.4
tap Speedlever
expect timescale == 1
expect obj Speedlever.x == 100
expect obj Finger.active == false
set Drag.Isbrake false
set Drag.diffvalue 0.2
until timescale == 0 within 30
frames 30
expect timescale == 0
tap Brake
expect timescale == 1
expect obj Brake.x == 100
expect obj Finger1.active == false
quit" --scene Blank
expect_code level1 0

# Levels 2 and 3: the junction hint and the other-train hint, each touched away; the first leaves
# with its fingers, the second stays where it is, faded out. (The brake tutorial, not theirs, is
# let go by hand.)
past_brake='frames 2
set Drag.Isbrake false
set Drag.diffvalue 0.2
until timescale == 0 within 30'
run level2 "load Level2
$past_brake
tap Brake
expect timescale == 0
timescale 1
until timescale == 0.05 within 30
frames 30
tap Turntrack
expect timescale == 1
expect obj Turntrack.x == 100
expect obj Finger.active == false
expect obj Finger1.active == false
quit" --scene Blank
expect_code level2 0
run level3 "load Level3
$past_brake
timescale 1
until timescale == 0.05 within 30
timescale 1
until timescale == 0 within 30
frames 70
tap Traintrack
expect timescale == 1
frames 30
expect obj Traintrack.x == 0.25
expect obj Traintrack.alpha == 0
quit" --scene Blank
expect_code level3 0

# A level scene without the pieces the referee needs still runs and says what is missing, once each.
run bare "frames 200
expect flag Leveltarget.currentlevel == 0
quit" --scene Cargofaults
expect_code bare 0
for what in 'finds no "Levelfail"' 'finds no "Controls"' 'finds no "Controllersetup"' 'has no level number'; do
  [[ $(grep -c "Cargofaults: Leveltarget on \"Leveltarget\".*$what" "$WORK/bare.err") -eq 1 ]] ||
    fail "bare: not one line for $what: $(cat "$WORK/bare.err")"
done

finish
