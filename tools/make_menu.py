#!/usr/bin/env python3
"""Writes the menu scene (content/scenes/Menu.json): its four pages of screen textures, the cash
text, the five showroom trains on their siding and the green they stand on, the camera's vantage
points of the shown train and a spinning show wheel beside the siding; and the menu's data
(content/menu.json): the levels the game offers, in order (tools/level_list.py, one for each
description in tools/levels/), and every page's slides and fades, which the page controllers run.

Every screen element is one line of the tables below: its name, its texture, its design size in
pixels of the 1280-pixel reference page (the menu fits it to the screen width when it starts), and
where it waits in the scene. A page that is not shown must be out of the screen (its elements are
hit-tested on every touch whatever page is shown), so every element starts outside 0..1 or at
alpha 0 and its page's "up" operation brings it in; the positions it comes to are the tween
tables' (TWEENS below). The level select page has a tile for every level, five to a page of the
strip, which the arrows turn. Run it after changing a line (python3 tools/make_menu.py, or `make
scenes`); its output is committed."""
import json
import os
import struct
import sys

import level_list
from make_trains_and_testtrack import train
from scene_pieces import content_argument, look_rotation, mesh, write

PAGE_W, PAGE_H = 1280, 720


def left_for(width, centre=0.5):
    """The x (viewport units) of an element `width` design pixels wide centred on `centre`."""
    return round(centre - width / 2 / PAGE_W, 5)


MORE_GAMES = [{"class": "moregamesBtn"}]


def element(name, texture, size, x, y, z=1, alpha=0.5, extra=None):
    """A screen texture at (x, y) in viewport units with its design size as its inset."""
    components = [{"class": "ScreenTexture", "texture": texture, "colour": [0.5, 0.5, 0.5, alpha],
                   "inset": [0, 0, size[0], size[1]]}]
    components += extra or []
    return {"name": name, "position": [x, y, z], "components": components}


# The main page: it slides in on a fresh entry. The settings button beside the more-games button
# is ours (nothing else opens the settings page); it comes and goes with the play button.
MAIN = [
    element("Footerup", "Menu/Footerup", (1280, 86), 0, 1.5, 1),
    element("Footerdown", "Menu/Footerdown", (1280, 60), 0, -1.5, 1),
    element("Play", "Menu/Play", (360, 130), left_for(360), -1.5, 3),
    element("Moregames", "Menu/Moregames", (250, 90), 0.05, -1.5, 3, extra=MORE_GAMES),
    element("Menusettings", "Menu/Settings", (250, 90), 1 - 0.05 - 250 / PAGE_W, -1.5, 3),
    # Ours too: the way to the car circuit, above the settings button.
    element("Menucircuit", "Menu/Circuit", (250, 90), 1 - 0.05 - 250 / PAGE_W, -1.5, 3),
]

# The level select page. The tiles stand on the strip "LevelsDrag", five to a page (the strip's x
# is 0 for levels 1 to 5, -1 for 6 to 10, -2 for 11 to 15, ...), three in the upper row and two in
# the lower one; each waits a page's height above its place until the page comes in.
LEVEL_SCENES = level_list.scenes()
LEVEL_TILE = 160
PER_PAGE = 5
COLUMN_X = (0.3, 0.5, 0.7, 0.4, 0.6)    # each tile's middle on its page, by its place on the page
ROW_Y, WAITING_Y = (0.65, 0.35), (1.65, 1.35)   # upper and lower row, in place and waiting
PAGES = (len(LEVEL_SCENES) + PER_PAGE - 1) // PER_PAGE


def level_x(n):
    page, k = divmod(n - 1, PER_PAGE)
    return round(page + COLUMN_X[k] - LEVEL_TILE / 2 / PAGE_W, 5)


def level_row(n):
    """0 for the upper row (the first three of a page), 1 for the lower."""
    return 0 if (n - 1) % PER_PAGE < 3 else 1


