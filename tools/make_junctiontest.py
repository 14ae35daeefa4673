#!/usr/bin/env python3
"""Writes the junction test scene (content/scenes/Junctiontest.json): a short country line on
which the train, driven from its start, meets a left junction, then a right junction, and then a
long main line with every other piece of the driving game, each met alone: another train set off
by a trigger, a rockfall, the three tutorial volumes, a station (stop zone 1 with passengers,
goods and a transfer point), and past it a fail zone (which ends the run, so nothing that must be
met alone lies beyond it but the crash), another train's carriage to crash into and a buffer stop.
Between the brake hint and the station the line crosses a stream on a truss bridge and a road at a
level crossing, which are only looks. The pieces other than the junctions come from lineside.py;
their places are the figures below; the looks of houses, trees, signals and buffer stops are the
models of tools/models/scenery.py.

Each junction is a turnout: the line runs straight on into a short spur, blocked by an obstacle
(tag "Obstacle") and ended by a buffer stop (tag "Crash"); the route to take branches off through
a movable curved piece ("Points1", "Points2") that lies out of line, a little to its side, until
the points are thrown, when it moves onto the junction point. A volume beside the line before the
junction ("Junction1" tagged "Lefttrigger", "Junction2" tagged "Righttrigger") carries the
junction's `Attachtrack`.

Where two pieces start at the same junction point, the rails take the nearer: the thrown piece
lands exactly on the point, and the spur starts SPUR_GAP further on, a gap no one sees and well
inside the rails' join distance (0.1 m).

Run it after changing a figure; its output is committed."""
import math
import os
import random

from lineside import (MODELS, bridge, cargo, from_crashtest, goods_yard, level_crossing, other_train, part, rockfall,
                      station, stop_zones)
from models import scenery as kit
from make_trains_and_testtrack import BLACK as BLACK_WHEEL
from make_trains_and_testtrack import ROOT, VOLUME_H, VOLUME_W, mesh, outdoors, r3, train_sounds, write

START_AT = 90           # the start marker, metres along the approach
APPROACH = 240          # straight from z = 0 to the first junction point
TURN_RADIUS, TURN_ANGLE = 150, 10  # each curve of a turnout; two of them shift the line sideways
LOOP = 100              # the straight between the two junctions, on the shifted line
MAIN = 1200             # the long plain main line after the second junction
STATION_AT = 1000       # front of the stop zone, metres along the main line
SPUR = 40               # length of each blocked spur
SPUR_GAP = 0.05         # the spur starts this far past the junction point (see above)
OBSTACLE_AT = 16        # the obstacle, metres along the spur
OUT_OF_LINE = 2.5       # how far a movable piece lies to its side until it is thrown
ANNOUNCE_BEFORE = 60    # the junction volume's centre, metres before the junction point

# The level's props along the main line, metres from its start, in the order the train meets them.
# None of them stops a train that keeps to the line; the carriage tagged "Traincrash" stands past
# the station, so a run crashes only if it drives on after the stop.
OTHER_TRAIN_TRIGGER = 60       # sets off the other train, which waits on its own line
OTHER_TRAIN_X = 6              # that line, on the far side from the loop line
OTHER_TRAIN_AT = 100
OTHER_TRAIN_PATH = [250, 420, 600]
OTHER_LINE = (20, 640)         # where its rails run
HELP_AT = 200                  # the tutorial volumes ("Helptrigger" slows game time to a creep,
TRAIN_HINT_AT = 520            # the other two stop it until a test or a later HUD sets it back)
BRAKE_HINT_AT = 700
ROCKFALL_AT = 330              # the cliff, on the left; its trigger is 40 m before it
FAIL_ZONE_AT = 1060             # past the station: a fail zone ends the run
CARRIAGE_AT = 1100             # well clear of the stop zone's border volume
BRIDGE_AT = 760                # a bridge over a stream and a road's level crossing, between the
CROSSING_AT = 880              # brake hint and the station: only looks, nothing in them is solid
PADDOCK = (18, 42, 404, 436)   # the fence round the barn's paddock: x from, to, z from, to
# The first junction's obstacle and spur, the rocks, the carriage and the buffer stops are solid;
# nothing else is (the tutorial, rockfall and fail-zone volumes are triggers).

