#!/usr/bin/env python3
"""Every generated file of the content folder, made again by its generator: the models
(tools/models/trains.py, tools/models/scenery.py), the trains, their station wagons and the test
track (make_trains_and_testtrack.py), the test scenes (make_junctiontest.py, make_cargotest.py,
make_refereetest.py), the menu (make_menu.py), the car circuit (make_cardemo.py) and the levels
(make_levels.py, one description of tools/levels/ at a time), and the menu's data, content/menu.json
(make_menu.py: the levels the game offers and the pages' tween tables). `make scenes` runs it.

    python3 tools/make_scenes.py [--content FOLDER] [--jobs N]
    python3 tools/make_scenes.py --compare FOLDER [--against CONTENT]

The first writes them into FOLDER (the content folder beside the tools unless told otherwise), the
generators side by side on N processes (as many as the machine has cores). No generator reads
what another writes, so the order does not matter, and each writes the same bytes on every run and
in any working folder. What they read (the level descriptions, the hand-written Crashtest) is
always what lies beside the tools.

The second compares a folder so written with a content folder (the one beside the tools unless told
otherwise) and names, one line each, every generated file that differs byte for byte, that one of
them lacks, or that lingers in the content folder although no generator makes it any more; it
exits 1 when there is one. tests/cli/scenes_match_generators.sh runs both on a temporary folder."""
import filecmp
import fnmatch
import glob
import os
import subprocess
import sys

import level_list

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))

# What the generators own in a content folder, by path under it: every file that matches is made by
# one of them, and nothing else in the folder is.
GENERATED = [
    "resources/Models/Trains/*.glb",
    "resources/Models/Scenery/*.glb",
    "resources/Trainupgrade/Train*.json",
    "resources/Bogies/Bogie*.json",
    "scenes/Testtrack.json",
    "scenes/Junctiontest.json",
    "scenes/Cargotest.json",
    "scenes/Cargofaults.json",
    "scenes/Refereetest.json",
    "scenes/Menu.json",
    "menu.json",
    "scenes/Cardemo.json",
    "scenes/Level[0-9]*.json",
]


def commands(content):
    """The generator runs that together write every generated file into `content`, dearest first
    so that the cheap ones fill in beside them."""
    def run(script, *args):
        return [sys.executable, os.path.join(HERE, script), "--content", content] + list(args)

    levels = [path for _, path in level_list.descriptions()]
    return [run("make_levels.py", p) for p in reversed(levels)] + [
        run("models/scenery.py"),
        run("models/trains.py"),
        run("make_trains_and_testtrack.py"),
        run("make_junctiontest.py"),
        run("make_cargotest.py"),
        run("make_refereetest.py"),
        run("make_menu.py"),
        run("make_cardemo.py"),
    ]


def generate(content, jobs):
    """Runs every generator into `content`, `jobs` at a time; their output is shown only when one
    fails. Returns the exit code."""
    pending = commands(content)
    running, failed = [], []
    while pending or running:
        while pending and len(running) < jobs:
            cmd = pending.pop(0)
            running.append((cmd, subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                                  cwd=content)))
        cmd, proc = running.pop(0)
        out, _ = proc.communicate()
        if proc.returncode != 0:
            failed.append("%s failed (exit %d):\n%s" % (" ".join(os.path.relpath(c, HERE) if c.startswith(HERE) else c
                                                               for c in cmd[1:]), proc.returncode,
                                                     out.decode(errors="replace")))
    for f in failed:
        print(f, file=sys.stderr)
    return 1 if failed else 0


def owned(content):
    """The generated files present in a content folder, by path under it."""
    found = set()
    for pattern in GENERATED:
        for p in glob.glob(os.path.join(content, pattern)):
            found.add(os.path.relpath(p, content).replace(os.sep, "/"))
    return found


def compare(made, content):
    """One line for each generated file on which `made` (a folder the generators wrote) and the
    content folder disagree."""
    written = set()
    for top, _, files in os.walk(made):
        for f in files:
            written.add(os.path.relpath(os.path.join(top, f), made).replace(os.sep, "/"))
    problems = []
    for path in sorted(written):
        if not any(fnmatch.fnmatchcase(path, pattern) for pattern in GENERATED):
            problems.append("%s: written by a generator but not listed as generated in make_scenes.py" % path)
    present = owned(content)
    for path in sorted(written | present):
        if path not in present:
            problems.append("%s: made by its generator but missing from %s" % (path, content))
        elif path not in written:
            problems.append("%s: in %s but no generator makes it any more" % (path, content))
        elif not filecmp.cmp(os.path.join(made, path), os.path.join(content, path), shallow=False):
            problems.append("%s: differs from what its generator makes" % path)
    return problems


def option(args, name, default=None):
    if name not in args:
        return default
    at = args.index(name)
    if at + 1 >= len(args):
        sys.exit("make_scenes.py: %s needs a value" % name)
    value = args[at + 1]
    del args[at:at + 2]
    return value


def main(argv):
    args = argv[1:]
    made = option(args, "--compare")
    against = option(args, "--against", CONTENT)
    content = option(args, "--content", CONTENT)
    jobs = option(args, "--jobs", str(os.cpu_count() or 2))
    if args:
        sys.exit("make_scenes.py: unknown arguments %s" % " ".join(args))
    if made is not None:
        for folder in (made, against):
            if not os.path.isdir(folder):
                sys.exit("make_scenes.py: no folder %s" % folder)
        problems = compare(made, against)
        for p in problems:
            print(p)
        return 1 if problems else 0
    if not jobs.isdigit() or int(jobs) < 1:
        sys.exit("make_scenes.py: --jobs needs a whole number of 1 or more")
    os.makedirs(content, exist_ok=True)
    try:
        return generate(os.path.abspath(content), int(jobs))
    except level_list.LevelListError as e:
        print("make_scenes.py: %s" % e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
