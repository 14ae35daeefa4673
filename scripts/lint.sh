#!/usr/bin/env bash
# `make lint`: clang-tidy, with the checks of .clang-tidy, over the project's own sources (engine/,
# game/, tools/, tests/, bench/: every file the build compiles), a file per job, with the compile
# commands of a configured build folder. Prints each finding once (a header's is found by every file
# that includes it) and exits 1 if there is any, 2 if it cannot run at all.
# Usage: bash scripts/lint.sh BUILD_DIR [JOBS]
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:?usage: lint.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}

tidy=${CLANG_TIDY:-}
if [[ -z $tidy ]]; then
  for candidate in clang-tidy clang-tidy-14; do
    command -v "$candidate" >/dev/null 2>&1 && { tidy=$candidate; break; }
  done
fi
if [[ -z $tidy ]] || ! command -v "$tidy" >/dev/null 2>&1; then
  echo "lint: clang-tidy is missing; scripts/install-deps installs it (the Debian package clang-tidy)" >&2
  exit 2
fi
db=$build/compile_commands.json
if [[ ! -f $db ]]; then
  echo "lint: $db is missing; configure the build first (make all)" >&2
  exit 2
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# The files of the compile commands that are ours and still there; what the build itself writes
# (in its folder) is not.
python3 - "$db" "$root" >"$logs/files" <<'PY' || { echo "lint: cannot read $db" >&2; exit 2; }
import json, os, sys
root = os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry.get("directory", ""), entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("engine", "game", "tools", "tests", "bench") and os.path.exists(path) and path not in seen:
        seen.add(path)
        print(path)
PY
count=$(wc -l <"$logs/files")
if ((count == 0)); then
  echo "lint: $db lists none of the project's sources" >&2
  exit 2
fi

# One log a file, kept only when clang-tidy found something (or could not read the file).
export TIDY=$tidy BUILD_DIR=$build LOGS=$logs
check_one() {
  local log
  log="$LOGS/$(printf '%s' "$1" | tr '/' '_').log"
  "$TIDY" -p "$BUILD_DIR" --quiet "$1" >"$log" 2>&1 && rm -f "$log"
  return 0
}
export -f check_one
xargs -P "$jobs" -n 1 bash -c 'check_one "$0"' <"$logs/files"

shopt -s nullglob
failed=("$logs"/*.log)
if ((${#failed[@]} == 0)); then
  echo "lint: $count files, no findings"
  exit 0
fi
# Each finding with the lines clang-tidy shows under it, once; the counts of warnings it made and
# the hints about its own options are left out.
cat "${failed[@]}" | awk '
  /^[0-9]+ (warning|error)s?( and [0-9]+ (warning|error)s?)? generated\.$/ { next }
  /^Error while processing / { next }
  /^(Suppressed|Use -header-filter|Use -system-headers)/ { next }
  /^[^ ]+:[0-9]+:[0-9]+: (error|warning): / || /^error: / { keep = !seen[$0]++; if (keep) n++ }
  keep { print }
  END { printf "lint: %d finding(s)\n", n > "/dev/stderr" }'
echo "lint: in ${#failed[@]} of $count files" >&2
exit 1
