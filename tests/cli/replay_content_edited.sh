#!/usr/bin/env bash
# The content's version that a replay carries is that of the content's bytes, even though the build
# works it out once and the game takes it from the build's file while the files look as the build
# left them: a copy of the content with its times kept records a run, which plays again from that
# copy, still plays after a file's time alone has changed (a checkout, a copy), and is refused with
# its message once a file's bytes have changed since the build.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/losing.sh"

cp -a "$TESTS/../content" "$WORK/content"
[[ -f $WORK/content/generated/content_version.json ]] || fail "the build wrote no content version"
run_script lost "$LOSE_LEVEL1" --scene Blank --data-dir "$WORK/lost" --content "$WORK/content"
expect_code lost 0
run=$(ls "$WORK/lost/replays" 2>/dev/null | grep '^run-' | head -1)
[[ -n $run ]] || fail "no run kept: $(ls "$WORK/lost/replays" 2>&1)"
run="$WORK/lost/replays/$run"

play() {
  local name=$1
  "$BIN" --replay "$run" --headless --content "$WORK/content" >"$WORK/$name.out" 2>"$WORK/$name.err"
  code=$?
}

play as_recorded
expect_code as_recorded 0
expect_in as_recorded "$WORK/as_recorded.out" "replay: failed Level1 with train 2 in "

# A scene the run never loads: only the version can tell.
scene="$WORK/content/scenes/Cardemo.json"
touch -d '2001-02-03 04:05:06' "$scene"
play touched
expect_code touched 0
expect_in touched "$WORK/touched.out" "replay: failed Level1 with train 2 in "

printf '\n' >>"$scene"
play edited
expect_code edited 2
expect_in edited "$WORK/edited.err" "$(basename "$run"): recorded with other content"
[[ $(wc -l <"$WORK/edited.err") -eq 1 ]] || fail "edited: not one line on stderr: $(cat "$WORK/edited.err")"
finish
