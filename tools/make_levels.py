#!/usr/bin/env python3
"""Writes the level scenes (content/scenes/Level1.json, ...) from the short descriptions in
tools/levels/level*.json, so that a new level is a new description and every level is built from
the same pieces as the test scenes: the track, turnouts, stop zones, camera volumes, tunnels, houses
and trees of scene_pieces.py, the stations, goods, passengers and lineside pieces of lineside.py.

A description names the line as a list of pieces laid end to end from the origin heading along +z
("straight" metres; "curve" degrees, positive to the right, with its "radius"; "climb" metres along
the ground with its "rise" in metres, below 0 for a descent: a straight that climbs in an S with
level ends, 100 m long or more and no steeper than 1 in 40 over its length; "junction" "left" or
"right": a turnout whose straight-on spur is blocked and whose branch the route follows), and places
everything else by its distance along that route in metres, measured on the ground: the start
marker, the stops (up to three, with what stands at each), the tutorial volumes, the other train
and the scenery. Everything placed along the line stands at the rails' height there. The start
(with the longest train behind it), the stops (the straight each needs), the junctions (with the
straight before them and their spurs), the tunnels (from volume to volume) and the showcases lie on
level line: a climb reaching onto one is refused. The level's figures `count`, `Timeseconds`,
`Levelscore` and `Timercolor` go onto its `Leveltarget` as they are.

The driving camera's places come from three more keys, each by distance along the route:
"showcase" (a list of one or two; where the camera shows the train from beside the line for 4 to
5 s: on a straight with 80 m of it after, 150 m or more from every stop, junction, tutorial volume,
the other train's trigger, tunnel and other showcase), "nearfinish" (where the run-in to the target
stop, stop number `count`, begins: 150 to 250 m before it) and "tunnels" (a list, may be empty or
missing: each {"at": its first mouth, "length": metres, "height": of the bore, 9.5 m or more, the
default, "colour": of its hill, the ground's grass when left out}, on one straight, 150 m or more from stops, junctions, tutorials and
other tunnels; it gets an enter volume 10 m before its mouth and an exit volume 35 m past its far
one, and trees on its hill stand on the slope). Every level also gets its opening shots, three
camera points ("Campoint1" to 3) around the standing train on the side its sun lights, kept clear of
trees and refused to houses, and a platform view ("Camerachange") at every station.

The level stands on terrain (tools/level_terrain.py): "terrain" sets its relief ({"roll": metres
of rolling ground, "roll_size": their breadth, "valley": how far the ground climbs from the line
to the hills, "hills": the distant hills' height, "hills_size": their breadth}), the scenery's
"hills" are raised in it and its "fields" painted on it, and everything beside the line is set
onto it. "look" sets the level's mood: the sun, sky, horizon, fog, ambient light and the ground's
palette (see mood() below for each key), and with "lit" true the houses' and stations' windows and
the stop boards glow, for dusk and night.

Beside the line (beside_line() below says what each needs and keeps clear of): "rockfalls"
([{"at", "side"}]: a cliff whose rocks drop beside the line as the train passes), "bridges"
([{"at", "length"}]: a truss bridge over a stream), "crossings" ([{"at"}]: a road over the line)
and "passing" ([{"side", "from", "to", "trigger", "speed"}]: a goods train on rails of its own
beside the line, set off as the player's train passes the trigger, never touching it). The scenery
may also hold "rows" (houses along a street, house_row()), "sea" (water beside the line,
sea_boxes()) and "kinds" (the kinds of tree that grow there).

Run it after changing a description (python3 tools/make_levels.py [--content FOLDER | --out FOLDER]
[DESCRIPTION...]: every description of tools/levels into content/scenes unless told otherwise:
--content names a content folder whose scenes/ it writes, --out the scenes folder itself; or run
`make scenes`); its output is committed. It refuses a description that would make an unplayable level (a stop zone off a
straight, a junction without room to announce it, a climb too steep to start on again, an odd base
score, ...) with a message naming the file."""
import glob
import json
import math
import os
import random
import sys

import level_terrain
import lineside as cargo
from models import scenery as kit
from scene_pieces import (ANNOUNCE_BEFORE, BODY_Y, BORDER_LEN, FRONT_LEN, LEAF, LEAF2, MODELS, PLATFORM_VIEW,
                          PORTAL_HALF_WIDTH, ROOF, SPUR_GAP, SUBWAY_ENTER_BEFORE, SUBWAY_EXIT_AFTER, TRAINS, TUNNEL_H,
                          TURN_ANGLE, TURN_RADIUS, VOLUME_H, WALL, Pose, arc, buffer_stop, camera_volume,
                          content_argument, hill_surface, house, junction, look_rotation, mesh, piece, r3, signal,
                          stop_zone, straight, train_length, train_sounds, tree, tunnel)

HERE = os.path.dirname(os.path.abspath(__file__))
LONGEST = max(train_length(n) for n in TRAINS)
CLEAR_OF_TRACK = 11       # no tree or house nearer than this to any rail, metres
STATION_CLEAR = 45        # nor this near a stop zone's front, where the station stands
SIGNAL_BEFORE = 150       # a home signal this far before each station
CAMERA_CLEAR = 150        # a showcase or a tunnel keeps this far from stops, junctions, tutorials and each other
SHOWCASE_RUN = 80         # straight line after a showcase volume, for the 4 to 5 s the view lasts
NEAR_FINISH = (150, 250)  # how far before the target stop the run-in volume may lie
# The opening shots around the standing train, from its front at the start marker: metres along
# the line, metres to the side the sun lights, height. A three-quarter view from the front, low; a
# side view from high up; a view from behind over the carriages' roofs.
CAMPOINTS = [(10, 6, 2.0), (-14, 16, 9), (-24, 2.5, 8.5)]
VIEW_CLEAR = 5            # no tree this near a camera point or its line of sight to the locomotive
# A climb's grade, averaged over it. Its middle is half as steep again (1 in 27); stopped there,
# the heaviest train starts again with the lever half up, and at full lever pulls away with more
# than half the acceleration it has on the level.
MAX_GRADE = 1 / 40
MIN_CLIMB = 100           # metres: a shorter one would bend the rails sharply at its ends


class LevelError(Exception):
    pass


def heading(pose):
    return [0, round(math.degrees(pose.h), 4), 0]


def climb_height(rise, u):
    """How far up its `rise` a climb is at `u`, the share of its length behind: the S-shaped
    profile with level ends that the engine lays a "slope" track piece on (track_piece.cpp)."""
    u = min(1.0, max(0.0, u))
    return rise * (3 * u * u - 2 * u * u * u)


