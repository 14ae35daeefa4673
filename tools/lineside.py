"""The pieces a level puts along its line, shared by the scene generators so that each piece has
one source: stop zones, stations with their passengers and transfer points, a crane yard of goods,
another train on a path with the trigger that sets it off, a rockfall, and the crash-test pieces
(tutorial volumes, a fail zone, another train's carriage) taken from the hand-written Crashtest.

Every function lays its piece beside a straight line running along +z at x = 0 (the whole line
of Cargotest, the main line of Junctiontest) and takes its place as a world z. Their looks are the
models of tools/models/scenery.py (files under content/resources/Models/Scenery/), shown by a
ModelView on an object of the piece; what the game handles (colliders, triggers, behaviours and
the names and tags it finds them by) stays on plain objects beside or above the looks."""
import copy
import json
import os

import scene_pieces as pieces
from models import scenery as kit
from scene_pieces import MODELS, mesh

SIDING_X = 6.5               # transfer points stand on sidings right of the line
PLATFORM_X = -4.0
ROCK = [0.45, 0.4, 0.35, 1]

# name, tag, look (a model of the kit; those with a case carry it), x, z from the zone's front,
# facing (degrees about y), extra
PASSENGERS = [
    ("Walker1a", 1, "Passenger1", -3.3, -28, 0, None),
    ("Walker1b", 1, "Passenger2", -4.4, -22, 0, None),
    ("Walker1c", 1, "Passenger3", -3.6, -15, 180, None),
    ("Walker2a", 2, "Passenger4", -3.4, -26, 0, None),
    ("Incha", 2, "Passenger5", -4.3, -20, 0, "hat"),
    ("Walker3a", 3, "Passenger6", -3.5, -24, 0, None),
    ("Walker3b", 3, "Passenger7", -4.5, -18, 180, None),
]
# A station's name until its level names it: one per stop.
STATION_NAMES = ["Meadowbrook", "Hazelford", "Larkhill Junction", "Willowdene", "Ashcombe", "Fernley Green"]


CRASHTEST = os.path.join(pieces.ROOT, "scenes", "Crashtest.json")


def part(name, position, scale, colour, kind="box", rotation=None):
    d = {"name": name, "position": position, "scale": scale, "components": [mesh(kind, colour)]}
    if rotation:
        d["rotation"] = rotation
    return d


def look(model):
    """The component that shows one of the kit's models."""
    return {"class": "ModelView", "model": MODELS + model}


def placed(name, model, position, rotation=None, scale=None, **extra):
    """An object showing a model of the kit."""
    d = {"name": name, "position": [round(v, 4) for v in position]}
    if rotation:
        d["rotation"] = rotation
    if scale:
        d["scale"] = [round(v, 4) for v in scale]
    d["components"] = [look(model)]
    d.update(extra)
    return d


def batched(piece):
    """A piece whose parts never move, drawn merged (StaticBatch) in a draw or two."""
    piece.setdefault("components", []).append({"class": "StaticBatch"})
    return piece


def passenger(name, stop, model, x, z, facing, extra, platform_top):
    """A passenger who walks off at stop `stop`: the figure's limbs are the model's nodes
    ("Figure/Legleft", ...), which its walk clip in the same file swings."""
    children = []
    if extra == "hat":
        # Shown only once stop 2 is counted; tall enough that the head's bob stays inside it.
        hat = part("default", [0, 1.94, 0], [0.3, 0.1, 0.3], [0.12, 0.1, 0.1, 1], "cylinder")
        hat["components"][0]["visible"] = False
        children.append(hat)
    d = {"name": name, "tag": "character%d" % stop, "position": [x, platform_top, z], "rotation": [0, facing, 0],
         "components": [look(model),
                        {"class": "ClipPlayer", "clips": [MODELS + model + "/" + kit.WALK]},
                        {"class": "moveto", "destroytime": 4}]}
    if children:
        d["children"] = children
    return d