LEVELS = [
    element("Levelbg", "Menu/Levelbg", (1280, 720), 0, -1.5, 0, alpha=0),
    element("Leveltitle", "Menu/Leveltitle", (520, 38), left_for(520), 1.5, 4),
    element("Levelbox", "Menu/Levelbox", (960, 440), left_for(960), -1.5, 1),
    element("Levelhome", "Menu/Home", (250, 90), 0.05, -1.5, 3),
    element("Levelplay", "Menu/Levelplay", (300, 90), left_for(300), -1.5, 3, alpha=0),
    element("Levelmoregames", "Menu/Moregames", (250, 90), 1 - 0.05 - 250 / PAGE_W, -1.5, 3, extra=MORE_GAMES),
    element("Levelprevious", "Menu/Previous", (100, 100), 0.02, -1.5, 3),
    element("Levelnext", "Menu/Next", (100, 100), 1 - 0.02 - 100 / PAGE_W, -1.5, 3),
]
LEVEL_BUTTONS = [element(scene, "Menu/" + scene, (LEVEL_TILE, LEVEL_TILE), level_x(n), WAITING_Y[level_row(n)], 2,
                         alpha=0) for n, scene in enumerate(LEVEL_SCENES, start=1)]

# The showroom: the train on the left, its details, status, buy and select on the right.
RIGHT = 0.72
SHOWROOM = [
    element("Upgradetitle", "Menu/Upgradetitle", (520, 48), left_for(520), 1.5, 4),
    element("Money", "Menu/Money", (120, 52), 0.745, 1.5, 4),
    element("Upgradedetails", "Traindetails/Train1", (330, 250), 1.5, 0.535, 2),
    element("Upgradebuy", "Buynow1", (330, 70), RIGHT, -1.5, 3),
    element("Status", "Available", (330, 70), RIGHT, -1.5, 3, alpha=0),
    element("Select", "Unlock", (330, 84), RIGHT, -1.5, 3, alpha=0),
    element("Previous", "Menu/Previous", (90, 90), 0.04, -1.5, 3, alpha=0),
    element("Trainname", "Trainnames/Train1", (460, 90), left_for(460, 0.34), -1.5, 2, alpha=0),
    element("Next", "Menu/Next", (90, 90), 0.64 - 90 / PAGE_W, -1.5, 3, alpha=0),
    element("Upgradehome", "Menu/Home", (250, 90), 0.05, -1.5, 3),
    element("Upgrademoregames", "Menu/Moregames", (250, 90), left_for(250, 0.34) + 0.06, -1.5, 3, extra=MORE_GAMES),
]

# The settings page: the sound switch keeps its own touch handling and its setting.
SETTINGS = [
    element("Settingstitle", "Menu/Settingstitle", (520, 40), left_for(520), 1.5, 4),
    element("Kavro", "Menu/Kavro", (330, 300), 0.07, -1.5, 2, alpha=0),
    element("Facebook", "Menu/Share", (230, 84), left_for(230, 0.5), -1.5, 3),
    element("promo", "Menu/Promo", (400, 300), 1 - 0.07 - 400 / PAGE_W, -1.5, 2),
    element("Sethome", "Menu/Home", (250, 90), 0.05, -1.5, 3),
    element("Setmoregames", "Menu/Moregames", (250, 90), left_for(250), -1.5, 3, extra=MORE_GAMES),
    element("Sound", "Menu/Soundon", (250, 90), 1 - 0.05 - 250 / PAGE_W, -1.5, 3,
            extra=[{"class": "SoundOnOff", "onTexture": "Menu/Soundon", "OffTexture": "Menu/Soundoff"}]),
    # Ours: the driver's assist, between the share and the more-games buttons.
    element("Assist", "Menu/Assistauto", (250, 90), left_for(250), -1.5, 3,
            extra=[{"class": "Assistswitch", "autoTexture": "Menu/Assistauto", "onTexture": "Menu/Assiston",
                    "offTexture": "Menu/Assistoff"}]),
    # Ours: the ghost of the best run, on the assist's row to its left (the promotion takes the right).
    element("Ghost", "Menu/Ghoston", (250, 90), left_for(250, 0.5 - 266 / PAGE_W), -1.5, 3,
            extra=[{"class": "Ghostswitch", "onTexture": "Menu/Ghoston", "offTexture": "Menu/Ghostoff"}]),
]

