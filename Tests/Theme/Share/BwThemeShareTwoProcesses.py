"""A folder theme shared with joiners, as real processes over 127.0.0.1 show: the host plays a folder theme of its
own (the game's MouthSounds copied as ShareTest) and shares it. Both joiners have chosen to always download hosts'
themes, which an unsigned theme doesn't honour: each is asked. One answers Download (-BwThemePrompt=Download), asks
for the manifest, downloads the theme, installs it among its downloaded themes and plays in it; the other has nobody
at the screen to answer and keeps its own theme. Joining again, the downloaded copy matches the host's."""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, start  # noqa: E402

TEST = "BwThemeShareTwoProcesses"
HERE = os.path.dirname(os.path.abspath(__file__))
MOUTH_SOUNDS = os.path.join(HERE, "..", "..", "..", "Plugins", "BwCore", "Themes", "MouthSounds")


def main(game):
    port = 20000 + (os.getpid() + 9173) % 20000
    with tempfile.TemporaryDirectory(prefix="BwShare2") as work:
        shutil.copytree(MOUTH_SOUNDS, os.path.join(work, "Host", "PersistentDownloadDir", "Themes", "ShareTest"))
        for joiner in ("Taker", "Decliner"):
            os.makedirs(os.path.join(work, joiner, "Config"))
            with open(os.path.join(work, joiner, "Config", "GameUserSettings.ini"), "w", encoding="utf-8") as ini:
                ini.write("[BwCore.Theme]\nAlwaysDownloadHostThemes=True\n")
        host_log = os.path.join(work, "host.log")
        taker_log = os.path.join(work, "taker.log")
        decliner_log = os.path.join(work, "decliner.log")
        processes = []
        try:
            host = start(game, ["L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended", "-BwAutoPlay",
                                "-BwTheme=/Temp/BwFolderThemes/ShareTest.ShareTest",
                                "-saveddir=" + os.path.join(work, "Host")], host_log, processes)
            if not expect(TEST, host_log, "listens for joiners on port %d" % port, host):
                return 1
            if not expect(TEST, host_log, "Sharing theme ShareTest (51 files) on port ", host):
                return 1
            with open(host_log, encoding="utf-8", errors="replace") as log:
                share_port = int(re.search(r"Sharing theme ShareTest \(51 files\) on port (\d+)\.", log.read())[1])
            base = "http://127.0.0.1:%d/brambleward/theme" % share_port
            downloaded = os.path.join(work, "Taker", "PersistentDownloadDir", "Themes", "Downloaded", "ShareTest")
            taker = start(game, ["127.0.0.1:%d" % port, "-nullrhi", "-unattended", "-BwThemePrompt=Download",
                                 "-saveddir=" + os.path.join(work, "Taker")], taker_log, processes)
            steps = [
                (taker_log, "Host's theme is /Temp/BwFolderThemes/ShareTest.ShareTest.", taker),
                (taker_log, "Asking %s for theme ShareTest." % base, taker),
                (taker_log, "Asking whether to download the host's theme Mouth Sounds (", taker),
                (taker_log, "-BwThemePrompt answers: Download.", taker),
                (taker_log, "Downloading theme ShareTest (", taker),
                (taker_log, "Downloaded theme ShareTest (51 files) into %s." % downloaded, taker),
                (taker_log, "Active theme: /Temp/BwFolderThemes/Downloaded/ShareTest.ShareTest (", taker),
            ]
            if not expect_each(TEST, steps):
                return 1
            # Joining again, the downloaded copy matches and nothing is fetched.
            taker.kill()
            taker.wait()
            again_log = os.path.join(work, "again.log")
            again = start(game, ["127.0.0.1:%d" % port, "-nullrhi", "-unattended", "-BwThemePrompt=Download",
                                 "-saveddir=" + os.path.join(work, "Taker")], again_log, processes)
            if not expect(TEST, again_log, "Your copy of the host's theme ShareTest matches it.", again):
                return 1
            decliner = start(game, ["127.0.0.1:%d" % port, "-nullrhi", "-unattended",
                                    "-saveddir=" + os.path.join(work, "Decliner")], decliner_log, processes)
            steps = [
                (decliner_log, "Host's theme is /Temp/BwFolderThemes/ShareTest.ShareTest.", decliner),
                (decliner_log, "Asking whether to download the host's theme Mouth Sounds (", decliner),
                (decliner_log, "Not downloading the host's theme: you chose your own.", decliner),
            ]
            if not expect_each(TEST, steps):
                return 1
            print("%s: both joiners were asked; one downloaded the host's folder theme and played in it (and found "
                  "its copy matching when it joined again), the other kept its own." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
