#!/usr/bin/env bash
# Recorded runs and their replays. Level 1 played from a bare start through the menu, the showroom
# and the loading screen (with the start-up object still about) is kept, and played
# again from its file alone it counts the same stops with the same world and ends with the same
# outcome, time and score. An autopilot run of level 10, with junctions, the other train and a
# rockfall, replays the same, and so does a lost run. Only the last ten runs and the fastest
# completed one per level and train are kept. A replay of other content, a damaged one, and a
# doctored one are refused or found out, and a replay never touches the player's progress.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/losing.sh"
source "$SUPPORT/level_runs.sh"
root=$(cd "$TESTS/.." && pwd)

replays() { ls "$1/replays" 2>/dev/null | sort; }

# --- A run from the menu, replayed --------------------------------------------------------------
script="until scene == \"Menu\" within 10
seconds 3.5
tap Play
seconds 2.6
tap Level1
frames 1
seconds 2.6
tap Select
until scene == \"Level1\" within 10
$(drive_level Level1 1)
seconds 0.2
print pref coinscollected
quit
"
run_script menu "$script" --data-dir "$WORK/menu"
expect_code menu 0
cash=$(tail -1 "$WORK/menu.out")
kept=$(replays "$WORK/menu")
[[ $(grep -c '^run-.*-L1-T1\.json$' <<<"$kept") -eq 1 && $(grep -c '^best-L1-T1\.json$' <<<"$kept") -eq 1 ]] ||
  fail "menu run: the replays folder holds \"$kept\", not one run of level 1 with train 1 and its best"
best="$WORK/menu/replays/best-L1-T1.json"
"$BIN" --replay "$best" --headless >"$WORK/replay.out" 2>"$WORK/replay.err"
code=$?
expect_code replay 0
expect_in replay "$WORK/replay.out" "replay: stop 1 at "
expect_in replay "$WORK/replay.out" "replay: stop 2 at "
[[ $(grep -c "the world is as recorded" "$WORK/replay.out") -eq 2 ]] || fail "replay: not both stops as recorded"
# The level pays its score in cash: the replay's score is what the run paid.
expect_in replay "$WORK/replay.out" "replay: completed Level1 with train 1 in "
expect_in replay "$WORK/replay.out" "score $cash, as recorded"
cmp -s "$best" "$WORK/menu/replays/$(grep '^run-' <<<"$kept")" || fail "the best run is not a copy of the run"

# --- An autopilot run of a busy level, replayed ------------------------------------------------
python3 "$root/tools/autopilot.py" --bin "$BIN" --levels 10 --trains 3 --data-dir "$WORK/auto" >"$WORK/auto.out" 2>&1 ||
  fail "autopilot: $(cat "$WORK/auto.out")"
score=$(awk '$1 == "Level10" {print $NF}' "$WORK/auto.out")
"$BIN" --replay "$WORK/auto/replays/best-L10-T3.json" --headless >"$WORK/auto_replay.out" 2>"$WORK/auto_replay.err"
code=$?
expect_code auto_replay 0
stops=$(grep -c "the world is as recorded" "$WORK/auto_replay.out")
[[ $stops -eq 3 ]] || fail "autopilot replay: $stops stops as recorded, wanted 3: $(cat "$WORK/auto_replay.out")"
expect_in auto_replay "$WORK/auto_replay.out" "completed Level10 with train 3 in"
expect_in auto_replay "$WORK/auto_replay.out" "score $score, as recorded"

# --- A lost run is kept and replayed too: the lever up and never a brake runs through the stop ---
run_script lost "$LOSE_LEVEL1" --scene Blank --data-dir "$WORK/lost"
expect_code lost 0
kept=$(replays "$WORK/lost")
[[ $(grep -c '^run-.*-L1-T2\.json$' <<<"$kept") -eq 1 && $(grep -c '^best-' <<<"$kept") -eq 0 ]] ||
  fail "lost run: the replays folder holds \"$kept\", not one run and no best"
"$BIN" --replay "$WORK/lost/replays/$(grep '^run-' <<<"$kept")" --headless >"$WORK/lost_replay.out" 2>"$WORK/lost_replay.err"
code=$?
expect_code lost_replay 0
expect_in lost_replay "$WORK/lost_replay.out" "replay: failed Level1 with train 2 in "
expect_in lost_replay "$WORK/lost_replay.out" "score 0, as recorded"