# Where the showroom's trains stand: on a siding that runs across the view, the engine in front.
SIDING_LENGTH = 120
STRIPPED = {"RailVehicle", "RigidBody", "BoxCollider", "CylinderCollider", "crashcheck", "frontcheck",
            "Triggercheck", "Backcheck", "Camcheck", "Move", "Tyrecheck", "RailSet", "Bogiechange", "Checkemptybodies"}


def looks_only(o):
    """A driving train's object with only what it looks like: no bodies, sensors or driving parts.
    An object left with nothing to show is dropped (None)."""
    out = {k: v for k, v in o.items() if k not in ("components", "children", "tag", "layer")}
    comps = [c for c in o.get("components", []) if c["class"] not in STRIPPED]
    kids = [k for k in (looks_only(c) for c in o.get("children", [])) if k]
    if not comps and not kids:
        return None
    if comps:
        out["components"] = comps
    if kids:
        out["children"] = kids
    return out


def showroom_train(n):
    """Train n as the showroom shows it; its body keeps the tag the menu's camera looks for."""
    model = looks_only(train(n)["object"])
    model["active"] = n == 1
    body = next(c for c in model["children"] if c["name"] == "Body")
    body["tag"] = "Playerbody"
    return model


# The menu camera's vantage points of the shown train (whose engine's front stands at the origin,
# its train running back along -z): the showroom's view, which frames the train left of the details
# panel; the opening view a little further out, which looks at the locomotive's middle; three more
# the main page wanders between; and the level select page's view from high above the square.
SHOWROOM_EYE, SHOWROOM_TARGET = [11.0, 3.4, 10.0], [-5.0, 0.4, -5.0]
VANTAGE_POINTS = [
    ("Intro", [14.5, 4.4, 13.0]),        # a front three-quarter view
    ("camview2", [18.0, 9.0, -12.0]),    # the side, from high up
    ("camview3", [3.5, 1.0, 11.0]),      # the front, low
    ("camview4", [-13.0, 5.0, -26.0]),   # behind the engine, from its other side
    ("camview5", SHOWROOM_EYE),
    ("camviewtop", [9.0, 18.0, 5.0]),    # high above the square
]
LOCO_MIDDLE = [0, 1.8, -6.0]

# The show wheel beside the siding: a spoked wheel on a stand, spun about its axle, its local x.
WHEEL_AT, WHEEL_TURN = [-6.5, 2.0, 2.0], 15
WHEEL_R, WHEEL_T = 1.6, 0.35
WHEEL_RED = [0.75, 0.12, 0.1, 1]


