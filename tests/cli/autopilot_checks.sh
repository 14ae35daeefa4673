#!/usr/bin/env bash
# The autopilot's own checks must be able to fail: a level it cannot finish in time is reported
# as failed with exit code 1, a request for no level is refused, and the soak's check catches
# open files or memory that grow from run to run.
source "$(dirname "$0")/support/lib.sh"
AUTOPILOT="$TESTS/../tools/autopilot.py"

# Level 1 with a time limit no train can keep.
python3 "$AUTOPILOT" --bin "$BIN" --levels 1 --trains 1 --setfield Leveltarget.Leveltarget.Timeseconds 40 \
  >"$WORK/tight.out" 2>"$WORK/tight.err"
code=$?
expect_code tight 1
expect_in tight "$WORK/tight.out" "Level1   1      failed: the run was lost"
expect_in tight "$WORK/tight.out" "0 passed, 1 failed"

python3 "$AUTOPILOT" --bin "$BIN" --levels 99 >"$WORK/none.out" 2>"$WORK/none.err"
code=$?
expect_code none 2
expect_in none "$WORK/none.err" "autopilot: no level or train to drive (levels 99"

# The soak's verdict on samples of (resident kB, open files) after each run.
verdict() {
  python3 -c "import sys; sys.path.insert(0, '$TESTS/../tools'); import autopilot
print(autopilot.soak_report($1, True))" 2>/dev/null | tail -1
}
while read -r want samples; do
  got=$(verdict "$samples")
  [[ $got == "$want" ]] || fail "soak verdict on $samples: $got, wanted $want"
done <<'CASES'
False [(30000, 6)] * 10
False [(30000, 6)] * 2 + [(31000, 6)] * 8
True [(30000, 6)] * 5 + [(30000, 7)] * 5
True [(30000, 6)] * 5 + [(40000, 6)] * 5
True [(30000 + 1000 * k, 6) for k in range(10)]
CASES
finish
