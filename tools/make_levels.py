#!/usr/bin/env python3
"""Writes the level scenes (content/scenes/Level1.json, ...) from the short descriptions in
tools/levels/level*.json, so that a new level is a new description and every level is built from
the same pieces as the test scenes: the track and turnouts of make_junctiontest.py, the stop zones
and trains of make_trains_and_testtrack.py, the stations, goods and passengers of make_cargotest.py.

A description names the line as a list of pieces laid end to end from the origin heading along +z
("straight" metres; "curve" degrees, positive to the right, with its "radius"; "junction" "left" or
"right": a turnout whose straight-on spur is blocked and whose branch the route follows), and places
everything else by its distance along that route in metres: the start marker, the stops (up to
three, with what stands at each), the tutorial volumes, the other train and the scenery. The level's
figures `count`, `Timeseconds`, `Levelscore` and `Timercolor` go onto its `Leveltarget` as they are.

Run it after changing a description (python3 tools/make_levels.py); its output is committed. It
refuses a description that would make an unplayable level (a stop zone off a straight, a junction
without room to announce it, an odd base score, ...) with a message naming the file."""
import glob
import json
import math
import os
import random
import sys

import lineside as cargo
from make_junctiontest import (ANNOUNCE_BEFORE, LEAF, LEAF2, ROOF, SPUR_GAP, TURN_ANGLE, WALL, Pose, arc,
                               buffer_stop, house, junction, piece, signal, straight, tree)
from make_trains_and_testtrack import (BORDER_LEN, FRONT_LEN, ROOT, TRAINS, VOLUME_H, mesh, r3, stop_zone, train_length,
                                       train_sounds, write)

HERE = os.path.dirname(os.path.abspath(__file__))
LONGEST = max(train_length(n) for n in TRAINS)
CLEAR_OF_TRACK = 11       # no tree or house nearer than this to any rail, metres
STATION_CLEAR = 45        # nor this near a stop zone's front, where the station stands
SIGNAL_BEFORE = 150       # a home signal this far before each station


class LevelError(Exception):
    pass


def heading(pose):
    return [0, round(math.degrees(pose.h), 4), 0]


class Route:
    """The pieces of the line the player's train follows, and the pose at any distance along it.
    A junction's route runs over its thrown piece and the piece that turns back after it."""

    def __init__(self):
        self.segments = []  # (start distance, start pose, shape, kind of piece)
        self.length = 0.0
        self.end = Pose(0, 0)

    def add(self, shape, kind):
        length = shape["length"] if shape["kind"] == "straight" else \
            shape["radius"] * math.radians(abs(shape["angle"]))
        self.segments.append((self.length, self.end, shape, kind))
        self.length += length
        self.end = self.end.after(shape)

    def segment_at(self, s):
        for seg in reversed(self.segments):
            if s >= seg[0] - 1e-9:
                return seg
        return self.segments[0]

    def pose_at(self, s):
        start, pose, shape, _ = self.segment_at(s)
        ds = s - start
        if shape["kind"] == "straight":
            return pose.along(ds)
        part = dict(shape, angle=math.copysign(math.degrees(ds / shape["radius"]), shape["angle"]))
        return pose.after(part)

    def straight_between(self, a, b):
        """True when a to b lies on one straight piece of the plain line."""
        start, _, shape, kind = self.segment_at(a)
        return kind == "line" and shape["kind"] == "straight" and a >= start and b <= start + shape["length"] + 1e-6


def fail(path, text):
    raise LevelError("%s: %s" % (os.path.relpath(path, HERE), text))


