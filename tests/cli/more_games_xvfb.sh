#!/usr/bin/env bash
# A windowed run hands the more-games address to the desktop: `xdg-open` (here a stand-in on the
# PATH that writes down what it was given) runs once per press, with the address as its one
# argument, untouched by any shell; a refused address runs nothing. Headless runs never run it.
# Nothing here waits a time: the game says (`opened`) when it has handed each address on, and the
# stand-ins, which run on after the game has gone, are waited for by what they write.
source "$(dirname "$0")/support/lib.sh"
needs xvfb-run
mkdir "$WORK/bin"
# Each run writes a file of its own, whole once it has its name, so that two at once cannot mix.
cat >"$WORK/bin/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$WORK/opened/.\$\$"
mv "$WORK/opened/.\$\$" "$WORK/opened/\$\$"
STUB
chmod +x "$WORK/bin/xdg-open"

# run ADDRESS PRESSES HANDED [--headless]: the menu's more-games button pressed PRESSES times on a
# copy of the content whose more-games address is ADDRESS; each press hands the address on (the
# game counts it as opened) if HANDED is 1, none does if it is 0.
run() {
  local address=$1 presses=$2 want=$3 mode=${4:-}
  rm -rf "$WORK/content" "$WORK/opened" "$WORK/store"
  mkdir "$WORK/opened"
  copy_content "$WORK/content"
  printf '{"startup_scene": "Startup", "more_games_address": "%s"}\n' "$address" >"$WORK/content/config.json"
  {
    # The button once it has slid in and stands still; each press is handed on within its tap.
    printf 'until scene == "Menu" within 10\nuntil obj Moregames.y == 0.065 within 10\n'
    for n in $(seq "$presses"); do printf 'tap Moregames\nexpect opened == %d\n' "$((n * want))"; done
  } >"$WORK/drive.txt"
  if [[ $mode == --headless ]]; then
    PATH="$WORK/bin:$PATH" "$BIN" --headless --content "$WORK/content" --data-dir "$WORK/store" \
      --script "$WORK/drive.txt" 2>"$WORK/err.txt"
  else
    printf '%q ' "$BIN" --content "$WORK/content" --data-dir "$WORK/store" --script "$WORK/drive.txt" >"$WORK/run.sh"
    printf '2>%q\n' "$WORK/err.txt" >>"$WORK/run.sh"
    PATH="$WORK/bin:$PATH" bash "$SUPPORT/run_in_xvfb.sh" "$WORK/err.txt" "$WORK/run.sh"
  fi
  code=$?
  [[ $code -eq 0 ]] || fail "$address: exit $code: $(cat "$WORK/err.txt")"
}

runs() { find "$WORK/opened" -type f ! -name '.*' | wc -l; }
runs_are() { (($(runs) == $1)); }

address='https://stopline.example/more-games?from=menu#top'
run "$address" 2 1
wait_until 60 0 runs_are 2 || fail "xdg-open ran $(runs) times within 60 s, wanted 2"
for f in "$WORK"/opened/*; do
  [[ -f $f ]] || continue
  [[ "$(cat "$f")" == "$(printf '1\n%s' "$address")" ]] || fail "xdg-open was given: $(cat "$f")"
done

run 'https://stopline.example/$(touch '"$WORK"'/pwned)' 1 0
if ! runs_are 0 || [[ -e "$WORK/pwned" ]]; then fail "a refused address ran something"; fi
grep -q "not opening the web address" "$WORK/err.txt" || fail "no message for a refused address"

run "$address" 1 1 --headless
runs_are 0 || fail "a headless run opened the address"

finish
