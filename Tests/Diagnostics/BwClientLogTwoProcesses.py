"""A joiner's client log, as two real processes over 127.0.0.1 show: the joiner of an auto-played host writes
Saved/Diagnostics/Client/<the host's balance log>.jsonl, with a start line naming the host's log, a line per wave
played (traffic, loss, frames, lives) and, once the host has left, an end line. With --hostile, the host is the game
with a main of its own (Tools/BwHostileHost.cpp) that sends a balance-log name made to climb out of the folder: the
joiner writes inside Saved/Diagnostics/Client under the name's plain characters, records the name as sent in its
start line, and leaves no file anywhere else."""
import glob
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, free_ports, start, wait_for  # noqa: E402

TEST = "BwClientLogTwoProcesses"
# From the joiner's Saved/Diagnostics/Client, three folders up is the test's own folder.
HOSTILE = "../../../Escaped"


def start_host_and_joiner(work, processes, host_command, game, quit_at):
    """An auto-played host of L_Meadow (its command's words before the map) and a joiner of it, each with a saved
    folder of its own in work; their logs' paths and processes, or None when either didn't come up."""
    port = free_ports()
    lan = "-BwLanTestPort=%d" % (port + 1)
    paths = {name: os.path.join(work, name) for name in ("host.log", "joiner.log", "Host", "Joiner")}
    host = start(host_command[0], [*host_command[1:], "L_Meadow?listen?Port=%d?Seed=1" % port, "-nullrhi",
                                   "-unattended", "-BwAutoPlay", "-BwQuitAt=%d" % quit_at, lan,
                                   "-saveddir=" + paths["Host"]], paths["host.log"], processes)
    if not expect(TEST, paths["host.log"], "listens for joiners on port %d" % port, host):
        return None
    joiner = start(game, ["127.0.0.1:%d?Name=Joiner" % port, "-nullrhi", "-unattended", lan,
                          "-saveddir=" + paths["Joiner"]], paths["joiner.log"], processes)
    if not expect(TEST, paths["joiner.log"], "Client log: ", joiner, seconds=120):
        return None
    return paths, host, joiner


def main(game):
    with tempfile.TemporaryDirectory(prefix="BwClientLog") as work:
        processes = []
        try:
            started = start_host_and_joiner(work, processes, [game], game, 100)
            if not started:
                return 1
            paths, _, joiner = started
            joiner_log = paths["joiner.log"]
            host_saved = paths["Host"]
            joiner_saved = paths["Joiner"]
            # The host plays wave 1 through (about 90 s in real time with a joiner) before it leaves.
            if not expect(TEST, joiner_log, "The host said it is leaving", joiner, seconds=180):
                return 1
            # The end line is written as the joiner leaves the match's world on its way back to the menu, a moment
            # after it hears the host go: it is waited for before the joiner is stopped.
            client = glob.glob(os.path.join(joiner_saved, "Diagnostics", "Client", "*.jsonl"))
            if len(client) == 1 and not wait_for(client[0], '"event":"end"', joiner, seconds=60):
                print("%s: the joiner's client log got no end line within 60 s of the host leaving" % TEST)
                return 1
            end_all(processes)
            balance = glob.glob(os.path.join(host_saved, "BalanceLogs", "*.jsonl"))
            client = glob.glob(os.path.join(joiner_saved, "Diagnostics", "Client", "*.jsonl"))
            if len(balance) != 1 or len(client) != 1:
                print("%s: the host wrote %s and the joiner %s" % (TEST, balance, client))
                return 1
            host_name = os.path.splitext(os.path.basename(balance[0]))[0]
            if os.path.basename(client[0]) != host_name + ".jsonl":
                print("%s: the client log %s isn't named after the host's %s" % (TEST, client[0], host_name))
                return 1
            with open(client[0], encoding="utf-8") as log:
                lines = [json.loads(line) for line in log]
            events = [line["event"] for line in lines]
            waves = [line for line in lines if line["event"] == "wave"]
            if (events[0] != "start" or lines[0]["hostLog"] != host_name or "machine" not in lines[0]
                    or events[-1] != "end" or lines[-1]["result"] != "left" or not waves):
                print("%s: the client log's lines were %s" % (TEST, events))
                return 1
            for wave in waves:
                if (set(wave) < {"seconds", "net", "frames", "lives", "utc", "t"}
                        or wave["frames"]["count"] < 1 or wave["net"]["inKBs"] <= 0):
                    print("%s: a wave line lacks its figures: %s" % (TEST, wave))
                    return 1
            print("%s: the joiner's client log %s has %d wave line(s) and ends \"left\"." % (
                TEST, os.path.basename(client[0]), len(waves)))
            return 0
        finally:
            end_all(processes)


def main_hostile(hostile_host, game):
    with tempfile.TemporaryDirectory(prefix="BwClientLogHostile") as work:
        processes = []
        try:
            started = start_host_and_joiner(work, processes, [hostile_host, HOSTILE], game, 120)
            if not started:
                return 1
            paths, _, joiner = started
            client = glob.glob(os.path.join(paths["Joiner"], "Diagnostics", "Client", "*.jsonl"))
            if len(client) != 1 or not wait_for(client[0], '"event":"start"', joiner, seconds=30):
                print("%s: the joiner's client logs are %s" % (TEST, client))
                return 1
            end_all(processes)
            if os.path.basename(client[0]) != "Escaped.jsonl":
                print("%s: the client log is %s, not Escaped.jsonl" % (TEST, client[0]))
                return 1
            with open(client[0], encoding="utf-8") as log:
                first = json.loads(log.readline())
            if first["event"] != "start" or first["hostLog"] != HOSTILE:
                print("%s: the start line was %s" % (TEST, first))
                return 1
            # Nothing lies outside the two saved folders but their output, and no joiner's log outside its folder.
            strays = []
            for folder, _, files in os.walk(work):
                for name in files:
                    path = os.path.join(folder, name)
                    in_joiner = path.startswith(os.path.join(paths["Joiner"], ""))
                    in_host = path.startswith(os.path.join(paths["Host"], ""))
                    if (not in_joiner and not in_host and name not in ("host.log", "joiner.log")) or (
                            in_joiner and name.endswith(".jsonl") and os.path.dirname(path) != os.path.dirname(
                                client[0])):
                        strays.append(path)
            if strays:
                print("%s: files outside their folders: %s" % (TEST, strays))
                return 1
            print("%s: the host sent \"%s\"; the joiner's client log is Diagnostics/Client/%s and nothing lies "
                  "outside." % (TEST, HOSTILE, os.path.basename(client[0])))
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    if sys.argv[1] == "--hostile":
        sys.exit(main_hostile(sys.argv[2], sys.argv[3]))
    sys.exit(main(sys.argv[1]))
