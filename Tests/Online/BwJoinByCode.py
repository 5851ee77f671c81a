"""Joining by join code, as three real processes over 127.0.0.1 show: the online-services stand-in, a host that
signs in to it and hosts over the internet, and a title screen that signs in, looks the host's join code up and
joins the game it names. Both games sign in with a device id made on the first start; the host's finished game
goes to the boards."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, free_ports, start  # noqa: E402
from BwOnlineServiceProcess import configure, join_code, secret_in_logs, start_service, write_secret  # noqa: E402

TEST = "BwJoinByCode"


def main(game, service):
    port = free_ports()
    service_port = port + 2
    with tempfile.TemporaryDirectory(prefix="BwCode") as work:
        secret, secret_file = write_secret(work)
        host_saved = os.path.join(work, "Host")
        menu_saved = os.path.join(work, "Menu")
        configure(host_saved, secret, service_port, "SendsScores=True\n")
        configure(menu_saved, secret, service_port, "SendsScores=True\n")
        host_log = os.path.join(work, "host.log")
        menu_log = os.path.join(work, "menu.log")
        processes = []
        try:
            service_log = start_service(TEST, service, work, secret_file, service_port, processes)
            if not service_log:
                return 1
            host = start(game, ["L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended", "-BwAutoPlay",
                                "-BwOnline", "-saveddir=" + host_saved], host_log, processes)
            if not expect(TEST, host_log, "hosting on port %d; joiners reach it with the join code" % port, host):
                return 1
            code = join_code(host_log)
            menu = start(game, ["-nullrhi", "-unattended", "-BwOnline", "-BwMenuJoin=" + code.upper(),
                                "-saveddir=" + menu_saved], menu_log, processes)
            steps = [
                (menu_log, "Epic Online Services: signed in; this PC's join code is", menu),
                (menu_log, "Looking up the join code %s." % code, menu),
                (menu_log, "The join code's game is at 127.0.0.1:%d." % port, menu),
                (menu_log, "Welcomed by 127.0.0.1:%d into /Game/Maps/L_Meadow" % port, menu),
                (host_log, "joined from 127.0.0.1", host),
            ]
            if not expect_each(TEST, steps):
                return 1
            # Nothing secret reaches a log.
            if secret_in_logs(TEST, secret, (service_log, host_log, menu_log)):
                return 1
            print("%s: both games signed in with device ids, and the title screen joined the host by its join code."
                  % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
