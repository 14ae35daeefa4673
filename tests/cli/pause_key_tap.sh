#!/usr/bin/env bash
# Escape tapped faster than a frame (down and up with no frame between) opens the pause menu in a
# level, the game stops a second later, and a second such tap closes it; at 30, 60 and 144 frames
# a second. Before level 1's first hint, which holds the game and waits for its own answer.
source "$(dirname "$0")/support/lib.sh"

for fps in 30 60 144; do
  run_script "tap$fps" 'load Level1
until time > 3.5 within 20
expect timescale == 1
key down escape
key up escape
frames 1
expect flag Leveltarget.ispaused == true
seconds 1.2
expect timescale == 0
key down escape
key up escape
frames 1
expect flag Leveltarget.ispaused == false
expect timescale == 1
key down escape
key up escape
frames 1
expect flag Leveltarget.ispaused == true
quit' --scene Blank --frame-dt "$(awk "BEGIN { print 1 / $fps }")"
  expect_code "tap$fps" 0
done
finish
