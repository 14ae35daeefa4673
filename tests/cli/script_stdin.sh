#!/usr/bin/env bash
# A script on standard input runs each line as it arrives: another program can read what a
# `print` answers before it writes the next line (the autopilot drives the game so), and a bad
# line is reported with its line number once it is reached, after the lines before it ran.
source "$(dirname "$0")/support/lib.sh"

# A conversation: each answer is read before the next question is written, so a game that
# waited for the end of its input would hang here (the timeout ends it).
timeout 60 python3 - "$BIN" "$WORK/data" >"$WORK/talk.out" 2>"$WORK/talk.err" <<'PY'
import subprocess, sys
game = subprocess.Popen([sys.argv[1], "--headless", "--scene", "Blank", "--script", "-", "--data-dir", sys.argv[2]],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
times = []
for n in (6, 60):
    game.stdin.write("frames %d\nprint frame\n" % n)
    game.stdin.flush()
    times.append(game.stdout.readline().strip())
game.stdin.write("quit\n")
game.stdin.close()
print(" ".join(times), game.wait())
PY
code=$?
expect_code talk 0
[[ $(cat "$WORK/talk.out") == "6 66 0" ]] || fail "talk: answers $(cat "$WORK/talk.out"), wanted \"6 66 0\"; $(cat "$WORK/talk.err")"

printf 'frames 3\nprint frame\nbogus 1\nprint frame\n' | "$BIN" --headless --scene Blank --data-dir "$WORK/bad.data" --script - >"$WORK/bad.out" 2>"$WORK/bad.err"
code=$?
expect_code bad 2
[[ $(cat "$WORK/bad.out") == "3" ]] || fail "bad: the lines before the fault should have run: $(cat "$WORK/bad.out")"
expect_in bad "$WORK/bad.err" '(stdin):3: unknown command "bogus"'
finish
