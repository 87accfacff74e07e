#!/usr/bin/env python3
"""Plays levels by hand in a real window: under Xvfb, /work/shared/tools/xdrive
(or $XDRIVE) opens the game on the start screen with the level unlocked, clicks
Play, and then clicks the play field at the wall-clock moments of the level's
robust run from tests/data/level_solutions.json, as a player with a good sense
of rhythm would. It reports how many tries clear, and lays each try's reversals
(from the game's log) beside the plan.

    tools/window_play.py [--tries N] [--out DIR] [--solutions FILE]
                         [--game build/corsavo] LevelNNN ...

A first, untapped run of each level measures when play begins after the click
on Play (the camera's opening wait and glide); the first try clicks from there
on, and each later try from when play began in the try before it.
Screenshots: OUTDIR/LevelNNN/tryK/clear.png, taken just after the planned end.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
XDRIVE = os.environ.get("XDRIVE", "/work/shared/tools/xdrive")
PLAY_BUTTON = (640, 580)  # the start screen's Play at 1280x720
PLAY_FIELD = (640, 400)   # the water below the top bar
START_SECONDS = 4.0       # the start screen is up by then
# xdrive's click: the cursor moves, 0.05 s later the button goes down, 0.08 s
# later up. Measured under Xvfb with xdotool's own start-up: the press comes
# about this long after the step begins, and the step lasts about this long.
PRESS_AFTER = 0.09
CLICK_SECONDS = 0.145


def wrapper(out, level_index, game):
    """A launcher that records the wall clock of the game's start."""
    path = os.path.join(out, "launch.sh")
    prefs = []
    for i in range(level_index):
        prefs += ["--pref-int", f"levelstatistics/{i:03d}/besttime=1000"]
    for i in range(24):
        prefs += ["--pref", f"settings/tutorialseen/{i:03d}=yes"]
    with open(path, "w") as f:
        f.write("#!/bin/sh\n")
        f.write(f"date +%s%3N > '{out}/launch'\n")
        f.write("exec " + " ".join([f"'{game}'", "--data-dir", f"'{out}/data'", "--level-report"] +
                                   [f"'{p}'" for p in prefs]) + "\n")
    os.chmod(path, 0o755)
    return path


def run(out, level_index, game, steps):
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(os.path.join(out, "data"))
    launcher = wrapper(out, level_index, game)
    subprocess.run([XDRIVE, out, "--", launcher], input="\n".join(steps) + "\n", text=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(os.path.join(out, "launch")) as f:
        launch = int(f.read().strip())
    log = open(os.path.join(out, "data", "corsavo.log")).read()
    report = open(os.path.join(out, "program.log")).read()
    began = re.search(r"level play began at wall clock (\d+)", log)
    reversals = [int(m.group(1)) for m in re.finditer(r"reversal at stopwatch (\d+) ms", log)]
    result = re.search(r"(Level\d{3}): (\w+) in (\d+) ms", report)
    return {"launch": launch, "began": int(began.group(1)) if began else None, "reversals": reversals,
            "end": result.group(2) if result else "none", "milliseconds": int(result.group(3)) if result else 0}


def clicks(start, taps, end):
    """xdrive steps: click Play, then press the play field `start` + tap seconds after step 0."""
    steps = [f"sleep {START_SECONDS}", f"click {PLAY_BUTTON[0]} {PLAY_BUTTON[1]}"]
    cursor = START_SECONDS + CLICK_SECONDS
    for t in taps:
        wait = start + t - PRESS_AFTER - cursor
        if wait < 0:
            raise ValueError(f"taps {taps} are closer than one click lasts")
        steps += [f"sleep {wait:.3f}", f"click {PLAY_FIELD[0]} {PLAY_FIELD[1]}"]
        cursor += wait + CLICK_SECONDS
    # The game stops half a second after the end; the picture comes just before.
    steps += [f"sleep {max(0.0, start + end + 0.2 - cursor):.3f}", "shot clear", "sleep 2"]
    return steps


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tries", type=int, default=5)
    parser.add_argument("--out", default="/tmp/window_play")
    parser.add_argument("--solutions", default=os.path.join(ROOT, "tests", "data", "level_solutions.json"))
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "corsavo"))
    parser.add_argument("levels", nargs="+")
    args = parser.parse_args(argv)
    solutions = json.load(open(args.solutions))
    total = 0
    for level in args.levels:
        if not re.fullmatch(r"Level\d{3}", level) or level not in solutions or "robustRun" not in solutions[level]:
            print(f"{level}: no robust run in {args.solutions}", file=sys.stderr)
            return 2
        index = int(level[5:])
        robust = solutions[level]["robustRun"]
        taps, planned = robust["taps"], robust["milliseconds"]
        out = os.path.join(args.out, level)
        calibration = run(os.path.join(out, "opening"), index, args.game,
                          [f"sleep {START_SECONDS}", f"click {PLAY_BUTTON[0]} {PLAY_BUTTON[1]}", "sleep 8"])
        if calibration["began"] is None:
            print(f"{level}: play never began in the opening run", file=sys.stderr)
            return 1
        start = (calibration["began"] - calibration["launch"]) / 1000
        cleared = 0
        offsets = []
        for k in range(args.tries):
            result = run(os.path.join(out, f"try{k + 1}"), index, args.game, clicks(start, taps, planned / 1000))
            ok = result["end"] == "LevelClear"
            cleared += ok
            # Where the reversals landed on the stopwatch against the plan (a
            # headless tap at t turns the boat in the frame after, at about t + 17 ms).
            landed = [r - round(t * 1000) - 17 for r, t in zip(result["reversals"], taps)]
            offsets += landed
            began = (result["began"] - result["launch"]) / 1000 if result["began"] else float("nan")
            print(f"{level} try {k + 1}: {result['end']} in {result['milliseconds']} ms "
                  f"(planned {planned}); play began {began:.3f} s after launch (expected {start:.3f}); "
                  f"reversals at {result['reversals']} ms, off the plan by {landed} ms")
            sys.stdout.flush()
            # The next try expects play to begin when it began in this one: the
            # machine's load changes how long the start takes.
            if result["began"]:
                start = began
        total += cleared
        spread = f"{statistics.mean(offsets):+.0f} ms on average, {min(offsets):+d} to {max(offsets):+d}" \
            if offsets else "no taps"
        print(f"{level}: {cleared} of {args.tries} tries clear; taps {taps}; reversals off the plan by {spread}; "
              f"headless, {robust['tolerance'] * 100:.1f} % of replays with taps up to 0.1 s off clear")
        sys.stdout.flush()
    print(f"all: {total} of {args.tries * len(args.levels)} tries clear")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
