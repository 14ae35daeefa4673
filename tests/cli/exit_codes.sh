# Exit codes and messages of the command line: 0 success, 1 a failed check, 2 bad arguments,
# scripts or content, each with a message naming the file and line.
source "$(dirname "$0")/support/lib.sh"

"$BIN" --headless --frobnicate >"$WORK/a.out" 2>"$WORK/a.err"; code=$?
expect_code badarg 2
expect_in badarg "$WORK/a.err" 'unknown argument "--frobnicate"'

# Bad arguments, each ARGS|MESSAGE: exit 2 and a message that names the argument.
while IFS='|' read -r args message; do
  # A wrong argument taken for a good one would run until stopped: the timeout ends it.
  # shellcheck disable=SC2086
  timeout 20 "$BIN" --headless --data-dir "$WORK/dargs" $args </dev/null >"$WORK/b.out" 2>"$WORK/args.err"; code=$?
  expect_code args 2
  expect_in args "$WORK/args.err" "$message"
done <<EOF
--screen 12x|--screen expects WIDTHxHEIGHT
--seed -3|--seed expects a whole number
--frame-dt 0|--frame-dt expects seconds from 0.0001 to 0.2, not "0"
--frame-dt 1e-300|--frame-dt expects seconds from 0.0001 to 0.2, not "1e-300"
--frame-dt 0.5|--frame-dt expects seconds from 0.0001 to 0.2, not "0.5"
--frame-dt nan|--frame-dt expects seconds from 0.0001 to 0.2, not "nan"
--scene|--scene needs a value
--script $WORK|$WORK: is a folder, not a script
EOF

run_script flag 'frames 2\nset Move.Nothing 1\n' --data-dir "$WORK/d1"
expect_code flag 2
expect_in flag "$WORK/flag.err" "flag.script:2: unknown flag \"Move.Nothing\""

run_script expect 'frames 2\n\nexpect flag Move.finishcount == 3\n' --data-dir "$WORK/d2"
expect_code expect 1
expect_in expect "$WORK/expect.err" "expect.script:3: expect flag Move.finishcount == 3: the value is 0"

# Without --scene the game opens the start-up scene of content/config.json.
run_script ok 'frames 2\nexpect scene == "Startup"\n' --data-dir "$WORK/d3"
expect_code ok 0

"$BIN" --headless --script "$WORK/none.script" --data-dir "$WORK/d4" >"$WORK/c.out" 2>"$WORK/c.err"; code=$?
expect_code missing-script 2
expect_in missing-script "$WORK/c.err" "none.script: cannot be read"

"$BIN" --headless --scene Nowhere --script - --data-dir "$WORK/d5" </dev/null >"$WORK/d.out" 2>"$WORK/d.err"; code=$?
expect_code no-scene 2
expect_in no-scene "$WORK/d.err" 'no scene named "Nowhere"'

# A broken scene file: exit 2, naming the file and the place.
mkdir -p "$WORK/content/scenes"
printf '{"objects": [{"name": "A", "components": [{"class": "Nope"}]}]}' >"$WORK/content/scenes/Bad.json"
echo '{"startup_scene": "Bad"}' >"$WORK/content/config.json"
"$BIN" --headless --content "$WORK/content" --script - --data-dir "$WORK/d6" </dev/null >"$WORK/e.out" 2>"$WORK/e.err"; code=$?
expect_code bad-scene 2
expect_in bad-scene "$WORK/e.err" 'Bad.json: /objects/0/components/0/class: unknown class "Nope"'

printf '{"objects": [\n  {"name": "A"\n]}' >"$WORK/content/scenes/Bad.json"
"$BIN" --headless --content "$WORK/content" --script - --data-dir "$WORK/d6" </dev/null >"$WORK/f.out" 2>"$WORK/f.err"; code=$?
expect_code syntax 2
expect_in syntax "$WORK/f.err" 'Bad.json: line 3, column 1: syntax error'

# config.json itself: its faults name it and the place.
while IFS='|' read -r config message; do
  echo "$config" >"$WORK/content/config.json"
  "$BIN" --headless --content "$WORK/content" --script - --data-dir "$WORK/d7" </dev/null >"$WORK/g.out" 2>"$WORK/config.err"; code=$?
  expect_code config 2
  expect_in config "$WORK/config.err" "config.json: $message"
done <<'EOF'
{"startup_scene": ""}|"startup_scene" is empty
{"startup_scene": 1e999}|line 1, column 19: number overflow
{"startup": "Bad"}|needs "startup_scene"
{"startup_scene": "Nowhere"}|"startup_scene": no scene named "Nowhere" in
{"startup_scene": "No\u0000where"}|"startup_scene": no scene named "No\x00where" in
["Bad"]|needs "startup_scene"
EOF

finish
