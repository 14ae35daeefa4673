"""The novice: a first-time player, driven through the same game and controls as the autopilot's
expert, to measure how much of each level a newcomer wins on the first try.

It knows nothing of the line. It reads only the screen: the assist's readout (speed, distance to
the next stop, and its advice when the readout has one), the tutorial hints, the junction's advice
and the fail screen's reason when the HUD has them, and the objects the expert reads as a player
sees them (the train's front, how fast it goes, the stop's board and the junction's signal once
they are in sight, the points moving over, the platform view). Never the level's description:
it does not open tools/levels/. Which objects the HUD and the scene have at all it learns from
their names in the content folder, so it never asks the game about one that is not there (that is
a script error); where they are it asks the game, and only looks at them within sight.

It drives like a newcomer: every action comes 0.4 to 1.0 s after what prompted it, every speed it
reads is off by up to 10 % (a bias of its own and a little more each time), the lever goes to one of
four places (bottom, a third, two thirds, top), and advice is followed as given. A failed try
teaches it only what the fail screen said. Owns nothing in the game; touches only the on-screen
controls (the lever, the brake button, the points buttons and the hints)."""
import glob
import json
import math
import os
import random
import re
import sys
import tempfile

import autopilot
from autopilot import FRAME, HINTS, LEVER_BOTTOM, LEVER_TOP, SCREEN, Game, RunFailed

LOOK_SECONDS = 0.2          # a glance at the screen every so often
REACTION = (0.4, 1.0)       # seconds from seeing to doing
MISREAD = 0.10              # the most a speed is misread by
LEVER_PLACES = (0.0, 1 / 3, 2 / 3, 1.0)
SIGHT = 250                 # metres: a stop's board or a signal further off is not made out
NAME = re.compile(r'"name"\s*:\s*"([^"]+)"')
NUMBER = re.compile(r"(\d+(?:\.\d+)?)\s*km/h")


def screen_names(content, level):
    """The names of every object the level's scene and the HUD's templates may hold: only names,
    so the novice knows what it may ask about, never where anything stands."""
    names = set()
    for path in [os.path.join(content, "scenes", "Level%d.json" % level)] + glob.glob(
            os.path.join(content, "resources", "**", "*.json"), recursive=True):
        try:
            with open(path) as f:
                names.update(NAME.findall(f.read()))
        except OSError:
            pass
    return names


def installed_levels(content):
    paths = glob.glob(os.path.join(content, "scenes", "Level*.json"))
    return sorted(int(m.group(1)) for m in (re.match(r"Level(\d+)\.json$", os.path.basename(p)) for p in paths) if m)


def text_of(answer):
    """A printed text (JSON) as a string; null or anything else reads as no text."""
    try:
        value = json.loads(answer)
    except ValueError:
        return ""
    return value if isinstance(value, str) else ""


