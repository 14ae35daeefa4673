#!/usr/bin/env python3
"""Writes the car circuit, content/scenes/Cardemo.json: an oval of road on open grassland with a
finish line and three gates to pass in order, a teleport pad in a run-off area, cones and crates that
fly when hit, birds, the help list, the lap panel, the player's car "Playercar" with four wheels,
its recorder and the ghost template the laps are replayed with, and a dashboard of dials in front
of the camera. Run it after changing the circuit (python3 tools/make_cardemo.py); its output is
committed.

The circuit, seen from above with +x east and +z north: two straights along z at x = +-RADIUS from
z -STRAIGHT/2 to +STRAIGHT/2, joined by half circles at either end, driven anticlockwise: north up
the east straight, where the start and the finish line are, round the north bend, south down the
west straight and round the south bend."""
import json
import math
import os
import sys

from scene_pieces import content_argument

RADIUS = 60
STRAIGHT = 200
ROAD_WIDTH = 12
BEND_PIECES = 30
ROAD = [0.22, 0.22, 0.24, 1]
LINE = [0.95, 0.95, 0.9, 1]
KERB = ([0.85, 0.1, 0.1, 1], [0.95, 0.95, 0.95, 1])
GRASS = [0.36, 0.58, 0.27, 1]
START_Z = -70
FINISH_Z = -50
CAR_Y = 0.75      # the body's middle above the road at rest


def r(v, n=4):
    return [round(x, n) for x in v]


def mesh(kind, colour, **extra):
    d = {"class": "MeshRenderer", "mesh": kind, "colour": colour}
    d.update(extra)
    return d


def box(name, position, scale, colour, rotation=None, **extra):
    o = {"name": name, "position": r(position), "scale": r(scale), "components": [mesh("box", colour, **extra)]}
    if rotation:
        o["rotation"] = r(rotation)
    return o


def centre_line():
    """Points along the middle of the road, one lap from the start, with their headings (degrees
    from +z towards +x)."""
    pts = []
    half = STRAIGHT / 2
    for k in range(0, 21):
        pts.append(((RADIUS, -half + STRAIGHT * k / 20), 0.0))
    for k in range(1, BEND_PIECES + 1):
        a = math.pi * k / BEND_PIECES
        pts.append(((RADIUS * math.cos(a), half + RADIUS * math.sin(a)), -math.degrees(a)))
    for k in range(1, 21):
        pts.append(((-RADIUS, half - STRAIGHT * k / 20), -180.0))
    for k in range(1, BEND_PIECES + 1):
        a = math.pi + math.pi * k / BEND_PIECES
        pts.append(((RADIUS * math.cos(a), -half + RADIUS * math.sin(a)), -math.degrees(a)))
    return pts


def road():
    """The road's surface, its edge lines and the kerbs on the bends: looks only, the car runs on the
    ground's collider."""
    parts = []
    half = STRAIGHT / 2
    # In lengths of 20 m: light and haze are worked out at the corners of what is drawn.
    pieces = 10
    piece = STRAIGHT / pieces
    for side, x in (("East", RADIUS), ("West", -RADIUS)):
        for k in range(pieces):
            z = -half + piece * (k + 0.5)
            parts.append(box("Road%s%d" % (side, k), (x, 0.02, z), (ROAD_WIDTH, 0.04, piece + 0.02), ROAD))
            for e in (-1, 1):
                parts.append(box("Edge%s%d_%d" % (side, e + 1, k), (x + e * (ROAD_WIDTH / 2 - 0.4), 0.05, z),
                                 (0.25, 0.02, piece + 0.02), LINE))
        # The dashes down the middle.
        for k in range(10):
            parts.append(box("Dash%s%d" % (side, k), (x, 0.05, -half + 10 + 20 * k), (0.2, 0.02, 6), LINE))
    chord = 2 * RADIUS * math.sin(math.pi / BEND_PIECES / 2)
    for end, zc, a0 in (("North", half, 0.0), ("South", -half, math.pi)):
        for k in range(BEND_PIECES):
            a = a0 + math.pi * (k + 0.5) / BEND_PIECES
            x, z = RADIUS * math.cos(a), zc + RADIUS * math.sin(a)
            turn = -math.degrees(a)
            parts.append(box("Road%s%d" % (end, k), (x, 0.02, z), (ROAD_WIDTH, 0.04, chord + 0.6), ROAD, rotation=(0, turn, 0)))
            for e, name in ((1, "Outer"), (-1, "Inner")):
                rr = RADIUS + e * (ROAD_WIDTH / 2 + 0.5)
                parts.append(box("Kerb%s%s%d" % (end, name, k), (rr * math.cos(a), 0.06, zc + rr * math.sin(a)),
                                 (1.0, 0.1, rr / RADIUS * chord + 0.05), KERB[k % 2], rotation=(0, turn, 0)))
    return {"name": "Circuit", "components": [{"class": "StaticBatch"}], "children": parts}


