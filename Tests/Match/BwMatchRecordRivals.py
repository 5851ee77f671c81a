"""The records of a match two players play over two real processes on 127.0.0.1. Each brings the endless best of
an earlier game on its own machine; the joiner builds, the match is played to its end, and each machine then keeps
the other player as a rival, with the map best they brought, in its profile, and logs the crew's lines and titles.
Usage: BwMatchRecordRivals.py <Brambleward>"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import free_ports  # noqa: E402

HEADLESS = ["-nullrhi", "-unattended"]
# The map best as the profile stores it: the map's key, then its score (a little-endian int64).
MAP_BEST = re.compile(rb"Map\x00.{4}NameProperty\x00.{12}(\w+)\x00.{4}Score\x00.{4}Int64Property\x00.{8}(.{8})",
                      re.DOTALL)


def endless_best(game, saved, wave):
    """Plays an endless game held at the wave into the saved folder; the score it was recorded with."""
    result = subprocess.run([game, "L_Meadow?Mode=Endless", *HEADLESS, "-UseFixedTimeStep", "-BwAutoPlay",
                             "-BwEndAtWave=%d" % wave, "-ExitAfterFrames=60000", "-saveddir=" + saved],
                            capture_output=True, text=True, timeout=600)
    found = re.search(r"Match recorded as left: score (\d+)", result.stdout)
    return int(found.group(1)) if found else None


def wait_for(log, pattern, processes, seconds=120):
    """The first match of the pattern in the log file, waiting while every process runs; None otherwise."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        with open(log, errors="replace") as file:
            found = re.search(pattern, file.read(), re.MULTILINE)
        if found:
            return found
        if any(process.poll() is not None for process in processes):
            with open(log, errors="replace") as file:
                found = re.search(pattern, file.read(), re.MULTILINE)
            return found
        time.sleep(0.1)
    return None


def rival_bests(profile, name):
    """The map bests of the rival of that name in the profile's bytes: (map key, score) pairs."""
    with open(profile, "rb") as file:
        data = file.read()
    at = data.find(b"Rivals\x00")
    named = data.find(b"\x00" + name.encode() + b"\x00", at) if at >= 0 else -1
    if named < 0:
        return []
    bests = data.find(b"Bests\x00", named)
    return [(key.decode(), struct.unpack("<q", score)[0]) for key, score in MAP_BEST.findall(data[bests:bests + 600])]


def dump(*logs):
    for log in logs:
        if os.path.exists(log):
            with open(log, errors="replace") as file:
                print("--- %s\n%s" % (log, "".join(file.readlines()[-25:])))


def main():
    game = sys.argv[1]
    port = free_ports()
    with tempfile.TemporaryDirectory() as scratch:
        host_saved, joiner_saved = os.path.join(scratch, "Host"), os.path.join(scratch, "Joiner")
        # Bests that differ, so each rival's is told from the player's own.
        host_best, joiner_best = endless_best(game, host_saved, 2), endless_best(game, joiner_saved, 3)
        if not host_best or not joiner_best:
            print("The endless games that give the players their bests weren't recorded.")
            return 1
        host_log, joiner_log = os.path.join(scratch, "host.log"), os.path.join(scratch, "joiner.log")
        # The host builds nothing: its match waits for the first tower, which the joiner builds.
        with open(host_log, "w") as out:
            host = subprocess.Popen([game, "L_Meadow?listen?Port=%d?Seed=1" % port, *HEADLESS, "-UseFixedTimeStep",
                                     "-BwQuitOnEnd", "-saveddir=" + host_saved], stdout=out, stderr=subprocess.STDOUT)
        joiner = None
        try:
            host_name = wait_for(host_log, r"LogBwCore: (\S+) joined \(colour 0\)\.", [host])
            if not host_name or not wait_for(host_log, "listens for joiners on port %d" % port, [host]):
                print("The host didn't start listening.")
                dump(host_log)
                return 1
            with open(joiner_log, "w") as out:
                joiner = subprocess.Popen([game, "127.0.0.1:%d?Name=Second" % port, *HEADLESS,
                                           "-BwBuildAt=Frost@3000,-1000+Marksman@-3500,680",
                                           "-saveddir=" + joiner_saved], stdout=out, stderr=subprocess.STDOUT)
            for log, process in ((host_log, host), (joiner_log, joiner)):
                if not wait_for(log, r"LogBwCore: Crew: Second:  .*  \|  \S[^|]*$", [process], 300):
                    print("%s didn't log the crew's lines of the finished match." % log)
                    dump(host_log, joiner_log)
                    return 1
            host.wait(timeout=60)
            # The joiner stays in its menu and is killed: its profile's last write may still be on its way to a
            # busy disk, so it is given the time a player's game would have.
            joiner_profile = os.path.join(joiner_saved, "SaveGames", "BwPlayerProfile.sav")
            end = time.monotonic() + 60
            while rival_bests(joiner_profile, host_name.group(1)) != [("Valley", host_best)]:
                if time.monotonic() > end:
                    break
                time.sleep(0.2)
        finally:
            for process in (joiner, host):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()
        host_name = host_name.group(1)
        checks = ((host_saved, "Second", joiner_best), (joiner_saved, host_name, host_best))
        for saved, rival, best in checks:
            bests = rival_bests(os.path.join(saved, "SaveGames", "BwPlayerProfile.sav"), rival)
            if bests != [("Valley", best)]:
                print("The profile in %s holds %s for the rival %s, not Valley %d." % (saved, bests, rival, best))
                dump(host_log, joiner_log)
                return 1
        with open(joiner_log, errors="replace") as file:
            crew = [line.rstrip() for line in file if line.startswith("LogBwCore: Crew: ")]
    print("Each machine keeps the other player as a rival with their map best (Valley %d and %d); the crew: %s" %
          (joiner_best, host_best, " / ".join(crew)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