class Route:
    """The pieces of the line the player's train follows, and the pose at any distance along it.
    A junction's route runs over its thrown piece and the piece that turns back after it. Distances
    are measured on the ground, so a climb counts its length on the map; the rails' height at each
    distance is the pose's y."""

    def __init__(self):
        self.segments = []  # (start distance, start pose, shape, kind of piece)
        self.climbs = []    # (start distance, end distance, line item) of every climb
        self.length = 0.0
        self.end = Pose(0, 0)

    def add(self, shape, kind, item=None):
        length = shape["length"] if shape["kind"] in ("straight", "slope") else \
            shape["radius"] * math.radians(abs(shape["angle"]))
        if shape["kind"] == "slope":
            self.climbs.append((self.length, self.length + length, item))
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
        if shape["kind"] == "slope":
            p = pose.along(ds)
            p.y = pose.y + climb_height(shape["rise"], ds / shape["length"])
            return p
        part = dict(shape, angle=math.copysign(math.degrees(ds / shape["radius"]), shape["angle"]))
        return pose.after(part)

    def straight_between(self, a, b):
        """True when a to b lies on one straight piece of the plain line."""
        start, _, shape, kind = self.segment_at(a)
        return kind == "line" and shape["kind"] == "straight" and a >= start and b <= start + shape["length"] + 1e-6

    def climb_between(self, a, b):
        """The first climb that a to b reaches onto, as (start, end, line item), or None."""
        for climb in self.climbs:
            if a < climb[1] - 1e-6 and b > climb[0] + 1e-6:
                return climb
        return None


def fail(path, text):
    # A description of the game's own by its place among the tools, any other as it was given.
    inside = os.path.abspath(path).startswith(HERE + os.sep)
    raise LevelError("%s: %s" % (os.path.relpath(path, HERE) if inside else path, text))


def on_level(route, path, a, b, what):
    """Refuses `what`, which needs level line from a to b, where a climb reaches onto it."""
    climb = route.climb_between(a, b)
    if climb:
        fail(path, "%s lies on the climb of line item %d (%g to %g m): it needs level line from %g to %g m"
             % (what, climb[2], climb[0], climb[1], a, b))


def lay(desc, path):
    """The route and the objects of the line: its pieces, the turnouts with everything they bring,
    the spur lines (for the scenery's clearances) and the buffer stop at the end."""
    route = Route()
    track, objects, sidelines = [], [], []
    junctions = {}
    n_piece = n_junction = 0
    level_until = (0.0, 0)  # where the last junction's spur ends, and the junction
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
        elif "climb" in item:
            length, rise = item["climb"], item.get("rise")
            if not isinstance(length, (int, float)) or isinstance(length, bool):
                fail(path, "line item %d: a climb's length is metres along the ground" % k)
            if not isinstance(rise, (int, float)) or isinstance(rise, bool) or rise == 0:
                fail(path, "line item %d: a climb needs its \"rise\" in metres, not 0 (below 0 for a descent)" % k)
            if length < MIN_CLIMB:
                fail(path, "line item %d: a climb is %d m long or more, so that its ends round off gently" % (k, MIN_CLIMB))
            if abs(rise) / length > MAX_GRADE + 1e-9:
                fail(path, "line item %d: a climb of %g m in %g m is 1 in %.0f; the steepest is 1 in %.0f, which every "
                     "train can start on again" % (k, rise, length, length / abs(rise), 1 / MAX_GRADE))
            if route.length < level_until[0]:
                fail(path, "line item %d: the climb starts beside the spur of junction %d, which runs level to %g m"
                     % (k, level_until[1], level_until[0]))
            n_piece += 1
            shape = {"kind": "slope", "length": length, "rise": rise}
            track.append(piece("Line%d" % n_piece, route.end, shape))
            route.add(shape, "line", item=k)
        elif "junction" in item:
            side = {"left": -1, "right": 1}.get(item["junction"])
            if side is None:
                fail(path, "line item %d: a junction turns \"left\" or \"right\"" % k)
            before = route.segments[-1] if route.segments else None
            if before and before[2]["kind"] == "slope":
                fail(path, "line item %d: the junction comes straight after a climb; it needs %d m of level straight "
                     "before it for its volume" % (k, ANNOUNCE_BEFORE + 10))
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
            # The spur runs straight on, level, beside the line after the branch: no climb before its end.
            level_until = max(level_until, (route.length + SPUR_GAP + spur, n_junction))
            route.add(arc(side * TURN_ANGLE), "junction")
            route.add(arc(-side * TURN_ANGLE), "junction")
        else:
            fail(path, "line item %d is none of straight, curve, climb, junction" % k)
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
        on_level(route, path, at - LONGEST - 6, at + FRONT_LEN + BORDER_LEN + 2, "stop %d at %g m" % (k, at))
        if not route.straight_between(at - LONGEST - 6, at + FRONT_LEN + BORDER_LEN + 2):
            fail(path, "stop %d at %g m: a stop zone needs straight line from %d m before it to %d m after"
                 % (k, at, LONGEST + 6, FRONT_LEN + BORDER_LEN + 2))
        zone = route.pose_at(at)
        for i, n in enumerate(TRAINS):
            zones[i].append(stop_zone(k, n, zone.pos(), heading(zone)))
        station = [o for o in cargo.station(k, 0) if stop.get("passengers") or not o.get("tag", "").startswith("character")]
        # Where the driving camera glides while the train stands here.
        station.append({"name": "Camerachange", "position": list(PLATFORM_VIEW)})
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
                o["position"] = r3([x + zone.x, y + zone.y, z + zone.z])
                for g in o.get("children", []):
                    for c in g.get("components", []):
                        if c["class"] == "Goods":
                            # Where the crane swings them to and lifts them, in the world.
                            c["xmax"] = round(c["xmax"] + zone.x, 4)
                            for key in ("ymax", "finalypos"):
                                c[key] = round(c[key] + zone.y, 4)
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
        o = {"name": TUTORIALS[kind], "position": p.pos(VOLUME_H / 2), "rotation": heading(p)}
        # The brake hint is no place on the line: the HUD shows it where the train, at the speed it
        # has, must brake for the first stop (game/levelflow/stop_advice.hpp); the object only says
        # the level has the tutorial, and goes as the hint comes.
        if kind != "brake":
            o["components"] = [{"class": "BoxCollider", "trigger": True, "size": [4, 4, 2]}]
        out.append(o)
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
    # The orange hood diesel of the other lines and two coaches, each drawn from the rails up round
    # its middle; the cars' boxes (what a crash meets) are as long as the models.
    looks = [("Otherloco", 12, "Otherloco"), ("Othercoach1", 14, "Coach1"), ("Othercoach2", 14, "Coach1")]
    length = sum(car[1] + 1 for car in looks)
    if not (0 < o["stops"] < o["from"] and o["from"] + length + 2 <= j["spur"]):
        fail(path, "the other train (%d m) runs from the far end of its line towards the junction" % length)
    # Where the branch is this far aside, the two trains pass each other clear.
    if o["stops"] < 45:
        fail(path, "the other train must stop 45 m or more past the junction, clear of the branch")
    facing = [0, round(math.degrees(line.h) + 180, 4), 0]
    cars, z = [], 0.0
    for name, length, model in looks:
        centre = z - length / 2
        children = [{"name": name + "Look", "position": [0, -1.8, 0],
                     "components": [{"class": "ModelView", "model": "Models/Trains/" + model}]}]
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


