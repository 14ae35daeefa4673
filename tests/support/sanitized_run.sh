#!/usr/bin/env bash
# Runs one test of the sanitizers' build: bash sanitized_run.sh COMMAND [ARGS...]. The leak
# checker's own tracer now and then dies as it stops the process at exit ("Tracer caught signal
# 11", "LeakSanitizer has encountered a fatal error"), after the test itself has passed, and only
# on a busy machine. That says nothing of the game, so such a run goes again, once; any other
# failure stands as it is. Exits with the run's code.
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
