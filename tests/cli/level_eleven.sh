#!/usr/bin/env bash
# A level is added by its description alone: on a copy of the tools and the content, level 10's
# description copied as level11.json under its own scene name and its pieces regenerated there (its
# scene, the menu with its list, and its tile, which the build draws) bring level 11 into the game
# with no change of code. Through the real program: the level select page grows a third page that
# the arrows turn to, level 11's tile waits there behind its lock; completing level 10 opens it
# (and "Next" goes on to it), the keys reach it and start it, and completing it pays its own
# payout; its "Next", the last level's, opens the main page.
source "$(dirname "$0")/support/lib.sh"

COPY=$WORK/copy
mkdir -p "$COPY"
cp -r "$TESTS/../tools" "$TESTS/../content" "$COPY/"
sed 's/"scene": "Level10"/"scene": "Level11"/' "$COPY/tools/levels/level10.json" >"$COPY/tools/levels/level11.json"
grep -q '"scene": "Level11"' "$COPY/tools/levels/level11.json" || fail "level11.json does not name its scene"
python3 "$COPY/tools/make_levels.py" "$COPY/tools/levels/level11.json" >"$WORK/levels.out" 2>&1 ||
  fail "make_levels.py: $(cat "$WORK/levels.out")"
python3 "$COPY/tools/make_menu.py" >"$WORK/menu.out" 2>&1 || fail "make_menu.py: $(cat "$WORK/menu.out")"
expect_in menu "$WORK/menu.out" "Menu: 11 levels on 3 pages"
"$(dirname "$BIN")/tools/make_textures" --level-tiles "$COPY/content/generated" "$COPY/content/menu.json" ||
  fail "make_textures could not draw the tiles"
[[ -f $COPY/content/generated/Menu/Level11.png ]] || fail "no tile drawn for level 11"
# The checkout itself is left as it was.
[[ ! -e $TESTS/../content/scenes/Level11.json ]] || fail "the checkout gained a Level11 scene"

# A finished run of the level loaded now: more than half of its 420 s left, so its base score of
# 20000 pays 2.5 times.
finished='frames 2
setfield Leveltarget.Leveltarget.Finishedtime 300
pref text isLevelCompleted "true"
pref text isLevelFailed "false"
load Levelcomplete
frames 30
'
# A key pressed and let go, as the script's lines.
RIGHT=$'key down right\nframes 1\nkey up right\nframes 1\n'
RETURN=$'key down return\nframes 1\nkey up return\nframes 1\n'

run_script eleven "pref int LevelsUnlocked 10
pref int coinscollected 0
seconds 3.5
tap Play
seconds 2.6
expect obj Level11.texture == \"Menu/Level11\"
expect obj Level11.alpha == 0.2
expect obj Level10.alpha == 0.5
tap Levelnext
seconds 1.5
expect obj LevelsDrag.x == -1
expect obj Levelnext.alpha == 0.5
expect obj Levelprevious.alpha == 0.5
tap Levelnext
seconds 1.5
expect obj LevelsDrag.x == -2
expect obj Levelnext.alpha == 0.2
expect obj Level11.rect.x > 0
expect obj Level11.rect.x < 1280
expect obj Level10.rect.x < 0
tap Level11
frames 2
expect flag Menu.Levelnumber == 0
expect flag Menu.inlevel == true
load Level10
${finished}expect pref LevelsUnlocked == 11
expect pref coinscollected == 50000
tap Next
frames 2
expect scene == \"Menu\"
expect flag Menu.Levelnumber == 11
expect flag Menu.isupgrade == true
seconds 2.6
tap Upgradehome
seconds 2.6
expect obj Level11.alpha == 0.5
set Menu.Levelnumber 0
${RIGHT}${RIGHT}${RIGHT}${RIGHT}${RETURN}seconds 1.5
${RETURN}seconds 1.5
expect obj LevelsDrag.x == -2
${RETURN}frames 2
expect flag Menu.Levelnumber == 11
expect flag Menu.isupgrade == true
seconds 2.6
tap Select
expect flag loading.levelname == \"LEVEL11\"
until scene == \"Level11\" within 10
${finished}expect obj Totalscore.text == \"50000\"
expect pref coinscollected == 100000
expect pref LevelsUnlocked == 12
tap Next
frames 2
expect scene == \"Menu\"
expect flag Menu.isupgrade == false
seconds 3.5
expect obj Play.y == 0.065
quit" --content "$COPY/content" --scene Menu --data-dir "$WORK/data"
expect_code eleven 0
# Nothing missing on the way: no texture, object or table the game looked for and did not find.
[[ ! -s $WORK/eleven.err ]] || fail "stderr: $(head -c 1500 "$WORK/eleven.err")"
finish