def camera_places(desc, route, junctions, path):
    """The volumes the train's camera sensor meets and the tunnels: 1 or 2 showcase views on long
    straights, each tunnel with a volume before its first mouth and one past its far one, and the
    run-in volume before the target stop. Returns the objects and each tunnel's (start, length,
    height) for the scenery."""
    busy = [(st["at"], "stop %d" % k) for k, st in enumerate(desc["stops"], start=1)]
    for k, j in junctions.items():
        busy += [(j["at"] - ANNOUNCE_BEFORE, "junction %d's volume" % k), (j["at"], "junction %d" % k)]
    busy += [(at, "the %s tutorial" % kind) for kind, at in desc.get("tutorials", {}).items()]
    if desc.get("othertrain"):
        busy.append((desc["othertrain"]["trigger"], "the other train's trigger"))

    def clear_of(a, b, what, others):
        for at, name in busy + others:
            if a - CAMERA_CLEAR < at < b + CAMERA_CLEAR:
                fail(path, "%s must keep %d m from %s (at %g m)" % (what, CAMERA_CLEAR, name, at))

    volumes, bores, spans, ends = [], [], [], []
    for k, t in enumerate(desc.get("tunnels", []), start=1):
        a, length = t["at"], t["length"]
        height = t.get("height", TUNNEL_H)
        if height < TUNNEL_H:
            fail(path, "tunnel %d: the bore must be %g m high or more, for the chase camera" % (k, TUNNEL_H))
        # From its enter volume to its exit volume.
        span = (a - SUBWAY_ENTER_BEFORE, a + length + SUBWAY_EXIT_AFTER)
        on_level(route, path, *span, "tunnel %d from %g m" % (k, a))
        if not route.straight_between(a, a + length):
            fail(path, "tunnel %d from %g m: a tunnel lies on one straight" % (k, a))
        clear_of(*span, "tunnel %d" % k, ends)
        spans.append(span)
        ends += [(span[0], "tunnel %d" % k), (span[1], "tunnel %d" % k)]
        mouth = route.pose_at(a)
        bores.append({"name": "Tunnel%d" % k, "position": mouth.pos(), "rotation": heading(mouth),
                      "children": tunnel("Tunnel%d" % k, length, height, t.get("colour", ground_colour(desc, "grass")))})
        for name, tag, at in (("Subwayenter%d" % k, "Subwayenter", span[0]), ("Subwayexit%d" % k, "Subwayexit", span[1])):
            p = route.pose_at(at)
            volumes.append(camera_volume(name, tag, p.pos(), heading(p)))

    showcases = desc.get("showcase", [])
    if not 1 <= len(showcases) <= 2:
        fail(path, "a level shows the train from beside the line once or twice (\"showcase\")")
    for k, at in enumerate(showcases, start=1):
        on_level(route, path, at - 20, at + SHOWCASE_RUN, "showcase %d at %g m" % (k, at))
        if not route.straight_between(at - 20, at + SHOWCASE_RUN):
            fail(path, "showcase %d at %g m: it needs straight line from 20 m before it to %d m after"
                 % (k, at, SHOWCASE_RUN))
        if any(s0 <= at <= s1 for s0, s1 in spans):
            fail(path, "showcase %d at %g m lies in a tunnel" % (k, at))
        clear_of(at, at, "showcase %d" % k, ends + [(s, "showcase %d" % i) for i, s in enumerate(showcases[:k - 1], 1)])
        p = route.pose_at(at)
        volumes.append(camera_volume("Camtrigger%d" % k, "Camtrigger", p.pos(), heading(p)))

    target = desc["stops"][desc["count"] - 1]["at"]
    near = desc.get("nearfinish")
    if near is None or not NEAR_FINISH[0] <= target - near <= NEAR_FINISH[1]:
        fail(path, "\"nearfinish\" must lie %d to %d m before the target stop (at %g m)" % (NEAR_FINISH + (target,)))
    if any(s0 <= near <= s1 for s0, s1 in spans):
        fail(path, "\"nearfinish\" at %g m lies in a tunnel" % near)
    p = route.pose_at(near)
    volumes.append(camera_volume("Nearfinish", "Nearfinish", p.pos(), heading(p)))
    tunnels = [(t["at"], t["length"], t.get("height", TUNNEL_H)) for t in desc.get("tunnels", [])]
    return [{"name": "Cameravolumes", "children": volumes}] + bores, tunnels


def ground_colour(desc, key):
    """A colour of the level's ground palette, so that what stands for ground (a tunnel's hill)
    matches the terrain."""
    return desc.get("look", {}).get("palette", {}).get(key, level_terrain.DEFAULT_PALETTE[key])


def sun_side(desc, pose):
    """1 when the level's sun lights the right side of a train at `pose`, -1 when the left."""
    sun = dict(DEFAULT_SUN, **desc.get("look", {}).get("sun", {}))
    pitch, yaw = math.radians(sun["elevation"]), math.radians(sun["heading"])
    going = (math.sin(yaw) * math.cos(pitch), math.cos(yaw) * math.cos(pitch))  # the light's way, x and z
    right = (math.cos(pose.h), -math.sin(pose.h))
    return 1 if going[0] * right[0] + going[1] * right[1] < 0 else -1


def opening_shots(desc, start):
    """The three camera points of the opening shots ("Campoint1" to 3) around the standing train,
    and the point they look at (the locomotive's middle, as near as every train has it)."""
    side = sun_side(desc, start)
    points = [(start.along(a, side * r), y) for a, r, y in CAMPOINTS]
    loco = start.along(-min(TRAINS[n][2] for n in TRAINS) / 2)
    return points, loco.pos(BODY_Y)


def on_tunnel_hill(route, tunnels, x, z):
    """Where (x, z) stands on a tunnel's hill: its height there and how far it lies from the bore's
    middle line and from the nearer mouth along it; None off every hill."""
    for at, length, height in tunnels:
        mouth = route.pose_at(at)
        dx, dz = x - mouth.x, z - mouth.z
        along = dx * math.sin(mouth.h) + dz * math.cos(mouth.h)
        aside = dx * math.cos(mouth.h) - dz * math.sin(mouth.h)
        y = hill_surface(length, height, aside, along)
        if y is not None:
            return mouth.y + y, abs(aside), min(abs(along), abs(along - length))
    return None


def near_segment(x, z, a, b, r):
    """True when (x, z) lies within r of the segment from a to b (pairs of x and z)."""
    ux, uz = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((x - a[0]) * ux + (z - a[1]) * uz) / (ux * ux + uz * uz)))
    return math.hypot(x - a[0] - t * ux, z - a[1] - t * uz) < r


def clear_views_and_hills(trees, route, tunnels, views, look_at):
    """The trees that neither stand in an opening shot nor in a tunnel's portal. Done after they are
    all placed, so that the other trees of a level stay where its seed puts them."""
    kept = []
    for t in trees:
        x, _, z = t["position"]
        if any(near_segment(x, z, (v.x, v.z), (look_at[0], look_at[2]), VIEW_CLEAR) for v, _ in views):
            continue
        hill = on_tunnel_hill(route, tunnels, x, z)
        if hill:
            _, aside, from_mouth = hill
            # Beside a portal's face the slope is too steep to stand on.
            if aside < PORTAL_HALF_WIDTH + 4 and from_mouth < 12:
                continue
        kept.append(t)
    return kept


