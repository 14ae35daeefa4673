#!/usr/bin/env bash
# Runs one test of the sanitizers' build: bash sanitized_run.sh COMMAND [ARGS...].
#
# The leak checker's tracer has died at exit now and then, after a test had passed ("Tracer caught
# signal 11" at a tiny address in ScanRangeForPointers): by all signs while scanning a dynamic-TLS
# range whose start the runtime had recorded wrongly for one of Mesa's libraries. With the
# runtime's tracking of dynamic TLS off there is no such range to scan; pointers held only there
# would then count as leaks, which can only make the check stricter, and none is reported. Should
# the tracer still die, that says nothing of the game: the run goes again, once. Any other
# failure stands as it is.
#
# The software renderer draws on the calling thread here: a test process then has no dozen idle
# drawing threads for the sanitizers to set up, stop and scan, which on a busy machine made the
# suite half as slow again.
export ASAN_OPTIONS="intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
code=$?
if [[ $code -ne 0 ]] && grep -q "LeakSanitizer has encountered a fatal error" "$out"; then
  cat "$out"
  echo "sanitized_run.sh: the leak checker itself failed; running again"
  "$@"
  exit $?
fi
cat "$out"
exit $code
