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
junction's `Attachtrack`. The turnouts, houses and trees are those of scene_pieces.py, which the
levels lay too.

Run it after changing a figure (or run `make scenes`); its output is committed."""
import os
import random
import sys

from lineside import (bridge, cargo, from_crashtest, goods_yard, level_crossing, other_train, part, rockfall,
                      station, stop_zones)
from models import scenery as kit
from scene_pieces import BLACK as BLACK_WHEEL
from scene_pieces import (DARK, FENCE_SHOWN_TO, MODELS, RED, WHITE, Pose, buffer_stop, content_argument, house,
                          junction, outdoors, piece, r3, straight, train_sounds, tree, write)

START_AT = 90           # the start marker, metres along the approach
APPROACH = 240          # straight from z = 0 to the first junction point
LOOP = 100              # the straight between the two junctions, on the shifted line
MAIN = 1200             # the long plain main line after the second junction
STATION_AT = 1000       # front of the stop zone, metres along the main line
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
    root = content_argument(sys.argv)
    scene, (p1, p2, m0, m1) = junctiontest()
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    write(os.path.join(root, "scenes", "Junctiontest.json"), scene)
    print("junction points at", p1.pos(), "and", p2.pos(), "; main line from", m0.pos(), "to", m1.pos())
