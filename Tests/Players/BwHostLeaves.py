"""A joiner whose host leaves ends cleanly, as two real processes over 127.0.0.1 show: a host that closes the game
(-BwQuitAt=) or leaves it (-BwLeaveAt=), telling its joiners first either way, ends the joiner's game with the reason
in its log;
with no GameDefaultMap to go back to the joiner's process then ends with exit code 0, and with one configured (the
shipped one is the menu) it goes back to that map and plays on there."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import free_ports, wait_for  # noqa: E402

HOST_SWITCHES = ["-nullrhi", "-unattended", "-BwAutoPlay"]
JOINER_SWITCHES = ["-nullrhi", "-unattended"]
# The host goes this many seconds after it starts; the joiner joins well before.
HOST_SECONDS = 5
DEFAULT_MAP = "/Game/Tests/Maps/L_Test"
# The shipped configuration goes back to the menu; these cases have no map to go back to.
NO_DEFAULT_MAP = "[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=\n"


def run(game, work, name, port, host_switch, config, stay):
    """The joiner's exit code (None when it stays and was ended here) and log lines, or None and a reason when the
    game never got that far."""
    folder = os.path.join(work, name)
    joiner_saved = os.path.join(folder, "Joiner")
    host_saved = os.path.join(folder, "Host")
    # Both ends read the case's configuration: a host that leaves goes back to its default map too.
    for saved in (joiner_saved, host_saved):
        os.makedirs(os.path.join(saved, "Config"))
        if config:
            with open(os.path.join(saved, "Config", "Engine.ini"), "w", encoding="utf-8") as ini:
                ini.write(config)
    host_log = os.path.join(folder, "host.log")
    joiner_log = os.path.join(folder, "joiner.log")
    with open(host_log, "w", encoding="utf-8") as log:
        host = subprocess.Popen([game, "L_Meadow?listen?Port=%d?Seed=1" % port, *HOST_SWITCHES,
                                 "%s=%d" % (host_switch, HOST_SECONDS), "-saveddir=" + host_saved],
                                stdout=log, stderr=subprocess.STDOUT)
    joiner = None
    try:
        if not wait_for(host_log, "listens for joiners on port %d" % port, host):
            return False, None, "the host never listened"
        with open(joiner_log, "w", encoding="utf-8") as log:
            joiner = subprocess.Popen([game, "127.0.0.1:%d?Name=Joiner" % port, *JOINER_SWITCHES,
                                       "-saveddir=" + joiner_saved], stdout=log, stderr=subprocess.STDOUT)
        if stay:
            # A joiner that goes back to a map plays on there: it is ended once it has arrived.
            wait_for(joiner_log, stay, joiner)
            joiner.kill()
        code = joiner.wait(timeout=120)
        with open(joiner_log, encoding="utf-8", errors="replace") as log:
            lines = log.read().splitlines()
        if "LogNet: Joined the game on L_Meadow as BwPlayerController_0" not in lines:
            return False, None, "the joiner never joined:\n" + "\n".join(lines[-15:])
        return True, None if stay else code, lines
    except subprocess.TimeoutExpired:
        return False, None, "the joiner's game never ended"
    finally:
        if joiner and joiner.poll() is None:
            joiner.kill()
        host.wait(timeout=120)


def main():
    game = sys.argv[1]
    port = free_ports()
    cases = (
        # A host that quits the program tells its joiners first, as one that leaves does.
        ("closed", "-BwQuitAt", NO_DEFAULT_MAP, None,
         ["LogBwCore: The host is leaving: The host left, so the game ended. Your score so far is counted.",
          "LogBwCore: Leaving the game: no GameDefaultMap is set to go back to, so the game closes."]),
        ("left", "-BwLeaveAt", NO_DEFAULT_MAP, None,
         ["LogBwCore: The host is leaving: The host left, so the game ended. Your score so far is counted.",
          "LogBwCore: Leaving the game: no GameDefaultMap is set to go back to, so the game closes."]),
        ("back to the map", "-BwQuitAt", "[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=%s\n" % DEFAULT_MAP,
         "LogEngine: Entered %s" % DEFAULT_MAP,
         ["LogBwCore: The host is leaving: The host left, so the game ended. Your score so far is counted.",
          "LogEngine: Entered %s" % DEFAULT_MAP]),
    )
    with tempfile.TemporaryDirectory() as work:
        for offset, (name, host_switch, config, stay, expected) in enumerate(cases):
            played, code, lines = run(game, work, name.replace(" ", ""), port + offset, host_switch, config, stay)
            if not played:
                print("The %s case: %s" % (name, lines))
                return 1
            missing = [line for line in expected if line not in lines]
            if (code is not None and code != 0) or missing:
                print("The %s case: the joiner ended with exit code %s, missing %s.\n%s"
                      % (name, code, missing, "\n".join(lines[-15:])))
                return 1
    print("A joiner whose host closed or left the game ended cleanly, or went back to its default map.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
