"""A Merger teammate's line that has a clip in the shipped Merger voice is heard in the mix the game writes (SDL's
disk driver: raw 16-bit stereo at 48 kHz). The player's music and effects are at 0, so every sound in the mix is a
voice: the mix is silent until the Merger answers the player's "Thanks!" with "That's what teammates are for.",
then holds that clip's length of speech.

The game runs on the fixed step, as fast as the machine goes, while the mix is written in real time: the test ends
the game a few real seconds after the clip starts rather than after a count of frames, which a fast machine runs
through before the clip is over. The frame count stays as a bound, well before the Merger's next line with a clip.

A clip that loads more than a second after its line is kept for the next time rather than played late, so on a
very busy machine the one answer can go unheard: the game is then played once more."""
import array
import os
import signal
import subprocess
import sys
import tempfile
import threading

SWITCHES = ["-unattended", "-UseFixedTimeStep", "-BwAutoPlay", "-BwNoStartGate", "-ResX=160", "-ResY=90",
            "-BwTestQuickChat=1", "-ExitAfterFrames=2400"]
LINE = "LogBwCore: Juniper says: That's what teammates are for."
PLAYED = "LogBwAudio: AI voice: Merger_be473f32 ("
RATE = 48000
TRIES = 3
# Real seconds the game runs on once the clip has started: the clip's 1.7 s and some.
AFTER_CLIP = 3.0


def play(game, folder):
    saved = os.path.join(folder, "Saved")
    os.makedirs(os.path.join(saved, "Config"))
    with open(os.path.join(saved, "Config", "GameUserSettings.ini"), "w", encoding="utf-8") as ini:
        ini.write("[BwCore.Settings]\nMusicVolume=0\nEffectsVolume=0\n")
    mix = os.path.join(folder, "mix.raw")
    environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=mix)
    process = subprocess.Popen([game, "L_Meadow?Seed=2?AI=Merger", *SWITCHES, "-saveddir=" + saved],
                               env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    backstop = threading.Timer(600, process.kill)
    backstop.start()
    lines = []
    stopper = None
    for line in process.stdout:
        lines.append(line.rstrip("\n"))
        if stopper is None and line.startswith(PLAYED):
            stopper = threading.Timer(AFTER_CLIP, process.terminate)
            stopper.start()
    process.wait()
    backstop.cancel()
    if stopper:
        stopper.cancel()
    # Ended by the test once the clip had time to play: that is no failure of the game.
    returncode = 0 if stopper and process.returncode == -signal.SIGTERM else process.returncode
    samples = array.array("h")
    if os.path.exists(mix):
        with open(mix, "rb") as raw:
            data = raw.read()
        samples.frombytes(data[:len(data) - len(data) % 4])
    return returncode, lines, samples[0::2]


def heard_seconds(left):
    """Where the first sound starts and how many tenths of a second hold sound, in seconds."""
    tenth = RATE // 10
    loud = [start for start in range(0, len(left), tenth) if any(left[start:start + tenth])]
    return (loud[0] / RATE if loud else None), len(loud) / 10.0


def main():
    game = sys.argv[1]
    for attempt in range(1, TRIES + 1):
        with tempfile.TemporaryDirectory() as folder:
            returncode, lines, left = play(game, folder)
        if returncode != 0:
            print("The game ended with exit code %d:\n%s" % (returncode, "\n".join(lines[-20:])))
            return 1
        if LINE not in lines:
            print("The Merger never said its line:\n" + "\n".join(line for line in lines if "says" in line))
            return 1
        played = [line for line in lines if line.startswith(PLAYED)]
        if not played:
            print("Try %d: the clip of the line wasn't played (it loaded late)." % attempt)
            continue
        start, seconds = heard_seconds(left)
        if start is None:
            print("The clip was played (%s) but the mix is silent." % played[0])
            return 1
        if not 1.0 <= seconds <= 2.5:
            print("The mix holds %.1f s of sound, not the clip's 1.7 s." % seconds)
            return 1
        print("Played (\"%s\"), heard in the mix from %.1f s for %.1f s." % (played[0], start, seconds))
        return 0
    print("The Merger's clip went unheard in %d games." % TRIES)
    return 1


if __name__ == "__main__":
    sys.exit(main())
