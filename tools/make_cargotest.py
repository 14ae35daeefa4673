#!/usr/bin/env python3
"""Writes the cargo and props test scenes from the train figures of make_trains_and_testtrack.py:
"Cargotest" (a straight line with three stations: stop zones for every train, transfer points on
sidings, a crane yard of goods, passengers who walk off, a rockfall, another train started by a
trigger and a lorry on a loop) and "Cargofaults" (the same pieces authored wrongly: a cargo
handler without transfer points, a train model with one wagon, a path without waypoints, a
trigger without a train). Run it after changing a figure; its output is committed."""
import os

import make_trains_and_testtrack as trains
from make_trains_and_testtrack import mesh, r3

LINE = 800
START_AT = 60
ZONES_AT = [200, 350, 500]   # front of each stop zone, metres along the line
ROCKFALL_AT = 600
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


def stop_zones():
    variants = []
    for n in trains.TRAINS:
        d = trains.train_length(n) - 2 * trains.SENSOR_INSET
        zones = []
        for k, at in enumerate(ZONES_AT, start=1):
            fl, bl, early, w, h = trains.FRONT_LEN, trains.BORDER_LEN, trains.BACK_EARLY, trains.VOLUME_W, trains.VOLUME_H
            zones.append({"name": "Finish%d" % k, "position": [0, 0, at], "children": [
                {"name": "Frontcheck%d" % k, "position": [0, h / 2, fl / 2],
                 "components": [{"class": "BoxCollider", "trigger": True, "size": [w, h, fl]}]},
                {"name": "Frontborder%d" % k, "position": [0, h / 2, fl + bl / 2],
                 "components": [{"class": "BoxCollider", "trigger": True, "size": [w, h, bl]}]},
                {"name": "Backcheck%d" % k, "position": [0, h / 2, round(-d - early + (fl + early) / 2, 4)],
                 "components": [{"class": "BoxCollider", "trigger": True, "size": [w, h, fl + early]}]},
                part("Stopboard%d" % k, [2.6, 2, fl], [0.2, 1.2, 1.2], [0.9, 0.85, 0.1, 1]),
            ]})
        variants.append({"name": "Stops%d" % n, "children": zones})
    return {"name": "Stopzones", "components": [{"class": "Trainfinishpoint"}], "children": variants}


def station(k, at):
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


def other_train():
    """A train on the parallel line left of the stations, set off when the player's train passes the
    trigger; it runs its path once and stands."""
    x = -14
    body = [part("Otherloco", [0, 1.8, 0], [2.6, 2.8, 12], [0.2, 0.25, 0.6, 1]),
            part("Othercab", [0, 3.6, -4], [2.7, 1.2, 3.2], [0.15, 0.18, 0.45, 1]),
            part("Othercoach1", [0, 1.8, -13], [2.6, 2.8, 13], [0.75, 0.75, 0.7, 1]),
            part("Othercoach2", [0, 1.8, -27], [2.6, 2.8, 13], [0.75, 0.75, 0.7, 1])]
    for k, z in enumerate([4, -4, -9, -17, -23, -31]):
        body.append(part("Otherwheel%d" % k, [0, 0.35, z], [0.7, 2.7, 0.7], trains.BLACK, "cylinder", [0, 0, 90]))
    return [
        rails_stub("Parallelline", x, 400, 760),
        {"name": "Othertrain", "position": [x, 0, 150], "children": body,
         "components": [{"class": "Loopmove", "waypoints": ["Path1", "Path2", "Path3"], "waypointRadius": 0.5,
                         "loop": False, "speed": 12}]},
        {"name": "Path1", "position": [x, 0, 250]},
        {"name": "Path2", "position": [x, 0, 420]},
        {"name": "Path3", "position": [x, 0, 560]},
        {"name": "Othertraintrigger", "position": [0, 2, 130],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [5, 4, 4]},
                        {"class": "traintrigger", "train": "Othertrain"}]},
    ]


def lorry():
    """A lorry that goes round the yard behind the first station for ever."""
    corners = [(-30, 120), (-30, 200), (-50, 200), (-50, 120)]
    return [
        {"name": "Lorry", "position": [corners[0][0], 0, corners[0][1]], "children": [
            part("Lorrycab", [0, 1.3, 2.2], [2.2, 2, 1.8], [0.85, 0.2, 0.15, 1]),
            part("Lorrybox", [0, 1.6, -1], [2.3, 2.4, 4.6], [0.9, 0.9, 0.85, 1]),
            part("Lorrywheelf", [0, 0.45, 2], [0.9, 2.3, 0.9], trains.BLACK, "cylinder", [0, 0, 90]),
            part("Lorrywheelb", [0, 0.45, -2], [0.9, 2.3, 0.9], trains.BLACK, "cylinder", [0, 0, 90])],
         "components": [{"class": "Loopmove", "waypoints": ["Corner%d" % (i + 1) for i in range(4)],
                         "waypointRadius": 0.2, "loop": True, "speed": 6}]},
    ] + [{"name": "Corner%d" % (i + 1), "position": [x, 0, z]} for i, (x, z) in enumerate(corners)]


