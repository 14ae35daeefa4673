#!/usr/bin/env bash
# Usage: wrong_way_includes_do_not_build.sh BUILD_DIR ALLOWED_TARGET [TARGET:HEADER ...]
# ALLOWED_TARGET includes headers its library may see and must build; each TARGET includes HEADER,
# which its library must not see, and must fail because the compiler cannot find that header (any
# other failure says nothing about the layering and fails this test).
set -uo pipefail
build=$1
allowed=$2
shift 2
failures=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT

if ! cmake --build "$build" --target "$allowed" >"$out" 2>&1; then
  echo "FAIL: $allowed, which includes only what its library may see, does not build:"
  cat "$out"
  failures=$((failures + 1))
fi
for probe in "$@"; do
  target=${probe%%:*}
  header=${probe#*:}
  if cmake --build "$build" --target "$target" >"$out" 2>&1; then
    echo "FAIL: $target builds, but its library must not see $header"
    failures=$((failures + 1))
  elif ! grep -qF "$header: No such file or directory" "$out"; then
    echo "FAIL: $target failed to build, but not because $header cannot be found:"
    cat "$out"
    failures=$((failures + 1))
  else
    echo "ok: $target cannot see $header"
  fi
done
exit $((failures > 0))
