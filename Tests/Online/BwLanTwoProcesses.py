"""The home-network game list, as two real processes over 127.0.0.1 show: a listen host announces its game (to
loopback only, on a test port), the other process's title screen lists it and joins it from the list
(-BwMenuJoinLan); a forged announcement that names a join code is listed where it was heard, its sender's address
and announced port, never at an address it names."""
import os
import socket
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, free_ports, start  # noqa: E402

TEST = "BwLanTwoProcesses"
# Another build's, so the menu never picks it to join.
FORGED = ("Brambleward-LAN 1\nId=0123456789ABCDEF0123456789ABCDEF\nPort=4242\n"
          "Code=FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\nHost=Forger\nTheme=\nMode=Quick\nMap=Meadow\nWave=1\n"
          "Players=1\nDifficulty=Medium\nVersion=another-build").encode("utf-8")


def main(game):
    port = free_ports()
    lan_port = port + 1
    lan = ["-BwLanTestPort=%d" % lan_port, "-BwLanTestBroadcast=127.0.0.1"]
    with tempfile.TemporaryDirectory(prefix="BwLan") as work:
        host_log = os.path.join(work, "host.log")
        menu_log = os.path.join(work, "menu.log")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended", "-BwAutoPlay", *lan,
                                "-saveddir=" + os.path.join(work, "Host")], host_log, processes)
            if not expect(TEST, host_log, "LAN: announcing this game to 127.0.0.1 on UDP port %d." % lan_port, host):
                return 1
            menu = start(game, ["-nullrhi", "-unattended", "-BwMenuJoinLan=%d" % port, *lan,
                                "-saveddir=" + os.path.join(work, "Menu")], menu_log, processes)
            if not expect(TEST, menu_log, "LAN: listening for games on UDP port %d." % lan_port, menu):
                return 1
            # Sent at once, before the menu has joined anything: a forger on this machine, another port.
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as forger:
                forger.sendto(FORGED, ("127.0.0.1", lan_port))
            steps = [
                (menu_log, "LAN: heard Forger's game at 127.0.0.1:4242 (it has a join code too).", menu),
                (menu_log, "MenuTest: joining the first game found on the network on port %d within 10 s." % port,
                 menu),
                (menu_log, "'s game at 127.0.0.1:%d." % port, menu),
                (menu_log, "Welcomed by 127.0.0.1:%d into /Game/Maps/L_Meadow" % port, menu),
                (host_log, "joined from 127.0.0.1", host),
            ]
            if not expect_each(TEST, steps):
                return 1
            print("%s: the title screen listed the host's game and joined it from the list; the forged "
                  "announcement was listed at its sender's address." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
