"""The pieces a level puts along its line, shared by the scene generators so that each piece has
one source: stop zones, stations with their passengers and transfer points, a crane yard of goods,
another train on a path with the trigger that sets it off, a rockfall, and the crash-test pieces
(tutorial volumes, a fail zone, another train's carriage) taken from the hand-written Crashtest.

Every function lays its piece beside a straight line running along +z at x = 0 (the whole line
of Cargotest, the main line of Junctiontest) and takes its place as a world z."""
import copy
import json
import os

import make_trains_and_testtrack as trains
from make_trains_and_testtrack import mesh

SIDING_X = 6.5               # transfer points stand on sidings right of the line
PLATFORM_X = -4.0
CONCRETE = [0.62, 0.6, 0.56, 1]
RAIL = [0.45, 0.42, 0.4, 1]
SLEEPER = [0.32, 0.24, 0.16, 1]
ROCK = [0.45, 0.4, 0.35, 1]

SKIN = [0.93, 0.75, 0.6, 1]
# name, tag, clothes, trousers, x, z from the zone's front, facing (degrees about y), extras
PASSENGERS = [
    ("Walker1a", 1, [0.8, 0.2, 0.2, 1], [0.2, 0.2, 0.35, 1], -3.3, -28, 0, "case"),
    ("Walker1b", 1, [0.2, 0.5, 0.8, 1], [0.15, 0.15, 0.15, 1], -4.4, -22, 0, None),
    ("Walker1c", 1, [0.95, 0.8, 0.2, 1], [0.3, 0.25, 0.2, 1], -3.6, -15, 180, "case"),
    ("Walker2a", 2, [0.3, 0.7, 0.35, 1], [0.2, 0.2, 0.3, 1], -3.4, -26, 0, None),
    ("Incha", 2, [0.6, 0.3, 0.7, 1], [0.25, 0.2, 0.2, 1], -4.3, -20, 0, "hat"),
    ("Walker3a", 3, [0.9, 0.5, 0.2, 1], [0.2, 0.2, 0.25, 1], -3.5, -24, 0, "case"),
    ("Walker3b", 3, [0.85, 0.85, 0.9, 1], [0.1, 0.1, 0.2, 1], -4.5, -18, 180, None),
]

CRASHTEST = os.path.join(trains.ROOT, "scenes", "Crashtest.json")


def part(name, position, scale, colour, kind="box", rotation=None):
    d = {"name": name, "position": position, "scale": scale, "components": [mesh(kind, colour)]}
    if rotation:
        d["rotation"] = rotation
    return d


def limb(name, at, length, width, colour):
    """A limb that swings about its top: a pivot object (what the walk clip turns) and its mesh."""
    return {"name": name, "position": at,
            "children": [part(name + "Mesh", [0, -length / 2, 0], [width, length, width], colour)]}


def passenger(name, stop, shirt, trousers, x, z, facing, extra, platform_top):
    figure = [
        part("Torso" + name, [0, 1.2, 0], [0.46, 0.62, 0.26], shirt),
        part("Head" + name, [0, 1.7, 0], [0.3, 0.32, 0.3], SKIN, "sphere"),
        part("Hair" + name, [0, 1.8, -0.03], [0.31, 0.16, 0.3], [0.2, 0.12, 0.06, 1], "sphere"),
        limb("Legleft", [-0.12, 0.9, 0], 0.88, 0.17, trousers),
        limb("Legright", [0.12, 0.9, 0], 0.88, 0.17, trousers),
        limb("Armleft", [-0.3, 1.48, 0], 0.6, 0.12, shirt),
        limb("Armright", [0.3, 1.48, 0], 0.6, 0.12, shirt),
    ]
    children = [{"name": "Figure", "children": figure}]
    if extra == "case":
        figure[-1]["children"].append(part("Case" + name, [0.06, -0.68, 0], [0.12, 0.35, 0.5], [0.35, 0.2, 0.1, 1]))
    if extra == "hat":
        # Shown only once stop 2 is counted.
        hat = part("default", [0, 1.9, 0], [0.42, 0.08, 0.42], [0.1, 0.1, 0.1, 1], "cylinder")
        hat["components"][0]["visible"] = False
        children.append(hat)
    return {"name": name, "tag": "character%d" % stop, "position": [x, platform_top, z], "rotation": [0, facing, 0],
            "components": [{"class": "ClipPlayer", "clips": ["Clips/Z_SUIT2"]},
                           {"class": "moveto", "destroytime": 4}],
            "children": children}