def scenery(desc, route, sidelines, stop_poses, rng, path, views, look_at, tunnels, occupied=(), sea=()):
    """Trees, woods, houses, rows of houses, hedges and water, each kept clear of every rail and
    station, of what already stands beside the line (`occupied`: (x, z, radius) of the cliffs,
    bridges and roads), of the sea's boxes, of the opening shots and of the tunnels' portals, all
    at y 0 until they are stood on the ground; and what the ground must make room for: the houses'
    and ponds' pads, the fields to paint and the hills to raise."""
    s = desc.get("scenery", {})
    rails = [route.pose_at(d) for d in range(0, int(route.length) + 1, 4)]
    rails += [p for line in sidelines for p in line]
    taken = list(occupied)  # (x, z, radius) of what is already placed

    def clear(x, z, r):
        if any(math.hypot(x - p.x, z - p.z) < CLEAR_OF_TRACK + r for p in rails):
            return False
        if any(in_box(box, x, z, r) for box in sea):
            return False
        if any(math.hypot(x - p.x, z - p.z) < STATION_CLEAR + r for p in stop_poses):
            return False
        return all(math.hypot(x - tx, z - tz) > tr + r for tx, tz, tr in taken)

    out = []
    ground = {"houses": [], "ponds": [], "fields": [], "hills": [], "hedges": []}
    leaves = [c for c in s.get("leaves", [])] or [LEAF, LEAF2]
    kinds = s.get("kinds")
    for kind in kinds or []:
        if kind not in kit.TRUNK_TOP:
            fail(path, "scenery: no tree kind \"%s\" (there are %s)" % (kind, ", ".join(kit.TRUNK_TOP)))
    n = 0

    def add_tree(x, z):
        nonlocal n
        if clear(x, z, 2.5):
            n += 1
            t = tree("Tree%d" % n, x, z, rng, kinds=kinds)
            t["children"][1]["components"][0]["colour"] = leaves[n % len(leaves)]
            out.append(t)
            taken.append((x, z, 3))

    for h in s.get("houses", []):
        p = route.pose_at(h["at"]).along(0, h["side"])
        w, d = h.get("w", 6), h.get("d", 8)
        if not clear(p.x, p.z, max(w, d) / 2):
            fail(path, "the house at %g m, %g m aside, stands too near the line, in the sea or on what stands beside it"
                 % (h["at"], h["side"]))
        if on_tunnel_hill(route, tunnels, p.x, p.z):
            fail(path, "the house at %g m, %g m aside, stands on a tunnel's hill" % (h["at"], h["side"]))
        if any(near_segment(p.x, p.z, (v.x, v.z), (look_at[0], look_at[2]), VIEW_CLEAR + max(w, d) / 2) for v, _ in views):
            fail(path, "the house at %g m, %g m aside, stands in an opening shot" % (h["at"], h["side"]))
        turn = round(math.degrees(p.h) + h.get("turn", 0), 4)
        out.append(house("House%d" % (len(taken) + 1), p.x, p.z, turn,
                         w=w, d=d, h=h.get("h", 4), wall=h.get("wall", WALL), roof=h.get("roof", ROOF)))
        ground["houses"].append((Pose(p.x, p.z, math.radians(turn)), w, d))
        taken.append((p.x, p.z, max(w, d) / 2 + 1))
    for k, row in enumerate(s.get("rows", []), start=1):
        for h in house_row(row, k, rng, path):
            p = route.pose_at(h["at"]).along(0, h["side"])
            w, d = h["w"], h["d"]
            # A row is a street: a house that would stand on the line, a station or a view is left out.
            if not clear(p.x, p.z, max(w, d) / 2) or on_tunnel_hill(route, tunnels, p.x, p.z) or any(
                    near_segment(p.x, p.z, (v.x, v.z), (look_at[0], look_at[2]), VIEW_CLEAR + max(w, d) / 2)
                    for v, _ in views):
                continue
            turn = round(math.degrees(p.h) + h["turn"], 4)
            out.append(house("House%d" % (len(taken) + 1), p.x, p.z, turn, w=w, d=d, h=h["h"], wall=h["wall"],
                             roof=h["roof"]))
            ground["houses"].append((Pose(p.x, p.z, math.radians(turn)), w, d))
            taken.append((p.x, p.z, max(w, d) / 2 + 1))
    for k, f in enumerate(s.get("fields", []), start=1):
        p = route.pose_at(f["at"]).along(0, f["side"])
        ground["fields"].append((p, f["size"][0], f["size"][1], f["colour"]))
        # A hedge along the field's near edge, in lengths that each stand on the ground.
        edge = p.along(0, -math.copysign(f["size"][0] / 2, f["side"]))
        hedge = {"name": "Hedge%d" % k, "position": edge.pos(), "rotation": heading(edge), "children": []}
        out.append(hedge)
        ground["hedges"].append((hedge, edge, f["size"][1]))
        taken.append((p.x, p.z, min(f["size"]) / 2))
    for k, w in enumerate(s.get("water", []), start=1):
        p = route.pose_at(w["at"]).along(0, w["side"])
        pond = {"name": "Pond%d" % k, "position": p.pos(), "scale": [w["size"][0], 0.05, w["size"][1]],
                "components": [mesh("cylinder", [0.25, 0.45, 0.65, 1])]}
        out.append(pond)
        ground["ponds"].append((pond, p.x, p.z, w["size"][0], w["size"][1]))
        taken.append((p.x, p.z, max(w["size"]) / 2))
    for k, hl in enumerate(s.get("hills", []), start=1):
        p = route.pose_at(hl["at"]).along(0, hl["side"])
        ground["hills"].append((p.x, p.z, hl["size"]))
        taken.append((p.x, p.z, hl["size"]))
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
    trees = [o for o in out if o["name"].startswith("Tree")]
    kept = clear_views_and_hills(trees, route, tunnels, views, look_at)
    out = [o for o in out if not o["name"].startswith("Tree") or o in kept]
    return [{"name": "Scenery", "children": out}], ground


def in_box(box, x, z, r=0.0):
    """True when (x, z) lies within r of a box (its pose at the middle, its size across and along)."""
    pose, across, along = box
    return level_terrain.rect_distance(x, z, pose, (-across / 2, across / 2), (-along / 2, along / 2)) < r + 1e-9


def house_row(row, k, rng, path):
    """The houses of a row along the line ("rows": {"from", "to": metres along the route, "side":
    metres to the right (negative: left) of the line, "gap": metres from one house to the next,
    "walls", "roofs": colours the houses take in turn, "h": the range of heights to the eaves}), each
    a little aside and turned from the next, as a street grows."""
    for key in ("from", "to", "side"):
        if key not in row:
            fail(path, "scenery: row %d has no \"%s\"" % (k, key))
    gap = row.get("gap", 14)
    if gap < 9 or row["to"] <= row["from"]:
        fail(path, "scenery: row %d runs from \"from\" to a farther \"to\", its houses 9 m or more apart" % k)
    walls, roofs = row.get("walls", [WALL]), row.get("roofs", [ROOF])
    low, high = row.get("h", [4, 7])
    out, at, j = [], row["from"], 0
    while at <= row["to"]:
        w, d = rng.choice([(6, 8), (7, 9), (6, 7), (8, 10)])
        out.append({"at": at, "side": row["side"] + rng.uniform(-2, 2), "turn": rng.uniform(-4, 4), "w": w, "d": d,
                    "h": round(rng.uniform(low, high), 1), "wall": walls[j % len(walls)], "roof": roofs[j % len(roofs)]})
        at += gap + rng.uniform(-1.5, 1.5)
        j += 1
    return out