class Novice:
    """One first-time player on one level: its own seeded hands and eyes, and the lessons of the
    tries before."""

    def __init__(self, game, level, seed, names, lessons):
        self.game, self.level, self.names, self.lessons = game, level, names, lessons
        self.rng = random.Random(seed * 7919 + level)
        self.bias = self.rng.uniform(-0.6, 0.6) * MISREAD   # the rest of MISREAD is each look's own
        # Without advice, when a stop looks near enough to brake for: judged as people do, by the time
        # to get there (seconds at the speed it reads), not by braking distances it has never learnt;
        # longer each time a fail screen said it came in too fast.
        self.brake_within = self.rng.uniform(2.0, 5.0) * 1.5 ** lessons.get("too fast", 0)
        # Nor does it know how slowly a stop must be met: what looks slow enough to it (km/h), less
        # after a fail screen said too fast. It lets the brake off at half of that.
        self.slow_enough = self.rng.uniform(15, 40) * 0.75 ** lessons.get("too fast", 0)
        if "most" in lessons:
            self.slow_enough = min(self.slow_enough, 0.8 * lessons["most"])
        # Without a readout it aims at the stop's board; told to stop before it, it aims short of it.
        self.short_of_board = 6.0 if lessons.get("before the board") else 0.0
        # How long it stands at the mark before it thinks the train stopped short and pushes on.
        self.patience = 20.0 if lessons.get("wait") else 5.0
        self.lever = None
        self.braking = False
        self.last_seen = None    # the last look, for a fail screen that gives no reason
        self.stops = 0
        # The level's points by their numbers, in order along the line (the names say which there are).
        self.junctions = sorted(int(m.group(1)) for m in map(re.compile(r"Points(\d+)$").match, names) if m)
        self.junction = 0        # the next of them
        self.tried = []          # sides tapped at the junction ahead
        self.still = 0           # looks spent standing at the stop's mark
        self.arriving = False    # coming in for the next stop
        self.hinted = None       # the side the junction hint's picture showed
        self.heeded = False      # the junction advice on the screen was followed
        self.last_pos = None
        self.heading = (0.0, 1.0)
        self.read = set()        # which of the new texts it saw with something in them

    # --- hands -------------------------------------------------------------------------------
    def react(self):
        self.game.send("frames %d" % max(1, round(self.rng.uniform(*REACTION) / FRAME[0])))

    def set_lever(self, f):
        """The nearest of the lever's few places a newcomer puts it at: a finger on the knob, moved, lifted."""
        f = min(LEVER_PLACES, key=lambda p: abs(p - f))
        x = self.lever_x
        y0 = (LEVER_BOTTOM + 0.5 * (LEVER_TOP - LEVER_BOTTOM)) * SCREEN[1]
        y = (LEVER_BOTTOM + f * (LEVER_TOP - LEVER_BOTTOM)) * SCREEN[1]
        self.react()
        self.game.send("touch begin 1 %d %d" % (x, y0), "frames 1", "touch move 1 %d %.1f" % (x, y), "frames 1",
                       "touch end 1 %d %.1f" % (x, y), "frames 1")
        self.lever, self.braking = f, f <= 0

    def brake(self):
        self.react()
        self.game.send("tap Brakes", "frames 2")
        self.lever, self.braking = 0.0, True

    # --- eyes --------------------------------------------------------------------------------
    def has(self, name):
        return name in self.names

    def text(self, name):
        """An on-screen text, "" when the HUD has no such object or it is not shown."""
        if not self.has(name):
            return ""
        active, text = self.game.ask("obj %s.active" % name, "obj %s.text" % name)
        return text_of(text) if active == "true" else ""

    def misread(self, v):
        return v * (1 + self.bias + self.rng.uniform(-1, 1) * (MISREAD - abs(self.bias)))

    def ahead_of(self, fx, fz, name):
        """How far ahead along the train's way an object in sight stands (negative once passed),
        misread as a speed is; None when it is out of sight or not there."""
        if not self.has(name):
            return None
        x, z = (float(v) for v in self.game.ask("obj %s.x" % name, "obj %s.z" % name))
        dx, dz = x - fx, z - fz
        if math.hypot(dx, dz) > SIGHT:
            return None
        return (dx * self.heading[0] + dz * self.heading[1]) * (1 + self.rng.uniform(-1, 1) * MISREAD)

    def look(self):
        fx, fz, v, scale, stood, failed, done, readout = self.game.ask(
            "obj Frontsensor.x", "obj Frontsensor.z", "obj Tyre1.speed", "timescale", "flag Move.changecamera",
            "pref isLevelFailed", "pref isLevelCompleted",
            "obj Readout.active" if self.has("Readout") else "scene")
        fx, fz = float(fx), float(fz)
        if self.last_pos is not None:
            dx, dz = fx - self.last_pos[0], fz - self.last_pos[1]
            if math.hypot(dx, dz) > 0.05:
                n = math.hypot(dx, dz)
                self.heading = (dx / n, dz / n)
        self.last_pos = (fx, fz)
        seen = {"scale": float(scale), "stood": stood == "true", "failed": "true" in failed,
                "done": "true" in done, "front": (fx, fz)}
        speed = distance = None
        if readout == "true":
            m = NUMBER.search(self.text("Readoutspeed"))
            speed = float(m.group(1)) if m else None
            m = re.search(r"(-?\d+)\s*m\b", self.text("Readoutdistance"))
            distance = float(m.group(1)) if m else None
            seen["advice"] = self.text("Readoutadvice").upper()
        else:
            seen["advice"] = ""
        if speed is None:
            speed = float(v) * 3.6
        if distance is None:
            # No readout: the stop's board, once in sight, is where it aims.
            distance = self.ahead_of(fx, fz, "Stopboard%d" % (self.stops + 1))
            if distance is not None:
                distance -= self.short_of_board
        seen["speed"], seen["distance"] = self.misread(speed), distance
        if seen["advice"]:
            self.read.add("Readoutadvice")
        return seen

    # --- a try -------------------------------------------------------------------------------
    def hint(self):
        """The hint holding the game up, answered as it asks: the brake hint by braking, the lever's by
        pushing it, the others by a touch (which also tells it a junction is coming)."""
        shown = [float(a) for a in self.game.ask(*["obj %s.alpha" % h for h in HINTS])]
        alpha, name = max(zip(shown, HINTS))
        if alpha <= 0.1:
            self.game.send("frames 1")
            return
        if name == "Brake" and not self.braking:
            self.brake()
        elif name == "Speedlever" and (self.lever or 0) < 1:
            self.set_lever(1)
        else:
            if name == "Turntrack":
                # Its picture may show the way the junction leads on.
                picture = text_of(self.game.ask("obj Turntrack.texture")[0]).lower()
                self.hinted = "Left" if picture.endswith("left") else "Right" if picture.endswith("right") else None
            self.react()
            self.game.send("tap " + name)
        self.game.send("frames 2")

    def points(self, seen):
        """Past the junction's signal the points can be set: the side the screen advises, else the one
        a fail screen named, else a guess; the other side when the points did not move."""
        if self.junction >= len(self.junctions):
            return
        n = self.junctions[self.junction]
        advice = self.text("Junctionadvice").upper()
        if not advice:
            self.heeded = False
        elif self.heeded:
            return  # the advice it already followed, still up until the train is past those points
        said = "Left" if "LEFT" in advice else "Right" if "RIGHT" in advice else None
        if said:
            self.read.add("Junctionadvice")
        signal = self.ahead_of(*seen["front"], "Signal%d" % n)
        if not said and (signal is None or signal > -1):
            return
        if len(self.tried) >= 2:
            self.junction, self.tried = self.junction + 1, []
            return
        side = said or self.hinted or self.lessons.get("side") or self.rng.choice(("Left", "Right"))
        if self.tried:
            side = "Right" if self.tried[-1] == "Left" else "Left"
        before = self.game.ask("obj Points%d.x" % n, "obj Points%d.z" % n)
        self.react()
        self.game.send("tap " + side, "frames 40")
        self.tried.append(side)
        if self.game.ask("obj Points%d.x" % n, "obj Points%d.z" % n) != before:
            self.junction, self.tried, self.hinted = self.junction + 1, [], None
            self.heeded = bool(said)

    def decide(self, seen):
        v, d, advice = seen["speed"], seen["distance"], seen["advice"]
        if advice:
            # The advice, followed as given.
            if "BRAKE NOW" in advice or "TOO FAST" in advice:
                if not self.braking:
                    self.brake()
                return
            if "FINE" in advice:
                m = NUMBER.search(advice)
                under = float(m.group(1)) if m else self.slow_enough / 2
                if self.braking and v < under:
                    self.set_lever(1 / 3)
                elif self.lever is None:
                    self.set_lever(1)
                return
        if d is not None and d <= 0.5:
            # At the readout's zero or the board: the stop's own doing; pushes on only after standing
            # a while without the platform coming.
            self.still = self.still + 1 if v < 1 else 0
            if self.still * LOOK_SECONDS > self.patience and (self.lever or 0) < 1 / 3:
                self.set_lever(1 / 3)
                self.still = 0
            return
        if d is not None and (self.arriving or d < max(10.0, self.brake_within * v / 3.6)):
            # Once it has begun to come in for a stop it stays careful until the stop is done.
            self.arriving = True
            # Its own judgement: brake when the stop looks near, let the train roll in once slow.
            if v > self.slow_enough and not self.braking:
                self.brake()
            elif v < 1 and not self.braking and (self.lever or 0) < 1 / 3:
                self.set_lever(1 / 3)
            elif self.braking and v < self.slow_enough / 2:
                self.set_lever(1 / 3)
            return
        if self.lever is None or self.lever < 1:
            self.set_lever(1)

    def drive(self):
        """One try: "completed", or the fail screen's reason (its text, or what it was when it has none)."""
        for _ in range(100):
            x, w = (float(v) for v in self.game.ask("obj Leverarea.rect.x", "obj Leverarea.rect.w"))
            if 0 <= x < SCREEN[0]:
                break
            self.game.send("frames 10")
        else:
            raise RunFailed("the controls never came onto the screen")
        self.lever_x = x + w / 2
        look = max(1, round(LOOK_SECONDS / FRAME[0]))
        stood_before = False
        for _ in range(int(900 / LOOK_SECONDS)):
            seen = self.look()
            if not seen["failed"]:
                self.last_seen = seen
            if seen["done"]:
                return "completed"
            if seen["failed"]:
                return self.fail_reason()
            if seen["scale"] < 1 and not seen["stood"]:
                self.hint()
                continue
            if seen["stood"]:
                stood_before = True
            elif stood_before:
                # The platform view is over: that stop was counted, the next one is ahead.
                stood_before, self.stops, self.lever, self.braking = False, self.stops + 1, None, False
                self.arriving = False
            if not seen["stood"]:
                self.points(seen)
                self.decide(seen)
            self.game.send("frames %d" % look)
        raise RunFailed("the level neither ended nor was lost in 900 s")

    def fail_reason(self):
        """What the fail screen says, once it is on (half a second after the loss); without a reason on
        it, what the novice last saw (which the next try cannot learn from)."""
        seen = self.last_seen or {"speed": 0, "distance": None}
        d = seen["distance"]
        unsaid = "failed (no reason shown; last seen at %d km/h, %s, before stop %d)" % (
            round(seen["speed"]), "the stop not in sight" if d is None else "%d m from the stop" % round(d),
            self.stops + 1)
        if not self.has("Failreason"):
            return unsaid
        for _ in range(30):
            said = self.text("Failreason")
            if said:
                self.read.add("Failreason")
                return "failed: " + said
            self.game.send("frames 6")
        return unsaid


