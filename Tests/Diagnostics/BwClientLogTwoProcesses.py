"""A joiner's client log, as two real processes over 127.0.0.1 show: the joiner of an auto-played host writes
Saved/Diagnostics/Client/<the host's balance log>.jsonl, with a start line naming the host's log, a line per wave
played (traffic, loss, frames, lives) and, once the host has left, an end line."""
import glob
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, start, wait_for  # noqa: E402

TEST = "BwClientLogTwoProcesses"


def main(game):
    port = 20000 + (os.getpid() + 13) % 20000
    lan = "-BwLanTestPort=%d" % (port + 1)
    with tempfile.TemporaryDirectory(prefix="BwClientLog") as work:
        host_log = os.path.join(work, "host.log")
        joiner_log = os.path.join(work, "joiner.log")
        host_saved = os.path.join(work, "Host")
        joiner_saved = os.path.join(work, "Joiner")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d?Seed=1" % port, "-nullrhi", "-unattended", "-BwAutoPlay",
                                "-BwQuitAt=100", lan, "-saveddir=" + host_saved], host_log, processes)
            if not expect(TEST, host_log, "listens for joiners on port %d" % port, host):
                return 1
            joiner = start(game, ["127.0.0.1:%d?Name=Joiner" % port, "-nullrhi", "-unattended", lan,
                                  "-saveddir=" + joiner_saved], joiner_log, processes)
            if not expect(TEST, joiner_log, "Client log: ", joiner):
                return 1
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


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
