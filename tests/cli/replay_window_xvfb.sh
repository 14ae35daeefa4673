#!/usr/bin/env bash
# A run recorded headless, played again in a window under a virtual X display: it counts the same
# stops with the same world, ends with the same outcome, time and score, and the window's last
# picture, at the size the run was played at, is the one the same replay ends on headless. The run is level 1 driven by the autopilot at
# ten frames a second on a small screen, which keeps the windowed frames few and cheap.
set -uo pipefail
bin=$1
tests=$2
for tool in xvfb-run; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
python3 "$tests/../tools/autopilot.py" --bin "$bin" --levels 1 --trains 4 --screen 480x270 --frame-dt 0.1 \
  --data-dir "$data/game" >"$data/auto.txt" 2>&1 || { echo "autopilot: $(cat "$data/auto.txt")"; exit 1; }
score=$(awk '$1 == "Level1" {print $NF}' "$data/auto.txt")
cat >"$data/run.sh" <<RUN
"$bin" --replay "$data/game/replays/best-L1-T4.json" --replay-speed 16 --screenshot "$data/result.png" \
  >"$data/out.txt" 2>"$data/err.txt"
RUN
bash "$(dirname "$0")/support/run_in_xvfb.sh" "$data/err.txt" "$data/run.sh"
code=$?
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
[[ $code -eq 0 ]] || fail "the windowed replay exited $code: $(cat "$data/err.txt")"
[[ $(grep -c "the world is as recorded" "$data/out.txt") -eq 2 ]] || fail "not both stops as recorded: $(cat "$data/out.txt")"
grep -qF "replay: completed Level1 with train 4 in" "$data/out.txt" || fail "no completion: $(cat "$data/out.txt")"
grep -qF "score $score, as recorded" "$data/out.txt" || fail "the score is not the autopilot's $score: $(cat "$data/out.txt")"
source "$(dirname "$0")/support/png_size.sh"
sized_pictures "$data" result:480x270 || fail "the window's last picture"
# The same replay headless ends on the same picture, byte for byte.
"$bin" --replay "$data/game/replays/best-L1-T4.json" --headless --screenshot "$data/headless.png" >/dev/null 2>&1 ||
  fail "the headless replay failed"
cmp -s "$data/result.png" "$data/headless.png" || fail "the window's last picture differs from the headless replay's"
if ((failures > 0)); then exit 1; fi
echo "all checks passed"
