#!/usr/bin/env bash
# The program started bare, as a player starts it: the start-up scene, "Premenu" 2.5 s later with
# its logo fading in, "Menu" 3 s after that, showing the cash. A first start writes the seven defaults, the start marker and the sound
# setting; a later one leaves the player's values alone, odd ones included, and does not write the
# marker again.
source "$(dirname "$0")/support/lib.sh"

# At 60 frames a second the start-up scene's first frame is frame 1: "Premenu" comes in at the end
# of frame 151 (2.5 s on) and "Menu" 3 s of "Premenu" later, at the end of frame 332.
boot='until scene == "Premenu" within 10
expect frame >= 151
expect frame <= 152
expect obj Plane.alpha == 0
until time >= 1 within 10
expect obj Plane.alpha > 0.72
expect obj Plane.alpha < 0.78
until time >= 1.5 within 10
expect obj Plane.alpha == 1
expect scene == "Premenu"
until scene == "Menu" within 10
expect frame >= 332
expect frame <= 333
expect obj GameConfigs.active == true
frames 2
'

run_script first "frames 1
expect scene == \"Startup\"
expect pref isFirstTime == 1
expect pref LevelsUnlocked == 0
${boot}expect pref LevelsUnlocked == 1
expect pref Train1 == \"true\"
expect pref Train2 == \"false\"
expect pref Train3 == \"false\"
expect pref Train4 == \"false\"
expect pref Train5 == \"false\"
expect pref coinscollected == 0
expect pref isFirstTime == 1
expect obj Cash.text == \"0\"
expect pref Sound == \"On\"
expect pref OneTimeSoundCheck == 1
" --data-dir "$WORK/data"
expect_code first 0
# Only the seven defaults, the marker and the sound setting, nothing else.
run_script keys 'dump\n' --scene Blank --data-dir "$WORK/data"
expect_in keys "$WORK/keys.out" '"prefs":{"LevelsUnlocked":1,"OneTimeSoundCheck":1,"Sound":"On","Train1":"true","Train2":"false","Train3":"false","Train4":"false","Train5":"false","coinscollected":0,"isFirstTime":1}'

# Later starts, each NAME|STORED|CHECKS: values written before the start, read once the menu runs. The
# marker is set to 5 first: only its presence counts, so a start that wrote it again would show 1.
while IFS='|' read -r what stored checks; do
  run_script "$what" "pref int isFirstTime 5\n${stored}${boot}${checks}expect pref isFirstTime == 5\n" --data-dir "$WORK/data"
  expect_code "$what" 0
done <<'EOF_CASES'
level4-30000|pref int LevelsUnlocked 4\npref int coinscollected 30000\npref text Train2 "true"\n|expect pref LevelsUnlocked == 4\nexpect pref coinscollected == 30000\nexpect pref Train2 == "true"\nexpect pref Train3 == "false"\n
odd-values|pref int LevelsUnlocked 99\npref int coinscollected -50\npref text Train1 "TRUE"\n|expect pref LevelsUnlocked == 99\nexpect pref coinscollected == -50\nexpect pref Train1 == "TRUE"\n
EOF_CASES

finish