def rails_stub(name, x, z, length):
    """Rails on sleepers for a siding or a parallel line: scenery, not a track piece. Laid from the
    kit's long and short lengths of track, stretched a little to fill `length` exactly."""
    long_len = kit.RAIL_SEGMENTS["Railslong"] * kit.SLEEPER_GAP
    short_len = kit.RAIL_SEGMENTS["Rails"] * kit.SLEEPER_GAP
    n_long = int(length // long_len)
    n_short = max(0 if n_long else 1, int(round((length - n_long * long_len) / short_len)))
    stretch = length / (n_long * long_len + n_short * short_len)
    children, at = [], -length / 2
    for k, (model, seg) in enumerate([("Railslong", long_len)] * n_long + [("Rails", short_len)] * n_short):
        seg *= stretch
        children.append(placed(name + "Rails%d" % (k + 1), model, [0, 0, at + seg / 2], scale=[1, 1, stretch]))
        at += seg
    # Merged into a few draws: a parallel line is many lengths.
    return batched({"name": name, "position": [x, 0, z], "children": children})


def stop_zones(zones_at):
    """Stop zones 1, 2, ... with their fronts at the given z, laid out for each train's length."""
    variants = []
    for n in pieces.TRAINS:
        zones = [pieces.stop_zone(k, n, [0, 0, at]) for k, at in enumerate(zones_at, start=1)]
        variants.append({"name": "Stops%d" % n, "children": zones})
    return {"name": "Stopzones", "components": [{"class": "Trainfinishpoint"}], "children": variants}


def station(k, at, name=None):
    """Station k of stop zone k (front at z `at`), called `name` (or a name of its own): a platform
    on the left with its canopy, benches, lamps and name boards, its passengers, the station house
    at its far end, where the passengers walk, and a siding on the right for the transfer point."""
    name = name or STATION_NAMES[(k - 1) % len(STATION_NAMES)]
    top = kit.PLATFORM_TOP
    # The name on both faces of each board, sized to fit it; a 3D text reads from behind its
    # object, so each faces away from the side it is read from.
    size = min(0.0095, (kit.NAMEBOARD_W - 0.5) / (48 * 0.56 * len(name)))
    texts = []
    for b, z in enumerate(kit.NAMEBOARDS, start=1):
        for side, turn in ((1, -90), (-1, 90)):
            texts.append({"name": "Stationname%d%s" % (b, "ab"[side < 0]),
                          "position": [round(kit.NAMEBOARD_X + side * 0.07, 4), kit.NAMEBOARD_Y, z],
                          "rotation": [0, turn, 0],
                          "components": [{"class": "Text3D", "text": name, "fontsize": 48, "charactersize": round(size, 5),
                                          "colour": [1, 1, 1, 1]}]})
    house_x, house_z = PLATFORM_X - 4.5, at + 4
    objects = [
        placed("Platform%d" % k, "Platform", [PLATFORM_X - 0.5, 0, at - 20], children=texts),
        # The station house at the platform's far end, its door onto the platform, bushes by it.
        batched(placed("Stationhouse%d" % k, "Stationhouse", [house_x, 0, house_z], children=[
            placed("Stationbush%d_%d" % (k, j), "Bush%d" % (j % 2 + 1), [dx, 0, dz])
            for j, (dx, dz) in enumerate(((-3.4, -3.0), (-3.2, 2.6), (1.0, 6.2)))])),
        rails_stub("Siding%d" % k, SIDING_X, at - 20, 16),
    ]
    for p in PASSENGERS:
        walker, stop, model, x, z, facing, extra = p
        if stop == k:
            objects.append(passenger(walker, stop, model, x, at + z, facing, extra, top))
    return objects


def cargo(zones_at):
    """The cargo handling and its transfer points, one on each station's siding."""
    return {"name": "Cargo", "components": [{"class": "Goodstransfer"}], "children": [
        {"name": "Goodstransfer%d" % k, "position": [SIDING_X, 0, at - 20]} for k, at in enumerate(zones_at, 1)]}


def goods_yard(at):
    """The crane yard at the first station: goods that the crane swings across at the first stop."""
    x0 = SIDING_X + 6
    crane = placed("Crane", "Crane", [x0 - 2.5, 0, at - 20])
    goods = []
    for k, (dz, colour) in enumerate([(-26, pieces.WOOD), (-20, [0.2, 0.35, 0.6, 1]), (-14, pieces.WOOD)], start=1):
        name = "Goodscrate%d" % k
        band = {"name": name, "scale": [1.06, 0.3, 1.06], "components": [mesh("box", pieces.DARK_WOOD)]}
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
    when the player's train passes the trigger 40 m before it; they land beside the line. Only the
    rocks are solid; a few boulders that fell long ago lie at the cliff's foot."""
    rocks = []
    for k, (x, y, z, r) in enumerate([(0.5, 6, -3, 0.7), (1.2, 8, 0, 0.9), (0.3, 9.5, 2.5, 0.6), (1.0, 7, 4, 0.8)], start=1):
        rocks.append({"name": "Rock%d" % k, "tag": "Obstacle", "position": [x * side, y, z], "scale": [r * 2] * 3,
                      "components": [{"class": "SphereCollider", "radius": 0.5}, look("Boulder%d" % (k % 3 + 1))]})
    # In the cliff's own frame, where its face looks to -x.
    scree = [placed("Scree%d" % k, "Boulder%d" % (k % 3 + 1), [x, r * 0.35, z], scale=[r * 2] * 3)
             for k, (x, z, r) in enumerate([(-4.6, -11, 0.5), (-5.0, -8.5, 0.35), (-4.8, 7, 0.6), (-5.3, 9, 0.3),
                                            (-4.5, 12.5, 0.45)], start=1)]
    return [
        batched(placed("Cliff", "Cliff", [12.5 * side, 0, at], rotation=[0, 180, 0] if side < 0 else None,
                       children=scree)),
        {"name": "Rocks", "position": [7.5 * side, 0, at], "children": rocks},
        {"name": "Rockfall", "position": [0, 2, at - 40],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [5, 4, 6]},
                        {"class": "Rockfall", "Objects": "Rocks", "Timespan": 3}]},
    ]


