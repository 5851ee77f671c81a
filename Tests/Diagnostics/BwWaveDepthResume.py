"""Wave depth on the match clock: a quick game stopped at a resume point and taken up again writes the same wave
depth figures (and every other record of the balance log, the process's clock and measurements aside) as the game
never stopped. The world's clock starts again at 0 in the resumed process; the match clock carries on, so the
passes fall at the same moments in both. The games are ones whose figures parted when the passes followed the
world's clock (L_Meadow seed 7 at wave 5: a mean death of 0.31 against 0.30)."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Match"))
from BwGameModeResumePoints import SWITCHES, balance_records  # noqa: E402  the records as the resume test reads them

# (seed, wave stopped at)
GAMES = ((7, 5), (7, 8), (4, 3))


def play(game, seed, folder, *extra):
    result = subprocess.run([game, "L_Meadow?Seed=%d" % seed, *SWITCHES, *extra, "-saveddir=" + folder],
                            capture_output=True, text=True, timeout=300)
    return result.returncode, result.stdout


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        unbroken = {}
        for seed, wave in GAMES:
            if seed not in unbroken:
                folder = os.path.join(work, "unbroken%d" % seed)
                code, output = play(game, seed, folder)
                unbroken[seed] = balance_records(folder)
                if code != 0 or not any(record.get("depth") for record in unbroken[seed]):
                    print("The unbroken game of seed %d ended with exit code %d and no wave depth:\n%s"
                          % (seed, code, output[-2000:]))
                    return 1
            folder = os.path.join(work, "seed%d-wave%d" % (seed, wave))
            point = folder + ".res"
            code, output = play(game, seed, folder, "-BwResumeSave=" + point, "-BwResumeStopAt=%d" % wave)
            if code != 0 or ("Stopped for resume at wave %d." % wave) not in output:
                print("Seed %d didn't stop at wave %d (exit code %d):\n%s" % (seed, wave, code, output[-2000:]))
                return 1
            code, output = play(game, seed, folder, "-BwResumeFrom=" + point)
            if code != 0 or ("Resumed at wave %d from" % wave) not in output:
                print("Seed %d didn't resume at wave %d (exit code %d):\n%s" % (seed, wave, code, output[-2000:]))
                return 1
            resumed = balance_records(folder)
            if resumed != unbroken[seed]:
                for one, other in zip(unbroken[seed], resumed):
                    if one != other:
                        print("Seed %d resumed at wave %d: the balance logs part at\n  %s\n  %s"
                              % (seed, wave, one, other))
                        break
                print("The balance logs hold %d and %d records." % (len(unbroken[seed]), len(resumed)))
                return 1
    print("Resumed games %s wrote the unbroken games' balance logs, wave depth included." % (GAMES,))
    return 0


if __name__ == "__main__":
    sys.exit(main())
