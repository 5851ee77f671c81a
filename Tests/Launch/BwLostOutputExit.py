"""A batch run that lost what it was run to write fails: a quick game whose balance-log folder or save folder is a
file ends with exit code 4, and its last line names what was lost. The same game with room to write ends with 0,
and one a player watches (no -unattended) keeps 0 with the line as a warning."""
import os
import subprocess
import sys
import tempfile

GAME = ["L_Meadow", "-nullrhi", "-UseFixedTimeStep", "-BwAutoPlay", "-BwQuitOnEnd"]
# (name, folder made a file, -unattended, the exit code, what the last line holds)
CASES = (
    ("the balance log's folder is a file", "BalanceLogs", True, 4,
     "LogCore: Error: This run lost what it was to write: the balance log "),
    ("the save folder is a file", "SaveGames", True, 4,
     "LogCore: Error: This run lost what it was to write: the save slot "),
    ("a player's game", "SaveGames", False, 0, "LogCore: Warning: This run lost what it was to write: the save slot "),
    ("room to write", None, True, 0, None),
)


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        for index, (name, blocked, unattended, code, last) in enumerate(CASES):
            saved = os.path.join(work, str(index))
            os.makedirs(saved)
            if blocked:
                open(os.path.join(saved, blocked), "w").close()
            switches = GAME + (["-unattended"] if unattended else []) + ["-saveddir=" + saved]
            result = subprocess.run([game, *switches], capture_output=True, text=True, timeout=300)
            lines = [line for line in result.stdout.splitlines() if line.strip()]
            if "Match won on wave 10" not in result.stdout:
                print("%s: the game wasn't played out (exit code %d):\n%s" % (name, result.returncode,
                                                                           "\n".join(lines[-10:])))
                return 1
            lost = [line for line in lines if "This run lost what it was to write" in line]
            if result.returncode != code or (last and not lines[-1].startswith(last)) or (not last and lost):
                print("%s: exit code %d (%d wanted), and the last lines:\n%s" % (name, result.returncode, code,
                                                                              "\n".join(lines[-5:])))
                return 1
    print("A batch run that couldn't write its balance log or saves ends with 4 and says so last.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
