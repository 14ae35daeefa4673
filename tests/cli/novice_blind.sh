#!/usr/bin/env bash
# The novice drives from the screen alone: with the level descriptions out of its reach (a copy of
# the tools without tools/levels/) it still drives level 1 to an outcome and prints its row, while
# the expert, who reads the line from the descriptions, finds nothing to drive in the same copy.
source "$(dirname "$0")/support/lib.sh"
cp -r "$TESTS/../tools" "$WORK/tools"
rm -rf "$WORK/tools/levels"
[[ ! -e $WORK/tools/levels ]] || give_up "the copy of the tools holds the level descriptions"

python3 "$WORK/tools/autopilot.py" --bin "$BIN" --levels 1 --trains 1 >"$WORK/expert.out" 2>"$WORK/expert.err"
code=$?
expect_code expert 2
expect_in expert "$WORK/expert.err" "autopilot: no level or train to drive"

python3 "$WORK/tools/autopilot.py" --bin "$BIN" --novice --levels 1 --runs 1 --jobs 1 \
  --content "$TESTS/../content" >"$WORK/novice.out" 2>"$WORK/novice.err"
code=$?
expect_code novice 0
grep -Eq '^Level1 +[01]/1 +(0|100) *$' "$WORK/novice.out" || fail "no row for level 1 in: $(cat "$WORK/novice.out" "$WORK/novice.err")"
# A run it could not drive at all (the game stopped, the controls never came) is no outcome.
grep -q "the game stopped\|never came\|neither ended" "$WORK/novice.out" && fail "the novice did not drive: $(cat "$WORK/novice.out")"

# Nothing to drive is said in one line, not a traceback.
python3 "$WORK/tools/autopilot.py" --bin "$BIN" --novice --levels 99 --content "$TESTS/../content" \
  >"$WORK/none.out" 2>"$WORK/none.err"
code=$?
expect_code none 2
expect_in none "$WORK/none.err" "autopilot: no level for the novice to drive (levels 99"
python3 "$WORK/tools/autopilot.py" --bin "$WORK/no-game" --novice --levels 1 --content "$TESTS/../content" \
  >"$WORK/nobin.out" 2>"$WORK/nobin.err"
code=$?
expect_code nobin 2
expect_in nobin "$WORK/nobin.err" "autopilot: no game to drive at $WORK/no-game (--bin)"
finish