# --- A replay that goes otherwise is found out -------------------------------------------------
# Without its brake presses the train runs through the first stop.
python3 - "$best" "$WORK/doctored.json" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
d["tape"]["events"] = [e for e in d["tape"]["events"] if e[1] != "down" and e[1] != "up"]
json.dump(d, open(sys.argv[2], "w"))
EOF
"$BIN" --replay "$WORK/doctored.json" --headless >"$WORK/doctored.out" 2>"$WORK/doctored.err"
code=$?
expect_code doctored 1
expect_in doctored "$WORK/doctored.err" "went otherwise than recorded"

# --- Refusals, each with a message that names the file -----------------------------------------
python3 - "$best" "$WORK" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
other = dict(d, content="0123456789abcdef")
json.dump(other, open(sys.argv[2] + "/other.json", "w"))
text = open(sys.argv[1]).read()
open(sys.argv[2] + "/cut.json", "w").write(text[:len(text) // 2])
bad = json.loads(json.dumps(d))
bad["tape"]["events"].append([10 ** 9, "key", "up", 1])
json.dump(bad, open(sys.argv[2] + "/late.json", "w"))
form = dict(d, stopline_replay=99)
json.dump(form, open(sys.argv[2] + "/form.json", "w"))
EOF
while IFS='|' read -r name args want; do
  # shellcheck disable=SC2086
  "$BIN" $args >"$WORK/$name.out" 2>"$WORK/$name.err"
  code=$?
  expect_code "$name" 2
  expect_in "$name" "$WORK/$name.err" "$want"
done <<EOF
other|--replay $WORK/other.json --headless|other.json: recorded with other content (version 0123456789abcdef
cut|--replay $WORK/cut.json --headless|cut.json: line 1, column
late|--replay $WORK/late.json --headless|late.json: "tape": events, item
form|--replay $WORK/form.json --headless|form.json: a replay of another form
missing|--replay $WORK/none.json --headless|none.json: cannot be read
scene|--replay $best --scene Level2 --headless|--replay plays the run as it was recorded; leave out --scene
data|--replay $best --data-dir $WORK/menu --headless|leave out --data-dir
EOF

# --- What is kept ------------------------------------------------------------------------------
# Twelve runs keep the last ten; a faster best stays, a slower one gives way.
python3 - "$best" "$WORK/keep/replays" <<'EOF'
import json, os, sys
d = json.load(open(sys.argv[1]))
os.makedirs(sys.argv[2])
fast = json.loads(json.dumps(d)); fast["game"]["time"] = 1.5; fast["game"]["level"] = 2
json.dump(fast, open(sys.argv[2] + "/best-L2-T1.json", "w"))
slow = json.loads(json.dumps(d)); slow["game"]["time"] = 9999
json.dump(slow, open(sys.argv[2] + "/best-L1-T1.json", "w"))
for k in range(12):
    json.dump(d, open(sys.argv[2] + "/run-20260101-000000-%03d-L1-T1.json" % k, "w"))
EOF
python3 "$root/tools/autopilot.py" --bin "$BIN" --levels 1,2 --trains 1 --data-dir "$WORK/keep" >"$WORK/keep.out" 2>&1 ||
  fail "autopilot, levels 1 and 2: $(cat "$WORK/keep.out")"
runs=$(replays "$WORK/keep" | grep -c '^run-')
[[ $runs -eq 10 ]] || fail "keeping: $runs runs kept, wanted 10"
replays "$WORK/keep" | grep -q '^run-20260101-000000-00[0-3]' && fail "keeping: the oldest runs were not the ones let go"
python3 - "$WORK/keep/replays" <<'EOF' || fail "keeping: the best runs are not the fastest"
import json, sys
one = json.load(open(sys.argv[1] + "/best-L1-T1.json"))["game"]["time"]
two = json.load(open(sys.argv[1] + "/best-L2-T1.json"))["game"]["time"]
sys.exit(0 if one < 9999 and two == 1.5 else 1)
EOF

# --- A replay keeps away from the progress store -----------------------------------------------
before=$(cd "$WORK/menu" && find . -type f -newer "$best" | sort)
XDG_DATA_HOME="$WORK/xdg" "$BIN" --replay "$best" --headless >/dev/null 2>&1
[[ ! -e "$WORK/xdg/stopline" ]] || fail "a replay made a data folder: $(ls -R "$WORK/xdg")"
after=$(cd "$WORK/menu" && find . -type f -newer "$best" | sort)
[[ "$before" == "$after" ]] || fail "a replay changed the data folder it came from"
finish
