#!/usr/bin/env bash
# The texture generator the build runs: two runs draw the same bytes, and every texture that a scene
# or a template names is drawn by it or kept in content/resources. The check reads a fresh run, not
# content/generated, where a picture the generator no longer draws may linger from an earlier build.
source "$(dirname "$0")/support/lib.sh"

GEN=$(dirname "$BIN")/tools/make_textures
CONTENT=$TESTS/../content
[[ -x $GEN ]] || { echo "FAIL: no generator at $GEN" >&2; exit 1; }

"$GEN" "$WORK/a" >"$WORK/a.err" 2>&1 || fail "first run: exit $?: $(cat "$WORK/a.err")"
"$GEN" "$WORK/b" >"$WORK/b.err" 2>&1 || fail "second run: exit $?: $(cat "$WORK/b.err")"
drawn=$(cd "$WORK/a" && find . -name '*.png' | wc -l)
((drawn > 100)) || fail "only $drawn pictures drawn"
if ! diff -rq "$WORK/a" "$WORK/b" >"$WORK/diff.out"; then
  fail "two runs differ: $(head -3 "$WORK/diff.out")"
fi

# Every texture a screen element, a mesh or a switch names ("texture", "onTexture", "OffTexture",
# ...), with the file that names it.
grep -roE '"[A-Za-z]*[Tt]exture": *"[^"]+"' "$CONTENT/scenes" "$CONTENT/resources" --include='*.json' |
  sed -E 's/^([^:]+):"[A-Za-z]*[Tt]exture": *"([^"]+)"$/\1 \2/' | sort -u >"$WORK/named"
(($(wc -l <"$WORK/named") > 50)) || fail "too few texture names found: $(wc -l <"$WORK/named")"
while read -r file name; do
  [[ -f $CONTENT/resources/$name.png || -f $WORK/a/$name.png ]] ||
    fail "$(basename "$file") names the texture \"$name\", which nothing draws"
done <"$WORK/named"

# A generator that cannot write says so and fails.
touch "$WORK/file"
if "$GEN" "$WORK/file/inside" >"$WORK/c.out" 2>"$WORK/c.err"; then fail "writing into a file succeeded"; fi
expect_in unwritable "$WORK/c.err" "cannot write"
finish
