"""A line drawn and a spot pinged reach the other player, as two real processes over 127.0.0.1 show: the joiner
draws a line through the same steps a player's mouse takes (-BwDrawTest) once the other player is listed, then
pings its fixed spot; the host passes both on within its caps and the other machine shows them where they were
made."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, free_ports, start  # noqa: E402

TEST = "BwPlayerControllerDrawing"


def main(game):
    port = free_ports()
    lan = "-BwLanTestPort=%d" % (port + 1)
    with tempfile.TemporaryDirectory(prefix="BwDrawing") as work:
        host_log = os.path.join(work, "host.log")
        joiner_log = os.path.join(work, "joiner.log")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d?Seed=1" % port, "-nullrhi", "-unattended", "-BwDrawTest",
                                lan, "-saveddir=" + os.path.join(work, "Host")], host_log, processes)
            if not expect(TEST, host_log, "listens for joiners on port %d" % port, host):
                return 1
            joiner = start(game, ["127.0.0.1:%d?Name=Joiner" % port, "-nullrhi", "-unattended", "-BwDrawTest", lan,
                                  "-saveddir=" + os.path.join(work, "Joiner")], joiner_log, processes)
            for path, process, text in ((joiner_log, joiner, "DrawTest: drawing a line."),
                                        (host_log, host, "Drawing from player "),
                                        (joiner_log, joiner, "DrawTest: pinging."),
                                        (host_log, host, " at (-1000, -1500)."),
                                        (joiner_log, joiner, "Drawing from player "),
                                        (joiner_log, joiner, " at (-1000, -1500).")):
                if not expect(TEST, path, text, process):
                    return 1
            print("%s: each machine shows the other player's line and ping." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
