#!/usr/bin/env python3
"""Writes the junction test scene (content/scenes/Junctiontest.json): a short country line on
which the train, driven from its start, meets a left junction, then a right junction, and then a
long stretch of plain main line that ends at a station and a buffer stop.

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

from make_trains_and_testtrack import GREY, ROOT, TRAINS, VOLUME_H, VOLUME_W, mesh, r3, stop_zone, write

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

# The stretch of main line left free for the level's props, metres along the main line. Put there:
# the path-mover train on a track of its own beside the main line (x = +6, on the far side from
# the loop line); a carriage tagged "Traincrash" standing on the main line (from about 300 m on,
# so a driver has time to see it); the rockfall beside the line with its trigger before it; a fail
# zone (a trigger tagged "Obstacle"); the "Traintrigger" and "Braketrigger" tutorial volumes; goods,
# passengers and their transfer points at the station (stop zone 1, STATION_AT). The junction
# tutorial's "Helptrigger" belongs before the first junction's volume, on the approach (about
# 120 m along it).
FREE_STRETCH = (40, 900)

BROWN = [0.35, 0.22, 0.12, 1]
LEAF = [0.16, 0.38, 0.14, 1]
LEAF2 = [0.22, 0.45, 0.16, 1]
WALL = [0.85, 0.8, 0.7, 1]
ROOF = [0.55, 0.2, 0.15, 1]
RED = [0.85, 0.1, 0.08, 1]
WHITE = [0.95, 0.95, 0.95, 1]
YELLOW = [0.95, 0.8, 0.1, 1]
DARK = [0.15, 0.15, 0.17, 1]


class Pose:
    """A point on the ground and a heading (radians, 0 along +z, positive towards +x)."""

    def __init__(self, x, z, h=0.0):
        self.x, self.z, self.h = x, z, h

    def along(self, forward, right=0.0):
        return Pose(self.x + forward * math.sin(self.h) + right * math.cos(self.h),
                    self.z + forward * math.cos(self.h) - right * math.sin(self.h), self.h)

    def after(self, piece):
        """Where a piece laid from this pose ends."""
        if piece["kind"] == "straight":
            return self.along(piece["length"])
        a = math.radians(piece["angle"])
        r = piece["radius"]
        lx = math.copysign(r * (1 - math.cos(abs(a))), a)
        lz = r * math.sin(abs(a))
        end = self.along(lz, lx)
        end.h = self.h + a
        return end

    def pos(self, y=0.0):
        return r3([self.x, y, self.z])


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
    return {"name": name, "tag": "Crash", "position": pose.pos(1.0), "rotation": [0, round(math.degrees(pose.h), 4), 0],
            "scale": [2.4, 1.6, 1], "components": [{"class": "BoxCollider"}, mesh("box", [0.8, 0.1, 0.1, 1])]}


def signal(name, pose, side):
    """A lineside signal: a post with a dark head and a yellow lamp, `side` metres to the right."""
    p = pose.along(0, side)
    return {"name": name, "position": p.pos(0), "rotation": [0, round(math.degrees(pose.h), 4), 0], "children": [
        {"name": name + "Post", "position": [0, 2, 0], "scale": [0.2, 4, 0.2], "components": [mesh("cylinder", GREY)]},
        {"name": name + "Head", "position": [0, 4.3, 0], "scale": [0.6, 1.0, 0.3], "components": [mesh("box", DARK)]},
        {"name": name + "Lamp", "position": [0, 4.5, -0.18], "scale": [0.25, 0.25, 0.1], "components": [mesh("sphere", YELLOW)]},
    ]}


def house(name, x, z, turn, w=6, d=8, h=4, wall=WALL, roof=ROOF):
    return {"name": name, "position": r3([x, 0, z]), "rotation": [0, turn, 0], "children": [
        {"name": name + "Walls", "position": [0, h / 2, 0], "scale": [w, h, d], "components": [mesh("box", wall)]},
        {"name": name + "Roof", "position": [0, h + w * 0.2, 0], "rotation": [0, 0, 45],
         "scale": [w * 0.72, w * 0.72, d + 0.6], "components": [mesh("box", roof)]},
    ]}


def tree(name, x, z, rng):
    height = rng.uniform(4, 7)
    crown = rng.uniform(3, 5)
    return {"name": name, "position": r3([x, 0, z]), "children": [
        {"name": name + "Trunk", "position": [0, height / 2, 0], "scale": [0.5, height, 0.5], "components": [mesh("cylinder", BROWN)]},
        {"name": name + "Crown", "position": [0, height + crown * 0.3, 0], "scale": [crown, crown * 1.2, crown],
         "components": [mesh("sphere", LEAF if rng.random() < 0.5 else LEAF2)]},
    ]}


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


def stop_zones(main_start):
    """Stop zone 1 near the end of the main line, laid out for each train as on the test track."""
    variants = []
    zone = main_start.along(STATION_AT)
    for n in TRAINS:
        variants.append({"name": "Stops%d" % n,
                         "children": [stop_zone(1, n, zone.pos(), [0, round(math.degrees(zone.h), 4), 0])]})
    return {"name": "Stopzones", "components": [{"class": "Trainfinishpoint"}], "children": variants}


def junctiontest():
    rng = random.Random(11)
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, START_AT - 16],
         "components": [{"class": "Camera", "field_of_view": 60, "far": 1500, "sky": [0.55, 0.72, 0.92, 1]},
                        {"class": "Chasecam", "Distance": 14, "Height": 11, "Lookahead": 30}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"class": "Light", "intensity": 0.9}]},
        {"name": "Haze", "components": [{"class": "Fog", "colour": [0.7, 0.78, 0.88, 1], "start": 150, "end": 900}]},
        {"name": "Ground", "position": [0, -0.5, 800], "scale": [1600, 1, 2000], "components": [
            {"class": "BoxCollider"}, mesh("box", [0.3, 0.55, 0.25, 1], tiling=[160, 200])]},
        {"name": "Hud", "template": "Hud/Driving"},
        {"name": "Audiomanager", "components": [
            {"class": "AudioSource", "loop": True},
            {"class": "Audiomanager", "Sounds": ["Sounds/Slowloop", "Sounds/Fastloop", "", "Sounds/Horn"],
             "Brakesoundobj": "Brakesoundobj", "Crashsoundobj": "Crashsoundobj"}]},
        {"name": "Brakesoundobj", "components": [{"class": "AudioSource", "clip": "Sounds/Brake"}]},
        {"name": "Crashsoundobj", "components": [{"class": "AudioSource", "clip": "Sounds/Crash"}]},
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
    objects.append(stop_zones(main_start))
    station = main_start.along(STATION_AT - 30, 3.5)
    objects.append({"name": "Platform1", "position": station.pos(0.5), "scale": [3, 1, 70],
                    "components": [mesh("box", GREY)]})
    objects.append(house("Stationhouse", *main_start.along(STATION_AT - 20, 10).pos()[::2], 0, w=7, d=14, h=4.5))
    objects.append(buffer_stop("Bufferstop", main_end.along(0.5)))

    # A hamlet by the start, trees along the line clear of every track (the main line, the loop
    # line 4.6 m to its left and the props' track planned 6 m to its right).
    scenery = [house("House1", -22, 40, 10), house("House2", -30, 62, -5, w=5, d=6),
               house("House3", 24, 120, 80, w=8, d=6, roof=[0.3, 0.3, 0.35, 1]),
               house("Barn", 30, 420, 0, w=10, d=14, h=5, wall=[0.55, 0.2, 0.15, 1], roof=DARK)]
    z = 10.0
    i = 0
    while z < main_end.z:
        i += 1
        side = -1 if rng.random() < 0.5 else 1
        x = side * rng.uniform(16, 60)
        scenery.append(tree("Tree%d" % i, x, z, rng))
        z += rng.uniform(12, 30)
    objects.append({"name": "Scenery", "children": scenery})
    return {"objects": objects}, (point1, point2, main_start, main_end)


if __name__ == "__main__":
    scene, (p1, p2, m0, m1) = junctiontest()
    write(os.path.join(ROOT, "scenes", "Junctiontest.json"), scene)
    print("junction points at", p1.pos(), "and", p2.pos(), "; main line from", m0.pos(), "to", m1.pos())
