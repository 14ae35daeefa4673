#!/usr/bin/env bash
# The level generator refuses pieces beside the line that a level could not hold, naming the file
# and the piece and writing nothing: a rockfall too near a station, on a curve or with no side, a
# passing train with too short a run or off its straight, a sea that comes up to the line, a road
# crossing at a station, a bridge in a tunnel, a mood's lighting that is no yes or no. The same
# level with its pieces where they fit is written.
source "$(dirname "$0")/support/lib.sh"

source "$SUPPORT/level_descriptions.sh"

BENT='"line": [{"straight": 600}, {"curve": 30, "radius": 300}, {"straight": 700}]'
mkdir -p "$WORK/refused"
while IFS='|' read -r name overrides want; do
  describe "$WORK/$name.json" "$overrides"
  python3 "$GENERATOR" --out "$WORK/refused" "$WORK/$name.json" >"$WORK/$name.out" 2>"$WORK/$name.err"
  code=$?
  expect_code "$name" 1
  expect_in "$name" "$WORK/$name.err" "$name.json: $want"
done <<CASES
rock_near_stop|{"rockfalls": [{"at": 1270, "side": 1}]}|rockfall 1 (1222 to 1290 m) must keep 20 m from stop 1
rock_on_curve|{$BENT, "rockfalls": [{"at": 640, "side": 1}]}|rockfall 1 at 640 m: a rockfall needs straight line from 48 m before it to 20 m after
rock_no_side|{"rockfalls": [{"at": 700, "side": 2}]}|rockfall 1: give "at" (metres along the line) and "side" (1 right, -1 left)
passing_short|{"passing": [{"side": 1, "from": 700, "to": 650, "trigger": 500}]}|passing train 1 runs 100 m or more
passing_bent|{$BENT, "passing": [{"side": 1, "from": 500, "to": 700, "trigger": 400}]}|passing train 1: its line, 455 to 745 m, lies beside one straight
sea_at_line|{"scenery": {"sea": {"side": 1, "from": 400, "to": 900, "off": 5}}}|scenery: the sea comes within 10 m of the line
crossing_at_stop|{"crossings": [{"at": 1290}]}|crossing 1 (1278 to 1302 m) must keep 20 m from stop 1
bridge_in_tunnel|{"tunnels": [{"at": 600, "length": 100}], "bridges": [{"at": 650}]}|bridge 1 (645 to 679 m) must keep 20 m from tunnel 1
lit_not_yes_or_no|{"look": {"lit": "yes"}}|look: "lit" is true or false
CASES
[[ -z $(ls -A "$WORK/refused") ]] || fail "a refused description wrote $(ls "$WORK/refused")"

mkdir -p "$WORK/made"
describe "$WORK/fits.json" '{"rockfalls": [{"at": 450, "side": 1}], "passing": [{"side": -1, "from": 1000, "to": 700, "trigger": 650}],
  "crossings": [{"at": 600}], "look": {"lit": true}, "terrain": {"roll": 0}}'
python3 "$GENERATOR" --out "$WORK/made" "$WORK/fits.json" >"$WORK/fits.out" 2>"$WORK/fits.err"
code=$?
expect_code fits 0
for name in Rocks1 Passingtrain1 Crossing1 Homesignal1; do
  grep -q "\"name\": \"$name\"" "$WORK/made/Level9.json" || fail "fits: the level has no $name"
done
# Lit, the station house shows its lit windows.
grep -q 'Stationhouselit"' "$WORK/made/Level9.json" || fail "fits: the lit level's station house is not lit"
finish
