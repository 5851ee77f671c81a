"""A host playing a folder theme shares it: a real game process hosts L_Meadow in the game's own MouthSounds theme
and says on which port it shares it; over HTTP on 127.0.0.1 its manifest lists the theme's files, a piece of a file
comes back whole with the manifest's size, and a file it doesn't list is 404."""
import json
import os
import re
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from BwGameProcesses import end_all, expect, free_ports, start  # noqa: E402

TEST = "BwThemeShareHost"
THEME = "-BwTheme=/Temp/BwFolderThemes/MouthSounds.MouthSounds"


def status_of(url):
    try:
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, b""


def main(game):
    port = free_ports()
    with tempfile.TemporaryDirectory(prefix="BwShare") as work:
        host_log = os.path.join(work, "host.log")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended", "-BwAutoPlay", THEME,
                                "-saveddir=" + os.path.join(work, "Host")], host_log, processes)
            if not expect(TEST, host_log, "Sharing theme MouthSounds (", host):
                return 1
            time.sleep(0.5)
            with open(host_log, encoding="utf-8", errors="replace") as log:
                share_port = int(re.search(r"Sharing theme MouthSounds \(\d+ files\) on port (\d+)\.", log.read())[1])
            base = "http://127.0.0.1:%d/brambleward/theme" % share_port
            code, body = status_of(base + "/manifest")
            manifest = json.loads(body.decode("utf-8")) if code == 200 else {}
            files = manifest.get("files", [])
            if code != 200 or manifest.get("pluginName") != "MouthSounds" or not files:
                print("%s: the manifest answered %d: %r" % (TEST, code, body[:200]))
                return 1
            if not any(entry["path"] == "theme.json" for entry in files):
                print("%s: the manifest lists no theme.json" % TEST)
                return 1
            code, piece = status_of(base + "/files/0/0")
            if code != 200 or len(piece) != files[0]["size"]:
                print("%s: piece 0 of %s answered %d with %d bytes" % (TEST, files[0]["path"], code, len(piece)))
                return 1
            for path in ("/files/%d/0" % len(files), "/files/0/1", "/files/-1/0", "/files/x/0", "/nothing"):
                code, _ = status_of(base + path)
                if code != 404:
                    print("%s: %s answered %d, not 404" % (TEST, path, code))
                    return 1
            print("%s: the host shared its folder theme's manifest (%d files) and pieces; bad requests got 404."
                  % (TEST, len(files)))
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