def show_wheel():
    """The wheel on its rigid body, in the layer the ground's layer ignores, and its stand, which
    does not turn."""
    x, y, z = WHEEL_AT
    # Its look lies along the parent's x: the cylinder's own axis is its y.
    along_axle = [0, 0, 90]
    looks = [
        {"name": "Showwheeltyre", "rotation": along_axle, "scale": [2 * WHEEL_R, WHEEL_T / 2, 2 * WHEEL_R],
         "components": [mesh("cylinder", [0.1, 0.1, 0.1, 1])]},
        {"name": "Showwheelface", "rotation": along_axle, "scale": [1.7 * WHEEL_R, WHEEL_T / 2 + 0.03, 1.7 * WHEEL_R],
         "components": [mesh("cylinder", [0.6, 0.62, 0.66, 1])]},
        {"name": "Showwheelhub", "rotation": along_axle, "scale": [0.45, WHEEL_T / 2 + 0.12, 0.45],
         "components": [mesh("cylinder", WHEEL_RED)]},
    ]
    for k in range(3):
        # Each spoke crosses the whole face, standing proud of it on both sides.
        looks.append({"name": "Showwheelspoke%d" % (k + 1), "rotation": [60 * k, 0, 0],
                      "scale": [WHEEL_T + 0.12, 0.18, 1.62 * WHEEL_R], "components": [mesh("box", WHEEL_RED)]})
    stand = [{"name": "Showwheelplinth", "position": [0, 0.15, 0], "scale": [2.2, 0.3, 2.4],
              "components": [mesh("box", [0.55, 0.53, 0.5, 1])]}]
    for k, side in enumerate((-1, 1), start=1):
        post_x = side * (WHEEL_T / 2 + 0.25)
        stand.append({"name": "Showwheelpost%d" % k, "position": [post_x, y / 2 + 0.15, 0], "scale": [0.16, y - 0.3, 0.3],
                      "components": [mesh("box", [0.2, 0.22, 0.26, 1])]})
    return [
        {"name": "Showwheelstand", "position": [x, 0, z], "rotation": [0, WHEEL_TURN, 0], "children": stand},
        {"name": "Showwheel", "layer": 8, "position": WHEEL_AT, "rotation": [0, WHEEL_TURN, 0],
         "components": [{"class": "RigidBody", "mass": 200, "use_gravity": False, "angular_drag": 0.05},
                        {"class": "CylinderCollider", "radius": WHEEL_R, "height": WHEEL_T, "axis": 0},
                        {"class": "Menumove"}],
         "children": looks},
    ]


def world():
    eye, target = SHOWROOM_EYE, SHOWROOM_TARGET
    rails = {"name": "Siding", "position": [0, 0, -SIDING_LENGTH / 2 + 20], "children": []}
    for side in (-0.75, 0.75):
        rails["children"].append({"name": "Rail%s" % ("l" if side < 0 else "r"), "position": [side, 0.15, 0],
                                  "scale": [0.1, 0.15, SIDING_LENGTH], "components": [mesh("box", [0.45, 0.42, 0.4, 1])]})
    for k in range(int(SIDING_LENGTH // 1.5)):
        rails["children"].append({"name": "Sleeper%d" % k, "position": [0, 0.05, round(-SIDING_LENGTH / 2 + 0.75 + 1.5 * k, 3)],
                                  "scale": [2.4, 0.1, 0.3], "components": [mesh("box", [0.32, 0.24, 0.16, 1])]})
    rails["children"].append({"name": "Ballast", "position": [0, -0.02, 0], "scale": [3.4, 0.08, SIDING_LENGTH],
                              "components": [mesh("box", [0.48, 0.45, 0.42, 1])]})
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": eye, "rotation": look_rotation(eye, target),
         "components": [{"class": "Camera", "field_of_view": 42, "far": 1500, "sky": [0.55, 0.72, 0.92, 1]},
                        {"class": "Menucam"}]},
        {"name": "Sun", "rotation": [42, -35, 0], "components": [{"class": "Light", "intensity": 0.95}]},
        {"name": "Haze", "components": [{"class": "Fog", "colour": [0.7, 0.78, 0.88, 1], "start": 120, "end": 700}]},
        # The green the trains stand on; the level select page paves it (see changeground).
        {"name": "Ground", "position": [0, -0.05, 0], "scale": [400, 0.1, 400],
         "components": [mesh("box", [1, 1, 1, 1], texture="Grass", tiling=[50, 50]), {"class": "changeground"}]},
        rails,
        {"name": "Trainengines",
         "components": [{"class": "Trainenginechange"},
                        {"class": "Bogiechange", "Bogies": ["Bogie%d" % n for n in range(1, 6)]}],
         "children": [showroom_train(n) for n in range(1, 6)]},
        {"name": "Body_Main01", "position": LOCO_MIDDLE},
    ] + [{"name": name, "position": list(at)} for name, at in VANTAGE_POINTS] + show_wheel()


