#!/usr/bin/env python3
"""Writes the five player trains (content/resources/Trainupgrade/Train1..5.json), the wagons they
leave at stations (content/resources/Bogies/Bogie1..5.json) and the test track scene
(content/scenes/Testtrack.json) from the figures below, so that train lengths, sensor places and
the stop zones laid out for each train stay consistent. What the trains look like is the models of
tools/models/trains.py, placed here on the bodies, tyres and cargo groups the game drives. The
trains' figures (lengths, masses, sensor places) and the stop zones, camera volumes and tunnel the
test track shares with the levels are scene_pieces.py's. Run it after changing a figure (or run
`make scenes`); its output is committed."""
import importlib.util
import math
import os

import sys

from scene_pieces import (BODY_Y, GAP, PLATFORM_VIEW, SENSOR_INSET, SUBWAY_ENTER_BEFORE, SUBWAY_EXIT_AFTER, TRAINS,
                          TYRE_RADIUS, camera_volume, content_argument, mesh, outdoors, r3, stop_zone, train_length,
                          train_sounds, tunnel, write)

# The trains' models and the facts about them the trains are laid out by (where each cab's driver
# sits, how far a car's body stands in from its ends).
_MODELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "models", "trains.py")
_spec = importlib.util.spec_from_file_location("train_models", _MODELS)
train_models = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(train_models)

GREY = [0.5, 0.5, 0.52, 1]


def look(model, name="Look", z=0.0):
    """A vehicle's model as a child of its body (whose centre stands BODY_Y above the rails; the
    models are drawn from the rails up), so that the body's collider keeps its own size."""
    return {"name": name, "position": [0, -BODY_Y, round(z, 4)],
            "components": [{"class": "ModelView", "model": "Models/Trains/" + model}]}


def tyre(name, z, driven, wheels):
    comps = [
        {"class": "RailVehicle", "radius": TYRE_RADIUS},
        {"class": "RigidBody", "mass": 0.5},
        {"class": "CylinderCollider", "radius": TYRE_RADIUS, "height": 1.6, "axis": 0},
    ]
    comps.append({"class": "Move", "start": True} if driven else {"class": "Tyrecheck"})
    # The wheels turn with the tyre: their model is drawn round its axle.
    obj = {"name": name, "layer": 8, "position": [0, TYRE_RADIUS, z], "components": comps,
           "children": [{"name": name + "Wheel", "components": [{"class": "ModelView", "model": "Models/Trains/" + wheels}]}]}
    if driven:
        obj["tag"] = "Maintyre"
    return obj


# Each train's models (tools/models/trains.py): the locomotive, the wheels on its tyres, what fills
# the gap behind each vehicle, and every car's body with its loaded and empty looks (none for
# coaches). The goods trains' first three cars are the ones their stops empty.
def _goods(body, loaded, empty):
    return [(body, loaded % k, empty) for k in (1, 2, 3)]


CONSISTS = {
    1: ("Electric", "Wheelset", "Coupling", "Gangway", [("Coach1", None, None)] * 2),
    2: ("Steam", "Steamwheelset", "Coupling", "Coupling", _goods("Coalwagon", "Coalload%d", "Coalempty")),
    3: ("Hooddiesel", "Wheelset", "Coupling", "Coupling",
        _goods("Logflat", "Logload%d", "Logempty") + [("Boxvan", "Vandoorsshut", "Vandoorsopen")]),
    4: ("Streamliner", "Wheelset", "Gangway", "Gangway", [("Coach4", None, None)] * 3),
    5: ("Freightdiesel", "Wheelset", "Coupling", "Coupling",
        _goods("Containerflat", "Containerload%d", "Containerempty") + [("Tankwagon", "Tankshut", "Tankopen")] * 2),
}
# The wagon a goods train leaves at a station: its first car loaded. Passenger trains leave none,
# but have a template all the same (a box van), as every train number does.
STATION_WAGONS = {1: ("Boxvan", "Vandoorsshut"), 2: ("Coalwagon", "Coalload1"), 3: ("Logflat", "Logload1"),
                  4: ("Boxvan", "Vandoorsshut"), 5: ("Containerflat", "Containerload1")}


