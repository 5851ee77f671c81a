"""Following the host, as two real processes over 127.0.0.1 show: the host restarts its game when wave 1 starts
(-BwRestartFromWave=1), its joiner is told and follows it; -BwFollowFailOnce fails the joiner's first way in once,
which counts as a failed try while the attempt goes on, and the joiner gets into the new game."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, free_ports, start  # noqa: E402

TEST = "BwFollowHost"


def main(game):
    port = free_ports()
    with tempfile.TemporaryDirectory(prefix="BwFollow") as work:
        host_log = os.path.join(work, "host.log")
        joiner_log = os.path.join(work, "joiner.log")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended", "-BwAutoPlay",
                                "-BwRestartFromWave=1", "-saveddir=" + os.path.join(work, "Host")], host_log,
                         processes)
            if not expect(TEST, host_log, "listens for joiners on port %d" % port, host):
                return 1
            joiner = start(game, ["127.0.0.1:%d" % port, "-nullrhi", "-unattended", "-BwFollowFailOnce",
                                  "-saveddir=" + os.path.join(work, "Joiner")], joiner_log, processes)
            steps = [
                (joiner_log, "Joined the game on L_Meadow as", joiner),
                (host_log, "restarted the game from wave 1", host),
                (host_log, "The host is starting a new game.", host),
                (joiner_log, "The host is starting a new game: following them (127.0.0.1:%d)." % port, joiner),
                (joiner_log, "Travel failure (PendingNetGameCreateFailure): -BwFollowFailOnce", joiner),
                (joiner_log, "The way into the host's new game failed (Couldn't load the game: -BwFollowFailOnce): "
                             "trying again in 1 s.", joiner),
                (joiner_log, "Followed the host into the new game.", joiner),
            ]
            if not expect_each(TEST, steps):
                return 1
            print("%s: the joiner followed its host into the new game, past the one failure the switch made." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
