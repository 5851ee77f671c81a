"""Hostile and broken level files are refused with a clear line, never a crash or a hang.

Each case is a level written into a project folder of its own (the shipped config and data linked in), played
headless with the game: it must exit on its own in time, with the refusal it is expected to give.
Usage: BwHostileLevels.py <Brambleward> <work folder>
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TIME_LIMIT = 120


def path(points, name="Path", lane=0, **properties):
    return {"Class": "/Script/BwCore.BwEnemyPath", "Name": name, "Properties": {"LaneIndex": lane, **properties},
            "Components": {"Spline": {"SplinePoints": [{"Position": {"X": x, "Y": y, "Z": 0}} for x, y in points]}}}


GROUND = {"Class": "/Script/Engine.StaticMeshActor", "Name": "Ground", "Transform": {"Scale": [100, 100, 1]},
          "Components": {"StaticMeshComponent0": {"StaticMesh": "/Engine/BasicShapes/Plane.Plane"}}}
GOOD_PATH = path([(-4000, 0), (4000, 0)], name="GoodPath")


def level(*actors):
    return json.dumps({"Actors": list(actors)})


def spline_of(count):
    """A level whose path has that many points, written without building the whole list in memory."""
    def write(handle):
        handle.write('{"Actors": [{"Class": "/Script/BwCore.BwEnemyPath", "Components": {"Spline": '
                     '{"SplinePoints": [')
        point = '{"Position": {"X": 1}},'
        chunk = point * 10000
        for _ in range(count // 10000):
            handle.write(chunk)
        handle.write('{"Position": {"X": 2}}]}}}]}')
    return write


LOST_AT_ONCE = r"LogBwCore: Match lost on wave 0 with"
NO_WAY = r"This level has no ABwEnemyPath and no ABwMapLayout, so no enemies can spawn\."
# Name, level text (or writer), exit code, the lines expected in order.
CASES = [
    ("MissingClass", level(GROUND, {"Name": "Nameless"}), 1,
     [r'Couldn\'t load the map /Game/Maps/L_MissingClass .*Actors\[1\]: it names no "Class"']),
    ("MissingActors", json.dumps({"WorldSettings": {}}), 1, [r'no map called "L_MissingActors" is in the Content']),
    ("PathWithoutPoints", level(GROUND, {"Class": "/Script/BwCore.BwEnemyPath", "Name": "Bare"}), 0,
     [r"The enemy path Bare is left out: it has 0 spline points, and a path needs two at least\.", NO_WAY,
      LOST_AT_ONCE]),
    ("OnePointPath", level(GROUND, path([(0, 0)], name="Dot")), 0,
     [r"The enemy path Dot is left out: it has 1 spline points", NO_WAY, LOST_AT_ONCE]),
    ("OneBrokenLaneOfTwo", level(GROUND, GOOD_PATH, path([(0, 0)], name="Dot", lane=1)), 0,
     [r"The enemy path Dot is left out", r"LogLaunch: 300 frames have run"]),
    ("TenMillionPoints", spline_of(10000000), 1,
     [r"Couldn't load the map .*: the file is [0-9]+ bytes, more than the [0-9]+ a content file may have"]),
    ("AMillionPoints", spline_of(1000000), 0,
     [r"left out: it has 1000001 spline points, more than the 1000 a path may have", NO_WAY, LOST_AT_ONCE]),
    ("UnknownClass", level(GROUND, {"Class": "/Script/BwCore.BwNoSuchActor"}), 1,
     [r"no class is called /Script/BwCore\.BwNoSuchActor"]),
    ("NaNLiteral", level(GROUND).replace('"Scale": [100, 100, 1]', '"Scale": [NaN, 100, 1]'), 1,
     [r"Couldn't load the map .*Expected a value"]),
    ("NaNPathPoint", level(GROUND, path([("nan", 0), (1000, 0)], name="Ghost")), 0,
     [r"The enemy path Ghost is left out: its spline point 0 lies at no finite place\.", LOST_AT_ONCE]),
    ("NaNPlace", level(GROUND, {"Class": "/Script/Engine.PlayerStart", "Transform": {"Location": ["nan", 0, 0]}}), 1,
     [r'Couldn\'t load the map .*"Location" is not a list of three numbers']),
    ("FarPathPoint", level(GROUND, path([(-1e300, 0), (1000, 0)], name="Far")), 0,
     [r"The enemy path Far is left out: it is inf long", LOST_AT_ONCE]),
    ("NaNArena", level(GROUND, {"Class": "/Script/BwCore.BwMapLayout", "Name": "Arena",
                                "Properties": {"MapType": "Chaos", "ArenaRadius": "nan"}}), 0,
     [r"The map layout Arena lays out no ground: its ArenaRadius nan is not between 0 and",
      r"This level's map layout has no ground to walk", LOST_AT_ONCE]),
    ("EndlessArena", level(GROUND, {"Class": "/Script/BwCore.BwMapLayout", "Name": "Arena",
                                    "Properties": {"MapType": "Chaos", "ArenaRadius": 400000, "CellSize": 1,
                                                   "NumRimArrows": 2000000000}}), 0,
     [r"Arena: 2000000000 rim arrows are asked for; it shows 360\.", r"asks for a ground grid of", LOST_AT_ONCE]),
    ("OpenPathWithoutCorridor", level(GROUND, {"Class": "/Script/BwCore.BwMapLayout",
                                               "Properties": {"MapType": "OpenPath"}}), 0,
     [r"This level's map layout has no ground to walk \(Open path needs an ABwEnemyPath\)\.", LOST_AT_ONCE]),
    ("CountlessArrows", level(GROUND, path([(-4000, 0), (4000, 0)], name="Arrows", NumStartArrows=2000000000)), 0,
     [r"Arrows: 2000000000 start arrows are asked for; it shows 64\.", r"LogLaunch: 300 frames have run"]),
]


def make_project(work):
    project = os.path.join(work, "Project")
    os.makedirs(os.path.join(project, "Content", "Maps"))
    os.symlink(os.path.join(SOURCE, "Config"), os.path.join(project, "Config"))
    os.symlink(os.path.join(SOURCE, "Content", "Data"), os.path.join(project, "Content", "Data"))
    return project


def run_case(game, work, project, name, text, code, expected):
    level_file = os.path.join(project, "Content", "Maps", f"L_{name}.json")
    with open(level_file, "w", encoding="utf-8") as handle:
        if callable(text):
            text(handle)
        else:
            handle.write(text)
    started = time.monotonic()
    try:
        result = subprocess.run([game, f"L_{name}?Seed=1", "-nullrhi", "-unattended", "-UseFixedTimeStep",
                                 "-BwQuitOnEnd", "-ExitAfterFrames=300", f"-projectdir={project}",
                                 f"-saveddir={os.path.join(work, 'Saved', name)}"],
                                capture_output=True, text=True, errors="replace", timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        return f"{name}: still running after {TIME_LIMIT} s"
    finally:
        os.remove(level_file)
    log = result.stdout + result.stderr
    if result.returncode != code:
        return f"{name}: exit code {result.returncode}, not {code}\n{log[-3000:]}"
    position = 0
    for line in expected:
        found = re.compile(line).search(log, position)
        if not found:
            return f"{name}: no line matching {line!r} (in order)\n{log[-3000:]}"
        position = found.end()
    print(f"{name}: refused as expected in {time.monotonic() - started:.1f} s")
    return None


def main():
    game, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    project = make_project(work)
    failures = [failure for case in CASES if (failure := run_case(game, work, project, *case))]
    for failure in failures:
        print(failure)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
