"""The pieces the scene generators share, so that each has one source and no generator imports
another: the writer and the small helpers every scene file is written with; the trains' figures
that stop zones are laid out by (the trains themselves are make_trains_and_testtrack.py's); the
line (poses along it, track pieces, turnouts with their spur, obstacle, buffer stop, signal and
lever box); the stop zones; the driving camera's volumes beside the line and the tunnel; houses and
trees from the kit's models; and the test scenes' open country and the train's sounds.
make_trains_and_testtrack.py, make_junctiontest.py, make_cargotest.py, make_refereetest.py,
make_menu.py, lineside.py and make_levels.py build their scenes from these.

Where two pieces start at the same junction point, the rails take the nearer: the thrown piece
lands exactly on the point, and the spur starts SPUR_GAP further on, a gap no one sees and well
inside the rails' join distance (0.1 m).

Everything here returns plain dicts and lists, the objects of a scene file; nothing here writes a
file but `write`."""
import json
import math
import os
import sys

from models import scenery as kit

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
MODELS = "Models/Scenery/"


def content_argument(argv):
    """The content folder a generator writes into: the one named after `--content` on its command
    line (taken out of `argv`), else the content folder beside the tools. What a generator reads
    (the hand-written Crashtest, the level descriptions) always comes from beside the tools, so a
    folder written elsewhere holds what these tools make of these sources."""
    if "--content" not in argv:
        return ROOT
    at = argv.index("--content")
    if at + 1 >= len(argv) or not os.path.isdir(argv[at + 1]):
        sys.exit("%s: --content needs a folder that exists" % os.path.basename(argv[0]))
    root = argv[at + 1]
    del argv[at:at + 2]
    return root


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def mesh(kind, colour, **extra):
    d = {"class": "MeshRenderer", "mesh": kind, "colour": colour}
    d.update(extra)
    return d


def r3(v):
    return [round(c, 4) for c in v]


def look_rotation(eye, target):
    """Euler degrees (x, y, 0) that turn an object at `eye` to look at `target` (forward is +z)."""
    d = [t - e for t, e in zip(target, eye)]
    length = math.sqrt(sum(v * v for v in d))
    d = [v / length for v in d]
    return [round(math.degrees(-math.asin(d[1])), 3), round(math.degrees(math.atan2(d[0], d[2])), 3), 0]



# --- the trains' figures -----------------------------------------------------------------

TYRE_RADIUS = 0.35   # speed cap = 50 rad/s x radius = 17.5 m/s (speed figure 153)
BODY_Y = 1.8         # centre of a car body above the rail
GAP = 1.0            # between cars
SENSOR_INSET = 0.25  # sensors sit this far inside the train's ends

# number: (kind, colour, loco length, loco mass, car length, car mass, cars)
TRAINS = {
    1: ("passenger", [0.15, 0.3, 0.75, 1], 12, 6000, 14, 2500, 2),
    2: ("goods", [0.7, 0.15, 0.1, 1], 12, 7000, 8, 2000, 3),
    3: ("goods", [0.1, 0.5, 0.2, 1], 13, 8000, 9, 2000, 4),
    4: ("passenger", [0.85, 0.7, 0.1, 1], 12, 6500, 14, 2500, 3),
    5: ("goods", [0.25, 0.25, 0.28, 1], 14, 9000, 9, 1600, 5),
}

BLACK = [0.08, 0.08, 0.08, 1]
# What goods wagons and crates are made of.
WOOD = [0.55, 0.38, 0.2, 1]
DARK_WOOD = [0.3, 0.2, 0.1, 1]


def train_length(n):
    _, _, ll, _, cl, _, cars = TRAINS[n]
    return ll + cars * (GAP + cl)


# --- the line ------------------------------------------------------------------------------

TURN_RADIUS, TURN_ANGLE = 150, 10  # each curve of a turnout; two of them shift the line sideways
SPUR = 40               # length of each blocked spur
SPUR_GAP = 0.05         # the spur starts this far past the junction point (see above)
OBSTACLE_AT = 16        # the obstacle, metres along the spur
OUT_OF_LINE = 2.5       # how far a movable piece lies to its side until it is thrown
ANNOUNCE_BEFORE = 60    # the junction volume's centre, metres before the junction point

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