# The driver's eye tilts down a little, to show more of the line than of the sky.
EYE_TILT = 3
# The showcase spot that rides with the train: out to the left (the side the default sun lights),
# 3 m above the rails and ahead of the locomotive's middle. Showcases are met far from stations,
# so the platforms on that side are never in its way.
SHOWCASE = (-8, 3.0, 12)


# The camera sensor rides above the line's other volumes and obstacles (4 m high at most), so that
# it meets nothing but the camera volumes, which reach higher.
CAMERA_SENSOR_Y = 4.3      # above the rails


def camera_points(n):
    """What the driving camera finds on the train: the driver's eye in the locomotive's cab, the
    point it looks at, the showcase spot, and the sensor that meets the camera volumes beside the
    line."""
    ll = TRAINS[n][2]
    x, y, z = train_models.EYES[CONSISTS[n][0]]
    return [
        {"name": "Driverposition", "position": r3([x, y - BODY_Y, z]), "rotation": [EYE_TILT, 0, 0]},
        {"name": "Body_Main02", "position": [0, 0.4, 0]},
        {"name": "Camview4", "position": r3([SHOWCASE[0], SHOWCASE[1] - BODY_Y, SHOWCASE[2]])},
        {"name": "Camchecker", "position": [0, CAMERA_SENSOR_Y - BODY_Y, ll / 2 - SENSOR_INSET],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [0.5, 0.5, 0.5]},
                        {"class": "Camcheck"}]},
    ]


def train(n):
    kind, colour, ll, lm, cl, cm, cars = TRAINS[n]
    loco, wheels, loco_gap, car_gap, consist = CONSISTS[n]
    assert len(consist) == cars, "train %d: %d cars drawn for %d" % (n, len(consist), cars)
    loco_children = [
        look(loco),
        look(loco_gap, "Gap", -ll / 2 - GAP / 2),
        {"name": "Frontsensor", "position": [0, 0, ll / 2 - SENSOR_INSET],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [0.5, 0.5, 0.5]},
                        {"class": "frontcheck"}]},
        # Meets the junction volumes beside the line and throws the points.
        {"name": "Pointssensor", "position": [0, 0, ll / 2 - SENSOR_INSET],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [0.5, 0.5, 0.5]},
                        {"class": "Triggercheck"}]},
    ]
    body = {"name": "Body", "tag": "Playerbody", "position": [0, BODY_Y, -ll / 2],
            "components": [{"class": "RailVehicle"}, {"class": "RigidBody", "mass": lm},
                           {"class": "BoxCollider", "size": [2.6, 2.8, ll]}, {"class": "crashcheck"}],
            "children": loco_children + camera_points(n)}
    car_objects = []
    z = -ll
    for i, (car_model, loaded, empty) in enumerate(consist, start=1):
        z -= GAP
        centre = z - cl / 2
        children = [look(car_model)]
        if kind == "passenger":
            size = [2.6, 2.8, cl]
        else:
            children += goods_car_looks(i, loaded, empty)
            size = [2.6, 2.0, cl]
        if i < cars:
            children.append(look(car_gap, "Gap%d" % i, -cl / 2 - GAP / 2))
        else:
            children.append(look("Taillamp", "Taillamp", -cl / 2 + train_models.END_FACE))
            children.append({"name": "Backsensor", "position": [0, 0, -cl / 2 + SENSOR_INSET],
                             "components": [{"class": "BoxCollider", "trigger": True, "size": [0.5, 0.5, 0.5]},
                                            {"class": "Backcheck"}]})
        car_objects.append({"name": "Car%d" % i, "position": [0, BODY_Y, centre],
                            "components": [{"class": "RailVehicle"}, {"class": "RigidBody", "mass": cm},
                                           {"class": "BoxCollider", "size": size}],
                            "children": children})
        z -= cl
    wagons = {"name": "Bogie%d" % n, "children": car_objects}
    root = {"name": "Train%d" % n,
            "components": [{"class": "RailSet"}, {"class": "Bogiechange", "Bogies": ["Bogie%d" % n]}]
            + cargo_components(n, cars),
            "children": [body, tyre("Tyre1", -2.5, True, wheels), tyre("Tyre2", -(ll - 2.5), False, wheels), wagons]}
    return {"object": root}


