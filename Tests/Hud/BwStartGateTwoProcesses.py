"""The start gate across two real processes over 127.0.0.1: a host that waits for its players and a joiner whose
automatic player says it is ready after its first build. The joiner's Ready reaches the host, and the game holds
while the host's own player isn't ready."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, free_ports, start  # noqa: E402

TEST = "BwStartGateTwoProcesses"
# Seconds the host runs: long past the joiner's Ready, so a gate that let the game start would show it.
HOST_SECONDS = 40


def main(game):
    port = free_ports()
    lan = "-BwLanTestPort=%d" % (port + 1)
    with tempfile.TemporaryDirectory(prefix="BwStartGate") as work:
        host_log = os.path.join(work, "host.log")
        joiner_log = os.path.join(work, "joiner.log")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d?Seed=1" % port, "-nullrhi", "-unattended", "-BwStartGate",
                                "-BwQuitAt=%d" % HOST_SECONDS, lan, "-saveddir=" + os.path.join(work, "Host")],
                         host_log, processes)
            if not expect(TEST, host_log, "listens for joiners on port %d" % port, host):
                return 1
            start(game, ["127.0.0.1:%d?Name=Joiner" % port, "-nullrhi", "-unattended", "-BwStartGate",
                         "-BwAutoPlay", lan, "-saveddir=" + os.path.join(work, "Joiner")], joiner_log, processes)
            steps = [
                (host_log, "The game waits at its start until its players are ready.", host),
                (host_log, "Joiner joined", host),
                (host_log, "Joiner is ready to start.", host),
            ]
            if not expect_each(TEST, steps):
                return 1
            host.wait(timeout=HOST_SECONDS + 60)
            with open(host_log, encoding="utf-8", errors="replace") as log:
                lines = log.read().splitlines()
            started = [line for line in lines if "The game starts (" in line or "Wave 1 of " in line]
            if started:
                print("%s: the game started with only the joiner ready: %s" % (TEST, started[0]))
                return 1
            print("%s: the joiner's Ready reached the host, and the game waited for the host's own player." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