GRASS_TILE = 60     # metres: light and haze are worked out at the corners of what is drawn
GRASS_TILES = 20


def grass():
    """The grassland round the circuit, in tiles, merged into a few draws."""
    tiles = []
    for i in range(GRASS_TILES):
        for j in range(GRASS_TILES):
            x = (i - GRASS_TILES / 2 + 0.5) * GRASS_TILE
            z = (j - GRASS_TILES / 2 + 0.5) * GRASS_TILE
            tiles.append({"name": "Grass%d_%d" % (i, j), "position": r([x, 0, z]), "scale": [GRASS_TILE / 10, 1, GRASS_TILE / 10],
                          "components": [mesh("plane", GRASS, casts_shadows=False)]})
    return {"name": "Grass", "components": [{"class": "StaticBatch"}], "children": tiles}


def volume(name, position, size, components, heading=0):
    return {"name": name, "position": r(position), "rotation": [0, heading, 0],
            "components": [{"class": "BoxCollider", "trigger": True, "size": size}] + components}


def arch(name, position, heading, colour):
    """Two posts and a banner over the road, where a gate or the finish line is."""
    posts = [box(name + "Post%d" % k, (s * (ROAD_WIDTH / 2 + 0.6), 2.5, 0), (0.4, 5, 0.4), [0.3, 0.3, 0.32, 1])
             for k, s in enumerate((-1, 1))]
    banner = box(name + "Banner", (0, 5.2, 0), (ROAD_WIDTH + 1.6, 0.9, 0.2), colour, emissive=[c * 0.3 for c in colour[:3]] + [1])
    return {"name": name + "Arch", "position": r(position), "rotation": [0, heading, 0], "children": posts + [banner]}


def car_body(prefix, paint, alpha=1.0, shadows=True):
    """The car's looks round its body's middle: a chassis, a cabin with its glass, bumpers and lights."""
    def c(rgb):
        return rgb[:3] + [alpha]
    extra = {} if shadows else {"casts_shadows": False}
    glass = c([0.15, 0.2, 0.28])
    return [
        box(prefix + "Chassis", (0, 0.05, 0), (1.9, 0.55, 4.2), c(paint), **extra),
        box(prefix + "Cabin", (0, 0.58, -0.25), (1.6, 0.52, 2.2), c(paint), **extra),
        box(prefix + "Windscreen", (0, 0.6, 0.87), (1.45, 0.42, 0.05), glass, **extra),
        box(prefix + "Rearscreen", (0, 0.6, -1.37), (1.45, 0.4, 0.05), glass, **extra),
        box(prefix + "Sideglass", (0, 0.62, -0.25), (1.62, 0.34, 1.9), glass, **extra),
        box(prefix + "Frontbumper", (0, -0.12, 2.12), (1.95, 0.22, 0.14), c([0.12, 0.12, 0.13]), **extra),
        box(prefix + "Rearbumper", (0, -0.12, -2.12), (1.95, 0.22, 0.14), c([0.12, 0.12, 0.13]), **extra),
        box(prefix + "Headlights", (0, 0.14, 2.11), (1.5, 0.12, 0.05), c([1, 0.97, 0.8]), emissive=[0.9, 0.85, 0.6, 1], **extra),
        box(prefix + "Taillights", (0, 0.16, -2.11), (1.5, 0.1, 0.05), c([0.9, 0.1, 0.1]), emissive=[0.6, 0.05, 0.05, 1], **extra),
    ]


