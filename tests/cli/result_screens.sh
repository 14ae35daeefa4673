#!/usr/bin/env bash
# A completed level's way through the real program: the level complete screen pays out and
# unlocks, "Restart" plays the level again under its "LEVEL" spelling, "Next" opens the menu on
# the next level in the showroom, whose select button goes through the loading screen; a failed
# run leaves the screen inert. On a copy of the content with level-named scenes (the crash test
# line as Level4 and Level5).
source "$(dirname "$0")/support/lib.sh"

CONTENT=$WORK/content
copy_content "$CONTENT"
cp "$CONTENT/scenes/Crashtest.json" "$CONTENT/scenes/Level4.json"
cp "$CONTENT/scenes/Crashtest.json" "$CONTENT/scenes/Level5.json"

finished='frames 2
setfield Leveltarget.Leveltarget.Levelscore 100
setfield Leveltarget.Leveltarget.Timeseconds 120
setfield Leveltarget.Leveltarget.Finishedtime 60.5
set Leveltarget.currentlevel 4
pref text isLevelCompleted "true"
pref text isLevelFailed "false"
'

run_script complete "${finished}pref int LevelsUnlocked 4
pref int coinscollected 1000
load Levelcomplete
frames 30
expect scene == \"Levelcomplete\"
expect obj Totalscore.text == \"250\"
expect obj Cash.text == \"1250\"
expect pref coinscollected == 1250
expect pref LevelsUnlocked == 5
expect obj Next.y == 0.08
tap Restart
frames 1
expect scene == \"Level4\"
${finished}load Levelcomplete
frames 30
expect pref coinscollected == 1500
expect pref LevelsUnlocked == 5
tap Next
frames 2
expect scene == \"Menu\"
expect flag Menu.Levelnumber == 5
expect flag Menu.islevelcomplete == false
expect flag Menu.isupgrade == true
seconds 2.6
tap Select
expect flag loading.levelname == \"LEVEL5\"
expect scene == \"Loading\"
until scene == \"Level5\" within 10
quit" --content "$CONTENT" --scene Level4 --data-dir "$WORK/data"
expect_code complete 0

run_script failed "${finished}pref text isLevelFailed \"true\"
pref int coinscollected 1000
pref int LevelsUnlocked 4
load Levelcomplete
frames 30
expect obj Next.y < 0
expect obj Totalscore.text == \"0\"
expect pref coinscollected == 1000
expect pref LevelsUnlocked == 4
quit" --content "$CONTENT" --scene Level4 --data-dir "$WORK/data2"
expect_code failed 0

# Straight from the menu's announcement to the level, about a second later.
run_script loading 'set Menu.Levelnumber 4
set loading.levelname "LEVEL4"
load Loading
frames 2
expect scene == "Loading"
frames 55
expect scene == "Loading"
expect obj Loadingtext.text == "Loading."
frames 8
expect scene == "Level4"
quit' --content "$CONTENT" --scene Menu --data-dir "$WORK/data3"
expect_code loading 0
finish
