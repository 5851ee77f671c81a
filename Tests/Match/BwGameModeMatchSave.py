"""The match save: an auto-played quick game held at wave 5 leaves its save; ?Continue takes it up with the same
towers (the checksum line of the save and of the continue agree) and plays the match to its end, which marks the
save finished so that a second ?Continue starts a new game. A save cut short or overwritten with rubbish is never
a crash: the game continues from what the store recovers, or starts a new one."""
import os
import re
import subprocess
import sys
import tempfile

SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwAutoPlay", "-BwQuitOnEnd", "-ExitAfterFrames=60000",
            "-BwProfileSlot=T"]


def play(game, address, saved, *extra):
    result = subprocess.run([game, address, *SWITCHES, *extra, "-saveddir=" + saved], capture_output=True, text=True,
                            timeout=600)
    lines = [line for line in result.stdout.splitlines() if line.startswith("LogBwCore:")]
    return result.returncode, lines


def find(lines, pattern):
    for line in lines:
        match = re.search(pattern, line)
        if match:
            return match
    return None


def fail(message, lines):
    print(message + "\n" + "\n".join(lines[-15:]))
    return 1


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as saved:
        code, first = play(game, "L_Meadow?Seed=1", saved, "-BwEndAtWave=5")
        saves = [line for line in first if "Saved the game at wave" in line]
        if code != 0 or len(saves) != 5:
            return fail("The held game didn't save at each of its five waves (exit code %d)." % code, first)
        saved_at = re.search(r"at wave 5: (.*)\.$", saves[-1]).group(1)

        code, second = play(game, "L_Meadow?Continue", saved)
        continued = find(second, r"Continuing the game saved at wave 5: (.*)\.$")
        if code != 0 or not continued:
            return fail("?Continue didn't take up the save of wave 5 (exit code %d)." % code, second)
        if continued.group(1) != saved_at:
            return fail("The continued game isn't the saved one:\n  %s\n  %s" % (saved_at, continued.group(1)), second)
        if not find(second, r"Match (won|lost) on wave"):
            return fail("The continued game didn't play to its end.", second)

        code, third = play(game, "L_Meadow?Continue", saved, "-BwEndAtWave=1")
        if code != 0 or not find(third, r"There's no saved game to continue: starting a new one\."):
            return fail("A finished save was offered again (exit code %d)." % code, third)

        slot = os.path.join(saved, "SaveGames", "BwMatchSave_T.sav")
        for damage in (lambda data: data[: len(data) // 2], lambda data: b"\xff" * len(data)):
            with open(slot, "rb") as file:
                data = file.read()
            with open(slot, "wb") as file:
                file.write(damage(data))
            code, damaged = play(game, "L_Meadow?Continue", saved, "-BwEndAtWave=1")
            if code != 0 or not find(damaged, r"Continuing the game saved|There's no saved game to continue"):
                return fail("A damaged save wasn't refused or recovered cleanly (exit code %d)." % code, damaged)
    print("The save of wave 5 was continued as it was (%s) and finished." % saved_at)
    return 0


if __name__ == "__main__":
    sys.exit(main())
