"""Auto-played quick games with three AI teammates, and watched games of four AI kinds, each played twice with the
think trace on the same seed in fresh saved folders: the two runs write the same "think" lines, and the same
balance-log lines once the machine's times and measurements are left out."""
import glob
import json
import os
import subprocess
import sys
import tempfile

SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwThinkTrace", "-BwQuitOnEnd", "-ExitAfterFrames=60000"]
GAMES = [
    ("three AI teammates beside the automatic host", "L_Meadow?Seed=7?AI=Merger,Builder,Economist", ["-BwAutoPlay"]),
    ("a watched game of four AI kinds", "L_Meadow?Seed=7?Watch?Mode=Quick?AI=Merger,Builder,Economist,Support", []),
]
# Keys whose values come from the clock or the machine, not from the match.
MEASURED = {"started", "perf", "machine", "log", "lag"}
MEASURED_EVENTS = {"mem"}
THINK_KEYS = ["event", "wave", "t", "ai", "at", "towers", "stats", "purses", "enemies", "match"]


def fail(message):
    print(message)
    sys.exit(1)


def play(game, address, extra, saved):
    result = subprocess.run([game, address, *SWITCHES, *extra, "-saveddir=" + saved], capture_output=True,
                            text=True, timeout=600)
    if result.returncode != 0:
        fail("%s ended with exit code %d:\n%s" % (address, result.returncode, result.stdout[-2000:]))
    records = []
    for path in sorted(glob.glob(os.path.join(saved, "BalanceLogs", "*.jsonl"))):
        with open(path, encoding="utf-8") as log:
            records.extend(json.loads(text) for text in log)
    return records


def compared(records):
    return [{key: value for key, value in record.items() if key not in MEASURED} for record in records
            if record.get("event") not in MEASURED_EVENTS]


def first_difference(one, other):
    for a, b in zip(one, other):
        if a != b:
            return "  %s\n  %s" % (json.dumps(a), json.dumps(b))
    return "  %d lines against %d" % (len(one), len(other))


def check(game, what, address, extra, work):
    runs = [play(game, address, extra, os.path.join(work, name)) for name in ("first", "second")]
    thinks = [[record for record in records if record.get("event") == "think"] for records in runs]
    if not thinks[0]:
        fail("With %s the think trace wrote no think lines." % what)
    if list(thinks[0][0].keys()) != THINK_KEYS:
        fail("A think line's keys are %s, not %s." % (list(thinks[0][0].keys()), THINK_KEYS))
    seats = sorted({record["ai"] for record in thinks[0]})
    if len(seats) < 3:
        fail("With %s only the seats %s thought." % (what, seats))
    if thinks[0] != thinks[1]:
        fail("Two runs with %s part at this think:\n%s" % (what, first_difference(thinks[0], thinks[1])))
    lines = [compared(records) for records in runs]
    if lines[0] != lines[1]:
        fail("Two runs with %s write different balance-log lines:\n%s" % (what, first_difference(*lines)))
    print("With %s both runs wrote the same %d think lines (seats %s) and %d balance-log lines."
          % (what, len(thinks[0]), seats, len(lines[0])))


def main():
    game = sys.argv[1]
    for what, address, extra in GAMES:
        with tempfile.TemporaryDirectory() as work:
            check(game, what, address, extra, work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
