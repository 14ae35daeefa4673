#!/usr/bin/env bash
# Every level driven to its last stop by every train, through the on-screen controls at 1280 x 720
# as a player drives: the lever pushed up by a finger, the brake button tapped some way before each
# stop zone, the lever then eased just off its bottom stop so that the train coasts in and the
# zone's sensors stop it; the points thrown with "Left" or "Right" once their volume has offered
# them. The tutorials stop or slow game time until their hint is touched, and the script touches
# it as a player does. Each stop must be counted, its goods or
# passengers handled, nothing may crash, and the level's target stop must be reached well within
# its time limit.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/level_runs.sh"

# The script that loads LEVEL and drives it with TRAIN.
drive() {
  printf 'set Menu.Trainnumber %s\nload %s\nframes 2\n' "$2" "$1"
  drive_level "$1" "$2"
  printf 'quit\n'
}

# One level's five trains are driven side by side, each with a store of its own; their code is
# kept in a file, since each runs in a process of its own.
drive_one() {
  local name="$1.train$2"
  run_script "$name" "$(drive "$1" "$2")" --scene Blank --screen 1280x720 --data-dir "$WORK/data-$name"
  echo "$code" >"$WORK/$name.code"
}

# ONE_TRAIN_PER_LEVEL=1 (the sanitizers' build): level N drives only train (N - 1) % 5 + 1, so
# that each train is still driven, in two levels.
for level in ${LEVELS:-Level1 Level2 Level3 Level4 Level5 Level6 Level7 Level8 Level9 Level10}; do
  stops=$(grep -o 'stop:' <<<"${RUN[$level]}" | wc -l)
  trains="1 2 3 4 5"
  [[ ${ONE_TRAIN_PER_LEVEL:-0} == 1 ]] && trains=$(( (${level#Level} - 1) % 5 + 1 ))
  for train in $trains; do drive_one "$level" "$train" & done
  wait
  for train in $trains; do
    name="$level.train$train"
    code=$(cat "$WORK/$name.code")
    expect_code "$name" 0
    [[ $code -eq 0 ]] || continue
    # The printed lines: the level's count and time limit, then the time of each counted stop.
    mapfile -t out <"$WORK/$name.out"
    [[ ${#out[@]} -eq $((stops + 2)) ]] || { fail "$name: printed ${out[*]}"; continue; }
    [[ ${out[0]} -eq $stops ]] || fail "$name: the level's count is ${out[0]}, its last stop $stops"
    limit=${out[1]}
    last=${out[stops + 1]}
    awk "BEGIN { exit !($last <= $limit * $WITHIN_SHARE) }" ||
      fail "$name: the last stop came after $last s of a $limit s limit"
    echo "$name: stops at ${out[*]:2:stops} s of $limit s"
  done
done
finish
