"""A crew of four AI kinds plays a watched quick game headless at the fixed step, on each level named after the game,
and wins it: its log shows the crew building, upgrading, saving, merging, choosing a signature plan and carrying out
a team project. One row a level: the result, the wave and lives it ended on, the merges made, the team projects
started and merged, and the signature towers made.

    BwAICrewGame.py GAME LEVEL... [-- SWITCH...]"""
import os
import re
import subprocess
import sys
import tempfile

CREW = "?Watch?Mode=Quick?AI=Merger,Builder,Economist,Support"
SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwQuitOnEnd", "-ExitAfterFrames=60000"]
KINDS = "(Merger|Builder|Economist|Support)"
END = re.compile(r"^LogBwCore: Match (won|lost) on wave ([0-9]+) with ([0-9]+) lives")
# What the crew must be seen doing, each by the line the game logs for it.
DEEDS = [
    ("building", re.compile(r"^LogBwCore: %s \(%s\): build a " % (KINDS, KINDS))),
    ("upgrading", re.compile(r"^LogBwCore: %s \(%s\): upgrade its " % (KINDS, KINDS))),
    ("saving", re.compile(r"^LogBwCore: %s \(%s\) saves up to " % (KINDS, KINDS))),
    ("merging", re.compile(r"^LogBwCore: %s merged .* into |^LogBwCore: %s \(%s\) fed [0-9]+ " % (KINDS, KINDS, KINDS))),
    ("choosing a signature plan", re.compile(r"^LogBwCore: %s \(%s\) goes for " % (KINDS, KINDS))),
    ("starting a team project", re.compile(r"^LogBwCore: AI team project: ")),
    ("carrying out a team project", re.compile(r"^LogBwCore: AI team project \(.*\) is over: merged\.")),
]
MADE = re.compile(r"^LogBwCore: %s \(%s\) has made its " % (KINDS, KINDS))


def play(game, folder, level, extra):
    result = subprocess.run([game, level + CREW, *SWITCHES, *extra, "-saveddir=" + folder], capture_output=True,
                            text=True, timeout=600)
    if result.returncode != 0:
        return None, "%s ended with exit code %d" % (level, result.returncode)
    return [line for line in result.stdout.splitlines() if line.startswith("LogBwCore")], ""


def count(lines, pattern):
    return sum(1 for line in lines if pattern.search(line))


def judge(lines, level):
    """The level's row and what the crew failed to do there."""
    ends = [END.search(line) for line in lines if END.search(line)]
    if not ends:
        return "%-14s never ended" % level, ["the game never ended"]
    result, wave, lives = ends[0].groups()
    done = {name: count(lines, pattern) for name, pattern in DEEDS}
    row = "%-14s %-4s wave %2s  %2s lives  %2d merges  %d/%d projects  %d signatures" % (
        level, result, wave, lives, done["merging"], done["starting a team project"],
        done["carrying out a team project"], count(lines, MADE))
    missing = [] if result == "won" else ["the quick game was lost"]
    missing += ["no %s" % name for name, seen in done.items() if not seen]
    return row, missing


def main():
    args = sys.argv[1:]
    extra = args[args.index("--") + 1:] if "--" in args else []
    game, levels = args[0], args[1:args.index("--")] if "--" in args else args[1:]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for level in levels:
            lines, trouble = play(game, os.path.join(work, level), level, extra)
            row, missing = (level, [trouble]) if lines is None else judge(lines, level)
            print(row)
            failures += ["%s: %s" % (level, what) for what in missing]
    if failures:
        print("\n".join(failures))
        sys.exit(1)


main()