def lay(desc, path):
    """The route and the objects of the line: its pieces, the turnouts with everything they bring,
    the spur lines (for the scenery's clearances) and the buffer stop at the end."""
    route = Route()
    track, objects, sidelines = [], [], []
    junctions = {}
    n_piece = n_junction = 0
    for k, item in enumerate(desc["line"]):
        if "straight" in item:
            n_piece += 1
            shape = straight(item["straight"])
            track.append(piece("Line%d" % n_piece, route.end, shape))
            route.add(shape, "line")
        elif "curve" in item:
            n_piece += 1
            shape = {"kind": "arc", "radius": item["radius"], "angle": item["curve"]}
            track.append(piece("Line%d" % n_piece, route.end, shape))
            route.add(shape, "line")
        elif "junction" in item:
            side = {"left": -1, "right": 1}.get(item["junction"])
            if side is None:
                fail(path, "line item %d: a junction turns \"left\" or \"right\"" % k)
            before = route.segments[-1] if route.segments else None
            if not before or before[2]["kind"] != "straight" or before[2]["length"] < ANNOUNCE_BEFORE + 10:
                fail(path, "line item %d: a junction needs %d m of straight before it for its volume"
                     % (k, ANNOUNCE_BEFORE + 10))
            n_junction += 1
            point = route.end
            spur = item.get("spur", 40)
            parts, _, pieces = junction(n_junction, side, point, point,
                                        "Lefttrigger" if side < 0 else "Righttrigger", spur=spur)
            junctions[n_junction] = {"at": route.length, "point": point, "side": side, "spur": spur}
            track += pieces
            objects += parts
            spur_start = point.along(SPUR_GAP)
            sidelines.append([spur_start.along(d) for d in range(0, int(spur) + 1, 4)])
            route.add(arc(side * TURN_ANGLE), "junction")
            route.add(arc(-side * TURN_ANGLE), "junction")
        else:
            fail(path, "line item %d is none of straight, curve, junction" % k)
    objects.append(buffer_stop("Bufferstop", route.end.along(0.5)))
    objects.append(buffer_stop("Startbuffer", Pose(0, -1)))
    return route, track, objects, sidelines, junctions


def stops(desc, route, path):
    """The stop zones of every train, and at each stop its station: platform, house, a siding with
    the transfer point where a goods train's loaded wagon is left, passengers where there are any,
    the crane yard where there is one, and a home signal before it."""
    zones = [[] for _ in TRAINS]
    objects, transfer = [], []
    wanted = desc["stops"]
    if not 1 <= len(wanted) <= 3:
        fail(path, "a level has one to three stops")
    last = desc["start"]
    for k, stop in enumerate(wanted, start=1):
        at = stop["at"]
        if at <= last:
            fail(path, "stop %d is not beyond what comes before it" % k)
        last = at
        if not route.straight_between(at - LONGEST - 6, at + FRONT_LEN + BORDER_LEN + 2):
            fail(path, "stop %d at %g m: a stop zone needs straight line from %d m before it to %d m after"
                 % (k, at, LONGEST + 6, FRONT_LEN + BORDER_LEN + 2))
        zone = route.pose_at(at)
        for i, n in enumerate(TRAINS):
            zones[i].append(stop_zone(k, n, zone.pos(), heading(zone)))
        station = [o for o in cargo.station(k, 0) if stop.get("passengers") or not o.get("tag", "").startswith("character")]
        objects.append({"name": "Station%d" % k, "position": zone.pos(), "rotation": heading(zone), "children": station})
        transfer.append({"name": "Goodstransfer%d" % k, "position": zone.along(-20, cargo.SIDING_X).pos(),
                         "rotation": heading(zone)})
        if stop.get("goods"):
            # The goods react to the first counted stop, and the crane swings them along world x.
            if k != 1 or abs(zone.h) > 1e-9:
                fail(path, "goods stand only at the first stop, on line heading along +z")
            yard = cargo.goods_yard(0)
            for o in yard:
                x, y, z = o.get("position", [0, 0, 0])
                o["position"] = r3([x + zone.x, y, z + zone.z])
                for g in o.get("children", []):
                    for c in g.get("components", []):
                        if c["class"] == "Goods":
                            c["xmax"] = round(c["xmax"] + zone.x, 4)
            objects += yard
        objects.append(signal("Homesignal%d" % k, route.pose_at(at - SIGNAL_BEFORE), 3.2))
    variants = [{"name": "Stops%d" % n, "children": zones[i]} for i, n in enumerate(TRAINS)]
    objects.insert(0, {"name": "Stopzones", "components": [{"class": "Trainfinishpoint"}], "children": variants})
    objects.append({"name": "Cargo", "components": [{"class": "Goodstransfer"}], "children": transfer})
    return objects


TUTORIALS = {"brake": "Braketrigger", "junction": "Helptrigger", "train": "Traintrigger"}