LEAF = [0.16, 0.38, 0.14, 1]
LEAF2 = [0.22, 0.45, 0.16, 1]
WALL = [0.85, 0.8, 0.7, 1]
ROOF = [0.55, 0.2, 0.15, 1]
RED = [0.85, 0.1, 0.08, 1]
WHITE = [0.95, 0.95, 0.95, 1]
DARK = [0.15, 0.15, 0.17, 1]


class Pose:
    """A point on the line and a heading (radians, 0 along +z, positive towards +x); `y` is the
    height of the rails there, which every point found from it by `along` and `after` keeps (a
    piece laid on the level). It is the int 0 unless set, so that a flat scene's heights are
    written exactly as they were before the line could climb."""

    def __init__(self, x, z, h=0.0, y=0):
        self.x, self.z, self.h, self.y = x, z, h, y

    def along(self, forward, right=0.0):
        return Pose(self.x + forward * math.sin(self.h) + right * math.cos(self.h),
                    self.z + forward * math.cos(self.h) - right * math.sin(self.h), self.h, self.y)

    def after(self, piece):
        """Where a piece laid from this pose ends."""
        if piece["kind"] == "straight":
            return self.along(piece["length"])
        if piece["kind"] == "slope":
            end = self.along(piece["length"])
            end.y = self.y + piece["rise"]
            return end
        a = math.radians(piece["angle"])
        r = piece["radius"]
        lx = math.copysign(r * (1 - math.cos(abs(a))), a)
        lz = r * math.sin(abs(a))
        end = self.along(lz, lx)
        end.h = self.h + a
        return end

    def pos(self, dy=0.0):
        """The point `dy` above the rails, as written to a scene."""
        return r3([self.x, self.y + dy, self.z])


def piece(name, pose, shape, at=None):
    comp = {"class": "TrackPiece"}
    comp.update(shape)
    p = at or pose
    return {"name": name, "position": p.pos(), "rotation": [0, round(math.degrees(pose.h), 4), 0],
            "components": [comp]}


def straight(length):
    return {"kind": "straight", "length": length}


def arc(angle):
    return {"kind": "arc", "radius": TURN_RADIUS, "angle": angle}


def obstacle(name, pose):
    """A red and white barrier across the spur, solid, tagged as an obstacle on the line."""
    return {"name": name, "tag": "Obstacle", "position": pose.pos(1.1), "rotation": [0, round(math.degrees(pose.h), 4), 0],
            "components": [{"class": "BoxCollider", "size": [3.2, 1.6, 0.6]}],
            "children": [
                {"name": name + "Beam", "scale": [3.2, 0.5, 0.3], "position": [0, 0.4, 0], "components": [mesh("box", RED)]},
                {"name": name + "Stripe", "scale": [0.5, 0.52, 0.32], "position": [0, 0.4, 0], "components": [mesh("box", WHITE)]},
                {"name": name + "Post1", "scale": [0.2, 1.6, 0.2], "position": [-1.4, -0.1, 0], "components": [mesh("box", WHITE)]},
                {"name": name + "Post2", "scale": [0.2, 1.6, 0.2], "position": [1.4, -0.1, 0], "components": [mesh("box", WHITE)]},
                {"name": name + "Lamp", "scale": [0.35, 0.35, 0.35], "position": [0, 0.9, 0], "components": [mesh("sphere", RED)]},
            ]}