# --- The pages' slides and fades --------------------------------------------------------------
# Each table is what one page operation requests, one row a tween: [element, "x" | "y" | "alpha",
# target, time, delay] and the easing when it is not "expoout" ("expoin", "quadout", "elasticout");
# positions in viewport units, times in seconds of game time. The controllers run them by name
# (game/frontend/menu_data.hpp); what they decide at run time (which levels are locked, which page
# the strip shows) is theirs.

def f32(x):
    """x as the game keeps it, a 32-bit float."""
    return struct.unpack("f", struct.pack("f", x))[0]


def number(x):
    """The shortest number that reads back as the 32-bit float nearest x (so 0.05 x 3 is written
    as the float the game used to compute, not as 0.15000000000000002)."""
    v = f32(x)
    if v == int(v):
        return int(v)
    for digits in range(1, 18):
        text = "%.*g" % (digits, v)
        if f32(float(text)) == v:
            return float(text)
    return v


def tween(element, what, target, time, delay, ease="expoout"):
    row = [element, what, number(target), number(time), number(delay)]
    return row + [ease] if ease != "expoout" else row


def each_level(rule):
    """One row per level tile, made by rule(n, name)."""
    return [rule(n, scene) for n, scene in enumerate(LEVEL_SCENES, start=1)]


# The level tiles fade in one after another on the first page, together on the others.
FIRST_PAGE_FADE_IN = (0.4, 0.5, 0.55, 0.6, 0.65)


def fade_in_time(n):
    return FIRST_PAGE_FADE_IN[n - 1] if n <= PER_PAGE else 0.5


def page_turn(k):
    """Turning the strip to page k (1 up): the strip slides, and an arrow that leads nowhere dims."""
    return [tween("LevelsDrag", "x", -(k - 1), 0.5, 0.3, "elasticout"),
            tween("Levelprevious", "alpha", 0.2 if k == 1 else 0.5, 0.2, 0.2),
            tween("Levelnext", "alpha", 0.2 if k == PAGES else 0.5, 0.2, 0.2)]