WHEELS = (("FR", 0.85, 1.35), ("FL", -0.85, 1.35), ("BR", 0.85, -1.35), ("BL", -0.85, -1.35))
WHEEL_Y = -0.2     # the wheels' axles below the body's middle, where their physics wheels start
WHEEL_RADIUS = 0.34


def wheels(prefix, alpha=1.0):
    """The four visible wheels: each an object that the car turns and sets on the ground, holding
    its tyre and hub turned to roll about x."""
    out = []
    for name, x, z in WHEELS:
        tyre = {"name": prefix + "Tyre" + name, "rotation": [0, 0, 90], "scale": [0.68, 0.26, 0.68],
                "components": [mesh("cylinder", [0.08, 0.08, 0.09, alpha])]}
        hub = {"name": prefix + "Hub" + name, "position": [0.14 if x > 0 else -0.14, 0, 0], "rotation": [0, 0, 90],
               "scale": [0.36, 0.02, 0.36], "components": [mesh("cylinder", [0.75, 0.76, 0.78, alpha])]}
        spoke = {"name": prefix + "Spoke" + name, "position": [0.15 if x > 0 else -0.15, 0, 0],
                 "scale": [0.02, 0.5, 0.08], "components": [mesh("box", [0.3, 0.3, 0.32, alpha])]}
        out.append({"name": prefix + "Wheel" + name, "position": r([x, WHEEL_Y, z]), "children": [tyre, hub, spoke]})
    return out


# What makes the car drive, in the physics' own units (kilograms, newtons per metre, a friction
# force as a share of the load): set here, because a car's defaults are tuned for no physics.
CAR_SETTINGS = {
    "suspensionDistance": 0.25, "springs": 30000, "dampers": 3500, "wheelRadius": WHEEL_RADIUS, "torque": 1400,
    "brakeTorque": 2500, "wheelWeight": 20, "shiftCentre": [0, -0.35, 0], "maxSteerAngle": 28,
    "fwdStiffnessFront": 1.1, "fwdStiffnessBack": 1.1, "swyStiffnessFront": 1.2, "swyStiffnessBack": 1.25,
}


def player_car():
    wheel_refs = {"wheel" + name: "Wheel" + name for name, _, _ in WHEELS}
    car = dict({"class": "JControlledCar", "recordRoute": "Recorder"}, **CAR_SETTINGS, **wheel_refs)
    arrow = {"name": "Arrow", "position": [0, 1.9, 0], "components": [
        {"class": "JShowDirection", "finish": "Finish", "car": "Playercar"}], "children": [
        box("Arrowshaft", (0, 0, -0.1), (0.18, 0.08, 0.8), [1, 0.75, 0.1, 1], emissive=[0.5, 0.35, 0, 1]),
        box("Arrowhead", (0, 0, 0.38), (0.5, 0.08, 0.3), [1, 0.75, 0.1, 1], rotation=(0, 45, 0), emissive=[0.5, 0.35, 0, 1])]}
    return {"name": "Playercar", "position": [RADIUS, CAR_Y, START_Z], "components": [
        {"class": "RigidBody", "mass": 1200, "drag": 0.08, "angular_drag": 0.5, "max_angular_velocity": 12},
        {"class": "BoxCollider", "size": [1.9, 0.9, 4.3], "center": [0, 0.15, 0]},
        {"class": "AudioSource", "clip": "Sounds/Engineloop", "loop": True, "volume": 0.6},
        car, {"class": "JFlipBack"}],
        "children": car_body("Body", [0.85, 0.12, 0.1, 1]) + wheels("") + [arrow, camera()]}