def buffer_stop(name, pose):
    """A buffer stop on the line's end: the solid box the game knows (tag "Crash"), and the kit's
    buffer stop as its look, on a child that undoes the box's scale and stands on the ground."""
    sx, sy, sz = 2.4, 1.6, 1
    return {"name": name, "tag": "Crash", "position": pose.pos(1.0), "rotation": [0, round(math.degrees(pose.h), 4), 0],
            "scale": [sx, sy, sz], "components": [{"class": "BoxCollider"}],
            "children": [{"name": name + "Look", "position": [0, round(-1.0 / sy, 6), 0],
                          "scale": [round(1 / sx, 6), round(1 / sy, 6), round(1 / sz, 6)],
                          "components": [{"class": "ModelView", "model": MODELS + "Bufferstop"}]}]}


def signal(name, pose, side):
    """A colour light signal `side` metres to the right of the line, facing the oncoming train."""
    p = pose.along(0, side)
    return {"name": name, "position": p.pos(0), "rotation": [0, round(math.degrees(pose.h), 4), 0],
            "components": [{"class": "ModelView", "model": MODELS + "Signal"}]}


def nearest(palette, colour):
    """The palette's name for the colour nearest `colour`."""
    return min(sorted(palette), key=lambda k: sum((a - b) ** 2 for a, b in zip(palette[k], colour[:3])))


def house_kind(w, d, h):
    if w * d < 12:
        return "Hut"
    if w * d >= 100:
        return "Barn"
    return "Townhouse" if h >= 5.5 else "Cottage"


def house(name, x, z, turn, w=6, d=8, h=4, wall=WALL, roof=ROOF):
    """A house w wide (along its x), d deep and h high to the eaves: the kit's walls of its kind
    (a hut, a cottage, a two-storey townhouse or a barn by its size) in the wall colour nearest
    `wall`, scaled to the size, and the roof in the colour nearest `roof`, scaled by the width so
    that its pitch stays; a cottage or a townhouse has a bush or two by its walls."""
    kind = house_kind(w, d, h)
    w0, h0, d0 = kit.HOUSE_KINDS[kind]
    roof_kind = "Barnroof" if kind == "Barn" else "Gableroof"
    children = [
        {"name": name + "Walls", "scale": r3([w / w0, h / h0, d / d0]),
         "components": [{"class": "ModelView", "model": MODELS + kind + nearest(kit.WALLS, wall)}]},
        {"name": name + "Roof", "position": [0, h, 0], "scale": r3([w, w, d]),
         "components": [{"class": "ModelView", "model": MODELS + roof_kind + nearest(kit.ROOFS, roof)}]},
    ]
    if kind in ("Cottage", "Townhouse"):
        for k, (sx, sz) in enumerate(((-1, 1), (1, -1))):
            children.append({"name": name + "Bush%d" % (k + 1), "position": r3([sx * (w / 2 + 0.7), 0, sz * (d / 2 - 1.0)]),
                             "components": [{"class": "ModelView", "model": MODELS + "Bush%d" % (k + 1),
                                             "shown_to": BUSH_SHOWN_TO}]})
    return {"name": name, "position": r3([x, 0, z]), "rotation": [0, turn, 0], "children": children}


class CrownLook(dict):
    """A tree crown's ModelView. The level generator gives its trees their level's leaves by
    setting "colour" on the crown's first component, as it did when crowns were painted spheres; a
    model shared by every copy cannot be tinted per copy, so that colour picks the crown model of
    the nearest green instead."""

    def __init__(self, kind, green):
        super().__init__({"class": "ModelView", "shown_to": TREE_SHOWN_TO})
        self.kind = kind
        self.green(green)

    def green(self, green):
        super().__setitem__("model", MODELS + self.kind + green)
        super().__setitem__("far_model", MODELS + self.kind + green + "far")
        super().__setitem__("far_from", TREE_FAR_FROM)

    def __setitem__(self, key, value):
        if key == "colour":
            return self.green(nearest(kit.GREENS, value))
        super().__setitem__(key, value)


# How far away the small props are drawn, metres: beyond it a tree is a few pixels deep in the
# haze, and leaving it out is most of what a level's frame saves on a software renderer.
TREE_SHOWN_TO = 380
TREE_FAR_FROM = 120       # and from here on as its stand-in of a few facets
BUSH_SHOWN_TO = 180
FENCE_SHOWN_TO = 160