def bridge(name, at, length=kit.SPAN, stream=True):
    """A truss bridge on the line from z `at`, `length` metres long in spans of the kit's bridge
    (a longer one rests on shared abutments between its spans), with a stream under it unless
    `stream` is False. Only looks: the line runs across it as anywhere else, and nothing is
    solid, so a bridge may stand anywhere on a straight without changing how a level plays."""
    spans = max(1, int(round(length / kit.SPAN)))
    parts = [placed(name + "Span%d" % (k + 1), "Girderbridge", [0, 0, kit.SPAN * (k + 0.5)]) for k in range(spans)]
    if stream:
        parts.append(placed(name + "Stream", "Stream", [0, 0, kit.SPAN * spans / 2]))
    return batched({"name": name, "position": [0, 0, at], "children": parts})


def level_crossing(name, at, fences=True):
    """A road crossing the line at z `at`: the kit's crossing (road, panels, lowered barriers,
    signs), and a short fence along the line either side of the road. Only looks, like a bridge."""
    children = []
    if fences:
        for sx in (-1, 1):
            for sz in (-1, 1):
                for j in range(2):
                    z0 = sz * (kit.ROAD_W / 2 + 1.0 + kit.FENCE_LENGTH * j) - (kit.FENCE_LENGTH if sz < 0 else 0)
                    children.append(placed("%sFence%d" % (name, len(children) + 1), "Fence", [sx * 4.0, 0, z0]))
    d = placed(name, "Levelcrossing", [0, 0, at])
    if children:
        d["children"] = children
    return batched(d)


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