def rockfall():
    rocks = []
    for k, (x, y, z, r) in enumerate([(0.5, 6, -3, 0.7), (1.2, 8, 0, 0.9), (0.3, 9.5, 2.5, 0.6), (1.0, 7, 4, 0.8)], start=1):
        rocks.append({"name": "Rock%d" % k, "tag": "Obstacle", "position": [x, y, z], "scale": [r * 2] * 3,
                      "components": [{"class": "SphereCollider", "radius": 0.5}, mesh("sphere", ROCK)]})
    return [
        part("Cliff", [12.5, 5, ROCKFALL_AT], [8, 10, 30], [0.5, 0.45, 0.38, 1]),
        {"name": "Rocks", "position": [7.5, 0, ROCKFALL_AT], "children": rocks},
        {"name": "Rockfall", "position": [0, 2, ROCKFALL_AT - 40],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [5, 4, 6]},
                        {"class": "Rockfall", "Objects": "Rocks", "Timespan": 3}]},
    ]


def common(line_length):
    """Camera, light, ground and the line; the cargo and prop pieces come on top."""
    return [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 8, START_AT - 16],
         "components": [{"class": "Camera", "field_of_view": 60, "far": 1200, "sky": [0.55, 0.72, 0.92, 1]},
                        {"class": "Chasecam", "Distance": 14, "Height": 9, "Lookahead": 30}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"class": "Light", "intensity": 0.9}]},
        {"name": "Haze", "components": [{"class": "Fog", "colour": [0.7, 0.78, 0.88, 1], "start": 150, "end": 700}]},
        {"name": "Ground", "position": [0, -0.5, line_length / 2], "scale": [300, 1, line_length + 200],
         "components": [{"class": "BoxCollider"}, mesh("box", [0.6, 0.6, 0.6, 1]), {"class": "changeground"}]},
        {"name": "Track", "children": [{"name": "Line", "components": [
            {"class": "TrackPiece", "kind": "straight", "length": line_length}]}]},
    ]


def cargotest():
    objects = common(LINE) + [
        {"name": "Start", "position": [0, 0, START_AT], "components": [{"class": "Traininstantiation"}]},
        {"name": "Hud", "template": "Hud/Driving"},
        {"name": "Leveltarget", "components": [{"class": "Leveltarget", "Timeseconds": 900, "pausesetup": "Pausesetup",
                                                "levelcompletepopup": "Lcpopup"}]},
        stop_zones(),
        {"name": "Cargo", "components": [{"class": "Goodstransfer"}], "children": [
            {"name": "Goodstransfer%d" % k, "position": [SIDING_X, 0, at - 20]} for k, at in enumerate(ZONES_AT, 1)]},
    ]
    for k, at in enumerate(ZONES_AT, start=1):
        objects += station(k, at)
    objects += goods_yard(ZONES_AT[0]) + other_train() + lorry() + rockfall()
    objects.append({"name": "Bufferstop", "tag": "Crash", "position": [0, 1, LINE + 0.5], "scale": [3, 2, 1],
                    "components": [{"class": "BoxCollider"}, mesh("box", [0.8, 0.1, 0.1, 1])]})
    return {"objects": objects}


def cargofaults():
    # No train: the train model here is the one-wagon Shorttrain.
    return {"objects": common(300) + [
        {"name": "Leveltarget", "components": [{"class": "Leveltarget", "Timeseconds": 900}]},
        {"name": "Cargo", "components": [{"class": "Goodstransfer"}]},
        {"name": "Shorttrain", "position": [8, 0, 100],
         "components": [{"class": "Checkemptybodies", "Bogies": ["Onlywagon"], "Emptybogies": ["Onlyempty"]}],
         "children": [part("Onlywagon", [0, 1.5, 0], [2.6, 2, 8], trains.WOOD),
                      part("Onlyempty", [0, 1.5, 0], [2.6, 1.6, 8], trains.DARK_WOOD)]},
        {"name": "Stuckcart", "position": [-8, 0.5, 100], "components": [mesh("box", [0.6, 0.2, 0.2, 1]),
                                                                        {"class": "Loopmove", "waypoints": []}]},
        {"name": "Lonetrigger", "position": [0, 2, 120],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [5, 4, 4]}, {"class": "traintrigger"}]},
    ]}


if __name__ == "__main__":
    trains.write(os.path.join(trains.ROOT, "scenes", "Cargotest.json"), cargotest())
    trains.write(os.path.join(trains.ROOT, "scenes", "Cargofaults.json"), cargofaults())
    print("Cargotest: stops at", ZONES_AT, "; Cargofaults")
