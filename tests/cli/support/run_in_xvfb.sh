#!/usr/bin/env bash
# Runs a windowed run's script under a virtual X display: bash run_in_xvfb.sh ERRFILE SCRIPT.
# Under the sanitizers the leak checker's own tracer can die at exit while Mesa's threads wind
# down (seen only on a loaded machine); that says nothing of the game, so such a run goes again,
# once. Exits with the run's code.
err=$1
script=$2
xvfb-run -a -s "-screen 0 1280x720x24" bash "$script"
code=$?
if [[ $code -ne 0 ]] && grep -q "LeakSanitizer has encountered a fatal error" "$err" 2>/dev/null; then
  echo "the leak checker itself failed at exit; running again"
  xvfb-run -a -s "-screen 0 1280x720x24" bash "$script"
  code=$?
fi
exit $code
