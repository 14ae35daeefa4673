# The same script and seed print the same dump, frame for frame.
source "$(dirname "$0")/support/lib.sh"

script='timescale 0.5\nseconds 3\nsetfield Ticker.Ticker.Period 0.25\nseconds 2\nprint field Ticker.Ticker.Beats\nprint field Stepper.Stepper.Steps\ndump\n'
run_script one "$script" --scene Sandbox --seed 7 --data-dir "$WORK/a"
expect_code one 0
run_script two "$script" --scene Sandbox --seed 7 --data-dir "$WORK/b"
expect_code two 0
cmp -s "$WORK/one.out" "$WORK/two.out" || fail "two runs differ: $(diff "$WORK/one.out" "$WORK/two.out" | head)"
[[ -s "$WORK/one.out" ]] || fail "the runs printed nothing"

# Game time at a reduced time scale: 2 s of real time at 0.1 are 0.2 s of game time.
run_script scale 'timescale 0.1\nseconds 2\nprint time\nexpect time > 0.19\nexpect time < 0.21\n' --data-dir "$WORK/c"
expect_code scale 0

finish