# Where the pieces beside the line may not go: each stop's station from behind its platform to past
# its house, each turnout from its volume to the end of its spur, each tunnel from its enter volume
# to its exit volume, metres along the route.
STATION_SPAN = (-LONGEST - 60, 40)
PIECE_GAP = 20        # a piece keeps this far from the next piece and from what the line is busy with
ROCKFALL_SPAN = (-48, 20)  # a rockfall's straight line: from before its trigger to past its cliff
CLIFF_X = 12.5        # lineside.rockfall's cliff, the rocks' and the trigger's places in its frame
CLIFF_FOOT = ((-4, 4), (-15, 15))
PASSING_X = 6         # a passing train's own line lies this far beside the main line
PASSING_RAILS = (-45, 45)  # and reaches this far before its first and past its last place
STREAM_Y = -0.15      # a bridge's stream, just over the formation under the rails
STREAM_BANKS = (8, 22)  # where the stream must lie above the ground, metres aside of the line
ROAD_LEVEL = 0.6      # a crossing's road ends no farther than this above or below the ground


def busy_spans(desc, route, junctions):
    spans = [(st["at"] + STATION_SPAN[0], st["at"] + STATION_SPAN[1], "stop %d" % k)
             for k, st in enumerate(desc["stops"], start=1)]
    spans += [(j["at"] - ANNOUNCE_BEFORE - 10, j["at"] + TURN_RADIUS * math.radians(TURN_ANGLE) * 2 + j["spur"],
               "junction %d" % k) for k, j in junctions.items()]
    spans += [(t["at"] - SUBWAY_ENTER_BEFORE, t["at"] + t["length"] + SUBWAY_EXIT_AFTER, "tunnel %d" % k)
              for k, t in enumerate(desc.get("tunnels", []), start=1)]
    return spans


def beside_line(desc, route, junctions, path):
    """The rockfalls, bridges, level crossings and passing trains of the description, each laid out
    by tools/lineside.py in its own frame and set on the line by a parent object at the route's pose
    there. Returns the objects; the ground they stand on (cliffs to set on it, streams and roads to
    check against it); the room they take beside the line, (x, z, radius), for the scenery; the
    pads they need (ponds, houses' pads); and the passing trains' lines, for the ground's formation
    and the scenery's clearances."""
    spans = busy_spans(desc, route, junctions)
    placed_spans, objects, occupied, lines = [], [], [], []
    stand = {"cliffs": [], "streams": [], "roads": []}
    pads = {"ponds": [], "houses": []}

    def keep_clear(a, b, what):
        for s0, s1, name in spans + placed_spans:
            if a - PIECE_GAP < s1 and s0 < b + PIECE_GAP:
                fail(path, "%s (%g to %g m) must keep %d m from %s (%g to %g m)" % (what, a, b, PIECE_GAP, name, s0, s1))
        if not 0 <= a or not b <= route.length:
            fail(path, "%s (%g to %g m) lies off the line" % (what, a, b))
        placed_spans.append((a, b, what))

    def on_line(name, at, children):
        pose = route.pose_at(at)
        objects.append({"name": name, "position": pose.pos(), "rotation": heading(pose), "children": children})
        return pose

    for k, r in enumerate(desc.get("rockfalls", []), start=1):
        what = "rockfall %d" % k
        at, side = r.get("at"), r.get("side")
        if at is None or side not in (1, -1):
            fail(path, "%s: give \"at\" (metres along the line) and \"side\" (1 right, -1 left)" % what)
        a, b = at + ROCKFALL_SPAN[0], at + ROCKFALL_SPAN[1]
        if not route.straight_between(a, b):
            fail(path, "%s at %g m: a rockfall needs straight line from %d m before it to %d m after"
                 % (what, at, -ROCKFALL_SPAN[0], ROCKFALL_SPAN[1]))
        keep_clear(a, b, what)
        # Its names made its own, so that the trigger finds this rockfall's rocks.
        pieces = cargo.rockfall(0, side)
        for o in pieces:
            o["name"] += str(k)
            for c in o.get("components", []):
                if c["class"] == "Rockfall":
                    c["Objects"] += str(k)
        pose = on_line("Rockfallsite%d" % k, at, pieces)
        cliff = pose.along(0, CLIFF_X * side)
        stand["cliffs"].append((pieces[0], Pose(cliff.x, cliff.z, pose.h)))
        occupied.append((cliff.x, cliff.z, 17))
    for k, br in enumerate(desc.get("bridges", []), start=1):
        what = "bridge %d" % k
        at, length = br.get("at"), br.get("length", kit.SPAN)
        if at is None:
            fail(path, "%s: give \"at\", where it begins along the line" % what)
        spans_n = max(1, int(round(length / kit.SPAN)))
        a, b = at - 5, at + spans_n * kit.SPAN + 5
        if not route.straight_between(a, b):
            fail(path, "%s at %g m: a bridge lies on one straight" % (what, at))
        keep_clear(a, b, what)
        piece = cargo.bridge("Bridge%d" % k, 0, length)
        piece["position"] = [0, 0, 0]
        stream = piece["children"][-1]
        stream["position"] = r3([stream["position"][0], STREAM_Y, stream["position"][2]])
        middle = at + spans_n * kit.SPAN / 2
        on_line("Bridgesite%d" % k, at, [piece])
        m = route.pose_at(middle)
        stand["streams"].append((what, m))
        # A round hollow under the stream, so that it runs in a dip of its own.
        pads["ponds"].append((m.x, m.z, 50, 50))
        occupied.append((m.x, m.z, 27))
    for k, c in enumerate(desc.get("crossings", []), start=1):
        what = "crossing %d" % k
        at = c.get("at")
        if at is None:
            fail(path, "%s: give \"at\", where the road crosses along the line" % what)
        a, b = at - 12, at + 12
        if not route.straight_between(a, b):
            fail(path, "%s at %g m: a crossing lies on a straight" % (what, at))
        keep_clear(a, b, what)
        pose = on_line("Crossingsite%d" % k, at, [cargo.level_crossing("Crossing%d" % k, 0)])
        stand["roads"].append((what, pose))
        # The road's level ground either side of the line, as a house's pad.
        pads["houses"].append((pose, 2 * kit.ROAD_HALF, kit.ROAD_W))
        occupied.append((pose.x, pose.z, kit.ROAD_HALF + 2))
    for k, t in enumerate(desc.get("passing", []), start=1):
        what = "passing train %d" % k
        for key in ("side", "from", "to", "trigger"):
            if key not in t:
                fail(path, "%s has no \"%s\"" % (what, key))
        if t["side"] not in (1, -1):
            fail(path, "%s: its \"side\" is 1 (right of the line) or -1 (left)" % what)
        a = min(t["from"], t["to"]) + PASSING_RAILS[0]
        b = max(t["from"], t["to"]) + PASSING_RAILS[1]
        if not route.straight_between(a, b):
            fail(path, "%s: its line, %g to %g m, lies beside one straight" % (what, a, b))
        if abs(t["from"] - t["to"]) < 100:
            fail(path, "%s runs 100 m or more" % what)
        keep_clear(a, b, what)
        start = route.segment_at(a)[0]
        x = t["side"] * PASSING_X
        pieces = cargo.other_train(x, t["from"] - start, [t["to"] - start], t["trigger"] - start,
                                   ((a + b) / 2 - start, b - a))
        # Its own names, so that its trigger starts it and no other train.
        rename = {"Parallelline": "Passingline%d" % k, "Othertrain": "Passingtrain%d" % k,
                  "Path1": "Passingpath%d" % k, "Othertraintrigger": "Passingtrigger%d" % k}
        for o in pieces:
            o["name"] = rename.get(o["name"], o["name"])
            for c in o.get("components", []):
                if c["class"] == "Loopmove":
                    c["waypoints"] = [rename[w] for w in c["waypoints"]]
                elif c["class"] == "traintrigger":
                    c["train"] = rename[c["train"]]
            if o["name"] == "Passingtrain%d" % k:
                # Its locomotive leads the way it runs.
                if t["to"] < t["from"]:
                    o["rotation"] = [0, 180, 0]
                if "speed" in t:
                    o["components"][0]["speed"] = t["speed"]
                for car in o["children"]:
                    car["name"] = car["name"].replace("Other", "Passing%d" % k)
                    for load in car.get("children", []):
                        load["name"] = load["name"].replace("Other", "Passing%d" % k)
        # Its trigger stands on the line where the player's train passes, wherever that is.
        trigger = next(o for o in pieces if o["name"] == "Passingtrigger%d" % k)
        pieces.remove(trigger)
        if not 0 < t["trigger"] < route.length:
            fail(path, "%s: its trigger at %g m lies off the line" % (what, t["trigger"]))
        at = route.pose_at(t["trigger"])
        trigger.update({"position": at.pos(2), "rotation": heading(at)})
        objects.append(trigger)
        on_line("Passingsite%d" % k, start, pieces)
        lines.append([route.pose_at(d).along(0, x) for d in range(int(a), int(b) + 1, 4)])
    return objects, stand, occupied, pads, lines


