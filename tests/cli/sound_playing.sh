#!/usr/bin/env bash
# The script runner reads an audio source's state: `obj NAME.playing`.
set -euo pipefail
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bin" --headless --scene Soundtest --data-dir "$data" --script - <<'SCRIPT'
expect obj Audiomanager.playing == false
set Move.Speed 40
frames 2
expect obj Audiomanager.playing == true
expect obj Brakesoundobj.playing == false
set Move.Speed 0
frames 1
expect obj Audiomanager.playing == false
SCRIPT