def ghost_car():
    """The template the laps are replayed with: the same car, see-through, with no collider, so
    that it meets nothing, kept switched off until a lap brings a copy of it to life."""
    refs = {"wheel" + name: "GhostWheel" + name for name, _, _ in WHEELS}
    car = dict({"class": "JGhostCar", "playback": "Recorder"}, **CAR_SETTINGS, **refs)
    return {"name": "Ghostcar", "active": False, "position": [RADIUS, CAR_Y, START_Z], "components": [
        {"class": "RigidBody", "mass": 1200, "use_gravity": False},
        {"class": "AudioSource", "clip": "Sounds/Engineloop", "loop": True, "volume": 0.2}, car],
        "children": car_body("Ghost", [0.6, 0.85, 1.0, 1], alpha=0.35, shadows=False) + wheels("Ghost", alpha=0.35)}


def dial(name, position, size, ticks, colour):
    """A round dial facing the driver with a needle that its gauge turns about its own y axis,
    which points back at the camera."""
    face = {"name": name + "Face", "scale": [size, 0.02, size], "components": [mesh("cylinder", [0.06, 0.07, 0.1, 1])]}
    rim = {"name": name + "Rim", "position": [0, -0.005, 0], "scale": [size * 1.08, 0.01, size * 1.08],
           "components": [mesh("cylinder", [0.75, 0.62, 0.25, 1])]}
    marks = []
    for k in range(ticks):
        a = math.radians(-135 + 270 * k / (ticks - 1))
        marks.append(box(name + "Tick%d" % k, (math.sin(a) * size * 0.4, 0.015, math.cos(a) * size * 0.4),
                         (size * 0.02, 0.01, size * 0.1), [0.95, 0.95, 0.9, 1], rotation=(0, math.degrees(a), 0),
                         emissive=[0.5, 0.5, 0.45, 1]))
    # Its zero at the lower left, as dials are read: the needle's pivot is turned there.
    needle = {"name": name + "Zero", "position": [0, 0.02, 0], "rotation": [0, -135, 0], "children": [
        {"name": name + "Needle", "components": [], "children": [
            box(name + "Pointer", (0, 0, size * 0.2), (size * 0.03, 0.01, size * 0.42), colour, emissive=[c * 0.6 for c in colour[:3]] + [1])]}]}
    return {"name": name, "position": r(position), "children": [rim, face] + marks + [needle]}


def drum(name, position, colour):
    """A small drum that a gauge turns about x: a marked stripe shows its state."""
    return {"name": name, "position": r(position), "children": [
        {"name": name + "Body", "rotation": [0, 0, 90], "scale": [0.05, 0.04, 0.05], "components": [mesh("cylinder", [0.12, 0.12, 0.14, 1])]},
        box(name + "Mark", (0, 0.026, 0), (0.041, 0.006, 0.012), colour, emissive=[c * 0.6 for c in colour[:3]] + [1])]}


def camera():
    """The driving camera behind and above the car, and the dashboard in the lower middle of its view."""
    dash_parts = [
        dial("Speedo", (0.14, 0, 0), 0.16, 13, [1, 0.3, 0.15, 1]),
        dial("Tacho", (-0.14, 0, 0), 0.16, 14, [0.3, 0.8, 1, 1]),
        drum("Gear", (0, 0, 0.05), [1, 0.85, 0.2, 1]),
        drum("Drive", (0, 0, -0.01), [0.4, 1, 0.4, 1]),
        drum("Mode", (0, 0, -0.07), [1, 0.5, 1, 1]),
    ]
    odo = [{"name": "Odometer%d" % k, "position": r([0.165 - 0.016 * k, 0.02, -0.045]), "children": [
        {"name": "Odometer%dBody" % k, "rotation": [0, 0, 90], "scale": [0.03, 0.014, 0.03],
         "components": [mesh("cylinder", [0.85, 0.85, 0.8, 1])]},
        box("Odometer%dMark" % k, (0, 0.016, 0), (0.015, 0.003, 0.006), [0.1, 0.1, 0.1, 1])]} for k in range(4)]
    dash = {"name": "Dashboard", "position": [0, -0.26, 0.72], "rotation": [-75, 0, 0], "children": dash_parts + odo}
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3.2, -8.5], "rotation": [12, 0, 0],
            "components": [{"class": "Camera", "field_of_view": 60, "far": 900, "sky": [0.45, 0.66, 0.92, 1],
                            "horizon": [0.82, 0.88, 0.92, 1]}],
            "children": [dash]}


