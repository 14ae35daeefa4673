"""The game's levels in the order they are played: one for each description tools/levels/levelN.json,
N counting from 1 with none missing, each naming its scene "LevelN" (the referee reads a level's
number from its scene's name, and completing level N unlocks level N + 1). make_menu.py lays a tile
for each on the level select page and writes the list into content/menu.json, from which the game
learns what it offers; make_levels.py and make_scenes.py build them in this order. Adding a level
is adding its description and running `make scenes`."""
import json
import os
import re

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels")


class LevelListError(Exception):
    pass


def descriptions(folder=FOLDER):
    """(number, path) of every description in `folder`, in order of number. A file that is not
    named levelN.json, a number missing from 1 up, or a scene named otherwise than LevelN is refused
    with a message naming the file."""
    found = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        m = re.fullmatch(r"level([1-9][0-9]*)\.json", name)
        if not m:
            raise LevelListError("%s: a level description is named levelN.json, N its number from 1" % name)
        found[int(m.group(1))] = os.path.join(folder, name)
    for n in range(1, len(found) + 1):
        if n not in found:
            raise LevelListError("levels/: level%d.json is missing, and the levels after it could never be "
                                 "unlocked" % n)
    return [(n, found[n]) for n in sorted(found)]


def scenes(folder=FOLDER):
    """The levels' scene names in order, each checked against its description's "scene"."""
    out = []
    for n, path in descriptions(folder):
        try:
            with open(path) as f:
                scene = json.load(f).get("scene")
        except (OSError, ValueError, AttributeError) as e:
            raise LevelListError("%s: cannot be read: %s" % (os.path.basename(path), e))
        if scene != "Level%d" % n:
            raise LevelListError("%s: \"scene\" must be \"Level%d\", not %s" % (os.path.basename(path), n,
                                                                               json.dumps(scene)))
        out.append(scene)
    return out
