# --help: every option of the usage line on a line of its own with what it does, then the scenes
# of the content folder in use (the game's own, or --content's), the start-up scene marked.
source "$(dirname "$0")/support/lib.sh"

"$BIN" --help >"$WORK/help.out" 2>"$WORK/help.err"; code=$?
expect_code help 0
[[ -s "$WORK/help.err" ]] && fail "help: wrote to stderr: $(cat "$WORK/help.err")"
# The options as the usage line (the message after a wrong argument) names them.
"$BIN" --frobnicate >/dev/null 2>"$WORK/usage.err"
options=$(grep -o -- '--[a-z-]*' "$WORK/usage.err" | grep -v -- '--frobnicate' | sort -u)
[[ $(echo "$options" | wc -l) -ge 9 ]] || fail "the usage line names too few options: $options"
for o in $options --help; do
  grep -qE -- "^  $o[ ,].* [a-z]{2,}" "$WORK/help.out" || fail "help: no line explains $o"
done
for f in "$TESTS"/../content/scenes/*.json; do
  expect_in help "$WORK/help.out" "  $(basename "$f" .json)"
done
expect_in help "$WORK/help.out" "  Startup (the start-up scene)"

# Another content folder: its scenes, and only those.
mkdir -p "$WORK/content/scenes"
echo '{"objects": []}' >"$WORK/content/scenes/Alpha.json"
echo '{"objects": []}' >"$WORK/content/scenes/Beta.json"
echo '{"startup_scene": "Beta"}' >"$WORK/content/config.json"
"$BIN" --content "$WORK/content" -h >"$WORK/other.out" 2>"$WORK/other.err"; code=$?
expect_code other 0
sed -n '/^scenes in /,$p' "$WORK/other.out" >"$WORK/other.scenes"
printf 'scenes in %s:\n  Alpha\n  Beta (the start-up scene)\n' "$WORK/content/scenes" | cmp -s - "$WORK/other.scenes" ||
  fail "other: scenes listed as: $(cat "$WORK/other.scenes")"

finish
