#!/usr/bin/env python3
"""Writes "Refereetest", the level flow's own test level, from the lineside pieces: a
straight line with two stations (stop zones for every train, a transfer point at each), the
driving HUD, a `Leveltarget` of 90 seconds that completes at stop 2, and, right after stop 2, a
rock on the line. The fail screen stands in as "Levelfail" with a Counter, which shows when it was
switched on. Run it after changing a figure (or run `make scenes`); its output is committed."""
import os
import sys

import lineside
import make_cargotest as cargo
import scene_pieces as pieces

LINE = 700
ZONES_AT = [200, 400]
ROCK_AT = 425  # just past stop 2's border volume


def referee():
    return {"name": "Leveltarget", "components": [{
        "class": "Leveltarget", "count": 2, "Timeseconds": 90, "Levelscore": 500,
        "Timercolor": [1, 0.92, 0.6, 1], "pausesetup": "Pausesetup", "levelcompletepopup": "Lcpopup"}]}


def refereetest():
    objects = cargo.common(LINE) + [
        {"name": "Start", "position": [0, 0, cargo.START_AT], "components": [{"class": "Traininstantiation"}]},
        {"name": "Hud", "template": "Hud/Driving"},
        {"name": "Levelfail", "components": [{"class": "Counter"}]},
        referee(),
        lineside.stop_zones(ZONES_AT),
        lineside.cargo(ZONES_AT),
        {"name": "Rock", "tag": "Obstacle", "position": [0, 1.4, ROCK_AT], "scale": [1.8, 1.8, 1.2],
         "components": [{"class": "BoxCollider"}, pieces.mesh("box", lineside.ROCK)]},
    ]
    for k, at in enumerate(ZONES_AT, start=1):
        objects += lineside.station(k, at)
    return {"objects": objects}


if __name__ == "__main__":
    root = pieces.content_argument(sys.argv)
    os.makedirs(os.path.join(root, "scenes"), exist_ok=True)
    pieces.write(os.path.join(root, "scenes", "Refereetest.json"), refereetest())
    print("Refereetest: stops at", ZONES_AT, "; rock at", ROCK_AT)