def tutorials(desc, route, path):
    out = []
    for kind, at in desc.get("tutorials", {}).items():
        if kind not in TUTORIALS:
            fail(path, "no tutorial \"%s\" (there are %s)" % (kind, ", ".join(TUTORIALS)))
        p = route.pose_at(at)
        out.append({"name": TUTORIALS[kind], "position": p.pos(VOLUME_H / 2), "rotation": heading(p),
                    "components": [{"class": "BoxCollider", "trigger": True, "size": [4, 4, 2]}]})
    return [{"name": "Tutorials", "children": out}] if out else []


def other_train(desc, route, junctions, path):
    """Another train on a junction's straight-on line: it stands at the far end until the player's
    train passes its trigger, then runs towards the junction and stops on its own line, so the
    player must take the branch to get round it. Its cars crash the player's train."""
    o = desc.get("othertrain")
    if not o:
        return [], []
    j = junctions.get(o["junction"])
    if not j:
        fail(path, "the other train's junction %s does not exist" % o["junction"])
    line = j["point"].along(SPUR_GAP)
    looks = [("Otherloco", 12, [0.55, 0.12, 0.1, 1]), ("Othercoach1", 14, [0.8, 0.78, 0.7, 1]),
             ("Othercoach2", 14, [0.8, 0.78, 0.7, 1])]
    length = sum(car[1] + 1 for car in looks)
    if not (0 < o["stops"] < o["from"] and o["from"] + length + 2 <= j["spur"]):
        fail(path, "the other train (%d m) runs from the far end of its line towards the junction" % length)
    # Where the branch is this far aside, the two trains pass each other clear.
    if o["stops"] < 45:
        fail(path, "the other train must stop 45 m or more past the junction, clear of the branch")
    facing = [0, round(math.degrees(line.h) + 180, 4), 0]
    cars, z = [], 0.0
    for name, length, colour in looks:
        centre = z - length / 2
        children = [{"name": name + "Shell", "scale": [2.6, 2.8, length], "components": [mesh("box", colour)]},
                    {"name": name + "Roof", "position": [0, 1.5, 0], "scale": [2.4, 0.2, length - 0.4],
                     "components": [mesh("box", [0.3, 0.3, 0.32, 1])]}]
        for w, wz in enumerate((length / 2 - 2, -length / 2 + 2)):
            children.append({"name": name + "Wheels%d" % w, "position": [0, -1.45, wz], "rotation": [0, 0, 90],
                             "scale": [0.7, 2.7, 0.7], "components": [mesh("cylinder", [0.08, 0.08, 0.08, 1])]})
        if name == "Otherloco":
            children.append({"name": "Othercab", "position": [0, 0.9, length / 2 - 2.5], "scale": [2.7, 1.3, 3],
                             "components": [mesh("box", [0.35, 0.08, 0.06, 1])]})
            children.append({"name": "Otherlamp", "position": [0, 0.2, length / 2 + 0.05], "scale": [0.5, 0.5, 0.1],
                             "components": [mesh("sphere", [1, 0.95, 0.7, 1])]})
        cars.append({"name": name, "tag": "Traincrash", "position": [0, 1.8, round(centre, 3)],
                     "components": [{"class": "BoxCollider", "size": [2.6, 2.8, length]}], "children": children})
        z -= length + 1
    start = line.along(o["from"])
    return [
        {"name": "Othertrain", "position": start.pos(), "rotation": facing, "children": cars,
         "components": [{"class": "Loopmove", "waypoints": ["Otherpath1"], "waypointRadius": 0.5, "loop": False,
                         "speed": o["speed"]}]},
        {"name": "Otherpath1", "position": line.along(o["stops"]).pos()},
        {"name": "Othertrainstart", "position": route.pose_at(o["trigger"]).pos(2), "rotation": heading(route.pose_at(o["trigger"])),
         "components": [{"class": "BoxCollider", "trigger": True, "size": [5, 4, 4]},
                        {"class": "traintrigger", "train": "Othertrain"}]},
    ], [(start.x, start.z)]


def field_patch(name, p, w, d, colour):
    return {"name": name, "position": p.pos(0.03), "rotation": heading(p), "scale": [w, 0.05, d],
            "components": [mesh("box", colour)]}