def stand_beside_line(land, stand, path):
    """Sets each cliff on the lowest ground under its foot, and refuses a stream that the ground
    covers or a road whose ends hang over the ground or sink into it."""
    for cliff, pose in stand["cliffs"]:
        cliff["position"] = r3([cliff["position"][0], land.lowest(pose, *CLIFF_FOOT), cliff["position"][2]])
    for what, pose in stand["streams"]:
        for side in (-1, 1):
            for off in range(STREAM_BANKS[0], STREAM_BANKS[1] + 1, 2):
                p = pose.along(0, side * off)
                if land.height(p.x, p.z) > STREAM_Y - 0.05:
                    fail(path, "%s: the ground covers its stream %d m %s of the line (%.2f m)"
                         % (what, off, "right" if side > 0 else "left", land.height(p.x, p.z)))
    for what, pose in stand["roads"]:
        for side in (-1, 1):
            p = pose.along(0, side * (kit.ROAD_HALF - 0.5))
            if abs(land.height(p.x, p.z)) > ROAD_LEVEL:
                fail(path, "%s: the road's %s end lies %.2f m off the ground" % (
                    what, "right" if side > 0 else "left", -land.height(p.x, p.z)))


SEA_REACH = 3000     # the sea reaches this far out from the line, past any haze
SEA_OVERLAP = 200    # each straight's stretch of sea goes on this far past its ends, over the curves


def sea_boxes(desc, route, path):
    """The sea beside the line ("sea": {"side": 1 right or -1 left, "from", "to": metres along the
    route, "off": how far from the line its near edge lies, under the beach, "level": its height,
    below the formation, "colour"}): a box for every straight in that stretch, reaching far out,
    its near edge under the ground (which lay_ground() then proves)."""
    sea = desc.get("scenery", {}).get("sea")
    if not sea:
        return [], []
    for key in ("side", "from", "to"):
        if key not in sea:
            fail(path, "scenery: the sea has no \"%s\"" % key)
    if sea["side"] not in (1, -1):
        fail(path, "scenery: the sea's \"side\" is 1 (right of the line) or -1 (left)")
    off, level = sea.get("off", 12), sea.get("level", -0.9)
    if level > level_terrain.BED - 0.3:
        fail(path, "scenery: the sea's level must lie 0.3 m or more under the formation (%g m)" % level_terrain.BED)
    boxes, objects = [], []
    for start, pose, shape, kind in route.segments:
        if shape["kind"] != "straight":
            continue
        a, b = max(start, sea["from"]), min(start + shape["length"], sea["to"])
        if b <= a:
            continue
        # Not behind the line's start nor past its end, where the ground falls away unlaid.
        a0, b0 = max(a - SEA_OVERLAP, 0), min(b + SEA_OVERLAP, route.length)
        middle = pose.along((a0 + b0) / 2 - start, sea["side"] * (off + SEA_REACH / 2))
        box = (middle, SEA_REACH, b0 - a0)
        boxes.append(box)
        objects.append({"name": "Sea%d" % len(boxes), "position": middle.pos(level), "rotation": heading(middle),
                        "scale": r3([SEA_REACH, 0.02, b0 - a0]),
                        "components": [mesh("box", sea.get("colour", [0.18, 0.4, 0.55, 1]))]})
    if not boxes:
        fail(path, "scenery: the sea lies beside no straight between %g and %g m" % (sea["from"], sea["to"]))
    for d in range(0, int(route.length) + 1, 4):
        p = route.pose_at(d)
        if any(in_box(box, p.x, p.z, CLEAR_OF_TRACK - 1) for box in boxes):
            fail(path, "scenery: the sea comes within %d m of the line at %d m (a curve towards it?)"
                 % (CLEAR_OF_TRACK - 1, d))
    return boxes, [{"name": "Sea", "children": objects}]


def sea_shore(land, desc, boxes, path):
    """Refuses a sea whose near edge shows: along it the ground must stand over the water, except
    where the edge lies in another stretch's water."""
    sea = desc["scenery"]["sea"]
    level = sea.get("level", -0.9)
    for box in boxes:
        pose, across, along = box
        for f in range(int(-along / 2), int(along / 2) + 1, 6):
            p = pose.along(f, -sea["side"] * across / 2)
            if any(other is not box and in_box(other, p.x, p.z) for other in boxes):
                continue
            h = land.height(p.x, p.z)
            if h < level + 0.05:
                fail(path, "scenery: the sea's near edge shows at x %.1f, z %.1f (the ground lies at %.2f m)"
                     % (p.x, p.z, h))


# The lit variants of the kit's models, which a night level shows: houses and the station house
# with glowing windows.
LIT_MODELS = {MODELS + kind + wall for kind in kit.HOUSE_KINDS for wall in kit.WALLS} | {MODELS + "Stationhouse"}
NIGHT_BOARD = 0.9    # the stop boards glow at night in their own colours, so that the driver finds them


