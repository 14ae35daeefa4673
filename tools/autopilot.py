#!/usr/bin/env python3
"""The autopilot: drives levels to their end the way a player does, to prove that every level can
be finished with every train, and, run many times in one game, that the game keeps neither memory
nor open files from one run to the next.

It plays through the game's script interface on standard input (`stopline --script -`), which
runs each line as it arrives and prints the answers to `print` at once. It touches only the
on-screen controls: the speed lever (a finger pressed on it and moved), the brake button, the
points buttons "Left" and "Right", and the tutorial hints that stop or slow the game. It looks only
at what a player sees: where the train is (its front, set onto the line of the level's
description, so that it knows how far along its route it has come), how fast it goes, the points
moving over, the hints, the camera going to the platform while the train stands, the timer and
the result and fail screens. What lies ahead (the stops and junctions) it reads from the level's
description, as a player who knows the line.

Driving: the lever up between stops; towards a stop it keeps to a speed from which the brake
button stops the train at the zone's front (it brakes when faster, lets the train run or pushes on
gently when slower), and it crosses the zone's front at a walk, so that the zone's sensors stop
the train inside it. The points are thrown once the train has passed the junction's volume, and
thrown again if they have not moved.

    python3 tools/autopilot.py [--bin build/stopline] [--levels 1-3,5] [--trains 1-5]
                               [--soak N] [--check-memory] [--max-frames-per-look N]

prints one row per run (level, train, result, time left, score), the cash the runs paid (all
in one store), and a last line "N passed, M failed"; its exit code is 1 when a run failed. `--soak N` drives N runs, the levels and trains
in turn, in one game process, and then checks that its open files (and, with --check-memory, its
memory) stayed flat. `--novice` drives first-time players instead, who read only the screen
(tools/novice.py)."""
import argparse
import glob
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_levels  # noqa: E402  (the route of a level, exactly as its scene was laid)
from scene_pieces import ANNOUNCE_BEFORE  # noqa: E402

SCREEN = [1280, 720]
FRAME = [1 / 60]          # the game's frame time, seconds
TICK = 2                  # frames between two looks at the train
# At most this many frames between two looks: more where nothing is near (the next braking point,
# junction or picture), which costs a slow build (the sanitizers') far fewer exchanges. TICK keeps
# every look as close as a player's.
MAX_TICK = [TICK]
# The lever's slot on the screen runs from 14 % to 34 % of the screen's height.
LEVER_BOTTOM, LEVER_TOP = 0.14, 0.34
CREEP = 0.02              # the lever just off its bottom: the train rolls on without the brake
# Towards a stop: the speed (m/s) to cross the zone's front at, a walk from which the locked tyre
# slides a few metres, and the braking the approach plans with, well within what the button gives.
CROSS_AT = 3.2
PLAN_BRAKING = 1.2        # m/s^2
AIM_INTO_ZONE = 3.0       # metres past the zone's front where a train that stopped short aims
HINTS = ("Speedlever", "Brake", "Turntrack", "Traintrack")
STEP = 0.25               # metres between the route's samples


class RunFailed(Exception):
    pass


def level_files():
    paths = glob.glob(os.path.join(HERE, "levels", "level*.json"))
    return {int("".join(c for c in os.path.basename(p) if c.isdigit())): p for p in paths}


class Line:
    """A level's route as a player who knows it: its samples, the stops and the junctions along it."""

    def __init__(self, path):
        with open(path) as f:
            self.desc = json.load(f)
        route, _, _, _, junctions = make_levels.lay(self.desc, path)
        self.length = route.length
        n = int(route.length / STEP) + 1
        self.points = [route.pose_at(min(k * STEP, route.length)) for k in range(n)]
        self.stops = [s["at"] for s in self.desc["stops"]][:self.desc["count"]]
        self.count = self.desc["count"]
        self.junctions = [(k, j["at"], "Left" if j["side"] < 0 else "Right") for k, j in sorted(junctions.items())]
        self.last = 0

    def along(self, x, z):
        """The distance along the route of the point nearest (x, z), walked to from the last one,
        so that a branch lying beside the line never catches the train."""
        def d(k):
            return (self.points[k].x - x) ** 2 + (self.points[k].z - z) ** 2
        k = self.last
        while k + 1 < len(self.points) and d(k + 1) <= d(k):
            k += 1
        while k > 0 and d(k - 1) < d(k):
            k -= 1
        self.last = k
        return k * STEP