def rails_stub(name, x, z, length):
    """Rails on sleepers for a siding or a parallel line: scenery, not a track piece."""
    children = [part(name + "Raill", [-0.75, 0.15, 0], [0.1, 0.15, length], RAIL),
                part(name + "Railr", [0.75, 0.15, 0], [0.1, 0.15, length], RAIL)]
    for k in range(int(length // 1.5)):
        children.append(part(name + "Sleeper%d" % k, [0, 0.05, round(-length / 2 + 0.75 + 1.5 * k, 3)],
                             [2.4, 0.1, 0.3], SLEEPER))
    return {"name": name, "position": [x, 0, z], "children": children}


def stop_zones(zones_at):
    """Stop zones 1, 2, ... with their fronts at the given z, laid out for each train's length."""
    variants = []
    for n in trains.TRAINS:
        zones = [trains.stop_zone(k, n, [0, 0, at]) for k, at in enumerate(zones_at, start=1)]
        variants.append({"name": "Stops%d" % n, "children": zones})
    return {"name": "Stopzones", "components": [{"class": "Trainfinishpoint"}], "children": variants}


def station(k, at):
    """Station k of stop zone k (front at z `at`): a platform on the left with its passengers, the
    station house at its far end, and a siding on the right for the transfer point."""
    top = 1.0
    objects = [
        part("Platform%d" % k, [PLATFORM_X - 0.5, top / 2, at - 20], [3.6, top, 64], CONCRETE),
        part("Platformedge%d" % k, [PLATFORM_X + 1.25, top - 0.02, at - 20], [0.15, 0.06, 64], [0.95, 0.85, 0.1, 1]),
        # The station house at the platform's far end, where the passengers walk.
        part("Stationhouse%d" % k, [PLATFORM_X - 4.5, 2.2, at + 4], [5, 4.4, 9], [0.75, 0.55, 0.4, 1]),
        part("Stationroof%d" % k, [PLATFORM_X - 3.8, 4.6, at + 4], [6.6, 0.4, 10], [0.35, 0.15, 0.12, 1]),
        part("Stationdoor%d" % k, [PLATFORM_X - 1.98, 1.2, at + 1], [0.06, 2.2, 1.4], [0.3, 0.18, 0.1, 1]),
        rails_stub("Siding%d" % k, SIDING_X, at - 20, 16),
    ]
    for p in PASSENGERS:
        name, stop, shirt, trousers, x, z, facing, extra = p
        if stop == k:
            objects.append(passenger(name, stop, shirt, trousers, x, at + z, facing, extra, top))
    return objects


def cargo(zones_at):
    """The cargo handling and its transfer points, one on each station's siding."""
    return {"name": "Cargo", "components": [{"class": "Goodstransfer"}], "children": [
        {"name": "Goodstransfer%d" % k, "position": [SIDING_X, 0, at - 20]} for k, at in enumerate(zones_at, 1)]}


def goods_yard(at):
    """The crane yard at the first station: goods that the crane swings across at the first stop."""
    x0 = SIDING_X + 6
    crane = {"name": "Crane", "position": [x0 - 2.5, 0, at - 20], "children": [
        part("Cranemast", [0, 3.5, 0], [0.5, 7, 0.5], [0.9, 0.6, 0.1, 1]),
        part("Craneboom", [-2, 7, 0], [6.5, 0.4, 0.4], [0.9, 0.6, 0.1, 1]),
        part("Cranehook", [-4.5, 6.2, 0], [0.08, 1.6, 0.08], [0.2, 0.2, 0.2, 1]),
        part("Cranebase", [0, 0.25, 0], [1.6, 0.5, 1.6], [0.3, 0.3, 0.32, 1]),
    ]}
    goods = []
    for k, (dz, colour) in enumerate([(-26, trains.WOOD), (-20, [0.2, 0.35, 0.6, 1]), (-14, trains.WOOD)], start=1):
        name = "Goodscrate%d" % k
        band = {"name": name, "scale": [1.06, 0.3, 1.06], "components": [mesh("box", trains.DARK_WOOD)]}
        goods.append({"name": name, "position": [x0, 0.6, at + dz], "scale": [1.4, 1.2, 1.4],
                      "components": [mesh("box", colour),
                                     {"class": "Goods", "ymax": 5, "xmax": x0 - 3, "finalypos": 2.5}],
                      "children": [band]})
    return [crane, {"name": "Goodsyard", "children": goods}]


def other_train(x, at, path, trigger_at, rails):
    """Another train on a line of its own at `x`, standing at z `at` until the player's train
    passes the trigger on the line at `trigger_at`; it then runs through the waypoints at `path`
    once and stands. `rails` is the (centre z, length) of its line."""
    def model(name, file, z, children=()):
        o = {"name": name, "position": [0, 0, z], "components": [{"class": "ModelView", "model": "Models/Trains/" + file}]}
        if children:
            o["children"] = list(children)
        return o
    # An orange hood diesel with a goods train of box vans and a tank wagon, each 1 m behind the
    # one ahead (the models are drawn from the rails up, round each vehicle's middle).
    body = [model("Otherloco", "Otherloco", 0)]
    z = -6.0
    for k, (wagon, load) in enumerate([("Boxvan", "Vandoorsshut"), ("Tankwagon", "Tankshut"), ("Boxvan", "Vandoorsshut")], 1):
        body.append(model("Othercoupling%d" % k, "Coupling", z - 0.5))
        body.append(model("Otherwagon%d" % k, wagon, z - 5.5, [model("Otherload%d" % k, load, 0)]))
        z -= 10.0
    names = ["Path%d" % (i + 1) for i in range(len(path))]
    return [
        rails_stub("Parallelline", x, *rails),
        {"name": "Othertrain", "position": [x, 0, at], "children": body,
         "components": [{"class": "Loopmove", "waypoints": names, "waypointRadius": 0.5,
                         "loop": False, "speed": 12}]},
    ] + [{"name": n, "position": [x, 0, z]} for n, z in zip(names, path)] + [
        {"name": "Othertraintrigger", "position": [0, 2, trigger_at],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [5, 4, 4]},
                        {"class": "traintrigger", "train": "Othertrain"}]},
    ]