# Cargo: what a goods wagon carries (drawn above its sides, so the chase camera sees it go), the
# empty look it changes to at a station, and the loaded wagon placed at a station's transfer point.
def goods_car_looks(i, loaded, empty):
    """The loaded look of goods car i ("Wagon" + i) and its empty look ("Emptywagon" + i). Only
    the first three are swapped by the stops; a car further back keeps its load, so its empty look
    starts hidden."""
    wagon = {"name": "Wagon%d" % i, "children": [look(loaded, "Load%d" % i)]}
    emptied = {"name": "Emptywagon%d" % i, "children": [look(empty, "Empty%d" % i)]}
    if i > 3:
        emptied["active"] = False
    return [wagon, emptied]


def cargo_components(n, cars):
    """A goods train's wagons in stop order, loaded and empty; passenger trains carry no cargo."""
    if TRAINS[n][0] != "goods":
        return []
    stops = range(1, min(cars, 3) + 1)
    return [{"class": "Checkemptybodies", "Bogies": ["Wagon%d" % i for i in stops],
             "Emptybogies": ["Emptywagon%d" % i for i in stops]}]


def station_wagon(n):
    """"Bogies/Bogie" + n: one loaded wagon of train n, standing on its own rails at a transfer
    point (the template's root sits at rail level). No body: it is scenery."""
    body, loaded = STATION_WAGONS[n]
    car = {"name": "Wagonbody", "position": [0, BODY_Y, 0], "children": [look(body), look(loaded, "Load")]}
    return {"object": {"name": "Stationwagon%d" % n, "children": [car]}}


# The test track: a list of pieces laid end to end.
PIECES = [
    ("Straight1", {"kind": "straight", "length": 200}),
    ("Curve1", {"kind": "arc", "radius": 150, "angle": 45}),
    ("Straight2", {"kind": "straight", "length": 60}),
    ("Slope1", {"kind": "slope", "length": 120, "rise": 4}),
    ("Straight3", {"kind": "straight", "length": 60}),
    ("Curve2", {"kind": "arc", "radius": 150, "angle": -45}),
    ("Straight4", {"kind": "straight", "length": 900}),
]
START_AT = 90          # the start marker, metres along Straight1
ZONES_AT = [150, 400, 650]  # front of each stop zone, metres along Straight4
SHOWCASE_AT = 150      # the showcase volume, metres along Straight1
TUNNEL_AT, TUNNEL_LENGTH = 200, 80  # the tunnel's first mouth, metres along Straight4, between stops 1 and 2
# The test track's chase camera rides 11 m above the train's body, so its bore is taller than a
# level's.
TESTTRACK_TUNNEL_H = 15
NEAR_FINISH_BEFORE = 200   # the run-in volume, metres before the last stop

def lay_track():
    """World start position and heading of each piece, and the end of the last."""
    x, y, z, h = 0.0, 0.0, 0.0, 0.0
    out = []
    for name, p in PIECES:
        out.append((name, p, (x, y, z), h))
        if p["kind"] == "straight":
            lx, ly, lz, dh = 0, 0, p["length"], 0
        elif p["kind"] == "slope":
            lx, ly, lz, dh = 0, p["rise"], p["length"], 0
        else:
            a = math.radians(p["angle"])
            r = p["radius"]
            lx = math.copysign(r * (1 - math.cos(abs(a))), a)
            ly, lz, dh = 0, r * math.sin(abs(a)), a
        x += lx * math.cos(h) + lz * math.sin(h)
        z += -lx * math.sin(h) + lz * math.cos(h)
        y += ly
        h += dh
    return out, (x, y, z), h


