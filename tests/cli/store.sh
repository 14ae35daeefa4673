# The progress store across processes: values written in one run are read in the next, a value
# written just before the process is killed survives, two games on one folder never lose a write
# without the second being told on its screen, and a damaged file is set aside unchanged.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/losing.sh"

data="$WORK/data"
run_script write 'pref int LevelsUnlocked 3\npref text Train2 "true"\n' --data-dir "$data"
expect_code write 0
run_script read 'expect pref LevelsUnlocked == 3\nexpect pref Train2 == "true"\n' --data-dir "$data"
expect_code read 0

# Killed with SIGKILL right after the write returned.
printf 'pref int coinscollected 4100\nprint pref coinscollected\nseconds 10000000\n' >"$WORK/kill.script"
"$BIN" --headless --script "$WORK/kill.script" --data-dir "$data" >"$WORK/kill.out" 2>"$WORK/kill.err" &
pid=$!
# Its print, which comes after the write, says when.
wait_for_line "$WORK/kill.out" 1 4100 120 "$pid"
kill -9 "$pid"
wait "$pid" 2>/dev/null
grep -q 4100 "$WORK/kill.out" || fail "the killed run never wrote"
run_script after 'expect pref coinscollected == 4100\nexpect pref LevelsUnlocked == 3\n' --data-dir "$data"
expect_code after 0

# Two games at once on a folder neither has made yet, 3,000 values each. One game at a time owns a
# folder: each either keeps every value it wrote, or said at its start (on its screen: `notice`)
# that another game holds the folder, and left the file without a value of its own.
both="$WORK/both"
pids=()
for g in a b; do
  { printf 'pref int %s/0 0\nprint notice\n' "$g"
    for i in $(seq 1 2999); do printf 'pref int %s/%d %d\n' "$g" "$i" "$i"; done; } >"$WORK/$g.script"
  "$BIN" --headless --script "$WORK/$g.script" --data-dir "$both" >"$WORK/$g.out" 2>"$WORK/$g.err" &
  pids+=("$!")
done
for p in "${pids[@]}"; do wait "$p" || fail "a game on the shared folder exited with $?"; done
owners=0
for g in a b; do
  if grep -qi 'damaged\|lost' "$WORK/$g.err"; then fail "game $g: $(cat "$WORK/$g.err")"; fi
  notice=$(head -1 "$WORK/$g.out")
  if [[ "$notice" == '""' ]]; then
    owners=$((owners + 1))
    want=(0 1 1499 2999)
  else
    [[ "$notice" == *"already open"* ]] || fail "game $g kept nothing and its screen said \"$notice\""
    expect_in "held_$g" "$WORK/$g.err" "another game holds the data folder"
    want=(0 0 0 0)
  fi
  i=0
  checks=$(for k in 0 1 1499 2999; do printf 'expect pref %s/%d == %d\n' "$g" "$k" "${want[$i]}"; i=$((i + 1)); done)
  run_script "both_$g" "$checks\n" --data-dir "$both"
  expect_code "both_$g" 0
done
((owners >= 1)) || fail "neither game on the shared folder kept its progress"
[[ -z "$(ls -d "$both"/progress.db.corrupt-* 2>/dev/null)" ]] || fail "two games set the file aside: $(ls "$both")"

# A second game opened while the first plays: it shows the progress, says on its screen why it keeps
# nothing, and the first game's later writes are all kept. The first is driven line by line.
held="$WORK/held"
mkfifo "$WORK/first.in"
"$BIN" --headless --script - --data-dir "$held" <"$WORK/first.in" >"$WORK/first.out" 2>"$WORK/first.err" &
first=$!
exec 3>"$WORK/first.in"
# Its notice, printed once the store is open, says it is ready.
printf 'pref int LevelsUnlocked 4\nprint notice\n' >&3
wait_until 120 "$first" has_lines "$WORK/first.out" 1
[[ "$(head -1 "$WORK/first.out")" == '""' ]] || fail "the first game does not own the folder: $(cat "$WORK/first.out" "$WORK/first.err")"
# The second game loses a run of level 1 (lever up, no brake), which a game that owns its folder
# would keep in replays/.
run_script second 'expect pref LevelsUnlocked == 4
print notice
pref int LevelsUnlocked 9
expect pref LevelsUnlocked == 9
'"$LOSE_LEVEL1"'frames 30
expect notice != ""
' --scene Blank --data-dir "$held" --screenshot "$WORK/second.png"
expect_code second 0
expect_in second "$WORK/second.out" "PROGRESS NOT SAVED: The game is already open in another window"
[[ -s "$WORK/second.png" ]] || fail "the second game took no picture of its screen"
[[ -z "$(ls "$held/replays" 2>/dev/null)" ]] || fail "the second game kept its run: $(ls "$held/replays")"
printf 'pref int coinscollected 900\nquit\n' >&3
exec 3>&-
wait "$first" || fail "the first game exited with $?"
run_script after_both 'expect pref LevelsUnlocked == 4\nexpect pref coinscollected == 900\nexpect notice == ""\n' --data-dir "$held"
expect_code after_both 0

# A file of random bytes (fixed seed): a warning, a fresh store, the damaged file kept aside.
bad="$WORK/bad"
mkdir -p "$bad"
perl -e 'srand(11); print map { chr(int(rand(256))) } 1..8192' >"$bad/progress.db"
cp "$bad/progress.db" "$WORK/original.db"
run_script damaged 'expect pref LevelsUnlocked == 0\npref int LevelsUnlocked 1\nexpect pref LevelsUnlocked == 1\n' --data-dir "$bad"
expect_code damaged 0
expect_in damaged "$WORK/damaged.err" "progress.db"
aside=$(ls -d "$bad"/progress.db.corrupt-*/progress.db 2>/dev/null | head -1)
if [[ -z "$aside" ]]; then
  fail "no damaged file was set aside: $(ls "$bad")"
else
  cmp -s "$aside" "$WORK/original.db" || fail "the file set aside differs from the damaged one"
fi

finish