# Tree kinds by the share of trees they make, and the greens a tree of the test scenes takes
# (those nearest to LEAF and LEAF2, the leaves a level has when it names none).
TREE_KINDS = [("Broadleaf", 0.5), ("Conifer", 0.25), ("Birch", 0.25)]
TREE_GREENS = ["mid", "fresh"]


def tree(name, x, z, rng, leaf=None, kinds=None):
    """A tree of a kind and size drawn from `rng` (three numbers, as trees have always drawn, so
    that a level's other random places stay where its seed put them): its trunk and its crown
    (children 0 and 1), the crown in the green nearest `leaf` when given, its kind one of `kinds`
    in equal shares when given (a snowy forest of conifers), else of TREE_KINDS."""
    height = rng.uniform(4, 7)
    crown = rng.uniform(3, 5)
    pick = rng.random()
    for kind, share in [(k, 1 / len(kinds)) for k in kinds] if kinds else TREE_KINDS:
        if pick < share:
            break
        pick -= share
    green = TREE_GREENS[int(pick / share * len(TREE_GREENS)) % len(TREE_GREENS)]
    tall, wide = height / 5.5, crown / 4
    if kind == "Broadleaf":
        trunk_scale, crown_scale = [wide, tall, wide], [wide, wide, wide]
    elif kind == "Conifer":
        trunk_scale, crown_scale = [wide, 1, wide], [wide, tall * 1.3, wide]
    else:
        trunk_scale, crown_scale = [wide * 0.9, tall, wide * 0.9], [wide * 0.9, tall, wide * 0.9]
    top = kit.TRUNK_TOP[kind] * trunk_scale[1]
    crown_look = CrownLook(kind, green)
    if leaf:
        crown_look["colour"] = leaf
    return {"name": name, "position": r3([x, 0, z]), "children": [
        {"name": name + "Trunk", "scale": r3(trunk_scale),
         "components": [{"class": "ModelView", "model": MODELS + kind + "trunk", "shown_to": TREE_SHOWN_TO,
                         "far_model": MODELS + kind + "trunkfar", "far_from": TREE_FAR_FROM}]},
        {"name": name + "Crown", "position": [0, round(top, 4), 0], "scale": r3(crown_scale), "components": [crown_look]},
    ]}


def paddock_fence(name, x0, x1, z0, z1):
    """A fence round a rectangle, in sections of the kit's fence (one model, many copies), with a
    gap for a gate in the side nearest the line."""
    sections = []
    n_x, n_z = int(round((x1 - x0) / kit.FENCE_LENGTH)), int(round((z1 - z0) / kit.FENCE_LENGTH))
    step_x, step_z = (x1 - x0) / n_x, (z1 - z0) / n_z
    for k in range(n_z):
        for x in (x0, x1):
            if x == x0 and k == n_z // 2:
                continue  # the gate
            sections.append(([x, 0, z0 + k * step_z], 0, step_z))
    for k in range(n_x):
        for z in (z0, z1):
            sections.append(([x0 + k * step_x, 0, z], 90, step_x))
    return {"name": name, "children": [
        {"name": "%sFence%d" % (name, i + 1), "position": r3(at), "rotation": [0, turn, 0],
         "scale": [1, 1, round(length / kit.FENCE_LENGTH, 4)], "components": [{"class": "ModelView", "model": MODELS + "Fence", "shown_to": FENCE_SHOWN_TO}]}
        for i, (at, turn, length) in enumerate(sections)]}