def light_up(objects):
    """A night level's windows and stop boards lit: every house and station house shows its lit
    variant, every stop board glows."""
    pending = list(objects)
    while pending:
        o = pending.pop()
        pending += o.get("children", [])
        for c in o.get("components", []):
            if c["class"] == "ModelView" and c["model"] in LIT_MODELS:
                c["model"] += "lit"
            elif c["class"] == "MeshRenderer" and o["name"].startswith("Stopboard"):
                c["emissive"] = [round(x * NIGHT_BOARD, 4) for x in c["colour"][:3]] + [1]


# The level's mood, from its description's "look": each key and what it sets.
#   sun: {"elevation": degrees above the horizon, "heading": degrees from +z towards +x, the way the
#        light travels, "colour", "intensity"}: the time of day
#   sky: the colour overhead; horizon: the colour at the horizon
#   fog: {"colour" (the horizon's when left out), "start", "end": metres}
#   ambient: {"sky": the light from above, "ground": the light thrown up from the ground}
#   palette: the ground's colours (level_terrain.py: grass, dry, soil, gravel, woods, rock, yard)
#   lit: true at night: the houses' and stations' windows glow, and the stop boards
#   about: words for the reader: the time of day and the weather it stands for
DEFAULT_SUN = {"elevation": 50, "heading": 30, "colour": [1, 0.97, 0.9, 1], "intensity": 0.9}
SHADOW_DISTANCE = 80
LOOK_KEYS = ("about", "sun", "sky", "horizon", "fog", "ambient", "palette", "lit")


def mood(desc, path):
    """The main camera's sky, the sun and the haze of the level's "look": the camera's fields and
    the "Sun" and "Haze" objects."""
    look = desc.get("look", {})
    for key in look:
        if key not in LOOK_KEYS:
            fail(path, "look: no key \"%s\" (there are %s)" % (key, ", ".join(LOOK_KEYS)))
    if not isinstance(look.get("lit", False), bool):
        fail(path, "look: \"lit\" is true or false")
    for key in look.get("palette", {}):
        if key not in level_terrain.DEFAULT_PALETTE:
            fail(path, "look: the palette has no colour \"%s\" (there are %s)"
                 % (key, ", ".join(level_terrain.DEFAULT_PALETTE)))
    sun = dict(DEFAULT_SUN, **look.get("sun", {}))
    sky = look.get("sky", [0.55, 0.72, 0.92, 1])
    horizon = look.get("horizon", sky)
    fog = dict({"colour": horizon, "start": 150, "end": 900}, **look.get("fog", {}))
    ambient = dict({"sky": [0.42, 0.45, 0.5, 1], "ground": [0.3, 0.3, 0.26, 1]}, **look.get("ambient", {}))
    camera = {"sky": sky, "horizon": horizon}
    # The sun's shadows cover the 80 m round the view that the driving camera looks at closely;
    # farther on the ground is spared the shadow map's lookups, the dearest part of its shading.
    light = {"class": "Light", "colour": sun["colour"], "intensity": sun["intensity"], "ambient": ambient["sky"],
             "ground_ambient": ambient["ground"], "shadow_distance": SHADOW_DISTANCE}
    return (camera,
            {"name": "Sun", "rotation": [sun["elevation"], sun["heading"], 0], "components": [light]},
            {"name": "Haze", "components": [{"class": "Fog", "colour": fog["colour"], "start": fog["start"],
                                             "end": fog["end"]}]})


RAIL_STEP = 8   # metres between the points along the line that the ground's formation follows


def lay_ground(desc, route, sidelines, tunnels, beside, path):
    """The terrain for the level: its line, stops, tunnels and what stands beside the line."""
    main = [route.pose_at(d) for d in range(0, int(route.length), RAIL_STEP)] + [route.pose_at(route.length)]
    rails = [[(p.x, p.z, p.y) for p in line] for line in [main] + sidelines]
    stops = [(route.pose_at(st["at"]), bool(st.get("goods"))) for st in desc["stops"]]
    bores = [(route.pose_at(at), length, height) for at, length, height in tunnels]
    try:
        land = level_terrain.Ground(level_terrain.Level(
            desc, route, rails, stops, bores, beside["houses"],
            [(x, z, sx, sz) for _, x, z, sx, sz in beside["ponds"]], beside["fields"], beside["hills"]))
    except level_terrain.TerrainError as e:
        fail(path, str(e))
    broken = land.ballast_breaks()
    if broken:
        fail(path, "the ground comes up through the ballast at x %.1f, z %.1f (%.2f m)" % broken)
    return land


TREE_SINK = 0.3   # a trunk goes this far into the ground, so that it never floats on a slope
HEDGE_LENGTH = 8  # a hedge is laid in lengths of about this
HEDGE_HEIGHT = 1.5


def stand_on_ground(land, route, tunnels, beside, objects):
    """Sets what stands beside the line onto the ground: trees (on a tunnel's hill, on whichever is
    higher), houses and signals on the lowest ground under them, the hedges' lengths each on its
    own, the ponds in their hollows."""
    def set_y(o, y):
        o["position"] = r3([o["position"][0], y, o["position"][2]])

    for o in objects:
        name = o["name"]
        x, _, z = o.get("position", [0, 0, 0])
        if name.startswith("Tree"):
            y = land.height(x, z)
            hill = on_tunnel_hill(route, tunnels, x, z)
            if hill:
                y = max(y, hill[0])
            set_y(o, y - TREE_SINK)
        elif name.startswith("House") or name.startswith("Pointsbox"):
            walls = o["children"][0]["scale"]
            pose = Pose(x, z, math.radians(o["rotation"][1]))
            set_y(o, land.lowest(pose, (-walls[0] / 2, walls[0] / 2), (-walls[2] / 2, walls[2] / 2)))
        elif name.startswith("Homesignal") or name.startswith("Signal"):
            set_y(o, land.height(x, z))
    for pond, x, z, _, _ in beside["ponds"]:
        set_y(pond, land.height(x, z) + 0.1)
    for hedge, edge, length in beside["hedges"]:
        n = max(1, int(round(length / HEDGE_LENGTH)))
        part = length / n
        for k in range(n):
            a, b = -length / 2 + k * part, -length / 2 + (k + 1) * part
            ya, yb = land.height(*edge.along(a).pos()[::2]), land.height(*edge.along(b).pos()[::2])
            # Each length leans with the ground under it and sinks into it a little; the hedge
            # itself stands at the line's height.
            hedge["children"].append({"name": "%s_%d" % (hedge["name"], k + 1),
                                      "position": r3([0, (ya + yb) / 2 - edge.y + HEDGE_HEIGHT / 2 - TREE_SINK, (a + b) / 2]),
                                      "rotation": [round(-math.degrees(math.atan2(yb - ya, part)), 3), 0, 0],
                                      "scale": r3([1.2, HEDGE_HEIGHT, math.hypot(part, yb - ya) + 0.2]),
                                      "components": [mesh("box", [0.2, 0.36, 0.15, 1])]})


FLOOR_HALF_WIDTH = 16  # a raised stretch's floor reaches this far either side of the line: past the rocks that fall
FLOOR_CHORD = 40       # metres of a curve under one length of it


