#!/usr/bin/env bash
# A lost run of level 1, driven as a player loses it (the lever up and no brake through the first
# stop): the fail screen comes up, the driving controls it clears are off the screen, and the run
# says nothing on stderr. Every control the fail screen looks for must be found under the name the
# driving HUD gives it.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/losing.sh"

run_script lost "$LOSE_LEVEL1"'seconds 0.5
expect obj Levelfail.active == true
expect obj Title.y == 0.7
expect obj Accel.x == 10
expect obj Basetexturebackground.x == 10
expect obj Left.x == 10
expect obj Right.x == 10
quit' --scene Blank --data-dir "$WORK/lost"
expect_code lost 0
[[ ! -s "$WORK/lost.err" ]] || fail "lost: the run said: $(head -c 600 "$WORK/lost.err")"
finish
