"""The new-best moment in played games: a quick game held at wave 3 is recorded as left with its score; a second
game of the same kind in the same saved folder, played to its end, passes that score and notes the NewBest moment
once, naming the best it passed."""
import re
import subprocess
import sys
import tempfile

SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwAutoPlay", "-ExitAfterFrames=60000"]


def play(game, saved, *extra):
    result = subprocess.run([game, "L_Meadow?Seed=1", *SWITCHES, *extra, "-saveddir=" + saved],
                            capture_output=True, text=True, timeout=600)
    lines = [line for line in result.stdout.splitlines() if line.startswith("LogBwCore:")]
    return result.returncode, lines


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as saved:
        code, first = play(game, saved, "-BwEndAtWave=3")
        left = [re.search(r"Match recorded as left: score (\d+)", line) for line in first]
        left = [match for match in left if match]
        if code != 0 or len(left) != 1:
            print("The game held at wave 3 wasn't recorded once as left.\n" + "\n".join(first[-15:]))
            return 1
        best = int(left[0].group(1))
        if any("NewBest" in line for line in first):
            print("A kind of game never played before noted a new best.")
            return 1
        code, second = play(game, saved, "-BwQuitOnEnd")
        news = [line for line in second if "Moment: NewBest" in line]
        if code != 0 or not any("Match won on wave 10" in line for line in second):
            print("The second game wasn't won.\n" + "\n".join(second[-15:]))
            return 1
        if len(news) != 1 or not re.search(r"Moment: NewBest wave \d+, past %d\.$" % best, news[0]):
            print("The second game didn't note passing the best of %d once: %s" % (best, news))
            return 1
    print("The second game passed the first one's best: %s" % news[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
