#!/usr/bin/env bash
# Without a display and without --headless the program says why and exits 2 (naming a display
# that is set but does not answer); with --headless it runs, and --screenshot still works
# (offscreen, no display at all).
set -uo pipefail
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --scene Rendertest --data-dir "$data" --script - </dev/null 2>&1 >/dev/null)
code=$?
if [[ $code -ne 2 ]]; then echo "expected exit 2 without a display, got $code: $err"; exit 1; fi
if ! grep -q "no display" <<<"$err" || ! grep -q "DISPLAY and WAYLAND_DISPLAY are not set" <<<"$err" ||
  ! grep -q -- "--headless" <<<"$err"; then
  echo "unclear message: $err"; exit 1
fi
# A display that is named but does not answer is named in the message, not called unset.
n=93
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
err=$(env -u WAYLAND_DISPLAY DISPLAY=:$n "$bin" --scene Rendertest --data-dir "$data" --script - </dev/null 2>&1 >/dev/null)
code=$?
if [[ $code -ne 2 ]]; then echo "expected exit 2 with an unreachable display, got $code: $err"; exit 1; fi
if ! grep -qF "DISPLAY=:$n cannot be opened" <<<"$err" || grep -q "are not set" <<<"$err" || ! grep -q -- "--headless" <<<"$err"; then
  echo "unclear message for an unreachable display: $err"; exit 1
fi
# Under the sanitizers the leak checker's own tracer can die at exit while Mesa's threads wind
# down (a fault of the checker, which then says "LeakSanitizer has encountered a fatal error");
# such a run goes again once with the leak check off, which still checks the run itself.
shoot() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" 2>"$data/shot.err" && return 0
  grep -q "LeakSanitizer has encountered a fatal error" "$data/shot.err" || { cat "$data/shot.err"; return 1; }
  echo "the leak checker itself failed at exit; running again without it"
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 env -u DISPLAY -u WAYLAND_DISPLAY "$@"
}
shoot "$bin" --headless --scene Rendertest --data-dir "$data" --screen 160x90 --screenshot "$data/shot.png" ||
  { echo "headless screenshot failed"; exit 1; }
head -c 8 "$data/shot.png" | od -An -c | grep -q "P   N   G" || { echo "not a PNG"; exit 1; }
printf 'frames 2\nscreenshot %s\n' "$data/cmd.png" >"$data/cmd.txt"
shoot "$bin" --headless --scene Rendertest --data-dir "$data" --screen 160x90 --script "$data/cmd.txt" ||
  { echo "screenshot command failed"; exit 1; }
[[ -s "$data/cmd.png" ]] || { echo "screenshot command wrote nothing"; exit 1; }
