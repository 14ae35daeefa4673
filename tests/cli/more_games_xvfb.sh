#!/usr/bin/env bash
# A windowed run hands the more-games address to the desktop: `xdg-open` (here a stand-in on the
# PATH that writes down what it was given) runs once per press, with the address as its one
# argument, untouched by any shell; a refused address runs nothing. Headless runs never run it.
set -uo pipefail
bin=$1
tests=$2
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps installs it)"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir "$data/bin"
cat >"$data/bin/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$#" "\$@" >>"$data/opened.txt"
STUB
chmod +x "$data/bin/xdg-open"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run ADDRESS PRESSES [--headless]: the menu's more-games button pressed PRESSES times on a copy of
# the content whose more-games address is ADDRESS.
run() {
  local address=$1 presses=$2 mode=${3:-}
  rm -rf "$data/content" "$data/opened.txt" "$data/store"
  cp -r "$tests/../content" "$data/content"
  printf '{"startup_scene": "Startup", "more_games_address": "%s"}\n' "$address" >"$data/content/config.json"
  {
    printf 'until scene == "Menu" within 10\nseconds 3.5\n'
    for _ in $(seq "$presses"); do printf 'tap Moregames\nseconds 0.2\n'; done
    printf 'seconds 0.5\n'
  } >"$data/drive.txt"
  if [[ $mode == --headless ]]; then
    PATH="$data/bin:$PATH" "$bin" --headless --content "$data/content" --data-dir "$data/store" \
      --script "$data/drive.txt" 2>"$data/err.txt"
  else
    printf '%q ' "$bin" --content "$data/content" --data-dir "$data/store" --script "$data/drive.txt" >"$data/run.sh"
    printf '2>%q\n' "$data/err.txt" >>"$data/run.sh"
    PATH="$data/bin:$PATH" bash "$tests/cli/support/run_in_xvfb.sh" "$data/err.txt" "$data/run.sh"
  fi
  code=$?
  [[ $code -eq 0 ]] || fail "$address: exit $code: $(cat "$data/err.txt")"
}

address='https://stopline.example/more-games?from=menu#top'
run "$address" 2
[[ -f "$data/opened.txt" ]] || fail "xdg-open never ran"
[[ "$(cat "$data/opened.txt" 2>/dev/null)" == "$(printf '1\n%s\n1\n%s' "$address" "$address")" ]] ||
  fail "xdg-open was given: $(cat "$data/opened.txt" 2>/dev/null)"

run 'https://stopline.example/$(touch '"$data"'/pwned)' 1
[[ ! -e "$data/opened.txt" && ! -e "$data/pwned" ]] || fail "a refused address ran something"
grep -q "not opening the web address" "$data/err.txt" || fail "no message for a refused address"

run "$address" 1 --headless
[[ ! -e "$data/opened.txt" ]] || fail "a headless run opened the address"

((failures == 0)) && echo "all checks passed"
exit $((failures > 0))