# --- stop zones and the driving camera's places ------------------------------------------

# The platform view of each stop: beside the platform, above it, level with a standing train's
# middle (metres from the stop zone's front, the line along +z, the platform on the left).
PLATFORM_VIEW = (-9, 5, -24)
FRONT_LEN, BORDER_LEN, BACK_EARLY = 10, 4, 0.5
VOLUME_W, VOLUME_H = 4, 4


def stop_zone(k, n, position, rotation=None):
    """Stop zone k laid out for train n: the marker "Finish" + k at the zone's front (where the
    train's front comes to rest), the front volume ahead of it, the border volume right after that,
    and the back volume where the back sensor then is, starting BACK_EARLY sooner so that it is
    always met first. Along the marker's +z, which must be straight track for the train's length."""
    d = train_length(n) - 2 * SENSOR_INSET  # front sensor to back sensor
    zone = {"name": "Finish%d" % k, "position": position}
    if rotation is not None:
        zone["rotation"] = rotation
    zone["children"] = [
        {"name": "Frontcheck%d" % k, "position": [0, VOLUME_H / 2, FRONT_LEN / 2],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [VOLUME_W, VOLUME_H, FRONT_LEN]}]},
        {"name": "Frontborder%d" % k, "position": [0, VOLUME_H / 2, FRONT_LEN + BORDER_LEN / 2],
         "components": [{"class": "BoxCollider", "trigger": True, "size": [VOLUME_W, VOLUME_H, BORDER_LEN]}]},
        {"name": "Backcheck%d" % k,
         "position": [0, VOLUME_H / 2, round(-d - BACK_EARLY + (FRONT_LEN + BACK_EARLY) / 2, 4)],
         "components": [{"class": "BoxCollider", "trigger": True,
                         "size": [VOLUME_W, VOLUME_H, FRONT_LEN + BACK_EARLY]}]},
    ] + stop_boards(k)
    return zone


# The stop boards stand right of the line, their faces square to it and big enough to be made out
# from the cab 200 m off: a white board with a green bar where the zone starts, and at its end,
# where the front must have stopped, the yellow board with a black bar that the fail screen names. Each part that starts "Stopboard" glows
# in its own colour at night (make_levels.light_up); novice.py aims at "Stopboard" k.
# The end board stands higher, so that from afar it shows above the start board in front of it.
BOARD_X, BOARD_Y, END_BOARD_Y = 4.6, 6.0, 10.4   # the faces' middles: above a train or a wagon beside
BOARD_FACE = [4.4, 3.6, 0.15]
BOARD_YELLOW, BOARD_GREEN = [0.98, 0.78, 0.08, 1], [0.1, 0.62, 0.22, 1]
BOARD_BLACK, BOARD_WHITE, BOARD_POST = [0.07, 0.07, 0.07, 1], [0.96, 0.96, 0.94, 1], [0.55, 0.55, 0.57, 1]
# A strip on each side of the track the length of the zone, the yellow of its end board.
MARK_X, MARK_W = 1.6, 0.4


def stop_boards(k):
    def board(face_name, bar_name, post_name, z, face, bar, y):
        post_h = y - BOARD_FACE[1] / 2
        return [
            {"name": post_name, "position": [BOARD_X, round(post_h / 2, 4), z], "scale": [0.16, round(post_h, 4), 0.16],
             "components": [mesh("box", BOARD_POST)]},
            {"name": face_name, "position": [BOARD_X, y, z], "scale": BOARD_FACE,
             "components": [mesh("box", face)]},
            # The bar stands proud of the face on the side the train comes from.
            {"name": bar_name, "position": [BOARD_X, y, round(z - BOARD_FACE[2] / 2 - 0.01, 4)],
             "scale": [round(BOARD_FACE[0] * 0.8, 4), round(BOARD_FACE[1] * 0.28, 4), 0.02],
             "components": [mesh("box", bar)]},
        ]
    marks = [{"name": "Zonemark%d%s" % (k, "ab"[side < 0]), "position": [side * MARK_X, 0.2, FRONT_LEN / 2],
              "scale": [MARK_W, 0.1, FRONT_LEN], "components": [mesh("box", BOARD_YELLOW)]}
             for side in (1, -1)]
    return (board("Stopboardstart%d" % k, "Stopboardstartbar%d" % k, "Zonepost%da" % k, 0, BOARD_WHITE, BOARD_GREEN,
                  BOARD_Y)
            + board("Stopboard%d" % k, "Stopboardbar%d" % k, "Zonepost%db" % k, FRONT_LEN, BOARD_YELLOW, BOARD_BLACK,
                    END_BOARD_Y)
            + marks)