def props():
    """Cones along the inside of the east straight and a stack of crates outside the north bend:
    standing still until the car hits them hard enough, then thrown."""
    out = []
    for k in range(8):
        z = -60 + 22 * k
        out.append({"name": "Cone%d" % (k + 1), "position": r([RADIUS - ROAD_WIDTH / 2 - 1.2, 0.4, z]), "components": [
            {"class": "RigidBody", "mass": 4, "kinematic": True}, {"class": "BoxCollider", "size": [0.5, 0.8, 0.5]},
            {"class": "JCollateralDamage"}], "children": [
            {"name": "Cone%dLook" % (k + 1), "scale": [0.5, 0.8, 0.5], "components": [mesh("cylinder", [1, 0.45, 0.05, 1])]},
            box("Cone%dBand" % (k + 1), (0, 0.1, 0), (0.52, 0.12, 0.52), [0.95, 0.95, 0.95, 1])]})
    for k, (dx, dy, dz) in enumerate([(0, 0.5, 0), (1.1, 0.5, 0.2), (0.5, 1.5, 0.1), (-1.1, 0.5, -0.2)]):
        out.append({"name": "Crate%d" % (k + 1), "position": r([dx, dy, STRAIGHT / 2 + RADIUS + ROAD_WIDTH / 2 + 4 + dz]),
                    "components": [{"class": "RigidBody", "mass": 15, "kinematic": True}, {"class": "BoxCollider"},
                                   {"class": "JCollateralDamage"}, mesh("box", [0.62, 0.45, 0.25, 1])]})
    return out


