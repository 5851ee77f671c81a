"""A persona from a fixture pack in the player's own pack folder joins a watched game by its id and plays with its
own name, lines and voice, beside a rules kind; the pack's folder that would shadow a rules kind is skipped.

Its voice is heard in a second, drawn game: the persona's one idle line is a line the Merger voice has a clip of, and
the persona names that voice (its base kind has none of its own), so the clip plays when the persona says it. A clip
that loads more than a second after its line waits for the next time it is said, which the idle line soon is."""
import json
import os
import subprocess
import sys
import tempfile
import threading

PERSONA = {
    "format": 1, "base": "Economist", "display_name": "  Captain\tBarnacle ", "voice": "Merger", "saving": 7,
    "lines": {"idle": ["Arr, the sea be calm today."], "good_move": ["Now that's seamanship, {player}!"]},
}
EXPECTED = [
    "LogBwCore: Persona packs: Captain_Barnacle.",
    "LogBwCore: Captain Barnacle joined: an AI player (Captain_Barnacle), colour 1,",
    "LogBwCore: Captain Barnacle (Captain_Barnacle): build a ",
    "LogBwCore: Captain Barnacle says: Arr, the sea be calm today.",
]
SHADOW = "LogBwCore: Warning: Persona Merger ("
VOICED = dict(PERSONA, lines={"idle": ["Somewhere out there is a perfect merge."]})
VOICED_LINE = "LogBwCore: Captain Barnacle says: Somewhere out there is a perfect merge."
# The Merger voice's clip of that line: its text's FNV-1a key.
VOICED_CLIP = "LogBwAudio: AI voice: Merger_9006a35e ("


def write(pack, name, value):
    os.makedirs(os.path.join(pack, name))
    with open(os.path.join(pack, name, "persona.json"), "w", encoding="utf-8") as out:
        out.write(value if isinstance(value, str) else json.dumps(value))


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as saved:
        pack = os.path.join(saved, "PersistentDownloadDir", "Personas")
        write(pack, "Captain_Barnacle", PERSONA)
        write(pack, "Merger", '{"format": 1}')
        result = subprocess.run([game, "L_Meadow?Seed=3?Watch?Mode=Quick?AI=Captain_Barnacle,Merger", "-nullrhi",
                                 "-unattended", "-UseFixedTimeStep", "-BwQuitOnEnd", "-ExitAfterFrames=40000",
                                 "-saveddir=" + saved], capture_output=True, text=True, timeout=600)
    lines = result.stdout.splitlines()
    if result.returncode != 0:
        print("The game ended with exit code %d:\n%s" % (result.returncode, "\n".join(lines[-20:])))
        return 1
    for expected in EXPECTED:
        if not any(line.startswith(expected) for line in lines):
            print("Missing %r in:\n%s" % (expected, "\n".join(line for line in lines if "Captain" in line)))
            return 1
    if not any(line.startswith(SHADOW) for line in lines):
        print("The pack's Merger folder wasn't skipped as a rules kind.")
        return 1
    print("\n".join(line for line in lines if any(line.startswith(expected) for expected in EXPECTED)))
    return hear_voice(game)


def hear_voice(game):
    """Plays a drawn watched game until the persona's line is followed by its clip, or the frames run out."""
    with tempfile.TemporaryDirectory() as saved:
        write(os.path.join(saved, "PersistentDownloadDir", "Personas"), "Captain_Barnacle", VOICED)
        environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        process = subprocess.Popen([game, "L_Meadow?Seed=3?Watch?Mode=Quick?AI=Captain_Barnacle,Merger",
                                    "-unattended", "-UseFixedTimeStep", "-ResX=160", "-ResY=90", "-BwQuitOnEnd",
                                    "-ExitAfterFrames=40000", "-saveddir=" + saved],
                                   env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        backstop = threading.Timer(500, process.kill)
        backstop.start()
        said = 0
        previous = ""
        heard = False
        last = []
        for line in process.stdout:
            line = line.rstrip("\n")
            last = (last + [line])[-15:]
            said += 1 if line == VOICED_LINE else 0
            if previous == VOICED_LINE and line.startswith(VOICED_CLIP):
                heard = True
                process.kill()
                break
            previous = line
        process.wait()
        backstop.cancel()
    if not heard:
        print("Captain Barnacle said its line %d times and its voice's clip was never played; the drawn game ended "
              "with exit code %d after:\n%s" % (said, process.returncode, "\n".join(last)))
        return 1
    print(VOICED_LINE)
    print(VOICED_CLIP + "...)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