def scenery(desc, route, sidelines, stop_poses, rng, path):
    """Trees, woods, houses, fields, hills and water, each kept clear of every rail and station."""
    s = desc.get("scenery", {})
    rails = [route.pose_at(d) for d in range(0, int(route.length) + 1, 4)]
    rails += [p for line in sidelines for p in line]
    taken = []  # (x, z, radius) of what is already placed

    def clear(x, z, r):
        if any(math.hypot(x - p.x, z - p.z) < CLEAR_OF_TRACK + r for p in rails):
            return False
        if any(math.hypot(x - p.x, z - p.z) < STATION_CLEAR + r for p in stop_poses):
            return False
        return all(math.hypot(x - tx, z - tz) > tr + r for tx, tz, tr in taken)

    out = []
    leaves = [c for c in s.get("leaves", [])] or [LEAF, LEAF2]
    n = 0

    def add_tree(x, z):
        nonlocal n
        if clear(x, z, 2.5):
            n += 1
            t = tree("Tree%d" % n, x, z, rng)
            t["children"][1]["components"][0]["colour"] = leaves[n % len(leaves)]
            out.append(t)
            taken.append((x, z, 3))

    for h in s.get("houses", []):
        p = route.pose_at(h["at"]).along(0, h["side"])
        w, d = h.get("w", 6), h.get("d", 8)
        if not clear(p.x, p.z, max(w, d) / 2):
            fail(path, "the house at %g m, %g m aside, stands too near the line" % (h["at"], h["side"]))
        out.append(house("House%d" % (len(taken) + 1), p.x, p.z, round(math.degrees(p.h) + h.get("turn", 0), 4),
                         w=w, d=d, h=h.get("h", 4), wall=h.get("wall", WALL), roof=h.get("roof", ROOF)))
        taken.append((p.x, p.z, max(w, d) / 2 + 1))
    for k, f in enumerate(s.get("fields", []), start=1):
        p = route.pose_at(f["at"]).along(0, f["side"])
        out.append(field_patch("Field%d" % k, p, f["size"][0], f["size"][1], f["colour"]))
        # A hedge along the field's near edge.
        edge = p.along(0, -math.copysign(f["size"][0] / 2, f["side"]))
        out.append({"name": "Hedge%d" % k, "position": edge.pos(0.6), "rotation": heading(edge),
                    "scale": [1.2, 1.2, f["size"][1]], "components": [mesh("box", [0.2, 0.36, 0.15, 1])]})
        taken.append((p.x, p.z, min(f["size"]) / 2))
    for k, w in enumerate(s.get("water", []), start=1):
        p = route.pose_at(w["at"]).along(0, w["side"])
        out.append({"name": "Pond%d" % k, "position": p.pos(0.04), "scale": [w["size"][0], 0.05, w["size"][1]],
                    "components": [mesh("cylinder", [0.25, 0.45, 0.65, 1])]})
        taken.append((p.x, p.z, max(w["size"]) / 2))
    for k, hl in enumerate(s.get("hills", []), start=1):
        p = route.pose_at(hl["at"]).along(0, hl["side"])
        r = hl["size"]
        out.append({"name": "Hill%d" % k, "position": p.pos(-r * 0.2), "scale": [r * 2, r * 0.8, r * 1.6],
                    "components": [mesh("sphere", hl.get("colour", [0.33, 0.5, 0.27, 1]))]})
        taken.append((p.x, p.z, r))
    for wood in s.get("woods", []):
        a, b = wood["from"], wood["to"]
        for _ in range(int((b - a) * wood.get("density", 0.3))):
            d = rng.uniform(a, b)
            side = wood["side"] if wood["side"] else rng.choice([-1, 1])
            p = route.pose_at(d).along(0, side * rng.uniform(CLEAR_OF_TRACK + 3, wood.get("depth", 45)))
            add_tree(p.x, p.z)
    d = 0.0
    gap = s.get("trees", [14, 32])
    while d < route.length:
        p = route.pose_at(d).along(0, rng.choice([-1, 1]) * rng.uniform(CLEAR_OF_TRACK + 4, 75))
        add_tree(p.x, p.z)
        d += rng.uniform(*gap)
    return [{"name": "Scenery", "children": out}]


