"""The tutor in headless quick games of L_Meadow on one temp profile: the first game, with no AI teammates, shows
its lessons in order as field notes and its two notes; the second shows none of them again; a third started with
-BwForgetLessons empties the profile's list and shows them again. A game with an explaining AI teammate (the
Tutor kind) has it say the lessons."""
import os
import subprocess
import sys
import tempfile

LESSONS = [
    "LogBwCore: Field note FirstTower: Pick a tower from the bar, then click beside the road.",
    "LogBwCore: Field note BankedGold: You're holding ",
    "LogBwCore: Field note FieldNote.BossNext.",
    "LogBwCore: Field note FieldNote.LifeLost.",
]
TUTOR = "LogBwCore: Tutor lesson FirstTower: Pick a tower from the bar"
FORGOTTEN = "LogBwCore: Tutor: the profile's lessons are forgotten."
WON = "LogBwCore: Match won on wave 10"


# Tougher enemies than the shipped ones, so that the automatic player's won game surely lets one through before its
# end and its life-lost note has a game left to show in, however the towers' numbers move.
TOUGHER = "-BwEnemyHealthScale=1.5"


def play(game, saved, address, *switches):
    result = subprocess.run([game, address, "-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwAutoPlay",
                             "-BwQuitOnEnd", "-ExitAfterFrames=60000", TOUGHER, "-saveddir=" + saved, *switches],
                            capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        raise RuntimeError("The game ended with exit code %d:\n%s" % (result.returncode,
                                                                      "\n".join(result.stdout.splitlines()[-20:])))
    return result.stdout.splitlines()


def tutor_lines(lines):
    return [line for line in lines if line.startswith(("LogBwCore: Field note", "LogBwCore: Tutor"))]


def in_order(lines, expected):
    found = [next((i for i, line in enumerate(lines) if line.startswith(want)), -1) for want in expected]
    return -1 not in found and found == sorted(found)


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as saved:
        first = play(game, saved, "L_Meadow")
        second = play(game, saved, "L_Meadow")
        third = play(game, saved, "L_Meadow", "-BwForgetLessons")
    with tempfile.TemporaryDirectory() as saved:
        taught = play(game, saved, "L_Meadow?AI=Tutor")
    if not in_order(tutor_lines(first), LESSONS) or not any(line.startswith(WON) for line in first):
        print("The first game's tutor lines:\n%s" % "\n".join(tutor_lines(first)))
        return 1
    if tutor_lines(second):
        print("The second game showed again:\n%s" % "\n".join(tutor_lines(second)))
        return 1
    if not in_order(tutor_lines(third), [FORGOTTEN] + LESSONS):
        print("The game that forgets the lessons:\n%s" % "\n".join(tutor_lines(third)))
        return 1
    if not any(line.startswith(TUTOR) for line in taught) or any(line.startswith("LogBwCore: Field note")
                                                                  for line in taught):
        print("The game with the Tutor teammate:\n%s" % "\n".join(tutor_lines(taught)))
        return 1
    print("\n".join(tutor_lines(first) + ["(second game: none)"] + tutor_lines(third) + tutor_lines(taught)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
