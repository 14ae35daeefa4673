# The progress store across processes: values written in one run are read in the next, a value
# written just before the process is killed survives, two games started together on one folder
# both keep every write, and a damaged file is set aside unchanged.
source "$(dirname "$0")/lib.sh"

data="$WORK/data"
run_script write 'pref int LevelsUnlocked 3\npref text Train2 "true"\n' --data-dir "$data"
expect_code write 0
run_script read 'expect pref LevelsUnlocked == 3\nexpect pref Train2 == "true"\n' --data-dir "$data"
expect_code read 0

# Killed with SIGKILL right after the write returned.
printf 'pref int coinscollected 4100\nprint pref coinscollected\nseconds 100000000\n' >"$WORK/kill.script"
"$BIN" --headless --script "$WORK/kill.script" --data-dir "$data" >"$WORK/kill.out" 2>"$WORK/kill.err" &
pid=$!
for _ in $(seq 1 200); do
  grep -q 4100 "$WORK/kill.out" 2>/dev/null && break
  sleep 0.05
done
kill -9 "$pid"
wait "$pid" 2>/dev/null
grep -q 4100 "$WORK/kill.out" || fail "the killed run never wrote"
run_script after 'expect pref coinscollected == 4100\nexpect pref LevelsUnlocked == 3\n' --data-dir "$data"
expect_code after 0

# Two games at once on a folder neither has made yet, writing interleaved keys of their own.
both="$WORK/both"
pids=()
for g in a b; do
  for i in $(seq 1 150); do printf 'pref int %s/%d %d\n' "$g" "$i" "$i"; done >"$WORK/$g.script"
  "$BIN" --headless --script "$WORK/$g.script" --data-dir "$both" >"$WORK/$g.out" 2>"$WORK/$g.err" &
  pids+=("$!")
done
for p in "${pids[@]}"; do wait "$p" || fail "a game on the shared folder exited with $?"; done
# A busy moment may keep a write back for a while (and say so); damage, a run on memory or a lost
# value may not happen.
for g in a b; do
  if grep -qi 'damaged\|this run only\|lost' "$WORK/$g.err"; then fail "game $g: $(cat "$WORK/$g.err")"; fi
done
checks=$(for g in a b; do for i in $(seq 1 150); do printf 'expect pref %s/%d == %d\n' "$g" "$i" "$i"; done; done)
run_script both "$checks\n" --data-dir "$both"
expect_code both 0
[[ -z "$(ls -d "$both"/progress.db.corrupt-* 2>/dev/null)" ]] || fail "two games set the file aside: $(ls "$both")"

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
