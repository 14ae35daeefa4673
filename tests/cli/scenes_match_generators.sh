#!/usr/bin/env bash
# The committed scenes and models are what their generators make today: every generator is run into
# a temporary folder (tools/make_scenes.py, what `make scenes` runs), and each file there must
# equal, byte for byte, the checkout's; a generated file that differs, that is missing, or that
# lingers in the checkout with no generator left to make it is named. The generators run in a
# folder of their own and write nothing into the checkout. Then the comparison is shown to catch
# each kind of fault, on a copy with one of each.
source "$(dirname "$0")/support/lib.sh"

TOOLS=$TESTS/../tools
CONTENT=$TESTS/../content
touch "$WORK/before"
mkdir "$WORK/made"
python3 "$TOOLS/make_scenes.py" --content "$WORK/made" --jobs 2 >"$WORK/make.out" 2>&1 ||
  fail "the generators failed: $(head -c 2000 "$WORK/make.out")"
made=$(find "$WORK/made" -type f | wc -l)
((made > 150)) || fail "only $made files generated"
touched=$(find "$CONTENT" -path "$CONTENT/generated" -prune -o -type f -newer "$WORK/before" -print | head -5)
[[ -z $touched ]] || fail "the generators wrote into the checkout: $touched"

if ! python3 "$TOOLS/make_scenes.py" --compare "$WORK/made" --against "$CONTENT" >"$WORK/compare.out" 2>&1; then
  fail "the checkout's generated files are not what the generators make (run make scenes and commit):
$(head -20 "$WORK/compare.out")"
fi

# A copy with a changed scene, a model gone and a level no description makes any more.
cp -r "$WORK/made" "$WORK/copy"
printf ' ' >>"$WORK/copy/scenes/Level3.json"
rm "$WORK/copy/resources/Models/Scenery/Signal.glb"
cp "$WORK/copy/scenes/Level1.json" "$WORK/copy/scenes/Level99.json"
if python3 "$TOOLS/make_scenes.py" --compare "$WORK/made" --against "$WORK/copy" >"$WORK/faults.out" 2>&1; then
  fail "a copy with faults compares as equal"
fi
expect_in faults "$WORK/faults.out" "scenes/Level3.json: differs from what its generator makes"
expect_in faults "$WORK/faults.out" "resources/Models/Scenery/Signal.glb: made by its generator but missing from"
expect_in faults "$WORK/faults.out" "scenes/Level99.json: in $WORK/copy but no generator makes it any more"
lines=$(wc -l <"$WORK/faults.out")
((lines == 3)) || fail "$lines lines for three faults: $(cat "$WORK/faults.out")"
finish