TWEENS = {
    # The main page (game/frontend/menu_page.cpp): a fresh entry, back from another page, away.
    "Menu.entry": [
        tween("Play", "y", 0.065, 0.5, 2.25), tween("Moregames", "y", 0.065, 0.5, 2.5),
        tween("Menusettings", "y", 0.065, 0.5, 2.5), tween("Menucircuit", "y", 0.2, 0.5, 2.6),
        tween("Footerup", "y", 0.88, 0.5, 2.75), tween("Footerdown", "y", 0.005, 0.5, 1.75),
        tween("Cash", "y", 0.99, 0.5, 2.85),
    ],
    "Menu.up": [
        tween("Play", "y", 0.065, 0.75, 1.5), tween("Moregames", "y", 0.065, 0.75, 1.75),
        tween("Menusettings", "y", 0.065, 0.75, 1.75), tween("Menucircuit", "y", 0.2, 0.75, 1.75),
        tween("Footerup", "y", 0.88, 0.75, 1.75), tween("Footerdown", "y", 0.005, 0.75, 1),
        tween("Cash", "y", 0.99, 0.5, 2.85),
    ],
    "Menu.down": [
        tween("Play", "y", -1.5, 0.25, 0.5, "expoin"), tween("Moregames", "y", -1.5, 0.25, 0.6, "expoin"),
        tween("Menusettings", "y", -1.5, 0.25, 0.6, "expoin"), tween("Menucircuit", "y", -1.5, 0.25, 0.6, "expoin"),
        tween("Footerup", "y", 1.5, 0.25, 1, "expoin"), tween("Footerdown", "y", -1.5, 0.25, 1, "expoin"),
        tween("Cash", "y", 1.5, 0.25, 1, "expoin"),
    ],
    # The entry fade that leaves the level select page's and the showroom's buttons unseen.
    "Menu.fadein": [tween("Facebook", "alpha", 0.5, 1, 0.01), tween("Levelplay", "alpha", 0, 0.1, 0.25)]
    + each_level(lambda n, name: tween(name, "alpha", 0, 0.1, 0.1))
    + [tween(name, "alpha", 0, 0.1, 0.1) for name in ("Levelbg", "Select", "Status", "Next", "Previous", "Trainname")],
    # The level select page (game/frontend/levels.cpp); then each tile fades to its lock's alpha.
    # The play button comes up with the home button: it is taken out of the screen on the way down,
    # and a fade alone would leave it out (or, left in, an unseen button over the main page).
    "Levels.up": [
        tween("Levelbg", "y", 0, 0.01, 0.25), tween("Levelbg", "alpha", 0, 0.01, 0.25),
        tween("Menubg", "alpha", 0, 1, 0.25), tween("Leveltitle", "y", 0.945, 1, 1),
        tween("Levelhome", "y", 0.07, 1, 1.75), tween("Levelmoregames", "y", 0.07, 1, 1.75),
        tween("Levelplay", "y", 0.07, 1, 1.75), tween("Levelbox", "y", 0.3, 1, 1.85),
        tween("Levelnext", "y", 0.49, 0.01, 1.95), tween("Levelprevious", "y", 0.49, 0.01, 1.95),
        tween("Levelplay", "alpha", 1, 0.1, 1.95),
    ] + each_level(lambda n, name: tween(name, "alpha", 1, fade_in_time(n), 1.25)) + [
        tween("Footerup", "y", 0.88, 0.5, 1.25), tween("Footerdown", "y", 0.01, 0.5, 1.25),
        tween("Levelbox", "alpha", 0, 0.5, 1),
    ] + each_level(lambda n, name: tween(name, "y", ROW_Y[level_row(n)], 0.001, 2)),
    "Levels.down": [
        tween("Levelbg", "y", -1.5, 0.25, 0.25, "expoin"), tween("Levelbg", "alpha", 0, 0.25, 2.25, "expoin"),
        tween("Menubg", "alpha", 0.4, 0.01, 0.05, "expoin"), tween("Leveltitle", "y", 1.5, 0.25, 0.5, "expoin"),
        tween("Levelhome", "y", -1.5, 0.25, 0.5, "expoin"), tween("Levelmoregames", "y", -1.5, 0.25, 0.5, "expoin"),
        tween("Levelplay", "y", -1.5, 0.25, 0.5, "expoin"), tween("Levelbox", "y", -1.5, 0.25, 0.25, "expoin"),
        tween("Levelnext", "y", -1.5, 0.01, 0.5), tween("Levelprevious", "y", -1.5, 0.01, 0.5),
    ] + each_level(lambda n, name: tween(name, "y", WAITING_Y[level_row(n)], 0.25, 0.65, "expoin")) + [
        tween("Footerup", "y", 1.5, 0.25, 0.65, "expoin"), tween("Footerdown", "y", -1.5, 0.25, 0.5, "expoin"),
    ] + each_level(lambda n, name: tween(name, "alpha", 0, 0.1, f32(0.05) * ((n - 1) % PER_PAGE + 1)))  # along each row
    + [tween("Levelplay", "alpha", 0, 0.1, 0.25)],
    # The showroom (game/showroom/upgradepage.cpp): the buttons arrive unseen, jump into place and
    # then fade in; they vanish first on the way out, then everything leaves the screen.
    "Upgradepage.up": [
        tween("Upgradetitle", "y", 0.91, 0.5, 1.25), tween("Upgradehome", "y", 0.1, 0.5, 1.5),
        tween("Upgrademoregames", "y", 0.1, 0.5, 1.5), tween("Footerup", "y", 0.88, 0.5, 1.5),
        tween("Footerdown", "y", 0.005, 0.5, 0.75), tween("Upgradedetails", "x", 0.72, 0.5, 0.75),
        tween("Upgradebuy", "y", 0.44, 0.5, 0.75), tween("Select", "y", 0.32, 0.01, 0.5),
        tween("Status", "y", 0.44, 0.01, 0.5), tween("Next", "y", 0.25, 0.01, 0.5),
        tween("Previous", "y", 0.25, 0.01, 0.5), tween("Trainname", "y", 0.25, 0.01, 0.5),
        tween("Select", "alpha", 1, 0.5, 1.25), tween("Status", "alpha", 1, 0.5, 1.5),
        tween("Next", "alpha", 1, 0.5, 1.25), tween("Previous", "alpha", 1, 0.5, 1.5),
        tween("Trainname", "alpha", 1, 0.5, 0.75), tween("Money", "y", 0.92, 0.5, 2),
        tween("Cash", "y", 0.99, 0.5, 2),
    ],
    "Upgradepage.down": [
        tween("Upgradetitle", "y", 1.5, 0.25, 0.5, "expoin"), tween("Upgradehome", "y", -1.5, 0.25, 0.5, "expoin"),
        tween("Upgrademoregames", "y", -1.5, 0.25, 0.5, "expoin"), tween("Footerup", "y", 1.5, 0.25, 0.5, "expoin"),
        tween("Footerdown", "y", -1.5, 0.25, 0.5, "expoin"), tween("Upgradedetails", "x", 1.5, 0.25, 0.5, "expoin"),
        tween("Upgradebuy", "y", -1.5, 0.25, 0.5, "expoin"), tween("Select", "y", -1.5, 0.01, 0.51, "expoin"),
        tween("Status", "y", -1.5, 0.01, 0.5, "expoin"), tween("Next", "y", -1.5, 0.01, 0.5, "expoin"),
        tween("Previous", "y", -1.5, 0.01, 0.5, "expoin"), tween("Trainname", "y", -1.5, 0.01, 0.5, "expoin"),
        tween("Select", "alpha", 0, 0.01, 0.35, "expoin"), tween("Status", "alpha", 0, 0.01, 0.35, "expoin"),
        tween("Next", "alpha", 0, 0.01, 0.35, "expoin"), tween("Previous", "alpha", 0, 0.01, 0.35, "expoin"),
        tween("Trainname", "alpha", 0, 0.01, 0.35, "expoin"), tween("Money", "y", 1.5, 0.25, 0.5, "expoin"),
        tween("Cash", "y", 1.5, 0.25, 0.5, "expoin"),
    ],
    # The settings page (game/showroom/settings.cpp). The shared bars leave here and come back with
    # the main page, whose delays are longer.
    "Settings.up": [
        tween("Kavro", "y", 0.32, 0.05, 0.05), tween("Kavro", "alpha", 0.5, 1, 1.5),
        tween("Footerup", "y", 0.88, 0.25, 1.75), tween("Footerdown", "y", 0.005, 0.25, 1.75),
        tween("Sound", "y", 0.07, 0.25, 1.95), tween("Setmoregames", "y", 0.07, 0.25, 1.85),
        tween("Assist", "y", 0.196, 0.25, 2.05), tween("Ghost", "y", 0.196, 0.25, 2.05),
        tween("Sethome", "y", 0.07, 0.25, 1.95), tween("Facebook", "y", 0.32, 0.25, 2.25),
        tween("promo", "y", 0.25, 0.25, 2.25), tween("Settingstitle", "y", 0.94, 1, 1.5),
        tween("Facebook", "alpha", 1, 0.25, 3),
    ],
    "Settings.down": [
        tween("Kavro", "y", -1.5, 0.29, 0.5, "expoin"), tween("Kavro", "alpha", 0, 0.2, 0.3, "expoin"),
        tween("Footerup", "y", 1.5, 0.29, 0.5, "expoin"), tween("Footerdown", "y", -1.5, 0.25, 0.3, "expoin"),
        tween("Sound", "y", -1.5, 0.29, 0.5, "expoin"), tween("Assist", "y", -1.5, 0.29, 0.5, "expoin"),
        tween("Ghost", "y", -1.5, 0.29, 0.5, "expoin"), tween("Setmoregames", "y", -1.5, 0.29, 0.5, "expoin"),
        tween("Sethome", "y", -1.5, 0.29, 0.5, "expoin"), tween("Facebook", "y", -1.5, 0.29, 0.5, "expoin"),
        tween("promo", "y", -1.5, 0.25, 0.25), tween("Settingstitle", "y", 1.5, 0.25, 0.25, "expoin"),
    ],
}
# The strip turned to each page, and the arrows as the level select page comes in on it: the way
# back is dim only on the first page.
for k in range(1, PAGES + 1):
    TWEENS["Levels.page%d" % k] = page_turn(k)
    TWEENS["Levels.shown%d" % k] = [tween("Levelprevious", "alpha", 0.2 if k == 1 else 0.5, 0.3, 0.3)]


