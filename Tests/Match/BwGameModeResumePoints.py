"""Resume points: an auto-played, auto-merging quick game stopped at its resume point for a wave and resumed from
it plays on exactly as the same game never stopped: the tower checksum line at every later wave, the merges, the
end result and the balance log it carries on (the process's own clock and measurements aside) agree. It is
stopped once before its merge (the merge is made after the resume) and once after it (the merged tower travels
in the point). A ".stop" marker stops a game at its next point. A resume file cut short, with a byte of its
payload changed, of rubbish, missing, or of another game is refused with its line and exit code 3, never a
crash."""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwAutoPlay", "-BwAutoMerge", "-BwBotNoLevels",
            "-BwBotTowers=3", "-BwQuitOnEnd", "-ExitAfterFrames=60000", "-BwProfileSlot=R"]
# The waves stopped at: the game merges between the points for waves 8 and 9.
STOPS = (8, 9)
# The lines that must agree: each wave's save with its tower checksum, the merges and the end.
LATER = re.compile(r"Saved the game at wave [0-9]+:|AutoPlay merged |Match (won|lost) on wave")


def play(game, folder, *extra, address="L_Meadow?Seed=1"):
    result = subprocess.run([game, address, *SWITCHES, *extra, "-saveddir=" + folder], capture_output=True,
                            text=True, timeout=600)
    return result.returncode, [line for line in result.stdout.splitlines() if line.startswith("LogBwCore")]


# Keys of the balance log that the machine or the process's clock give, not the match.
MEASURED = {"started", "perf", "machine", "log", "t"}


def balance_records(folder):
    records = []
    for path in sorted(glob.glob(os.path.join(folder, "BalanceLogs", "*.jsonl"))):
        with open(path, encoding="utf-8") as log:
            for text in log:
                record = json.loads(text)
                if record.get("event") != "mem":
                    records.append({key: value for key, value in record.items() if key not in MEASURED})
    return records


def after(lines, marker):
    """The lines that must agree, from the first line holding the marker on."""
    start = next((index for index, line in enumerate(lines) if marker in line), len(lines))
    return [line for line in lines[start:] if LATER.search(line)]


def fail(message, lines):
    print(message + "\n" + "\n".join(lines[-15:]))
    return 1


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        code, unbroken = play(game, os.path.join(work, "a"), "-BwResumeSave=" + os.path.join(work, "a.res"))
        if code != 0:
            return fail("The unbroken game ended with exit code %d." % code, unbroken)
        if not any("AutoPlay merged " in line for line in unbroken):
            return fail("The unbroken game made no merge.", unbroken)
        unbroken_log = balance_records(os.path.join(work, "a"))
        for wave in STOPS:
            point = os.path.join(work, "stop%d.res" % wave)
            folder = os.path.join(work, "stop%d" % wave)
            code, stopped = play(game, folder, "-BwResumeSave=" + point, "-BwResumeStopAt=%d" % wave)
            if code != 0 or not any("Stopped for resume at wave %d." % wave in line for line in stopped):
                return fail("The game didn't stop at its point for wave %d (exit code %d)." % (wave, code), stopped)
            code, resumed = play(game, folder, "-BwResumeFrom=" + point)
            if code != 0 or not any("Resumed at wave %d from" % wave in line for line in resumed):
                return fail("The game didn't resume at wave %d (exit code %d)." % (wave, code), resumed)
            expected = after(unbroken, "Resume point for wave %d written" % wave)
            got = after(resumed, "Resumed at wave %d from" % wave)
            if not expected or got != expected:
                print("Resumed at wave %d, the game parts from the unbroken one:" % wave)
                print("\n".join("  " + line for line in expected))
                print("against")
                print("\n".join("  " + line for line in got))
                return 1
            resumed_log = balance_records(folder)
            if not unbroken_log or resumed_log != unbroken_log:
                for one, other in zip(unbroken_log, resumed_log):
                    if one != other:
                        print("Resumed at wave %d, the balance logs part at:\n  %s\n  %s" % (wave, one, other))
                        break
                print("The balance logs hold %d and %d records." % (len(unbroken_log), len(resumed_log)))
                return 1

        # The marker beside the file stops the game after the next point it writes, whatever -BwResumeStopAt= says.
        marked = os.path.join(work, "marked.res")
        open(marked + ".stop", "w").close()
        code, lines = play(game, os.path.join(work, "m"), "-BwResumeSave=" + marked, "-BwResumeStopAt=0")
        if code != 0 or not any("Stopped for resume at wave 1." in line for line in lines):
            return fail("The .stop marker didn't stop the game at its first point (exit code %d)." % code, lines)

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
    print("Resumed at waves %s, the game played on as the unbroken one: %s" % (STOPS, expected[-1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
