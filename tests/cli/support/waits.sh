# Sourced by the command-line tests that work beside a running game (lib.sh sources it, and so do
# the windowed tests' runners). Owns the waits on what the game says or does; a test never waits a
# fixed time and assumes the game got somewhere: it waits for the game's own word (a line its script
# prints) or for what the display shows, with a deadline generous enough for a loaded machine, and
# says what it waited for when the deadline passes. Touches nothing but what it is given.

# wait_until DEADLINE PID CMD...: runs CMD every 0.05 s until it succeeds (status 0). Status 1 once
# DEADLINE seconds have passed, or once process PID (0 for none) has ended and CMD still fails, so a
# game that died early is not waited for to the deadline.
wait_until() {
  local deadline=$1 pid=$2
  shift 2
  local start=$SECONDS
  while ! "$@"; do
    if ((pid != 0)) && ! kill -0 "$pid" 2>/dev/null; then
      "$@"
      return
    fi
    ((SECONDS - start < deadline)) || return 1
    sleep 0.05
  done
}

# has_lines FILE N: FILE holds N whole lines (ended by their newline) or more.
has_lines() { [[ -f $1 ]] && (($(wc -l <"$1") >= $2)); }

# wait_for_line FILE N TEXT DEADLINE [PID]: waits until line N of FILE (the game's stdout: each
# `print` of its script writes a line) is TEXT. A line N that is something else is no wait: it fails
# at once. Says on stderr what it waited for when it fails.
wait_for_line() {
  local file=$1 n=$2 text=$3 deadline=$4 pid=${5:-0}
  local got
  if wait_until "$deadline" "$pid" has_lines "$file" "$n"; then
    got=$(sed -n "${n}p" "$file")
    [[ $got == "$text" ]] && return 0
    echo "$file: line $n is $got, not $text" >&2
  else
    echo "$file: no line $n ($text) within $deadline s${5:+ or before the game ended}" >&2
  fi
  return 1
}

# The size of X window WID as WxH (xdotool).
window_size() {
  local WIDTH='' HEIGHT=''
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
  echo "${WIDTH}x${HEIGHT}"
}

window_size_is() { [[ $(window_size "$1") == "$2" ]]; }

# wait_for_window_size WID WxH DEADLINE [PID]: waits until the display has made window WID that size.
wait_for_window_size() {
  local wid=$1 size=$2 deadline=$3 pid=${4:-0}
  wait_until "$deadline" "$pid" window_size_is "$wid" "$size" && return 0
  echo "window $wid is $(window_size "$wid"), not $size, after $deadline s" >&2
  return 1
}