def learn(lessons, reason):
    """What a fail screen's words teach the next try: nothing more."""
    said = " ".join(reason.split()).lower()
    if any(w in said for w in ("too fast", "overran", "no-entry")):
        lessons["too fast"] = lessons.get("too fast", 0) + 1
    m = re.search(r"the most it takes is (\d+(?:\.\d+)?) km/h", said)
    if m:
        lessons["most"] = float(m.group(1))
    if "before the yellow board" in said:
        lessons["before the board"] = True
    if "and wait" in said:
        lessons["wait"] = True
    m = re.search(r"press (left|right)\b", said)
    if m:
        lessons["side"] = m.group(1).capitalize()


def one_player(binary, content, level, seed, tries, unread=()):
    """A first-time player (a fresh store) on one level: the reason of each try, up to its first win.
    `unread` names screen texts it does not read, to see what they are worth."""
    names = screen_names(content, level) - set(unread)
    reasons, read = [], set()
    lessons = {}
    trouble = ""
    with tempfile.TemporaryDirectory() as data:
        game = Game(binary, data, seed)
        try:
            for _ in range(tries):
                game.send("set Menu.Trainnumber 1", "load Level%d" % level, "frames 2")
                # The same player each try (its seed, so its hands and eyes): only the lessons differ.
                novice = Novice(game, level, seed, names, lessons)
                try:
                    reason = novice.drive()
                except RunFailed as e:
                    reason = "failed: " + str(e)
                read |= novice.read
                reasons.append(reason)
                if reason == "completed" or game.proc.poll() is not None:
                    break
                learn(lessons, reason)
        finally:
            code, err = game.close()
            # A game that ended badly or whose sanitizers spoke is a fault of the game, not a lost try.
            if code != 0 or "Sanitizer" in err or "runtime error" in err:
                trouble = "Level%d, player %d: the game exited %s: %s" % (level, seed, code, err.strip()[-600:])
    return level, seed, reasons, read, trouble


