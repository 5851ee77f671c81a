"""Resume points: an auto-played quick game stopped at its resume point for wave 5 and resumed from it plays on
exactly as the same game never stopped: the tower checksum line at every later wave and the end result agree.
A resume file cut short, with a byte of its payload changed, of rubbish, missing, or of another game is refused
with its line and exit code 3, never a crash."""
import os
import re
import subprocess
import sys
import tempfile

SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwAutoPlay", "-BwQuitOnEnd", "-ExitAfterFrames=60000",
            "-BwProfileSlot=R"]
# The lines that must agree: each wave's save with its tower checksum, and the end.
LATER = re.compile(r"Saved the game at wave (6|7|8|9|10):|Match (won|lost) on wave")


def play(game, folder, *extra, address="L_Meadow?Seed=1"):
    result = subprocess.run([game, address, *SWITCHES, *extra, "-saveddir=" + folder], capture_output=True,
                            text=True, timeout=600)
    return result.returncode, [line for line in result.stdout.splitlines() if line.startswith("LogBwCore")]


def fail(message, lines):
    print(message + "\n" + "\n".join(lines[-15:]))
    return 1


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        code, unbroken = play(game, os.path.join(work, "a"), "-BwResumeSave=" + os.path.join(work, "a.res"))
        if code != 0:
            return fail("The unbroken game ended with exit code %d." % code, unbroken)
        point = os.path.join(work, "b.res")
        code, stopped = play(game, os.path.join(work, "b"), "-BwResumeSave=" + point, "-BwResumeStopAt=5")
        if code != 0 or not any("Stopped for resume at wave 5." in line for line in stopped):
            return fail("The game didn't stop at its point for wave 5 (exit code %d)." % code, stopped)
        code, resumed = play(game, os.path.join(work, "b"), "-BwResumeFrom=" + point)
        if code != 0 or not any("Resumed at wave 5 from" in line for line in resumed):
            return fail("The game didn't resume at wave 5 (exit code %d)." % code, resumed)
        expected = [line for line in unbroken if LATER.search(line)]
        got = [line for line in resumed if LATER.search(line)]
        if len(expected) != 6 or got != expected:
            print("The resumed game parts from the unbroken one:")
            print("\n".join("  " + line for line in expected))
            print("against")
            print("\n".join("  " + line for line in got))
            return 1

        with open(point, "rb") as file:
            whole = file.read()
        damaged = {
            "cut short": whole[: len(whole) - 100],
            "changed": whole[:-20] + bytes([whole[-20] ^ 0x55]) + whole[-19:],
            "rubbish": b"\x00" * 64,
        }
        reasons = {"cut short": "it is cut short", "changed": "its checksum fails", "rubbish": "it is not a resume file"}
        for name, data in damaged.items():
            path = os.path.join(work, name + ".res")
            with open(path, "wb") as file:
                file.write(data)
            code, lines = play(game, os.path.join(work, "c"), "-BwResumeFrom=" + path)
            if code != 3 or not any(("Can't resume from %s: %s." % (path, reasons[name])) in line for line in lines):
                return fail("A resume file %s wasn't refused as such (exit code %d)." % (name, code), lines)
        missing = os.path.join(work, "missing.res")
        code, lines = play(game, os.path.join(work, "c"), "-BwResumeFrom=" + missing)
        if code != 3 or not any("can't be read" in line for line in lines):
            return fail("A missing resume file wasn't refused (exit code %d)." % code, lines)
        code, lines = play(game, os.path.join(work, "c"), "-BwResumeFrom=" + point, address="L_Meadow?Seed=2")
        if code != 3 or not any("it was saved by another game" in line for line in lines):
            return fail("Another game's resume file wasn't refused (exit code %d)." % code, lines)
    print("Resumed at wave 5, the game played on as the unbroken one: %s" % expected[-1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