def menu_data():
    """content/menu.json: the levels in order and the tween tables, a table's rows one to a line."""
    tables = ",\n".join('  %s: [\n%s\n  ]' % (json.dumps(name), ",\n".join("   " + json.dumps(r) for r in rows))
                        for name, rows in TWEENS.items())
    return '{\n "levels": %s,\n "tweens": {\n%s\n }\n}\n' % (json.dumps(LEVEL_SCENES), tables)


def menu():
    controllers = [
        {"name": "Menu", "components": [
            {"class": "Menu", "Menugroup": "Menugroup", "Settingsgroup": "Settingsgroup", "Levelgroup": "Levelgroup",
             "Levelsparent": "LevelsDrag", "Upgradegroup": "Upgradegroup"},
            {"class": "AudioSource", "clip": "Sounds/Menumusic", "loop": True, "volume": 0.6},
            {"class": "Menukeys"}]},
        {"name": "Levels", "components": [{"class": "Levels"}]},
        {"name": "Upgradepage", "components": [{"class": "Upgradepage"}]},
        {"name": "Settings", "components": [{"class": "Settings"}]},
    ]
    screens = [
        # Lets the trains through in the middle and darkens the top and the bottom, where the bars
        # and buttons are; the level select page fades it out, leaving it to close.
        element("Menubg", "Menu/Menubg", (1280, 720), 0, 0, 0, alpha=0.4),
        {"name": "Menugroup", "children": MAIN},
        {"name": "Levelgroup", "children": LEVELS},
        {"name": "LevelsDrag", "position": [0, 0, 0],
         "components": [{"class": "Levelsdrag", "Parent": "LevelsDrag"}], "children": LEVEL_BUTTONS},
        {"name": "Upgradegroup", "children": SHOWROOM},
        {"name": "Settingsgroup", "children": SETTINGS},
        {"name": "Cash", "position": [0.86, 1.5, 5],
         "components": [{"class": "ScreenText", "text": "0", "fontstyle": "bold", "alignment": "upper_left",
                         "colour": [0.5, 0.45, 0.2, 0.5]}]},
        # The frame that shows which control the keys or the pad would press.
        {"name": "Menufocus",
         "children": [element("Menufocus" + side, "Menu/Focusbar", (0, 0), 0, 0, 6)
                      for side in ("top", "bottom", "left", "right")]},
    ]
    return {"objects": world() + controllers + screens}


if __name__ == "__main__":
    root = content_argument(sys.argv)
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    write(os.path.join(root, "scenes", "Menu.json"), menu())
    with open(os.path.join(root, "menu.json"), "w") as f:
        f.write(menu_data())
    print("Menu: %d levels on %d pages" % (len(LEVEL_SCENES), PAGES))
