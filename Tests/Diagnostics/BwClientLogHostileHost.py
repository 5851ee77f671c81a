"""A hostile host's log name, as two real processes over 127.0.0.1 show: a host (the game with a main of its own,
Tools/BwHostileHost.cpp) sends its joiner a balance-log name made to climb out of the client log folder; the real
game joining it writes its client log inside Saved/Diagnostics/Client under the name's plain characters, records
the name as sent in its start line, and leaves no file anywhere else."""
import glob
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, start, wait_for  # noqa: E402

TEST = "BwClientLogHostileHost"
# From the joiner's Saved/Diagnostics/Client, three folders up is the test's own folder.
HOSTILE = "../../../Escaped"


def main(hostile_host, game):
    port = 20000 + (os.getpid() + 29) % 20000
    lan = "-BwLanTestPort=%d" % (port + 1)
    with tempfile.TemporaryDirectory(prefix="BwClientLogHostile") as work:
        host_log = os.path.join(work, "host.log")
        joiner_log = os.path.join(work, "joiner.log")
        host_saved = os.path.join(work, "Host")
        joiner_saved = os.path.join(work, "Joiner")
        processes = []
        try:
            host = start(hostile_host, [HOSTILE, "L_Meadow?listen?Port=%d?Seed=1" % port, "-nullrhi", "-unattended",
                                        "-BwAutoPlay", "-BwQuitAt=120", lan, "-saveddir=" + host_saved],
                         host_log, processes)
            if not expect(TEST, host_log, "listens for joiners on port %d" % port, host):
                return 1
            joiner = start(game, ["127.0.0.1:%d?Name=Joiner" % port, "-nullrhi", "-unattended", lan,
                                  "-saveddir=" + joiner_saved], joiner_log, processes)
            if not expect(TEST, joiner_log, "Client log: ", joiner, seconds=120):
                return 1
            client = glob.glob(os.path.join(joiner_saved, "Diagnostics", "Client", "*.jsonl"))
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
            # Nothing the joiner wrote lies outside its saved folder, and no log of it outside the client folder.
            strays = []
            for folder, _, files in os.walk(work):
                for name in files:
                    path = os.path.join(folder, name)
                    inside = path.startswith(os.path.join(joiner_saved, "")) or path.startswith(
                        os.path.join(host_saved, ""))
                    if not inside and name not in ("host.log", "joiner.log"):
                        strays.append(path)
                    elif path.startswith(os.path.join(joiner_saved, "")) and name.endswith(".jsonl") and \
                            os.path.dirname(path) != os.path.dirname(client[0]):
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
    sys.exit(main(sys.argv[1], sys.argv[2]))
