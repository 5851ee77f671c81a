"""Teammates see each other's towers in hand, as two real processes over 127.0.0.1 show: the host and the joiner
each hold a tower over a spot of the map (-BwGhostAt=; the joiner names its tower, in other letter case than the
rules write it), each machine shows the other's ghost, and the host's ghost of the joiner goes when the joiner
quits."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, free_ports, start  # noqa: E402

TEST = "BwPlayerControllerIntents"


def main(game):
    port = free_ports()
    lan = "-BwLanTestPort=%d" % (port + 1)
    with tempfile.TemporaryDirectory(prefix="BwIntents") as work:
        host_log = os.path.join(work, "host.log")
        joiner_log = os.path.join(work, "joiner.log")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d?Seed=1?Name=Hosta" % port, "-nullrhi", "-unattended",
                                "-BwGhostAt=-1500,300", lan, "-saveddir=" + os.path.join(work, "Host")], host_log,
                         processes)
            if not expect(TEST, host_log, "listens for joiners on port %d" % port, host):
                return 1
            joiner = start(game, ["127.0.0.1:%d?Name=Joiner" % port, "-nullrhi", "-unattended",
                                  "-BwGhostAt=1500,-300,frost", "-BwQuitAt=12", lan,
                                  "-saveddir=" + os.path.join(work, "Joiner")], joiner_log, processes)
            if not expect(TEST, host_log, "Showing Joiner's ghost: Frost ", host):
                return 1
            if not expect(TEST, host_log, "at level 1, (1500, -300).", host):
                return 1
            if not expect(TEST, joiner_log, "Showing Hosta's ghost: Marksman ", joiner):
                return 1
            if not expect(TEST, host_log, "A player's ghost is gone.", host):
                return 1
            print("%s: each machine shows the other player's ghost, and the host's goes with the joiner." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
