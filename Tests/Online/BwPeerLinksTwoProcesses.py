"""Links between games joined by join code, as real processes over 127.0.0.1 show: the online-services stand-in, a
host that hosts over the internet, and a joiner that joins it by its code. The host knows the joiner by the id its
ticket proves; when the joiner's game dies and it joins again, the host closes its old, silent connection at once
rather than after its time-out; when the host's game dies, the joiner ends its game on its side."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, free_ports, start  # noqa: E402
from BwOnlineServiceProcess import configure, join_code, secret_in_logs, start_service, write_secret  # noqa: E402

TEST = "BwPeerLinksTwoProcesses"


def timeout_setting(seconds):
    """How long a silent link may last."""
    return "\n[/Script/EngineNet.IpNetDriver]\nConnectionTimeout=%d\n" % seconds


def wait_for_count(path, text, count, process, seconds=60):
    """Whether the log holds the text that many times within the seconds, or before the process ends."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and process.poll() is None:
        with open(path, encoding="utf-8", errors="replace") as log:
            if log.read().count(text) >= count:
                return True
        time.sleep(0.1)
    return False


def main(game, service):
    port = free_ports()
    service_port = port + 2
    with tempfile.TemporaryDirectory(prefix="BwLinks") as work:
        secret, secret_file = write_secret(work)
        host_saved = os.path.join(work, "Host")
        joiner_saved = os.path.join(work, "Joiner")
        # The host would close a silent joiner after 60 s: what closes the old connection is the joiner's return.
        configure(host_saved, secret, service_port, timeout_setting(60))
        configure(joiner_saved, secret, service_port, timeout_setting(3))
        host_log = os.path.join(work, "host.log")
        logs = [os.path.join(work, "joiner%d.log" % n) for n in (1, 2)]
        processes = []
        try:
            service_log = start_service(TEST, service, work, secret_file, service_port, processes)
            if not service_log:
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
            steps = [
                (host_log, "is %s, as the online service vouches." % joiner, host),
                (host_log, "joined from 127.0.0.1", host),
            ]
            if not expect_each(TEST, steps):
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
            if secret_in_logs(TEST, secret, [service_log, host_log, *logs]):
                return 1
            print("%s: the host closed the returning joiner's old connection at once, and the joiner ended its game "
                  "when the host's link went." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
