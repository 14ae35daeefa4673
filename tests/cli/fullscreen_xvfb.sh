#!/usr/bin/env bash
# F11 under a virtual X display without a window manager: from an 800 x 450 window the game goes
# full screen and draws frames of the display's size that fill it, and F11 again brings back the
# 800 x 450 window. Each picture is read from the window and must be the offscreen picture of the
# same size.
set -uo pipefail
bin=$1
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cat >"$data/drive.txt" <<SCRIPT
seconds 1.5
screenshot $data/window.png
seconds 2
screenshot $data/full.png
seconds 2
screenshot $data/back.png
SCRIPT
cat >"$data/run.sh" <<RUN
"$bin" --scene Rendertest --data-dir "$data" --screen 800x450 --script "$data/drive.txt" 2>"$data/err.txt" &
pid=\$!
wid=\$(timeout 30 xdotool search --sync --name '^Stopline\$' | head -1)
[[ -n "\$wid" ]] || { echo "the window never appeared"; kill \$pid; exit 1; }
# Each F11 once the picture before it is taken.
wait_for() { for _ in \$(seq 300); do [[ -s "\$1" ]] && return 0; sleep 0.05; done; return 1; }
wait_for "$data/window.png" && xdotool windowfocus --sync "\$wid" key F11
wait_for "$data/full.png" && xdotool key F11
wait \$pid
RUN
bash "$(dirname "$0")/support/run_in_xvfb.sh" "$data/err.txt" "$data/run.sh"
code=$?
if [[ $code -ne 0 ]]; then echo "windowed run exited $code"; cat "$data/err.txt"; exit 1; fi
source "$(dirname "$0")/support/png_size.sh"
sized_pictures "$data" window:800x450 full:1280x720 back:800x450 || exit 1
failures=0
for pair in window:800x450 full:1280x720 back:800x450; do
  name=${pair%%:*}
  want=${pair#*:}
  "$bin" --headless --scene Rendertest --data-dir "$data" --screen "$want" --script - <<SCRIPT
frames 14
screenshot $data/offscreen-$want.png
SCRIPT
  cmp -s "$data/$name.png" "$data/offscreen-$want.png" ||
    { echo "$name picture differs from the offscreen one of $want"; failures=$((failures + 1)); }
done
((failures == 0)) || exit 1
echo "F11 went full screen and back"
