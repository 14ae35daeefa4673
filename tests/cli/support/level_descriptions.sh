# Sourced by the command-line tests of the level generator. GENERATOR is the generator;
# `describe FILE OVERRIDES` writes a description: a flat level of one stop, with the keys of
# OVERRIDES (JSON) put over it.
GENERATOR="$TESTS/../tools/make_levels.py"

describe() {
  python3 - "$1" "$2" <<'PY'
import json, sys
desc = {"scene": "Level9", "count": 1, "Timeseconds": 400, "Levelscore": 100, "Timercolor": [1, 1, 1, 1],
        "seed": 9, "line": [{"straight": 1400}], "start": 80, "stops": [{"at": 1300}], "showcase": [300],
        "nearfinish": 1100, "terrain": {"roll": 2}}
desc.update(json.loads(sys.argv[2]))
with open(sys.argv[1], "w") as f:
    json.dump(desc, f, indent=1)
PY
}
