#!/usr/bin/env bash
# A replay file is hostile input: a field of the wrong type, or a count or a time beyond what a
# real run can reach, in any part of it (clock, flags, store, input, tape, the game's part), is
# refused at once with exit 2 and a message that names the file and the field; nothing aborts,
# nothing runs for long or takes the memory its numbers ask for. Each case spoils one field of a
# sound file, which itself gets as far as the content check (it was made for other content).
source "$(dirname "$0")/support/lib.sh"

python3 - "$WORK" <<'EOF'
import copy, json, sys
work = sys.argv[1]
base = {
    "stopline_replay": 1, "content": "0000000000000000", "scene": "Level1", "seed": 7, "screen": [1280, 720],
    "clock": {"time_scale": 1.0, "game_time": 3.5, "scene_time": 0.0, "real_time": 3.5,
              "physics_accumulator": 0.01, "frame_count": 210},
    "flags": {"Menu.Trainnumber": 2},
    "store": [["coinscollected", 120], ["Ghost", "On"]],
    "input": {"touches": [[1, 2, 100.0, 50.0, 0.0, 0.0]], "swallowed": [], "multi_touch": False,
              "mouse_is_touch": True, "pointer": [False, 0.0, 0.0], "keys": ["left"], "key_axes": [-0.5, 0.0],
              "pads": [{"pad": 0, "axes": {"leftx": 0.25}, "held": ["a"]}], "viewport": [0.0, 0.0, 1.0, 1.0],
              "waiting": {"frame_times": "0", "events": [[0, "key", "left", 0]], "swallowed": []}},
    "tape": {"frame_times": "0.016666668*600 0.02", "swallowed": [4],
             "events": [[1, "down", 300.0, 200.0], [2, "up"], [3, "touch", 1, 3, 100.0, 50.0], [5, "key", "space", 1]]},
    "game": {"level": 1, "train": 2, "outcome": "failed", "time": 39.5, "score": 0,
             "stops": [{"time": 12.5, "hash": "0123456789abcdef-00000000"}], "path": {}},
}
def pads(n):
    return [[0, "axis", p, "leftx", 0.5] for p in range(n)]
cases = {
    "sound": lambda d: None,
    "outcome_number": lambda d: d["game"].update(outcome=3),
    "time_object": lambda d: d["game"].update(time={}),
    "train_list": lambda d: d["game"].update(train=[2]),
    "level_text": lambda d: d["game"].update(level="1"),
    "score_huge": lambda d: d["game"].update(score=1e300),
    "stop_hash": lambda d: d["game"].update(stops=[{"time": 1, "hash": 5}]),
    "stops_object": lambda d: d["game"].update(stops={}),
    "path_list": lambda d: d["game"].update(path=[]),
    "game_number": lambda d: d.update(game=5),
    "scene_time_huge": lambda d: d["clock"].update(scene_time=3.5e38),
    "scene_time_1e7": lambda d: d["clock"].update(scene_time=1e7),
    "scene_time_late_start": lambda d: d["clock"].update(scene_time=72000),
    "time_scale": lambda d: d["clock"].update(time_scale=1000),
    "frame_count_negative": lambda d: d["clock"].update(frame_count=-1),
    "accumulator": lambda d: d["clock"].update(physics_accumulator=5),
    "frames_zero_long": lambda d: d["tape"].update(frame_times="0*100000000"),
    "frames_many": lambda d: d["tape"].update(frame_times="0.0166*100000000"),
    "frame_time_huge": lambda d: d["tape"].update(frame_times="1e30"),
    "tape_hours": lambda d: d["tape"].update(frame_times="0.2*200000"),
    "tape_type": lambda d: d["tape"].update(frame_times=5),
    "pads_many": lambda d: d["tape"].update(events=pads(17)),
    "waiting_many": lambda d: d["input"]["waiting"].update(frame_times="0.0166*100000000"),
    "input_touches": lambda d: d["input"].update(touches=5),
    "input_key": lambda d: d["input"].update(keys=["shift"]),
    "input_pointer": lambda d: d["input"].update(pointer=[True, 1e300, 0]),
    "input_missing": lambda d: d["input"].pop("pads"),
    "flag_type": lambda d: d["flags"].update({"Menu.Trainnumber": "two"}),
    "store_number": lambda d: d["store"].append(["big", 2 ** 40]),
    "seed_text": lambda d: d.update(seed="7"),
    "screen_zero": lambda d: d.update(screen=[0, 720]),
    "content_long": lambda d: d.update(content="0" * 100),
    "form_text": lambda d: d.update(stopline_replay="1"),
}
for name, spoil in cases.items():
    d = copy.deepcopy(base)
    spoil(d)
    json.dump(d, open(work + "/" + name + ".json", "w"))
EOF

# name|what the message says after the file's name
while IFS='|' read -r name want; do
  timeout 20 "$BIN" --replay "$WORK/$name.json" --headless >"$WORK/$name.out" 2>"$WORK/$name.err"
  code=$?
  expect_code "$name" 2
  expect_in "$name" "$WORK/$name.err" "$name.json: $want"
  [[ $(wc -l <"$WORK/$name.err") -eq 1 ]] || fail "$name: not one line on stderr: $(cat "$WORK/$name.err")"
done <<'EOF'
sound|recorded with other content
outcome_number|"game": "outcome" must be "completed" or "failed"
time_object|"game": "time" must be a number
train_list|"game": "train" must be a whole number
level_text|"game": "level" must be a whole number
score_huge|"game": "score" must be a number
stop_hash|"game": "stops", item 1: "hash" must be a text
stops_object|"game": "stops" must be a list
path_list|"game": "path" must be an object
game_number|"game" must be an object
scene_time_huge|"clock": "scene_time" must be a number from 0 to 0.333333
scene_time_1e7|"clock": "scene_time" must be a number from 0 to 0.333333
scene_time_late_start|"clock": "scene_time" must be a number from 0 to 0.333333
time_scale|"clock": "time_scale" must be a number from 0 to 100
frame_count_negative|"clock": "frame_count"
accumulator|"clock": "physics_accumulator"
frames_zero_long|"tape": frame times, item 1: more frames than the 216000 it may hold
frames_many|"tape": frame times, item 1: more frames than the 216000 it may hold
frame_time_huge|"tape": frame times, item 1: more than the 3600 s of frames it may hold together
tape_hours|"tape": frame times, item 1: more than the 3600 s
tape_type|"tape": the tape needs "frame_times"
pads_many|"tape": events, item 17: more than 16 controllers at once
waiting_many|"input": the input's state: "waiting", what waits for the next frame: frame times, item 1: more frames than the 1
input_touches|"input": the input's state: "touches" is not a list
input_key|"input": the input's state: "keys": a key is not a name it knows
input_pointer|"input": the input's state: "pointer": x is not a number
input_missing|"input": the input's state: no "pads"
flag_type|"flags": "Menu.Trainnumber" must be a whole number
store_number|"store", item 3: the number does not fit the store
seed_text|"seed" must be a whole number
screen_zero|"screen" must be [width, height]
content_long|"content" must be a text of 1 to 64 bytes
form_text|a replay of another form (not a number; this game reads 1)
EOF
finish