class Game:
    """The game process and its script: commands out, printed answers in."""

    def __init__(self, binary, data_dir, seed):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--scene", "Blank", "--script", "-", "--data-dir", data_dir,
             "--screen", "%dx%d" % tuple(SCREEN), "--seed", str(seed), "--frame-dt", repr(FRAME[0])],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)

    def send(self, *lines):
        try:
            self.proc.stdin.write("".join(line + "\n" for line in lines))
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise RunFailed("the game stopped: " + self.stderr())

    def ask(self, *exprs):
        self.send(*["print " + e for e in exprs])
        out = []
        for _ in exprs:
            line = self.proc.stdout.readline()
            if not line:
                raise RunFailed("the game stopped: " + self.stderr())
            out.append(line.strip())
        return out

    def number(self, expr):
        return float(self.ask(expr)[0])

    def stderr(self):
        self.proc.wait(timeout=120)
        return self.proc.stderr.read().strip()[-600:]

    def close(self):
        if self.proc.poll() is None:
            self.send("quit")
            self.proc.wait(timeout=120)
        return self.proc.returncode, self.proc.stderr.read()

    def resources(self):
        """The process's resident memory (kB) and its open file descriptors now."""
        with open("/proc/%d/status" % self.proc.pid) as f:
            rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        return rss, len(os.listdir("/proc/%d/fd" % self.proc.pid))