CAMERA_VOLUME_H = 6


def camera_volume(name, tag, position, rotation=None):
    """A volume beside the line that the train's camera sensor meets, telling the driving camera
    by its tag what the train comes to: "Camtrigger" (a showcase view), "Subwayenter" and
    "Subwayexit" (a tunnel's two ends), "Nearfinish" (the run-in to the target stop). As wide as
    the stop zones' volumes, from the ground up to above the camera sensor; `position` is on the
    ground."""
    x, y, z = position
    volume = {"name": name, "tag": tag, "position": r3([x, y + CAMERA_VOLUME_H / 2, z])}
    if rotation is not None:
        volume["rotation"] = rotation
    volume["components"] = [{"class": "BoxCollider", "trigger": True, "size": [VOLUME_W, CAMERA_VOLUME_H, 4]}]
    return volume


# A tunnel bore is tall and wide enough for the chase camera, which comes down to 4 m above the
# train's body and 10 m behind it (turned up to 20 degrees aside) while the train is inside.
TUNNEL_W, TUNNEL_H = 10, 9.5
TUNNEL_WALL = 1.5
PORTAL_WING, PORTAL_ABOVE = 7.5, 4   # how far the portal's face reaches beside and above the bore
PORTAL_HALF_WIDTH = TUNNEL_W / 2 + TUNNEL_WALL + PORTAL_WING
SUBWAY_ENTER_BEFORE = 10   # the enter volume, before the mouth: the camera comes in before the train
SUBWAY_EXIT_AFTER = 35     # the exit volume, past the far mouth: the camera, 20 m back once it pulls
                           # out again, is out of the bore by then
# Dark inside, so that the bore reads as a tunnel from outside and the far mouth shines.
BORE = [0.17, 0.16, 0.15, 1]
BORE_FLOOR = [0.13, 0.12, 0.11, 1]


def portal_top(height):
    """The top of a tunnel's portal face above the rails."""
    return height + TUNNEL_WALL + PORTAL_ABOVE


def tunnel_hills(length, height):
    """The hill over a tunnel as three ellipsoids, none of whose surface passes through the bore
    (from the bore, the outside of one would hide the far mouth): a lobe either side, whose nearest
    point lies within the wall's thickness and which runs on past the portals as the sides of a
    cutting, and one on top that rests on the roof and ends behind the portals' faces. Each is its
    centre (across, up, along) and its half axes."""
    inner = TUNNEL_W / 2 + 0.5
    roof_top = height + TUNNEL_WALL
    side = (40, 22, length / 2 + 8)
    top = (PORTAL_HALF_WIDTH + 10, 9, length / 2 - 1)
    return [((-inner - side[0], height / 2, length / 2), side), ((inner + side[0], height / 2, length / 2), side),
            ((0, roof_top - 0.5 + top[1], length / 2), top)]