def testtrack():
    laid, end, end_h = lay_track()
    # A chase camera until the level's own driving camera exists; sun and haze.
    objects = outdoors(START_AT - 16, 700, 1800) + [
        # The driving controls and the train's sounds.
        {"name": "Hud", "template": "Hud/Driving"},
    ] + train_sounds() + [
    ]
    track = {"name": "Track", "children": []}
    for name, p, pos, h in laid:
        comp = {"class": "TrackPiece"}
        comp.update(p)
        track["children"].append({"name": name, "position": r3(pos), "rotation": [0, round(math.degrees(h), 4), 0],
                                  "components": [comp]})
    objects.append(track)
    objects.append({"name": "Start", "position": [0, 0, START_AT], "components": [{"class": "Traininstantiation"}]})

    s4 = laid[-1][2]
    base_x, base_y, base_z = s4
    variants = []
    for n in TRAINS:
        zones = [stop_zone(k, n, r3([base_x, base_y, base_z + at])) for k, at in enumerate(ZONES_AT, start=1)]
        variants.append({"name": "Stops%d" % n, "children": zones})
    objects.append({"name": "Stopzones", "components": [{"class": "Trainfinishpoint"}], "children": variants})

    for k, at in enumerate(ZONES_AT, start=1):
        objects.append({"name": "Platform%d" % k, "position": [base_x - 3.5, base_y + 0.5, base_z + at - 30],
                        "scale": [3, 1, 70], "components": [mesh("box", GREY)]})
        x, y, z = PLATFORM_VIEW
        objects.append({"name": "Platformview%d" % k, "position": r3([base_x + x, base_y + y, base_z + at + z]),
                        "children": [{"name": "Camerachange"}]})

    # The camera volumes: a showcase on the first straight, a tunnel between stops 1 and 2, the
    # run-in to the last stop.
    tunnel_start = base_z + TUNNEL_AT
    objects.append({"name": "Cameravolumes", "children": [
        camera_volume("Camtrigger1", "Camtrigger", [0, 0, SHOWCASE_AT]),
        camera_volume("Subwayenter1", "Subwayenter", [base_x, base_y, tunnel_start - SUBWAY_ENTER_BEFORE]),
        camera_volume("Subwayexit1", "Subwayexit", [base_x, base_y, tunnel_start + TUNNEL_LENGTH + SUBWAY_EXIT_AFTER]),
        camera_volume("Nearfinish", "Nearfinish", [base_x, base_y, base_z + ZONES_AT[-1] - NEAR_FINISH_BEFORE]),
    ]})
    objects.append({"name": "Tunnel1", "position": r3([base_x, base_y, tunnel_start]),
                    "children": tunnel("Tunnel1", TUNNEL_LENGTH, TESTTRACK_TUNNEL_H, hill=(0.3, 0.52, 0.24, 1))})

    objects.append({"name": "Bufferstop", "tag": "Crash", "position": r3([end[0], end[1] + 1, end[2] + 0.5]),
                    "scale": [3, 2, 1], "components": [{"class": "BoxCollider"},
                                   mesh("box", [0.8, 0.1, 0.1, 1])]})
    return {"objects": objects}


def main(argv):
    root = content_argument(argv)
    os.makedirs(os.path.join(root, "resources", "Trainupgrade"), exist_ok=True)
    for n in TRAINS:
        write(os.path.join(root, "resources", "Trainupgrade", "Train%d.json" % n), train(n))
        print("Train%d: %.1f m, %d kg" % (n, train_length(n), TRAINS[n][3] + TRAINS[n][5] * TRAINS[n][6]))
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    write(os.path.join(root, "scenes", "Testtrack.json"), testtrack())
    os.makedirs(os.path.join(root, "resources", "Bogies"), exist_ok=True)
    for n in TRAINS:
        write(os.path.join(root, "resources", "Bogies", "Bogie%d.json" % n), station_wagon(n))
    laid, end, _ = lay_track()
    print("Straight4 starts at", r3(laid[-1][2]), "; end of line at", r3(end))


if __name__ == "__main__":
    main(sys.argv)
