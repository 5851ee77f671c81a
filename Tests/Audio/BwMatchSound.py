"""A drawn match sounds as the player's settings say, measured in the mix the game writes (SDL's disk driver: raw
16-bit stereo at 48 kHz). The test theme (Tests/Theme/Fixtures/BwTestThemes/Content/DA_Theme_TestSound.json) gives each music key a
looping sine of its own at a quarter of full scale ("Music.Build" 220 Hz, "Music.Wave" 330 Hz, ...) and the
towers a short 1320 Hz fire tone, so each part of the mix is found by its pitch.

Five short games are played side by side, each with a saved folder of its own:
- the player's defaults: the build music is heard at the default music volume 0.5, 0.125 of full scale;
- a saved music volume of 1: the same music at twice the level, 0.25 of full scale;
- -BwMute, and a saved master volume of 0: the music starts (its line is logged) but every sample written is 0;
- a game on the fixed time step into its first waves: the towers' fire is heard.
"""
import array
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
import BwTestThemes  # noqa: E402

THEME = "-BwTheme=" + BwTestThemes.theme_path("TestSound")
# Real time, to 120 frames a second: about six seconds of the build phase (the first wave comes after 20 s).
REAL_TIME = ["-unattended", "-BwAutoPlay", "-BwNoStartGate", "-ResX=320", "-ResY=180", "-ExitAfterFrames=720"]
# As fast as it draws: into the second wave, with the towers firing.
FIXED_STEP = ["-unattended", "-UseFixedTimeStep", "-BwAutoPlay", "-BwNoStartGate", "-ResX=320", "-ResY=180",
              "-ExitAfterFrames=2400"]
RATE = 48000
FULL_SCALE = 32767.0
BUILD_TONE = 220.0
FIRE_TONE = 1320.0
BUILD_STARTED = "LogBwAudio: Music: Music.Build (S_TestMusicBuild) from 0.0 s."
# The music fades in over 1.5 s of the mix; it is measured on a window near the end, clear of the last block.
FADE_SECONDS = 1.5
WINDOW_SECONDS = 0.4
END_MARGIN_SECONDS = 0.1

# Each game: its switches and the player settings saved before it starts.
GAMES = {
    "defaults": (REAL_TIME, {}),
    "music at 1": (REAL_TIME, {"MusicVolume": "1.0"}),
    "-BwMute": (REAL_TIME + ["-BwMute"], {}),
    "master at 0": (REAL_TIME, {"MasterVolume": "0"}),
    "towers firing": (FIXED_STEP, {}),
}


def start(game, folder, switches, settings):
    saved = os.path.join(folder, "Saved")
    os.makedirs(os.path.join(saved, "Config"))
    BwTestThemes.install(saved)
    if settings:
        with open(os.path.join(saved, "Config", "GameUserSettings.ini"), "w", encoding="utf-8") as ini:
            ini.write("[BwCore.Settings]\n" + "".join("%s=%s\n" % item for item in settings.items()))
    environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="disk",
                       SDL_DISKAUDIOFILE=os.path.join(folder, "mix.raw"))
    command = [game, "L_Meadow?Seed=1", *switches, THEME, "-saveddir=" + saved]
    return subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def left_channel(folder):
    samples = array.array("h")
    with open(os.path.join(folder, "mix.raw"), "rb") as mix:
        samples.frombytes(mix.read())
    return samples[0::2]


def tone(samples, frequency):
    """The amplitude of a sine of that frequency in the samples (Goertzel)."""
    coefficient = 2.0 * math.cos(2.0 * math.pi * frequency / RATE)
    previous = before = 0.0
    for sample in samples:
        previous, before = sample + coefficient * previous - before, previous
    power = previous * previous + before * before - coefficient * previous * before
    return 2.0 * math.sqrt(max(power, 0.0)) / len(samples)


def music_level(samples):
    """The build music's level in a window near the end, as a share of full scale; None when too little was
    written for the fade-in to be over."""
    end = len(samples) - int(END_MARGIN_SECONDS * RATE)
    begin = end - int(WINDOW_SECONDS * RATE)
    if begin < int((FADE_SECONDS + 0.1) * RATE):
        return None
    return tone(samples[begin:end], BUILD_TONE) / FULL_SCALE


def loudest_fire(samples):
    """The fire tone's loudest quarter second as a share of full scale; sounds vary their pitch by up to 5%."""
    window = RATE // 4
    loudest = 0.0
    for begin in range(0, len(samples) - window + 1, window):
        piece = samples[begin:begin + window]
        loudest = max(loudest, max(tone(piece, FIRE_TONE * step / 100.0) for step in range(95, 106)))
    return loudest / FULL_SCALE


def main():
    game = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        folders = {name: os.path.join(work, "game%d" % index) for index, name in enumerate(GAMES)}
        running = {name: start(game, folders[name], *GAMES[name]) for name in GAMES}
        logs = {}
        for name, process in running.items():
            output, _ = process.communicate(timeout=240)
            logs[name] = output.splitlines()
            if process.returncode != 0:
                failures.append("%s: the game ended with exit code %d" % (name, process.returncode))
        if failures:
            return report(failures, logs)
        mixes = {name: left_channel(folders[name]) for name in GAMES}
        for name, samples in mixes.items():
            print("%s: %.2f s of sound, peak %d" % (name, len(samples) / RATE, max(map(abs, samples), default=0)))

        for name in ("defaults", "music at 1", "-BwMute", "master at 0"):
            if BUILD_STARTED not in logs[name]:
                failures.append("%s: the build music never started" % name)
        quiet, loud = music_level(mixes["defaults"]), music_level(mixes["music at 1"])
        if quiet is None or loud is None:
            failures.append("too little sound was written to measure the music (%.2f s and %.2f s)" %
                            (len(mixes["defaults"]) / RATE, len(mixes["music at 1"]) / RATE))
        else:
            print("build music: %.4f of full scale at music volume 0.5, %.4f at 1" % (quiet, loud))
            if abs(quiet - 0.125) > 0.003:
                failures.append("defaults: the music is heard at %.4f of full scale, not 0.125" % quiet)
            if abs(loud - 0.25) > 0.005:
                failures.append("music at 1: the music is heard at %.4f of full scale, not 0.25" % loud)
            if abs(quiet / loud - 0.5) > 0.01:
                failures.append("half the music volume gives %.3f of the music's level, not a half" % (quiet / loud))
        for name in ("-BwMute", "master at 0"):
            peak = max(map(abs, mixes[name]), default=0)
            if peak != 0 or not mixes[name]:
                failures.append("%s: the mix is not silent (peak %d of %d samples)" % (name, peak, len(mixes[name])))
        fire = loudest_fire(mixes["towers firing"])
        print("towers firing: the fire tone at up to %.4f of full scale" % fire)
        if fire < 0.02:
            failures.append("towers firing: no tower's fire is heard (%.4f of full scale)" % fire)
    return report(failures, logs)


def report(failures, logs):
    if not failures:
        print("The match sounds as its settings say.")
        return 0
    for failure in failures:
        print(failure)
    for name, lines in logs.items():
        print("--- %s" % name)
        print("\n".join(lines[-12:]))
    return 1


if __name__ == "__main__":
    sys.exit(main())