def rockfall(at, side=1):
    """A cliff beside the line at z `at` (right of it, or left with `side` -1) whose rocks drop
    when the player's train passes the trigger 40 m before it; they land beside the line."""
    rocks = []
    for k, (x, y, z, r) in enumerate([(0.5, 6, -3, 0.7), (1.2, 8, 0, 0.9), (0.3, 9.5, 2.5, 0.6), (1.0, 7, 4, 0.8)], start=1):
        rocks.append({"name": "Rock%d" % k, "tag": "Obstacle", "position": [x * side, y, z], "scale": [r * 2] * 3,
                      "components": [{"class": "SphereCollider", "radius": 0.5}, mesh("sphere", ROCK)]})
    return [
        part("Cliff", [12.5 * side, 5, at], [8, 10, 30], [0.5, 0.45, 0.38, 1]),
        {"name": "Rocks", "position": [7.5 * side, 0, at], "children": rocks},
        {"name": "Rockfall", "position": [0, 2, at - 40],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [5, 4, 6]},
                        {"class": "Rockfall", "Objects": "Rocks", "Timespan": 3}]},
    ]


def from_crashtest(name, z):
    """A copy of the Crashtest object `name` (found at any depth), moved to z `z` on the line:
    the tutorial volumes, the fail zone and the carriage are authored there once."""
    with open(CRASHTEST) as f:
        pending = list(json.load(f)["objects"])
    while pending:
        o = pending.pop(0)
        if o["name"] == name:
            piece = copy.deepcopy(o)
            piece["position"] = [0, piece["position"][1], z]
            return piece
        pending += o.get("children", [])
    raise KeyError("Crashtest has no object " + name)
