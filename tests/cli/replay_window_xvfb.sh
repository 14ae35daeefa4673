#!/usr/bin/env bash
# A run recorded headless, played again in a window under a virtual X display: it counts the same
# stops with the same world, ends with the same outcome, time and score, and the window's last
# picture, at the size the run was played at, is the one the same replay ends on headless. The run is level 1 driven by the autopilot at
# ten frames a second on a small screen, which keeps the windowed frames few and cheap.
source "$(dirname "$0")/support/lib.sh"
needs xvfb-run
python3 "$TESTS/../tools/autopilot.py" --bin "$BIN" --levels 1 --trains 4 --screen 480x270 --frame-dt 0.1 \
  --data-dir "$WORK/game" >"$WORK/auto.txt" 2>&1 || give_up "autopilot: $(cat "$WORK/auto.txt")"
score=$(awk '$1 == "Level1" {print $NF}' "$WORK/auto.txt")
cat >"$WORK/run.sh" <<RUN
"$BIN" --replay "$WORK/game/replays/best-L1-T4.json" --replay-speed 16 --screenshot "$WORK/result.png" \
  >"$WORK/out.txt" 2>"$WORK/err.txt"
RUN
bash "$SUPPORT/run_in_xvfb.sh" "$WORK/err.txt" "$WORK/run.sh"
code=$?
[[ $code -eq 0 ]] || fail "the windowed replay exited $code: $(cat "$WORK/err.txt")"
[[ $(grep -c "the world is as recorded" "$WORK/out.txt") -eq 2 ]] || fail "not both stops as recorded: $(cat "$WORK/out.txt")"
grep -qF "replay: completed Level1 with train 4 in" "$WORK/out.txt" || fail "no completion: $(cat "$WORK/out.txt")"
grep -qF "score $score, as recorded" "$WORK/out.txt" || fail "the score is not the autopilot's $score: $(cat "$WORK/out.txt")"
source "$SUPPORT/png_size.sh"
sized_pictures "$WORK" result:480x270 || fail "the window's last picture"
# The same replay headless ends on the same picture, byte for byte.
"$BIN" --replay "$WORK/game/replays/best-L1-T4.json" --headless --screenshot "$WORK/headless.png" >/dev/null 2>&1 ||
  fail "the headless replay failed"
cmp -s "$WORK/result.png" "$WORK/headless.png" || fail "the window's last picture differs from the headless replay's"
finish
