#!/usr/bin/env python3
"""Writes the cargo and props test scenes from the train figures of scene_pieces.py:
"Cargotest" (a straight line with three stations: stop zones for every train, transfer points on
sidings, a crane yard of goods, passengers who walk off, a rockfall, another train started by a
trigger and a lorry on a loop) and "Cargofaults" (the same pieces authored wrongly: a cargo
handler without transfer points, a train model with one wagon, a path without waypoints, a
trigger without a train). Run it after changing a figure (or run `make scenes`); its output is
committed."""
import os
import sys

import scene_pieces as pieces
from lineside import cargo, goods_yard, other_train, part, rockfall, station, stop_zones
from scene_pieces import content_argument, mesh

LINE = 800
START_AT = 60
ZONES_AT = [200, 350, 500]   # front of each stop zone, metres along the line
ROCKFALL_AT = 600


def lorry():
    """A lorry that goes round the yard behind the first station for ever."""
    corners = [(-30, 120), (-30, 200), (-50, 200), (-50, 120)]
    return [
        {"name": "Lorry", "position": [corners[0][0], 0, corners[0][1]], "children": [
            part("Lorrycab", [0, 1.3, 2.2], [2.2, 2, 1.8], [0.85, 0.2, 0.15, 1]),
            part("Lorrybox", [0, 1.6, -1], [2.3, 2.4, 4.6], [0.9, 0.9, 0.85, 1]),
            part("Lorrywheelf", [0, 0.45, 2], [0.9, 2.3, 0.9], pieces.BLACK, "cylinder", [0, 0, 90]),
            part("Lorrywheelb", [0, 0.45, -2], [0.9, 2.3, 0.9], pieces.BLACK, "cylinder", [0, 0, 90])],
         "components": [{"class": "Loopmove", "waypoints": ["Corner%d" % (i + 1) for i in range(4)],
                         "waypointRadius": 0.2, "loop": True, "speed": 6}]},
    ] + [{"name": "Corner%d" % (i + 1), "position": [x, 0, z]} for i, (x, z) in enumerate(corners)]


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
        stop_zones(ZONES_AT),
        cargo(ZONES_AT),
    ]
    for k, at in enumerate(ZONES_AT, start=1):
        objects += station(k, at)
    objects += goods_yard(ZONES_AT[0]) + other_train(-14, 150, [250, 420, 560], 130, (400, 760)) + lorry() + rockfall(ROCKFALL_AT)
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
         "children": [part("Onlywagon", [0, 1.5, 0], [2.6, 2, 8], pieces.WOOD),
                      part("Onlyempty", [0, 1.5, 0], [2.6, 1.6, 8], pieces.DARK_WOOD)]},
        {"name": "Stuckcart", "position": [-8, 0.5, 100], "components": [mesh("box", [0.6, 0.2, 0.2, 1]),
                                                                        {"class": "Loopmove", "waypoints": []}]},
        {"name": "Lonetrigger", "position": [0, 2, 120],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [5, 4, 4]}, {"class": "traintrigger"}]},
    ]}


if __name__ == "__main__":
    root = content_argument(sys.argv)
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    pieces.write(os.path.join(root, "scenes", "Cargotest.json"), cargotest())
    pieces.write(os.path.join(root, "scenes", "Cargofaults.json"), cargofaults())
    print("Cargotest: stops at", ZONES_AT, "; Cargofaults")