def tunnel(name, length, height=TUNNEL_H, hill=(0.36, 0.5, 0.28, 1)):
    """A tunnel `length` metres long along +z from the origin, the rails at y 0: the bore's dark
    walls, roof and floor, the kit's stone portal at each end (tools/models/scenery.py, drawn for
    this bore and face) and the hill over it. Only looks: nothing in it can be hit."""
    assert (kit.BORE_W, kit.PORTAL_HALF, kit.PORTAL_ABOVE) == (TUNNEL_W, PORTAL_HALF_WIDTH, portal_top(0)), \
        "the portal model is drawn for another bore"
    w, t = TUNNEL_W, TUNNEL_WALL
    half = length / 2
    parts = [
        {"name": name + "Wall1", "position": [-(w + t) / 2, height / 2, half], "scale": [t, height, length],
         "components": [mesh("box", BORE)]},
        {"name": name + "Wall2", "position": [(w + t) / 2, height / 2, half], "scale": [t, height, length],
         "components": [mesh("box", BORE)]},
        {"name": name + "Roof", "position": [0, height + t / 2, half], "scale": [w + 2 * t, t, length],
         "components": [mesh("box", BORE)]},
        # The bore's floor, over the ground's grass and under the track's ballast.
        {"name": name + "Floor", "position": [0, 0, half], "scale": [w, 0.04, length],
         "components": [mesh("box", BORE_FLOOR)]},
    ]
    # The portal drawn for the nearest bore height, stretched upright to this one; its face stands
    # a little proud of the bore's ends, the far one turned to face out.
    model, drawn = min(kit.PORTAL_HEIGHTS.items(), key=lambda m: (abs(m[1] - height), m[0]))
    stretch = height / drawn
    for k, z, turn in ((1, -0.3, 0), (2, length + 0.3, 180)):
        portal = {"name": "%sPortal%d" % (name, k), "position": r3([0, 0, z])}
        if turn:
            portal["rotation"] = [0, turn, 0]
        if stretch != 1:
            portal["scale"] = [1, round(stretch, 4), 1]
        portal["components"] = [{"class": "ModelView", "model": "Models/Scenery/" + model}]
        parts.append(portal)
    for k, (centre, axes) in enumerate(tunnel_hills(length, height), start=1):
        parts.append({"name": "%sHill%d" % (name, k), "position": r3(centre), "scale": r3([2 * a for a in axes]),
                      "components": [mesh("sphere", list(hill))]})
    return parts


def hill_surface(length, height, x, z):
    """The height of `tunnel`'s hill above the ground at (x, z) in the tunnel's frame, or None
    off the hill: for setting trees on its slopes."""
    top = None
    for (cx, cy, cz), (ax, ay, az) in tunnel_hills(length, height):
        q = ((x - cx) / ax) ** 2 + ((z - cz) / az) ** 2
        if q < 1:
            y = cy + ay * math.sqrt(1 - q)
            top = y if top is None else max(top, y)
    return top if top is not None and top > 0 else None


def outdoors(camera_z, ground_z, ground_length):
    """A chase camera at camera_z on the line, the sun, the haze, and grass 1600 m wide and
    ground_length long centred on ground_z: the test scenes' open country."""
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, camera_z],
         "components": [{"class": "Camera", "field_of_view": 60, "far": 1500, "sky": [0.55, 0.72, 0.92, 1]},
                        {"class": "Chasecam", "Distance": 14, "Height": 11, "Lookahead": 30}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"class": "Light", "intensity": 0.9}]},
        {"name": "Haze", "components": [{"class": "Fog", "colour": [0.7, 0.78, 0.88, 1], "start": 150, "end": 900}]},
        {"name": "Ground", "position": [0, -0.5, ground_z], "scale": [1600, 1, ground_length], "components": [
            {"class": "BoxCollider"}, mesh("box", [0.3, 0.55, 0.25, 1], tiling=[160, ground_length // 10], casts_shadows=False)]},
    ]


def train_sounds():
    """The train's running, brake and crash sounds, as every driving scene has them."""
    return [
        {"name": "Audiomanager", "components": [
            {"class": "AudioSource", "loop": True},
            {"class": "Audiomanager", "Sounds": ["Sounds/Slowloop", "Sounds/Fastloop", "", "Sounds/Horn"],
             "Brakesoundobj": "Brakesoundobj", "Crashsoundobj": "Crashsoundobj"}]},
        {"name": "Brakesoundobj", "components": [{"class": "AudioSource", "clip": "Sounds/Brake"}]},
        {"name": "Crashsoundobj", "components": [{"class": "AudioSource", "clip": "Sounds/Crash"}]},
    ]


# --- houses and trees ----------------------------------------------------------------------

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
