# Shared by the command-line tests: the program, a temporary data folder, and checks that say
# what failed. Each test script is run as: bash test.sh STOPLINE_BINARY TESTS_DIR
set -u
BIN=$1
TESTS=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
# wait_for_line and the other waits on a game running beside the test.
source "$(dirname "${BASH_SOURCE[0]}")/support/waits.sh"

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run_script NAME SCRIPT [ARGS...]: runs the script headless on a fresh data folder unless
# --data-dir is given; leaves stdout in $WORK/NAME.out, stderr in $WORK/NAME.err, code in $code.
run_script() {
  local name=$1 script=$2
  shift 2
  printf '%b' "$script" >"$WORK/$name.script"
  "$BIN" --headless --script "$WORK/$name.script" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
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

finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