def junction(n, side, approach_pose, point, tag, spur=SPUR):
    """The objects of one turnout at `point` (the end of the line before it), turning towards
    `side` (-1 left, 1 right), its straight-on spur `spur` metres long; returns them, the end of the
    branch and the turnout's pieces."""
    angle = side * TURN_ANGLE
    thrown = point
    points = piece("Points%d" % n, thrown, arc(angle), at=thrown.along(0, side * OUT_OF_LINE))
    bend_end = thrown.after(arc(angle))
    back = piece("Join%d" % n, bend_end, arc(-angle))
    branch_end = bend_end.after(arc(-angle))
    spur_start = point.along(SPUR_GAP)
    spur_piece = piece("Spur%d" % n, spur_start, straight(spur))
    volume = approach_pose.along(-ANNOUNCE_BEFORE)
    objects = [
        {"name": "Junction%d" % n, "tag": tag, "position": volume.pos(VOLUME_H / 2),
         "rotation": [0, round(math.degrees(volume.h), 4), 0],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [VOLUME_W, VOLUME_H, 6]},
                        {"class": "Attachtrack", "track": "Points%d" % n, "trackobstacle": "Obstacle%d" % n,
                         "setposition": thrown.pos()}]},
        obstacle("Obstacle%d" % n, spur_start.along(OBSTACLE_AT)),
        buffer_stop("Spurend%d" % n, spur_start.along(spur + 0.5)),
        signal("Signal%d" % n, volume, -side * 3.2),
        # The points' lever box beside the junction, on the side away from the branch.
        house("Pointsbox%d" % n, *point.along(-8, -side * 6).pos()[::2], round(math.degrees(point.h), 4),
              w=2.5, d=3, h=2.6, wall=[0.45, 0.3, 0.2, 1], roof=DARK),
    ]
    return objects, branch_end, [points, back, spur_piece]


def along_main(main_start, metres):
    """World z of a point on the main line, which runs along +z at x = 0."""
    assert abs(main_start.x) < 1e-9 and main_start.h == 0
    return round(main_start.along(metres).z, 4)


def station_pieces(main_start):
    """Stop zone 1 with its station: passengers on the platform, a crane yard of goods and the
    transfer point on the siding."""
    at = along_main(main_start, STATION_AT)
    return [stop_zones([at]), cargo([at])] + station(1, at) + goods_yard(at)


def other_train_pieces(main_start):
    z = lambda d: along_main(main_start, d)
    first, last = OTHER_LINE
    return other_train(OTHER_TRAIN_X, z(OTHER_TRAIN_AT), [z(d) for d in OTHER_TRAIN_PATH], z(OTHER_TRAIN_TRIGGER),
                       (z((first + last) / 2), last - first))


def tutorials(main_start):
    """The three tutorial volumes as the crash test line has them."""
    return {"name": "Tutorials", "children": [from_crashtest(name, along_main(main_start, d)) for name, d in
                                              [("Helptrigger", HELP_AT), ("Traintrigger", TRAIN_HINT_AT),
                                               ("Braketrigger", BRAKE_HINT_AT)]]}


def fail_zone(main_start):
    """The crash test line's fail zone, and a warning board beside it so a driver sees it coming."""
    zone = from_crashtest("Failzone", along_main(main_start, FAIL_ZONE_AT))
    board = {"name": "Failboard", "position": [-3, 0, round(zone["position"][2] - 4, 4)], "children": [
        part("Failboardpost", [0, 1.2, 0], [0.15, 2.4, 0.15], WHITE),
        part("Failboardface", [0, 2.6, 0], [1.2, 0.8, 0.1], RED),
        part("Failboardbar", [0, 2.6, -0.06], [1.0, 0.2, 0.02], WHITE),
    ]}
    return [zone, board]


def carriage(main_start):
    """The crash test line's carriage of another train, standing on the main line past the station,
    with wheels and windows so that it reads as a coach."""
    coach = from_crashtest("Carriage", along_main(main_start, CARRIAGE_AT))
    for k, z in enumerate([3.5, -3.5]):
        coach["children"].append(part("Carriagewheel%d" % k, [0, -1.45, z], [0.7, 2.7, 0.7], BLACK_WHEEL,
                                      "cylinder", [0, 0, 90]))
    coach["children"].append(part("Carriagewindows", [0, 0.5, 0], [2.65, 0.6, 9], [0.85, 0.9, 0.95, 1]))
    coach["children"].append(part("Carriageroof", [0, 1.45, 0], [2.4, 0.15, 10.2], DARK))
    return coach


