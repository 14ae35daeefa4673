#!/usr/bin/env python3
"""Writes the menu scene (content/scenes/Menu.json): its four pages of screen textures, the cash
text, the five showroom trains on their siding and the green they stand on, the camera's vantage
points of the shown train and a spinning show wheel beside the siding.

Every screen element is one line of the tables below: its name, its texture, its design size in
pixels of the 1280-pixel reference page (the menu fits it to the screen width when it starts), and
where it waits in the scene. A page that is not shown must be out of the screen (its elements are
hit-tested on every touch whatever page is shown), so every element starts outside 0..1 or at
alpha 0 and its page's "up" operation brings it in; the positions it comes to are the page
controllers' own figures. Run it after changing a line (python3 tools/make_menu.py); its output is
committed."""
import os
import sys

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

# The level select page. The buttons stand on the strip "LevelsDrag" (its x is 0 for levels 1 to 5
# and -1 for 6 to 10), three in the upper row and two in the lower one.
LEVEL_TILE = 160
UPPER, LOWER = (1, 2, 3, 6, 7, 8), (4, 5, 9, 10)


def level_x(n):
    half, k = divmod(n - 1, 5)
    centre = (0.3, 0.5, 0.7, 0.4, 0.6)[k]
    return round(half + centre - LEVEL_TILE / 2 / PAGE_W, 5)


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
LEVEL_BUTTONS = [element("Level%d" % n, "Menu/Level%d" % n, (LEVEL_TILE, LEVEL_TILE), level_x(n),
                         1.65 if n in UPPER else 1.35, 2, alpha=0) for n in range(1, 11)]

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