def table(binary, content, levels, runs, jobs, tries, out, unread=()):
    """Every level driven by `runs` first-time players, `jobs` games at once; prints the share won at
    the first try (and within `tries`), then each fail reason seen with its count. Returns the rows
    and whether every game ran clean."""
    from concurrent.futures import ThreadPoolExecutor
    work = [(lv, seed) for lv in levels for seed in range(1, runs + 1)]
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        results = list(pool.map(lambda w: one_player(binary, content, w[0], w[1], tries, unread), work))
    read = set().union(*(r[3] for r in results)) if results else set()
    troubles = [r[4] for r in results if r[4]]
    present = [n for n in ("Readoutadvice", "Junctionadvice", "Failreason")
               if n in screen_names(content, levels[0]) and n not in unread]
    print("novice, train 1, %d first-time players a level (texts on the HUD: %s; read with something in them: %s)"
          % (runs, ", ".join(present) or "none of the new ones", ", ".join(sorted(read)) or "none"), file=out)
    head = "%-8s %-8s %-6s" % ("level", "wins", "%")
    if tries > 1:
        head += " %s" % ("within %d tries" % tries)
    print(head, file=out)
    rows = []
    for lv in levels:
        mine = [r for r in results if r[0] == lv]
        first = sum(1 for r in mine if r[2][0] == "completed")
        later = sum(1 for r in mine if r[2][-1] == "completed")
        row = "%-8s %-8s %-6d" % ("Level%d" % lv, "%d/%d" % (first, len(mine)), round(100 * first / max(1, len(mine))))
        if tries > 1:
            row += " %d/%d" % (later, len(mine))
        print(row, file=out, flush=True)
        rows.append((lv, first, len(mine)))
    reasons = {}
    for lv, _, rs, _, _ in results:
        for r in rs:
            if r != "completed":
                r = " ".join(r.split())
                reasons[(lv, r)] = reasons.get((lv, r), 0) + 1
    if reasons:
        print("why the tries were lost:", file=out)
        for (lv, r), n in sorted(reasons.items()):
            print("  Level%-3d %3d x %s" % (lv, n, r), file=out)
    for t in troubles:
        print("autopilot: " + t, file=sys.stderr)
    return rows, not troubles


def content_folder():
    return os.path.join(autopilot.HERE, "..", "content")
