#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: bash tests/fuzz/run.sh FUZZ_BUILD SECONDS STOPLINE
# (STOPLINE, the release program, writes the progress store's seed). Seeds: the scene and template
# files of content/ and the fixtures, the scripts of the command-line tests, a store the program
# wrote, a small model. What a target finds is kept in FUZZ_BUILD/corpus/; a crash leaves its input in
# FUZZ_BUILD/crashes/ and fails the run with the fuzzer's report.
set -euo pipefail
build=$1
seconds=$2
stopline=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/script" "$seeds/store" "$seeds/model" "$build/crashes"

# The scripts of the command-line tests, as run_script and script= write them (printf %b escapes).
n=0
while IFS= read -r script; do
  n=$((n + 1))
  printf '%b' "$script" >"$seeds/script/cli-$n.script"
done < <(grep -ohE "(run_script [A-Za-z0-9_-]+ |script=)'[^']*'" "$root"/tests/cli/*.sh | sed -E "s/^[^']*'//; s/'$//")

# The targets make their content and data folders under TMPDIR; they go with the run.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT
data=$(mktemp -d)
printf 'pref int LevelsUnlocked 3\npref text Train2 "true"\npref int coinscollected 4100\n' >"$data/seed.script"
"$stopline" --headless --scene Blank --script "$data/seed.script" --data-dir "$data" >/dev/null
cp "$data/progress.db" "$seeds/store/progress.db"

# A small model: one triangle on a node under another, its material and a clip.
python3 - "$seeds/model/triangle.glb" <<'PY'
import json, struct, sys
bin_ = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0) + struct.pack("<3H", 0, 1, 2) + b"\0\0" + struct.pack("<2f", 0, 1) + struct.pack("<6f", 0, 0, 0, 0, 1, 0)
doc = {"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
       "nodes": [{"name": "A", "children": [1]}, {"name": "B", "mesh": 0, "translation": [1, 0, 0]}],
       "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
       "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
       "animations": [{"samplers": [{"input": 2, "output": 3}], "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}]}],
       "buffers": [{"byteLength": len(bin_)}],
       "bufferViews": [{"buffer": 0, "byteLength": len(bin_)}],
       "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                     {"bufferView": 0, "byteOffset": 36, "componentType": 5123, "count": 3, "type": "SCALAR"},
                     {"bufferView": 0, "byteOffset": 44, "componentType": 5126, "count": 2, "type": "SCALAR"},
                     {"bufferView": 0, "byteOffset": 52, "componentType": 5126, "count": 2, "type": "VEC3"}]}
text = json.dumps(doc).encode()
text += b" " * (-len(text) % 4)
bin_ += b"\0" * (-len(bin_) % 4)
out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(bin_))
out += struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(bin_), 0x004E4942) + bin_
open(sys.argv[1], "wb").write(out)
PY

run() {
  local name=$1
  shift
  local corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for $seconds s"
  if ! "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$name-" "$corpus" "$@" >"$build/$name.log" 2>&1; then
    tail -n 60 "$build/$name.log" >&2
    echo "fuzz: $name failed; the input is in $build/crashes/, the whole log in $build/$name.log" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/$name.log" | tr '\n' ' '
  echo
}

run fuzz_scene_file "$root/content/scenes" "$root/content/resources" "$root/tests/fixtures/content/scenes"
run fuzz_script "$seeds/script"
run fuzz_progress_store "$seeds/store"
run fuzz_model "$seeds/model"