def floors(route):
    """The floor that rocks and derailed cars land on ("Ground"; the terrain only draws): one box
    under the whole level with its top at the line's lowest rails, so that it never stands above
    the line, and along every stretch of level line higher than that a narrow box with its top at
    those rails, laid in lengths that follow its curves. A climb has no floor of its own; what
    falls there comes to rest on the one below."""
    poses = [route.pose_at(d) for d in range(0, int(route.length) + 1, 20)]
    xs, zs = [p.x for p in poses], [p.z for p in poses]
    lowest = min([seg[1].y for seg in route.segments] + [route.end.y])
    centre = [(min(xs) + max(xs)) / 2, lowest - 0.5, (min(zs) + max(zs)) / 2]
    size = [max(xs) - min(xs) + 900, 1, max(zs) - min(zs) + 900]
    out = [{"name": "Ground", "position": r3(centre), "scale": r3(size), "components": [{"class": "BoxCollider"}]}]
    for start, pose, shape, _ in route.segments:
        if shape["kind"] == "slope" or pose.y <= lowest + 0.01:
            continue
        length = shape["length"] if shape["kind"] == "straight" else shape["radius"] * math.radians(abs(shape["angle"]))
        n = 1 if shape["kind"] == "straight" else int(math.ceil(length / FLOOR_CHORD))
        for k in range(n):
            a, b = route.pose_at(start + length * k / n), route.pose_at(start + length * (k + 1) / n)
            # A metre longer than its chord, so that the lengths of a curve overlap.
            chord = math.hypot(b.x - a.x, b.z - a.z)
            out.append({"name": "Groundraised%d" % len(out), "position": r3([(a.x + b.x) / 2, pose.y - 0.5, (a.z + b.z) / 2]),
                        "rotation": [0, round(math.degrees(math.atan2(b.x - a.x, b.z - a.z)), 4), 0],
                        "scale": r3([2 * FLOOR_HALF_WIDTH, 1, chord + 1]), "components": [{"class": "BoxCollider"}]})
    return out


def level(path):
    try:
        with open(path) as f:
            desc = json.load(f)
    except (OSError, ValueError) as e:
        fail(path, "cannot be read: %s" % e)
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
    # The train is set down in one piece, straight behind its front.
    on_level(route, path, desc["start"] - LONGEST - 2, desc["start"] + 2, "the start marker at %g m" % desc["start"])
    if desc["stops"][-1]["at"] + FRONT_LEN + BORDER_LEN + 30 > route.length:
        fail(path, "the line must run on at least 30 m past the last stop's border")
    start = route.pose_at(desc["start"])
    views, look_at = opening_shots(desc, start)
    eye = views[0][0].pos(views[0][1])
    camera, sun, haze = mood(desc, path)
    objects = [
        # The driving camera, which the opening shots hand the view to; it starts at the first shot.
        {"name": "Main Camera", "tag": "MainCamera", "position": eye, "rotation": look_rotation(eye, look_at),
         "components": [dict({"class": "Camera", "field_of_view": 60, "far": 1500}, **camera),
                        {"class": "camfollow", "enabled": False}, {"class": "Intro"}]},
        {"name": "Campoints", "children": [{"name": "Campoint%d" % k, "position": p.pos(y)}
                                           for k, (p, y) in enumerate(views, start=1)]},
        sun,
        haze,
    ] + floors(route) + [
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
    station_objects = stops(desc, route, path)
    objects += station_objects
    objects += tutorials(desc, route, path)
    train_objects, _ = other_train(desc, route, junctions, path)
    objects += train_objects
    camera_objects, tunnels = camera_places(desc, route, junctions, path)
    objects += camera_objects
    piece_objects, stand, occupied, pads, passing_lines = beside_line(desc, route, junctions, path)
    objects += piece_objects
    sea, sea_objects = sea_boxes(desc, route, path)
    objects += sea_objects
    stop_poses = [route.pose_at(st["at"]) for st in desc["stops"]]
    scenery_objects, beside = scenery(desc, route, sidelines + passing_lines, stop_poses, rng, path, views, look_at,
                                      tunnels, occupied, sea)
    objects += scenery_objects
    land = lay_ground(desc, route, sidelines + passing_lines, tunnels,
                      dict(beside, ponds=beside["ponds"] + [(None,) + pond for pond in pads["ponds"]],
                           houses=beside["houses"] + pads["houses"]), path)
    stand_on_ground(land, route, tunnels, beside, line_objects + station_objects + scenery_objects[0]["children"])
    stand_beside_line(land, stand, path)
    if sea:
        sea_shore(land, desc, sea, path)
    objects += land.objects()
    if desc.get("look", {}).get("lit"):
        light_up(objects)
    zones = [st["at"] for st in desc["stops"]]
    summary = "%s: %d m of line, stops at %s m (fronts at %s), count %d, %d s, score %d" % (
        name, route.length, zones, [route.pose_at(z).pos()[::2] for z in zones], desc["count"],
        desc["Timeseconds"], desc["Levelscore"])
    return name, {"objects": objects}, summary


def grid_text(values, columns, indent):
    """A grid of numbers as JSON, one row to a line."""
    def number(v):
        text = ("%.2f" % v).rstrip("0").rstrip(".") if isinstance(v, float) else str(v)
        return "0" if text == "-0" else text
    rows = [", ".join(number(v) for v in values[r:r + columns]) for r in range(0, len(values), columns)]
    return "[\n" + ",\n".join(indent + " " + row for row in rows) + "\n" + indent + "]"


def write_scene(path, scene):
    """The scene as the other generators write theirs, but with each terrain's heights and paint
    one grid row to a line rather than one number to a line."""
    grids = []
    pending = list(scene["objects"])
    while pending:
        o = pending.pop()
        pending += o.get("children", [])
        for c in o.get("components", []):
            if c["class"] == "Terrain":
                for key in ("heights", "paint"):
                    grids.append((c[key], c["columns"]))
                    c[key] = "@grid%d@" % (len(grids) - 1)
    text = json.dumps(scene, indent=1)
    for k, (values, columns) in enumerate(grids):
        marker = '"@grid%d@"' % k
        at = text.index(marker)
        line = text[text.rindex("\n", 0, at) + 1:at]
        text = text.replace(marker, grid_text(values, columns, " " * (len(line) - len(line.lstrip()))))
    with open(path, "w") as f:
        f.write(text + "\n")


def main(argv):
    argv = list(argv)
    out = os.path.join(content_argument(argv), "scenes")
    os.makedirs(out, exist_ok=True)
    args = argv[1:]
    if "--out" in args:
        at = args.index("--out")
        if at + 1 >= len(args) or not os.path.isdir(args[at + 1]):
            print("make_levels.py: --out needs a folder that exists", file=sys.stderr)
            return 2
        out = args[at + 1]
        del args[at:at + 2]
    paths = args or sorted(glob.glob(os.path.join(HERE, "levels", "level*.json")),
                           key=lambda p: int("".join(c for c in os.path.basename(p) if c.isdigit())))
    try:
        built = [level(p) for p in paths]
    except LevelError as e:
        print(e, file=sys.stderr)
        return 1
    for name, scene, summary in built:
        write_scene(os.path.join(out, name + ".json"), scene)
        print(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