def level(path):
    with open(path) as f:
        desc = json.load(f)
    name = desc["scene"]
    for key in ("count", "Timeseconds", "Levelscore", "Timercolor"):
        if key not in desc:
            fail(path, "\"%s\" is missing" % key)
    if desc["Levelscore"] <= 0 or desc["Levelscore"] % 2:
        fail(path, "the base score must be even, so that every payout is whole")
    if not 1 <= desc["count"] <= len(desc["stops"]):
        fail(path, "count must name one of the level's stops")
    if desc["start"] < LONGEST + 2:
        fail(path, "the start marker must leave room for the longest train (%g m) behind it" % LONGEST)
    rng = random.Random(desc.get("seed", 1))
    route, track, line_objects, sidelines, junctions = lay(desc, path)
    if desc["stops"][-1]["at"] + FRONT_LEN + BORDER_LEN + 30 > route.length:
        fail(path, "the line must run on at least 30 m past the last stop's border")
    look = desc.get("look", {})
    start = route.pose_at(desc["start"])
    camera = start.along(-16)
    xs = [route.pose_at(d).x for d in range(0, int(route.length) + 1, 20)]
    zs = [route.pose_at(d).z for d in range(0, int(route.length) + 1, 20)]
    ground_centre = [(min(xs) + max(xs)) / 2, -0.5, (min(zs) + max(zs)) / 2]
    ground_size = [max(xs) - min(xs) + 900, 1, max(zs) - min(zs) + 900]
    objects = [
        # A chase camera until the level's own driving camera exists; sun and haze.
        {"name": "Main Camera", "tag": "MainCamera", "position": camera.pos(6), "rotation": heading(camera),
         "components": [{"class": "Camera", "field_of_view": 60, "far": 1500, "sky": look.get("sky", [0.55, 0.72, 0.92, 1])},
                        {"class": "Chasecam", "Distance": 14, "Height": 9, "Lookahead": 30}]},
        {"name": "Sun", "rotation": look.get("sun", [50, 30, 0]), "components": [{"class": "Light", "intensity": look.get("light", 0.9)}]},
        {"name": "Haze", "components": [{"class": "Fog", "colour": look.get("haze", [0.7, 0.78, 0.88, 1]),
                                         "start": 150, "end": look.get("haze_end", 900)}]},
        {"name": "Ground", "position": r3(ground_centre), "scale": r3(ground_size), "components": [
            {"class": "BoxCollider"},
            mesh("box", look.get("ground", [0.3, 0.55, 0.25, 1]),
                 tiling=[round(ground_size[0] / 10), round(ground_size[2] / 10)])]},
        {"name": "Hud", "template": "Hud/Driving"},
    ] + train_sounds() + [
        {"name": "Leveltarget", "components": [
            {"class": "Leveltarget", "count": desc["count"], "Timeseconds": desc["Timeseconds"],
             "Levelscore": desc["Levelscore"], "Timercolor": desc["Timercolor"],
             # The pause menu and the completion pop-up of the driving HUD.
             "pausesetup": "Pausesetup", "levelcompletepopup": "Lcpopup"}]},
        {"name": "Levelfail", "template": "Hud/Levelfail"},
    ]
    objects.append({"name": "Track", "children": track})
    objects.append({"name": "Start", "position": start.pos(), "rotation": heading(start),
                    "components": [{"class": "Traininstantiation"}]})
    objects += line_objects
    objects += stops(desc, route, path)
    objects += tutorials(desc, route, path)
    train_objects, _ = other_train(desc, route, junctions, path)
    objects += train_objects
    stop_poses = [route.pose_at(st["at"]) for st in desc["stops"]]
    objects += scenery(desc, route, sidelines, stop_poses, rng, path)
    zones = [st["at"] for st in desc["stops"]]
    summary = "%s: %d m of line, stops at %s m (fronts at %s), count %d, %d s, score %d" % (
        name, route.length, zones, [route.pose_at(z).pos()[::2] for z in zones], desc["count"],
        desc["Timeseconds"], desc["Levelscore"])
    return name, {"objects": objects}, summary


def main(argv):
    paths = argv[1:] or sorted(glob.glob(os.path.join(HERE, "levels", "level*.json")),
                               key=lambda p: int("".join(c for c in os.path.basename(p) if c.isdigit())))
    try:
        built = [level(p) for p in paths]
    except LevelError as e:
        print(e, file=sys.stderr)
        return 1
    for name, scene, summary in built:
        write(os.path.join(ROOT, "scenes", name + ".json"), scene)
        print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
