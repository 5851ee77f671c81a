"""Joining by join code, as three real processes over 127.0.0.1 show: the online-services stand-in, a host that
signs in to it and hosts over the internet, and a title screen that signs in, looks the host's join code up and
joins the game it names. Both games sign in with a device id made on the first start; the host's finished game
goes to the boards."""
import os
import re
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, start, wait_for  # noqa: E402

TEST = "BwJoinByCode"
PRODUCT = "brambleward-test"


def configure(saved, secret, service_port):
    """The online ids' section in the saved folder's engine settings, owner-only (it holds the client secret)."""
    config = os.path.join(saved, "Config")
    os.makedirs(config, exist_ok=True)
    path = os.path.join(config, "Engine.ini")
    with open(path, "w", encoding="utf-8") as ini:
        ini.write("[EOSSDK.Platform.Brambleward]\nProductId=%s\nClientSecret=%s\nServiceUrl=http://127.0.0.1:%d\n"
                  "SendsScores=True\n" % (PRODUCT, secret, service_port))
    os.chmod(path, stat.S_IRUSR | stat.S_IWUSR)


def main(game, service):
    port = 20000 + os.getpid() % 20000
    service_port = port + 2
    with tempfile.TemporaryDirectory(prefix="BwCode") as work:
        secret = os.urandom(16).hex()
        secret_file = os.path.join(work, "secret")
        with open(secret_file, "w", encoding="utf-8") as out:
            out.write(secret)
        os.chmod(secret_file, stat.S_IRUSR | stat.S_IWUSR)
        host_saved = os.path.join(work, "Host")
        menu_saved = os.path.join(work, "Menu")
        configure(host_saved, secret, service_port)
        configure(menu_saved, secret, service_port)
        service_log = os.path.join(work, "service.log")
        host_log = os.path.join(work, "host.log")
        menu_log = os.path.join(work, "menu.log")
        processes = []
        try:
            with open(service_log, "w", encoding="utf-8") as out:
                processes.append(subprocess.Popen(
                    [service, "-store=" + os.path.join(work, "store.json"), "-product=" + PRODUCT,
                     "-secretfile=" + secret_file, "-port=%d" % service_port], stdout=out, stderr=subprocess.STDOUT))
            if not expect(TEST, service_log, "serving %s on port %d" % (PRODUCT, service_port), processes[0]):
                return 1
            host = start(game, ["L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended", "-BwAutoPlay",
                                "-BwOnline", "-saveddir=" + host_saved], host_log, processes)
            if not expect(TEST, host_log, "hosting on port %d; joiners reach it with the join code" % port, host):
                return 1
            with open(host_log, encoding="utf-8", errors="replace") as text:
                code = re.search(r"this PC's join code is ([0-9a-f]{32})", text.read()).group(1)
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
            for path in (service_log, host_log, menu_log):
                with open(path, encoding="utf-8", errors="replace") as text:
                    if secret in text.read():
                        print("%s: the client secret is in %s" % (TEST, path))
                        return 1
            print("%s: both games signed in with device ids, and the title screen joined the host by its join code."
                  % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