def junctiontest():
    rng = random.Random(11)
    objects = outdoors(START_AT - 16, 800, 2000) + [
        {"name": "Hud", "template": "Hud/Driving"},
        # The level flow, with time enough that the scene never runs out of it.
        {"name": "Leveltarget", "components": [{"class": "Leveltarget", "Timeseconds": 900, "pausesetup": "Pausesetup",
                                                "levelcompletepopup": "Lcpopup"}]},
    ] + train_sounds() + [
    ]

    start = Pose(0, 0)
    track = [piece("Approach", start, straight(APPROACH))]
    point1 = start.after(straight(APPROACH))
    j1, branch1, pieces1 = junction(1, -1, point1, point1, "Lefttrigger")
    track += pieces1
    loop_start = branch1
    track.append(piece("Loopline", loop_start, straight(LOOP)))
    point2 = loop_start.after(straight(LOOP))
    j2, branch2, pieces2 = junction(2, 1, point2, point2, "Righttrigger")
    track += pieces2
    main_start = branch2
    track.append(piece("Mainline", main_start, straight(MAIN)))
    main_end = main_start.after(straight(MAIN))

    objects.append({"name": "Track", "children": track})
    objects.append({"name": "Start", "position": start.along(START_AT).pos(),
                    "components": [{"class": "Traininstantiation"}]})
    objects += j1 + j2
    objects += other_train_pieces(main_start) + rockfall(along_main(main_start, ROCKFALL_AT), side=-1)
    objects += fail_zone(main_start) + [tutorials(main_start)]
    objects += station_pieces(main_start) + [carriage(main_start)]
    objects.append(buffer_stop("Bufferstop", main_end.along(0.5)))
    bridge_z, crossing_z = along_main(main_start, BRIDGE_AT), along_main(main_start, CROSSING_AT)
    objects += [bridge("Bridge1", bridge_z), level_crossing("Crossing1", crossing_z)]

    # A hamlet by the start, a barn in its fenced paddock, trees along the line clear of every
    # track (the main line, the loop line 4.6 m to its left and the other train's line 6 m to its
    # right), of the cliff, the stream, the road and the paddock.
    cliff_z = along_main(main_start, ROCKFALL_AT)
    stream_z = bridge_z + kit.SPAN / 2
    scenery = [house("House1", -22, 40, 10), house("House2", -30, 62, -5, w=5, d=6),
               house("House3", 24, 120, 80, w=8, d=6, roof=[0.3, 0.3, 0.35, 1]),
               house("Barn", 30, 420, 0, w=10, d=14, h=5, wall=[0.55, 0.2, 0.15, 1], roof=DARK)]
    z = 10.0
    i = 0
    while z < main_end.z:
        i += 1
        side = -1 if rng.random() < 0.5 else 1
        x = side * rng.uniform(16, 60)
        t = tree("Tree%d" % i, x, z, rng)
        x0, x1, z0, z1 = PADDOCK
        if not ((x > -24 and x < 0 and abs(z - cliff_z) < 20) or (abs(z - stream_z) < 11 and abs(x) < 30)
                or (abs(z - crossing_z) < 7 and abs(x) < 20) or (x0 - 3 < x < x1 + 3 and z0 - 3 < z < z1 + 3)):
            scenery.append(t)
        z += rng.uniform(12, 30)
    scenery.append(paddock_fence("Paddock", *PADDOCK))
    # None of it moves: merged into a draw or two for each stretch of the country.
    objects.append({"name": "Scenery", "components": [{"class": "StaticBatch"}], "children": scenery})
    return {"objects": objects}, (point1, point2, main_start, main_end)


if __name__ == "__main__":
    scene, (p1, p2, m0, m1) = junctiontest()
    write(os.path.join(ROOT, "scenes", "Junctiontest.json"), scene)
    print("junction points at", p1.pos(), "and", p2.pos(), "; main line from", m0.pos(), "to", m1.pos())
