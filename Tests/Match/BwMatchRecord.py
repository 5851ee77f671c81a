"""The records of a finished match: a quick game played to its end by the automatic player (asked to count skill
points and achievements) writes the best score, the score ledger and the profile into a fresh saved folder, each
with its checksum sidecar, logs its record and the crew's lines, and earns the quick-game win into the profile. A
game in which the automatic player plays the host's own seat and merges keeps the combo it made in the profile.
Played in a theme, its score record on the scoreboard names the theme."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
import BwTestThemes  # noqa: E402

SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwAutoPlay", "-BwAwardSkillPoints", "-BwAchievementTest",
            "-BwQuitOnEnd", "-ExitAfterFrames=60000"]
SLOTS = ("BwBestScores", "BwScoreLedger", "BwPlayerProfile")
MOOR = BwTestThemes.theme_path("TestMoor")


def themed_record(game):
    """None when a game played in the test moor's theme keeps "Misty Moor" in its score record, else why not."""
    with tempfile.TemporaryDirectory() as saved:
        BwTestThemes.install(saved)
        result = subprocess.run([game, "L_Meadow?Seed=1", *SWITCHES, "-BwTheme=" + MOOR, "-saveddir=" + saved],
                                capture_output=True, text=True, timeout=600)
        if result.returncode != 0 or "LogBwCore: Active theme: " + MOOR not in result.stdout:
            return "The themed game ended with exit code %d or without its theme." % result.returncode
        with open(os.path.join(saved, "SaveGames", "BwBestScores.sav"), "rb") as file:
            scores = file.read()
        # The record's Theme field, saved as its name, its type and the text.
        if b"Theme" not in scores or b"Misty Moor" not in scores:
            return "The themed game's score record doesn't name the theme Misty Moor."
    return None


MERGING = ["-BwBotAsHost", "-BwAutoMerge", "-BwBotNoLevels", "-BwBotTowers=3"]


def combo_kept(game):
    """Plays the merging game into a fresh folder; a text that says what went wrong, or None."""
    with tempfile.TemporaryDirectory() as saved:
        result = subprocess.run([game, "L_Meadow?Seed=1", *SWITCHES, *MERGING, "-saveddir=" + saved],
                                capture_output=True, text=True, timeout=600)
        made = re.search(r"LogBwCore: Combos: made (\S+) \(", result.stdout)
        if result.returncode != 0 or not made:
            return "The merging game made no combo.\n" + result.stdout[-2000:]
        with open(os.path.join(saved, "SaveGames", "BwPlayerProfile.sav"), "rb") as file:
            if made.group(1).encode() not in file.read():
                return "The combo %s didn't reach the profile." % made.group(1)
        crew = re.search(r"LogBwCore: Crew: (\S+):  [0-9,]+ damage  \|  [1-9]", result.stdout)
        if not crew:
            return "The host's own towers didn't show in its crew line."
    return None


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as saved:
        result = subprocess.run([game, "L_Meadow?Seed=1", *SWITCHES, "-saveddir=" + saved], capture_output=True,
                                text=True, timeout=600)
        lines = [line for line in result.stdout.splitlines() if line.startswith("LogBwCore:")]
        tail = "\n".join(lines[-15:])
        if result.returncode != 0:
            print("The game ended with exit code %d.\n%s" % (result.returncode, tail))
            return 1
        recorded = [line for line in lines if "Match recorded: score" in line]
        if len(recorded) != 1 or not any(line.startswith("LogBwCore: Skill points: ") for line in lines):
            print("The finished match wasn't recorded once with its skill points.\n" + tail)
            return 1
        folder = os.path.join(saved, "SaveGames")
        for slot in SLOTS:
            for name in (slot + ".sav", slot + ".sav.sum"):
                path = os.path.join(folder, name)
                if not os.path.isfile(path) or os.path.getsize(path) == 0:
                    print("%s wasn't written; the folder holds %s.\n%s" % (name, sorted(os.listdir(folder)), tail))
                    return 1
        with open(os.path.join(folder, "BwBestScores.sav"), "rb") as file:
            if b"L_Meadow" not in file.read():
                print("The best scores don't name the match's kind of game.")
                return 1
        with open(os.path.join(folder, "BwPlayerProfile.sav"), "rb") as file:
            profile = file.read()
        if "LogBwCore: Achievement earned: WinQuick (+2 skill points)." not in lines or b"WinQuick" not in profile:
            print("The won quick game's achievement didn't reach the profile.\n" + tail)
            return 1
        if not any(line.startswith("LogBwCore: Crew: ") for line in lines):
            print("The finished match's crew lines weren't logged.\n" + tail)
            return 1
    for problem in (themed_record(game), combo_kept(game)):
        if problem:
            print(problem)
            return 1
    print("The match was recorded: %s" % recorded[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
