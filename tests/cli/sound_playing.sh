#!/usr/bin/env bash
# The script runner reads an audio source's state: `obj NAME.playing`.
source "$(dirname "$0")/support/lib.sh"

run_script playing - --scene Soundtest <<'SCRIPT'
expect obj Audiomanager.playing == false
set Move.Speed 40
frames 2
expect obj Audiomanager.playing == true
expect obj Brakesoundobj.playing == false
set Move.Speed 0
frames 1
expect obj Audiomanager.playing == false
SCRIPT
expect_code playing 0
finish
