"""Why a game ended reaches the title screen, as two real processes over 127.0.0.1 show: a host that leaves
(-BwLeaveAt=) tells its joiner, whose game goes back to the menu, and the menu shows the host's reason, not the
broken connection that follows it."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, free_ports, start  # noqa: E402

TEST = "BwConnectionMessages"
HOST_LEFT = "Back at the menu: The host left, so the game ended. Your score so far is counted."


def main(game):
    port = free_ports()
    # Both go back to the menu, which listens for LAN games: on a port of the test's own.
    lan = "-BwLanTestPort=%d" % (port + 1)
    with tempfile.TemporaryDirectory(prefix="BwConnection") as work:
        host_log = os.path.join(work, "host.log")
        joiner_log = os.path.join(work, "joiner.log")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d?Seed=1" % port, "-nullrhi", "-unattended", "-BwAutoPlay",
                                "-BwLeaveAt=6", lan, "-saveddir=" + os.path.join(work, "Host")], host_log, processes)
            if not expect(TEST, host_log, "listens for joiners on port %d" % port, host):
                return 1
            joiner = start(game, ["127.0.0.1:%d?Name=Joiner" % port, "-nullrhi", "-unattended", lan,
                                  "-saveddir=" + os.path.join(work, "Joiner")], joiner_log, processes)
            for text in ("Joined the game on L_Meadow", "The host said it is leaving: back to the menu.", HOST_LEFT):
                if not expect(TEST, joiner_log, text, joiner):
                    return 1
            print("%s: the joiner's menu shows why the host ended the game." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
