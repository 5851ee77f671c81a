"""Plays the same auto-played quick game twice and compares what the two runs wrote: the match's log lines and
the balance log's records, timestamps and measurements of the machine aside. Then plays the quick game that names
no seed twice, the second time beside busy processes, which must end the same way with the same towers."""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

# Keys whose values come from the clock or the machine, not from the match.
MEASURED = {"started", "perf", "machine", "log"}
# Lines that measure the machine as a whole.
MEASURED_EVENTS = {"mem"}
# Log lines that name the run's own files, whose names carry the time and the run's folder (the theme's load report
# also times the load).
OWN_FILES = ("LogBwCore: Balance log: ", "LogBwCore: Theme load report: ")
# Each match takes a fresh random id, which its record's lines name.
MATCH_ID = re.compile(r"\b[0-9A-F]{32}\b")


def play(game, saved, level="L_Meadow?Seed=7"):
    args = [game, level, "-nullrhi", "-unattended", "-BwAutoPlay", "-BwQuitOnEnd", "-UseFixedTimeStep",
            "-ExitAfterFrames=60000", "-saveddir=" + saved]
    result = subprocess.run(args, capture_output=True, text=True, timeout=600)
    lines = [MATCH_ID.sub("<match>", line) for line in result.stdout.splitlines()
             if line.startswith("LogBwCore:") and not line.startswith(OWN_FILES)]
    records = []
    for path in sorted(glob.glob(os.path.join(saved, "BalanceLogs", "*.jsonl"))):
        with open(path, encoding="utf-8") as log:
            for text in log:
                record = json.loads(text)
                if record.get("event") in MEASURED_EVENTS:
                    continue
                records.append({key: value for key, value in record.items() if key not in MEASURED})
    return result.returncode, lines, records


# Busy processes beside the second unseeded run: a loaded machine must not change the match.
BUSY = 4


def play_loaded(game, saved, level):
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(BUSY)]
    try:
        return play(game, saved, level)
    finally:
        for process in busy:
            process.kill()
            process.wait()


def outcome(lines):
    """The result line, the towers built and the seed the match started with."""
    return [line for line in lines if "Match won on wave" in line or "Match lost on wave" in line or
            "AutoPlay built" in line or "Match starting:" in line]


def check_unseeded(game):
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        runs = [play(game, first, "L_Meadow"), play_loaded(game, second, "L_Meadow")]
    seeds = [[record.get("seed") for record in records if record.get("event") == "start"] for _, _, records in runs]
    ends = [outcome(lines) for _, lines, _ in runs]
    if not ends[0] or not any("Match won on wave" in line for line in ends[0]):
        print("The unseeded quick game didn't end with a win:\n" + "\n".join(runs[0][1][-20:]))
        return 1
    if seeds[0] != seeds[1] or ends[0] != ends[1]:
        print("The unseeded quick game played two ways: seeds %s and %s." % (seeds[0], seeds[1]))
        for one, other in zip(ends[0], ends[1]):
            if one != other:
                print("  %s\n  %s" % (one, other))
                break
        return 1
    print("The unseeded quick game played the same twice, once beside %d busy processes: %s" % (BUSY, ends[0][-1]))
    return 0


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        runs = [play(game, first), play(game, second)]
    for code, lines, _ in runs:
        if code != 0:
            print("A run ended with exit code %d." % code)
            return 1
        if not any("Match won on wave" in line or "Match lost on wave" in line for line in lines):
            print("A run didn't end its match:\n" + "\n".join(lines[-20:]))
            return 1
    if runs[0][1] != runs[1][1]:
        for one, other in zip(runs[0][1], runs[1][1]):
            if one != other:
                print("The match logs part at:\n  %s\n  %s" % (one, other))
                break
        print("The runs logged %d and %d lines." % (len(runs[0][1]), len(runs[1][1])))
        return 1
    if runs[0][2] != runs[1][2]:
        for one, other in zip(runs[0][2], runs[1][2]):
            if one != other:
                print("The balance logs part at:\n  %s\n  %s" % (one, other))
                break
        print("The runs wrote %d and %d balance records." % (len(runs[0][2]), len(runs[1][2])))
        return 1
    print("Both runs wrote the same %d match log lines and %d balance records." % (len(runs[0][1]), len(runs[0][2])))
    return check_unseeded(game)


if __name__ == "__main__":
    sys.exit(main())