class Driver:
    """One run of one level with one train."""

    def __init__(self, game, line, train):
        self.game, self.line, self.train = game, line, train
        self.lever = None        # where the lever was last left, 0 to 1; None until touched
        self.braking = False
        self.thrown = set()
        self.pictures = []       # (metres along the line, PNG file): taken as the front passes


    def frames(self, n):
        self.game.send("frames %d" % n)

    def set_lever(self, f):
        """A finger pressed on the lever, moved to f of its travel and lifted."""
        f = max(0.0, min(1.0, f))
        x = self.lever_x
        y0 = (LEVER_BOTTOM + 0.5 * (LEVER_TOP - LEVER_BOTTOM)) * SCREEN[1]
        y = (LEVER_BOTTOM + f * (LEVER_TOP - LEVER_BOTTOM)) * SCREEN[1]
        self.game.send("touch begin 1 %d %d" % (x, y0), "frames 1", "touch move 1 %d %.1f" % (x, y), "frames 1",
                       "touch end 1 %d %.1f" % (x, y), "frames 1")
        # Where the knob now stands, as the player sees it.
        knob = self.game.number("obj Accel.rect.y") / SCREEN[1]
        self.lever = (knob - LEVER_BOTTOM) / (LEVER_TOP - LEVER_BOTTOM)
        self.braking = self.lever <= 0

    def brake(self):
        self.game.send("tap Brakes", "frames 2")
        self.lever, self.braking = 0.0, True

    def look(self):
        x, z, v, scale, stood, failed = self.game.ask(
            "obj Frontsensor.x", "obj Frontsensor.z", "obj Tyre1.speed", "timescale", "flag Move.changecamera",
            "pref isLevelFailed")
        s = self.line.along(float(x), float(z))
        return s, float(v), float(scale), stood == "true", failed == '"true"' or failed == "true"

    def hint(self):
        """Touches the hint that holds the game up."""
        shown = [float(a) for a in self.game.ask(*["obj %s.alpha" % h for h in HINTS])]
        alpha, name = max(zip(shown, HINTS))
        self.game.send(("tap " + name) if alpha > 0.1 else "frames 1", "frames %d" % TICK)

    def points(self, s):
        for n, at, side in self.line.junctions:
            if n in self.thrown or not at - ANNOUNCE_BEFORE + 6 < s < at - 3:
                continue
            before = self.game.ask("obj Points%d.x" % n, "obj Points%d.z" % n)
            self.game.send("tap " + side, "frames 40")
            after = self.game.ask("obj Points%d.x" % n, "obj Points%d.z" % n)
            if before != after:
                self.thrown.add(n)

    def frames_until_look(self, s, v, to_front):
        """TICK frames, or up to MAX_TICK while the train covers at most half the way to where the
        next decision may fall: its braking point for the stop, a junction's window, a picture."""
        if MAX_TICK[0] <= TICK or self.braking or v < 1.0 or to_front < 60:
            return TICK
        braking_point = to_front - (v * v - CROSS_AT ** 2) / (2 * PLAN_BRAKING)
        ahead = [braking_point]
        ahead += [at - ANNOUNCE_BEFORE + 6 - s for n, at, _ in self.line.junctions if n not in self.thrown]
        ahead += [m - s for m, _ in self.pictures]
        # Anything well behind is done with; anything just behind or ahead is near.
        room = min((d for d in ahead if d > -ANNOUNCE_BEFORE), default=0)
        frames = int(room / 2 / v / FRAME[0])
        return max(TICK, min(MAX_TICK[0], frames))

    def wanted_speed(self, to_front):
        """The fastest speed from which the planned braking still crosses the zone's front at a walk."""
        return math.sqrt(CROSS_AT ** 2 + 2 * PLAN_BRAKING * max(0.0, to_front))

    def drive(self):
        """Drives to the target stop; returns the time left on the timer and the score paid."""
        limit = self.game.number("field Leveltarget.Leveltarget.Timeseconds")
        # The controls come onto the screen a few seconds into the level.
        for _ in range(100):
            x, w = (float(v) for v in self.game.ask("obj Leverarea.rect.x", "obj Leverarea.rect.w"))
            if 0 <= x < SCREEN[0]:
                break
            self.frames(10)
        else:
            raise RunFailed("the controls never came onto the screen")
        self.lever_x = x + w / 2
        for k, at in enumerate(self.line.stops, start=1):
            self.approach(k, at)
        return self.finish(limit)

    def approach(self, k, at):
        stuck = 0
        while True:
            s, v, scale, stood, failed = self.look()
            if failed:
                raise RunFailed("the run was lost %.0f m along the line, %.0f m before stop %d" % (s, at - s, k))
            while self.pictures and s >= self.pictures[0][0]:
                self.game.send("screenshot " + self.pictures.pop(0)[1])
            self.points(s)
            if scale < 1:
                self.hint()
                continue
            if stood:
                break
            to_front = at - s
            if to_front < -12:
                raise RunFailed("ran through stop %d" % k)
            want = self.wanted_speed(to_front) if to_front > 0 else 0.0
            if to_front <= 0:
                # In the zone: the sensors hold the train; one that came to rest short of them creeps on.
                if v < 0.3 and to_front > -AIM_INTO_ZONE and not self.braking:
                    stuck += 1
                    if stuck > 60 and self.lever is not None and self.lever < 0.2:
                        self.set_lever(0.2)
                elif self.lever is None or self.lever > CREEP:
                    self.set_lever(CREEP)
            elif v > want + 0.6:
                if not self.braking:
                    self.brake()
            elif v < want - 2.5 and to_front > 40:
                if self.lever is None or self.lever < 1:
                    self.set_lever(1)
            elif v < 1.0:
                # Stopped short of the zone: push on gently.
                if self.lever is None or self.lever < 0.15:
                    self.set_lever(0.15)
            elif (self.braking and v < want - 0.3) or (self.lever is not None and self.lever >= 0.15 and v > want - 1):
                self.set_lever(CREEP)
            self.frames(self.frames_until_look(s, v, to_front))
        if k == self.line.count:
            return
        # Counted: the camera shows the platform while the train stands; on when it comes back.
        while True:
            s, v, scale, stood, failed = self.look()
            if failed:
                raise RunFailed("the run was lost at stop %d" % k)
            if not stood:
                break
            self.frames(10)
        self.lever = None

    def finish(self, limit):
        """After the target stop: the timer stops, the result screen comes and shows the score."""
        for _ in range(60 * 12 // 10):
            done, left, failed = self.game.ask("pref isLevelCompleted", "field Leveltarget.Leveltarget.Finishedtime",
                                               "pref isLevelFailed")
            if "true" in failed:
                raise RunFailed("the run was lost after the last stop")
            if "true" in done:
                break
            self.frames(10)
        else:
            raise RunFailed("the target stop did not complete the level")
        for _ in range(60 * 12 // 10):
            if self.game.ask("scene")[0].strip('"') == "Levelcomplete":
                break
            self.frames(10)
        else:
            raise RunFailed("the result screen did not come")
        self.frames(60)
        score = self.game.ask("obj Totalscore.text")[0].strip('"')
        return float(left), limit, score


def run(game, level, train, line, fields=(), pictures=()):
    game.send("set Menu.Trainnumber %d" % train, "load Level%d" % level, "frames 1",
              *["setfield %s %s" % tuple(f) for f in fields], "frames 1")
    try:
        driver = Driver(game, line, train)
        driver.pictures = sorted((float(m), f) for lv, m, f in pictures if int(lv) == level)
        left, limit, score = driver.drive()
        return "completed", "%.1f of %d s" % (left, limit), score
    except RunFailed as e:
        return "failed: " + str(e), "-", "-"


def number_list(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += range(int(a), int(b or a) + 1)
    return out


def main(argv):
    ap = argparse.ArgumentParser(description="Drives levels to their end through the on-screen controls.")
    ap.add_argument("--bin", default=os.path.join(HERE, "..", "build", "stopline"))
    ap.add_argument("--levels", help="level numbers, e.g. 1-3,5 (those that exist); every level by default")
    ap.add_argument("--trains", default="1-5")
    ap.add_argument("--soak", type=int, default=0, help="drive this many runs in one game and check it stays flat")
    ap.add_argument("--check-memory", action="store_true", help="with --soak: memory must stay flat too")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--screen", default="%dx%d" % tuple(SCREEN), help="the screen's size, WIDTHxHEIGHT (16:9 keeps the "
                    "controls where the driver looks for them)")
    ap.add_argument("--frame-dt", type=float, default=FRAME[0], help="the game's frame time in seconds; longer "
                    "frames make fewer of them, and the driving coarser")
    ap.add_argument("--max-frames-per-look", type=int, default=TICK, help="let up to this many frames pass between "
                    "two looks at the train where nothing is near (default %d, every look as close as a player's)" % TICK)
    ap.add_argument("--data-dir", help="the game's data folder, kept afterwards (its replays/ holds the runs); "
                    "a temporary one by default")
    ap.add_argument("--setfield", nargs=2, action="append", default=[], metavar=("NAME.Class.field", "VALUE"),
                    help="set a field of the level as it loads, e.g. a tighter Leveltarget.Leveltarget.Timeseconds")
    ap.add_argument("--picture", nargs=3, action="append", default=[], metavar=("LEVEL", "METRES", "FILE"),
                    help="a screenshot as the train's front passes METRES along the line of level LEVEL")
    ap.add_argument("--novice", action="store_true", help="first-time players instead of the expert: each sees only "
                    "the screen, never the level's description (tools/novice.py); prints each level's share of first "
                    "tries won")
    ap.add_argument("--runs", type=int, default=20, help="with --novice: first-time players a level (default 20)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="with --novice: games at once")
    ap.add_argument("--tries", type=int, default=1, help="with --novice: tries each player gets, learning only "
                    "what the fail screen said")
    ap.add_argument("--unread", default="", help="with --novice: screen objects it does not read, by name "
                    "(Readoutadvice,Junctionadvice,Failreason), to see what they are worth")
    ap.add_argument("--content", help="with --novice: the content folder whose HUD and scenes name what there is "
                    "to read (the game's own by default)")
    args = ap.parse_args(argv[1:])
    SCREEN[:] = [int(v) for v in args.screen.split("x")]
    FRAME[0] = args.frame_dt
    MAX_TICK[0] = max(TICK, args.max_frames_per_look)
    if args.novice:
        return novice_main(args)
    files = level_files()
    levels = sorted(files) if args.levels is None else [n for n in number_list(args.levels) if n in files]
    trains = number_list(args.trains)
    if not levels or not trains or any(t not in range(1, 6) for t in trains):
        print("autopilot: no level or train to drive (levels %s, trains %s)" % (args.levels, args.trains), file=sys.stderr)
        return 2
    plan = [(lv, t) for lv in levels for t in trains]
    if args.soak:
        plan = [plan[k % len(plan)] for k in range(args.soak)]
    lines = {}
    with tempfile.TemporaryDirectory() as temporary:
        data = args.data_dir or temporary
        game = Game(args.bin, data, args.seed)
        passed = failed = 0
        samples = []
        print("%-8s %-6s %-10s %-16s %s" % ("level", "train", "result", "time left", "score"))
        for k, (lv, t) in enumerate(plan):
            if lv not in lines:
                lines[lv] = Line(files[lv])
            lines[lv].last = 0
            result, left, score = run(game, lv, t, lines[lv], args.setfield, args.picture)
            ok = result == "completed"
            passed, failed = passed + ok, failed + (not ok)
            if not args.soak or not ok:
                print("%-8s %-6d %-10s %-16s %s" % ("Level%d" % lv, t, result, left, score), flush=True)
            if game.proc.poll() is not None:
                print("autopilot: the game stopped: " + game.stderr(), file=sys.stderr)
                game = Game(args.bin, data, args.seed)
            game.send("load Blank", "frames 2")
            game.ask("scene")
            samples.append(game.resources())
        # What the showroom's cash shows now: what the completed runs paid.
        cash = game.ask("pref coinscollected")[0]
        code, err = game.close()
        print("cash %s" % cash)
        print("%d passed, %d failed" % (passed, failed))
        bad = failed > 0 or code != 0
        if err.strip():
            print("autopilot: the game wrote on stderr:\n" + err.strip()[-2000:], file=sys.stderr)
            bad = bad or "Sanitizer" in err or "runtime error" in err
        if args.soak:
            bad = soak_report(samples, args.check_memory) or bad
        return 1 if bad else 0


def novice_main(args):
    """The novice's table: its levels are those the content installs, not the descriptions."""
    import novice
    content = args.content or novice.content_folder()
    installed = novice.installed_levels(content)
    levels = installed if args.levels is None else [n for n in number_list(args.levels) if n in installed]
    if not levels or args.runs < 1 or args.tries < 1:
        print("autopilot: no level for the novice to drive (levels %s in %s, %d runs, %d tries)"
              % (args.levels, content, args.runs, args.tries), file=sys.stderr)
        return 2
    if not os.access(args.bin, os.X_OK):
        print("autopilot: no game to drive at %s (--bin)" % args.bin, file=sys.stderr)
        return 2
    unread = [n for n in args.unread.split(",") if n]
    _, clean = novice.table(args.bin, content, levels, args.runs, args.jobs, args.tries, sys.stdout, unread)
    return 0 if clean else 1


def soak_report(samples, check_memory):
    """Open files must not grow from run to run; memory may settle over the first runs, then stays."""
    settle = max(1, len(samples) // 5)
    fds = [f for _, f in samples]
    rss = [r for r, _ in samples]
    base, late = rss[settle - 1], max(rss[-settle:])
    print("soak: %d runs; open files %d to %d; memory %d kB after %d runs, at most %d kB over the last %d"
          % (len(samples), min(fds), max(fds), base, settle, late, settle))
    bad = False
    if max(fds[settle - 1:]) > fds[settle - 1]:
        print("soak: open files grew from %d to %d" % (fds[settle - 1], max(fds[settle - 1:])), file=sys.stderr)
        bad = True
    if check_memory and late > base * 1.1 + 4096:
        print("soak: memory grew from %d kB to %d kB" % (base, late), file=sys.stderr)
        bad = True
    return bad


if __name__ == "__main__":
    sys.exit(main(sys.argv))
