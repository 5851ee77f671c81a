"""Links between games joined by join code, as real processes over 127.0.0.1 show: the online-services stand-in, a
host that hosts over the internet, and a joiner that joins it by its code. The host knows the joiner by the id its
ticket proves; when the joiner's game dies and it joins again, the host closes its old, silent connection at once
rather than after its time-out; when the host's game dies, the joiner ends its game on its side."""
import os
import re
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, start  # noqa: E402

TEST = "BwPeerLinksTwoProcesses"
PRODUCT = "brambleward-test"


def configure(saved, secret, service_port, connection_timeout):
    """The online ids' section (owner-only: it holds the client secret) and how long a silent link may last."""
    config = os.path.join(saved, "Config")
    os.makedirs(config, exist_ok=True)
    path = os.path.join(config, "Engine.ini")
    with open(path, "w", encoding="utf-8") as ini:
        ini.write("[EOSSDK.Platform.Brambleward]\nProductId=%s\nClientSecret=%s\nServiceUrl=http://127.0.0.1:%d\n\n"
                  "[/Script/EngineNet.IpNetDriver]\nConnectionTimeout=%d\n"
                  % (PRODUCT, secret, service_port, connection_timeout))
    os.chmod(path, stat.S_IRUSR | stat.S_IWUSR)


def wait_for_count(path, text, count, process, seconds=60):
    """Whether the log holds the text that many times within the seconds, or before the process ends."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and process.poll() is None:
        with open(path, encoding="utf-8", errors="replace") as log:
            if log.read().count(text) >= count:
                return True
        time.sleep(0.1)
    return False


def join_code(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return re.search(r"this PC's join code is ([0-9a-f]{32})", text.read()).group(1)


def main(game, service):
    port = 20000 + (os.getpid() + 7) % 20000
    service_port = port + 2
    with tempfile.TemporaryDirectory(prefix="BwLinks") as work:
        secret = os.urandom(16).hex()
        secret_file = os.path.join(work, "secret")
        with open(secret_file, "w", encoding="utf-8") as out:
            out.write(secret)
        os.chmod(secret_file, stat.S_IRUSR | stat.S_IWUSR)
        host_saved = os.path.join(work, "Host")
        joiner_saved = os.path.join(work, "Joiner")
        # The host would close a silent joiner after 60 s: what closes the old connection is the joiner's return.
        configure(host_saved, secret, service_port, 60)
        configure(joiner_saved, secret, service_port, 3)
        service_log = os.path.join(work, "service.log")
        host_log = os.path.join(work, "host.log")
        logs = [os.path.join(work, "joiner%d.log" % n) for n in (1, 2)]
        processes = []
        try:
            with open(service_log, "w", encoding="utf-8") as out:
                processes.append(subprocess.Popen(
                    [service, "-store=" + os.path.join(work, "store.json"), "-product=" + PRODUCT,
                     "-secretfile=" + secret_file, "-port=%d" % service_port], stdout=out, stderr=subprocess.STDOUT))
            if not expect(TEST, service_log, "serving %s on port %d" % (PRODUCT, service_port), processes[0]):
                return 1
            host = start(game, ["L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended", "-BwOnline",
                                "-saveddir=" + host_saved], host_log, processes)
            if not expect(TEST, host_log, "hosting on port %d; joiners reach it with the join code" % port, host):
                return 1
            code = join_code(host_log)
            joiner_args = ["-nullrhi", "-unattended", "-BwOnline", "-BwMenuJoin=" + code, "-saveddir=" + joiner_saved]
            first = start(game, joiner_args, logs[0], processes)
            if not expect(TEST, logs[0], "Welcomed by 127.0.0.1:%d" % port, first):
                return 1
            joiner = join_code(logs[0])
            if not expect(TEST, host_log, "is %s, as the online service vouches." % joiner, host):
                return 1
            # The joiner's game dies without a word; it comes back under the same id and joins again.
            first.kill()
            first.wait()
            second = start(game, joiner_args, logs[1], processes)
            steps = [
                (host_log, "Epic Online Services: %s's connection is gone (they connected again): closing it now, so "
                           "they can join again straight away." % joiner, host),
                (logs[1], "Welcomed by 127.0.0.1:%d" % port, second),
            ]
            if not expect_each(TEST, steps):
                return 1
            # The second join of the host's log, once the joiner has loaded the map.
            if not wait_for_count(host_log, "joined from 127.0.0.1", 2, host):
                print("%s: the host never saw the joiner join a second time." % TEST)
                return 1
            # The host's game dies without a word: the joiner ends its game on its side.
            host.kill()
            host.wait()
            if not expect(TEST, logs[1], "Epic Online Services: the host's connection is gone (timed out): ending the "
                                         "game on this side now.", second):
                return 1
            for path in [service_log, host_log, *logs]:
                with open(path, encoding="utf-8", errors="replace") as text:
                    if secret in text.read():
                        print("%s: the client secret is in %s" % (TEST, path))
                        return 1
            print("%s: the host closed the returning joiner's old connection at once, and the joiner ended its game "
                  "when the host's link went." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
