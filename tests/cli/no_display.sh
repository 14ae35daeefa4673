#!/usr/bin/env bash
# Without a display and without --headless the program says why and exits 2 (naming a display
# that is set but does not answer); with --headless it runs, and --screenshot still works
# (offscreen, no display at all).
source "$(dirname "$0")/support/lib.sh"
data=$WORK/data

err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" --scene Rendertest --data-dir "$data" --script - </dev/null 2>&1 >/dev/null)
code=$?
[[ $code -eq 2 ]] || fail "expected exit 2 without a display, got $code: $err"
if ! grep -q "no display" <<<"$err" || ! grep -q "DISPLAY and WAYLAND_DISPLAY are not set" <<<"$err" ||
  ! grep -q -- "--headless" <<<"$err"; then
  fail "unclear message: $err"
fi
# A display that is named but does not answer is named in the message, not called unset.
n=93
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
err=$(env -u WAYLAND_DISPLAY DISPLAY=:$n "$BIN" --scene Rendertest --data-dir "$data" --script - </dev/null 2>&1 >/dev/null)
code=$?
[[ $code -eq 2 ]] || fail "expected exit 2 with an unreachable display, got $code: $err"
if ! grep -qF "DISPLAY=:$n cannot be opened" <<<"$err" || grep -q "are not set" <<<"$err" || ! grep -q -- "--headless" <<<"$err"; then
  fail "unclear message for an unreachable display: $err"
fi
# Under the sanitizers the leak checker's own tracer can die at exit while Mesa's threads wind
# down (a fault of the checker, which then says "LeakSanitizer has encountered a fatal error");
# such a run goes again once with the leak check off, which still checks the run itself.
shoot() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" 2>"$WORK/shot.err" && return 0
  grep -q "LeakSanitizer has encountered a fatal error" "$WORK/shot.err" || { cat "$WORK/shot.err"; return 1; }
  echo "the leak checker itself failed at exit; running again without it"
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 env -u DISPLAY -u WAYLAND_DISPLAY "$@"
}
shoot "$BIN" --headless --scene Rendertest --data-dir "$data" --screen 160x90 --screenshot "$WORK/shot.png" ||
  fail "headless screenshot failed"
head -c 8 "$WORK/shot.png" | od -An -c | grep -q "P   N   G" || fail "not a PNG"
printf 'frames 2\nscreenshot %s\n' "$WORK/cmd.png" >"$WORK/cmd.txt"
shoot "$BIN" --headless --scene Rendertest --data-dir "$data" --screen 160x90 --script "$WORK/cmd.txt" ||
  fail "screenshot command failed"
[[ -s "$WORK/cmd.png" ]] || fail "screenshot command wrote nothing"
finish
