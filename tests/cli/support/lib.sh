# Sourced first by every command-line test, which is run as: bash test.sh STOPLINE_BINARY TESTS_DIR.
# Owns what each test needs before its first check: the program ($BIN), the tests' folder ($TESTS)
# and this one ($SUPPORT), a temporary folder for all the test writes ($WORK, removed at exit), the
# tools the test names, and checks that say what failed. A failed check is counted and the test goes
# on; it fails at its end (`finish`, or any other way out) if any check did. Touches nothing outside
# $WORK: a game it runs keeps its progress in a folder of $WORK, never in the player's own.
set -u
BIN=$1
TESTS=$2
SUPPORT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
failures=0

# The folder goes whatever way the test ends; a test that ends without `finish` still fails for the
# checks that failed.
leave() {
  local code=$?
  rm -rf "$WORK"
  if ((code == 0 && failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  exit "$code"
}
trap leave EXIT

# wait_for_line and the other waits on a game running beside the test.
source "$SUPPORT/waits.sh"

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# give_up MESSAGE: a failure the later checks cannot get past (no picture to compare, no run to
# read); ends the test now.
give_up() {
  fail "$@"
  finish
}

# needs TOOL...: ends the test at once, naming the tool, when one it runs is missing.
needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
  done
}

# copy_content DIR: a copy of the game's content folder at DIR, for a test that changes what the
# game reads.
copy_content() { cp -r "$TESTS/../content" "$1"; }

# run_script NAME SCRIPT [ARGS...]: runs the script headless; SCRIPT is its text (with \n escapes)
# or - for standard input, written as it stands. Without a --data-dir among ARGS the run gets a fresh
# data folder of its own ($WORK/NAME.data). Leaves stdout in $WORK/NAME.out, stderr in $WORK/NAME.err
# and the exit code in $code.
run_script() {
  local name=$1 script=$2
  shift 2
  if [[ $script == - ]]; then
    cat >"$WORK/$name.script"
  else
    printf '%b' "$script" >"$WORK/$name.script"
  fi
  local data=(--data-dir "$WORK/$name.data") arg
  for arg in "$@"; do [[ $arg == --data-dir ]] && data=(); done
  "$BIN" --headless --script "$WORK/$name.script" "${data[@]}" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  code=$?
}

expect_code() {
  local name=$1 want=$2
  [[ $code -eq $want ]] || fail "$name: exit code $code, wanted $want; stderr: $(cat "$WORK/$name.err")"
}

expect_in() {
  local name=$1 file=$2 text=$3
  grep -qF -- "$text" "$file" || fail "$name: \"$text\" not in $(basename "$file"): $(head -c 600 "$file")"
}

# Script lines for a finger that takes the speed lever's knob from where it rests (x 1152, y 100.8,
# the bottom stop, at 1280 x 720) to y $1; the lever's value is then y / 720 - 0.14.
lever_to() {
  cat <<SCRIPT
touch begin 1 1152 101
frames 1
touch move 1 1152 $1
frames 1
touch end 1 1152 $1
frames 1
SCRIPT
}

finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
