"""The home-network game list, as two real processes over 127.0.0.1 show: a listen host announces its game (to
loopback only, on a test port), the other process's title screen lists it and joins it from the list
(-BwMenuJoinLan); a forged announcement that names a join code is listed where it was heard, its sender's address
and announced port, never at an address it names."""
import os
import socket
import subprocess
import sys
import tempfile
import time

FORGED = ("Brambleward-LAN 1\nId=0123456789ABCDEF0123456789ABCDEF\nPort=4242\n"
          "Code=FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\nHost=Forger\nTheme=\nMode=Quick\nMap=Meadow\nWave=1\n"
          "Players=1\nDifficulty=Medium\nVersion=another-build").encode("utf-8")


def wait_for(path, text, process, seconds=60):
    """Whether the log holds the text within the seconds, or before the process ends."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as log:
                if text in log.read():
                    return True
        if process.poll() is not None:
            return False
        time.sleep(0.1)
    return False


def main(game):
    port = 20000 + os.getpid() % 20000
    lan_port = port + 1
    lan = ["-BwLanTestPort=%d" % lan_port, "-BwLanTestBroadcast=127.0.0.1"]
    with tempfile.TemporaryDirectory(prefix="BwLan") as work:
        host_log = os.path.join(work, "host.log")
        menu_log = os.path.join(work, "menu.log")
        processes = []
        try:
            with open(host_log, "w", encoding="utf-8") as log:
                host = subprocess.Popen([game, "L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended",
                                         "-BwAutoPlay", *lan, "-saveddir=" + os.path.join(work, "Host")],
                                        stdout=log, stderr=subprocess.STDOUT)
            processes.append(host)
            if not wait_for(host_log, "LAN: announcing this game to 127.0.0.1 on UDP port %d." % lan_port, host):
                print("BwLanTwoProcesses: the host never announced its game.")
                return 1
            with open(menu_log, "w", encoding="utf-8") as log:
                menu = subprocess.Popen([game, "-nullrhi", "-unattended", "-BwMenuJoinLan", *lan,
                                         "-saveddir=" + os.path.join(work, "Menu")],
                                        stdout=log, stderr=subprocess.STDOUT)
            processes.append(menu)
            if not wait_for(menu_log, "LAN: listening for games on UDP port %d." % lan_port, menu):
                print("BwLanTwoProcesses: the title screen never listened.")
                return 1
            # Sent at once, before the menu has joined anything: a forger on this machine, another port.
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as forger:
                forger.sendto(FORGED, ("127.0.0.1", lan_port))
            steps = [
                (menu_log, "LAN: heard Forger's game at 127.0.0.1:4242 (it has a join code too).", menu),
                (menu_log, "at 127.0.0.1:%d, heard on the network." % port, menu),
                (menu_log, "Welcomed by 127.0.0.1:%d into /Game/Maps/L_Meadow" % port, menu),
                (host_log, "joined from 127.0.0.1", host),
            ]
            for path, text, process in steps:
                if not wait_for(path, text, process):
                    print("BwLanTwoProcesses: never saw \"%s\" in %s." % (text, os.path.basename(path)))
                    with open(path, encoding="utf-8", errors="replace") as log:
                        print(log.read()[-4000:])
                    return 1
            with open(menu_log, encoding="utf-8", errors="replace") as log:
                if "ffffffffffffffffffffffffffffffff" in log.read().split("heard on the network")[0].lower():
                    print("BwLanTwoProcesses: the forged code became an address to join.")
                    return 1
            print("BwLanTwoProcesses: the title screen listed the host's game and joined it from the list; the "
                  "forged announcement was listed at its sender's address.")
            return 0
        finally:
            for process in processes:
                if process.poll() is None:
                    process.kill()
                    process.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