def trees():
    out = []
    spots = [(-150, -40), (-140, 60), (-120, 200), (130, 190), (150, 30), (140, -130), (-130, -180), (20, 250),
             (-30, -260), (0, 40), (10, -30), (-15, 90), (25, -110), (180, -20), (-190, 120), (90, 260)]
    kinds = ["Broadleaf", "Conifer", "Birch"]
    greens = ["fresh", "mid", "dark"]
    for k, (x, z) in enumerate(spots):
        kind, green = kinds[k % 3], greens[(k // 3) % 3]
        s = 1.1 + 0.15 * (k % 4)
        out.append({"name": "Tree%d" % (k + 1), "position": [x, -0.2, z], "scale": [s, s, s], "children": [
            {"name": "Tree%dTrunk" % (k + 1), "components": [{"class": "ModelView", "model": "Models/Scenery/%strunk" % kind}]},
            {"name": "Tree%dCrown" % (k + 1), "components": [{"class": "ModelView", "model": "Models/Scenery/%s%s" % (kind, green)}]}]})
    return out


def scene():
    half = STRAIGHT / 2
    gates = [("Gate1", (0, 2, half + RADIUS), 90), ("Gate2", (-RADIUS, 2, 0), 180), ("Gate3", (0, 2, -half - RADIUS), 270)]
    objects = [
        {"name": "Sun", "rotation": [48, 35, 0], "components": [
            {"class": "Light", "intensity": 0.95, "ambient": [0.45, 0.48, 0.55, 1], "ground_ambient": [0.3, 0.32, 0.25, 1],
             "shadow_distance": 60}]},
        {"name": "Haze", "components": [{"class": "Fog", "colour": [0.82, 0.88, 0.92, 1], "start": 250, "end": 850}]},
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [1200, 1, 1200], "components": [{"class": "BoxCollider"}]},
        grass(),
        road(),
        player_car(),
        ghost_car(),
        {"name": "Recorder", "components": [{"class": "JRecordRoute", "maxSamples": 6000}]},
        {"name": "Ghosts", "components": [{"class": "JSpawnGhosts", "original": "Ghostcar", "record": "Recorder"}]},
        volume("Finish", (RADIUS, 2, FINISH_Z), [ROAD_WIDTH + 4, 4, 1],
               [{"class": "JFinish", "who": "Playercar", "ports": [g[0] for g in gates], "spawnGhosts": "Ghosts"}]),
        arch("Finish", (RADIUS, 0, FINISH_Z), 0, [0.95, 0.95, 0.95, 1]),
        box("Finishline", (RADIUS, 0.05, FINISH_Z), (ROAD_WIDTH, 0.02, 1.2), [0.95, 0.95, 0.95, 1]),
    ]
    for name, at, heading in gates:
        objects.append(volume(name, at, [ROAD_WIDTH + 4, 4, 1], [{"class": "JPort"}], heading))
        objects.append(arch(name, (at[0], 0, at[2]), heading, [0.2, 0.55, 1, 1]))
    # A run-off area beyond the south bend, and a pad in it that takes the car back to the start.
    run_off_z = -half - RADIUS - 30
    objects += [
        box("Runoff", (0, 0.015, run_off_z), (26, 0.03, 24), [0.6, 0.55, 0.45, 1]),
        volume("Teleport", (0, 1, run_off_z - 4), [6, 2, 6], [{"class": "JTeleport", "dest": "Teleportdest"}]),
        box("Teleportpad", (0, 0.04, run_off_z - 4), (6, 0.05, 6), [0.2, 0.9, 1, 1], emissive=[0.1, 0.6, 0.8, 1]),
        {"name": "Teleportdest", "position": [RADIUS, 0, START_Z - 10]},
        {"name": "Birds1", "position": [-120, 8, 60], "components": [
            {"class": "AudioSource", "volume": 0.8}, {"class": "JBird", "sounds": ["Sounds/Birdsong1", "Sounds/Birdsong2"]}]},
        {"name": "Birds2", "position": [140, 8, -120], "components": [
            {"class": "AudioSource", "volume": 0.8}, {"class": "JBird", "sounds": ["Sounds/Birdsong2", "Sounds/Birdsong1"]}]},
        {"name": "Help", "components": [{"class": "JMessages", "version": "1.0"}]},
        {"name": "Screenmode", "components": [{"class": "JSwitchFS", "toFS": "Circuit/Tofullscreen", "toWin": "Circuit/Towindow"},
                                              {"class": "Circuitexit"}]},
        {"name": "Gaugeset", "components": [
            {"class": "JDisplaySpeed", "car": "Playercar", "factor": 1.35, "dials": ["Odometer0", "Odometer1", "Odometer2", "Odometer3"]}]},
    ]
    objects += props() + trees()
    return {"objects": objects}


def wire_gauges(s):
    """Puts each gauge's behaviour on the object it turns: the needles and the drums."""
    def find(objs, name):
        for o in objs:
            if o["name"] == name:
                return o
            hit = find(o.get("children", []), name)
            if hit:
                return hit
        return None
    speed = [o for o in s["objects"] if o["name"] == "Gaugeset"][0]
    s["objects"].remove(speed)
    find(s["objects"], "SpeedoNeedle")["components"] = speed["components"]
    find(s["objects"], "TachoNeedle")["components"] = [{"class": "JDisplayRPM", "car": "Playercar", "factor": 270 / 6500}]
    find(s["objects"], "Gear")["components"] = [{"class": "JDisplayGear", "car": "Playercar", "factor": 60}]
    find(s["objects"], "Drive")["components"] = [{"class": "JDisplayDrive", "car": "Playercar", "factor": 90}]
    find(s["objects"], "Mode")["components"] = [{"class": "JDisplayGearMode", "car": "Playercar", "factor": 180}]
    return s


def main(argv):
    root = content_argument(argv)
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    s = wire_gauges(scene())
    with open(os.path.join(root, "scenes", "Cardemo.json"), "w") as f:
        f.write(json.dumps(s, indent=1) + "\n")
    print("Cardemo: a lap of %.0f m" % (2 * STRAIGHT + 2 * math.pi * RADIUS))


if __name__ == "__main__":
    main(sys.argv)
