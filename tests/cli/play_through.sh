#!/usr/bin/env bash
# One play-through pays for the showroom: every level completed once, by a driver fast enough to
# earn the better multiplier, leaves more cash than the four trains for sale cost together
# (25000 + 50000 + 75000 + 100000, each bought only while the balance is greater than its price).
source "$(dirname "$0")/support/lib.sh"
python3 "$TESTS/../tools/autopilot.py" --bin "$BIN" --trains 1 >"$WORK/run.out" 2>"$WORK/run.err"
code=$?
expect_code run 0
levels=$(grep -c '^Level' "$WORK/run.out")
((levels == 10)) || fail "$levels levels were driven, not ten: $(cat "$WORK/run.out")"
cash=$(sed -n 's/^cash //p' "$WORK/run.out")
((cash > 250000)) || fail "ten levels paid $cash, not enough for every train: $(cat "$WORK/run.out")"
# Each level pays what its result screen showed.
paid=$(awk '$1 ~ /^Level/ { sum += $NF } END { print sum }' "$WORK/run.out")
[[ $paid == "$cash" ]] || fail "the result screens showed $paid in all, the store holds $cash"
finish
