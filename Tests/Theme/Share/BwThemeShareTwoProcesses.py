"""A folder theme shared with joiners, as real processes over 127.0.0.1 show: the host plays a folder theme of its
own (the game's MouthSounds copied as ShareTest) and shares it. Both joiners have chosen to always download hosts'
themes, which an unsigned theme doesn't honour: each is asked. One answers Download (-BwThemePrompt=Download), asks
for the manifest, downloads the theme, installs it among its downloaded themes and plays in it; the other has nobody
at the screen to answer and keeps its own theme. The taker plays the host's theme as the host's choice and writes
the load's report. Joining again, the downloaded copy matches the host's and nothing is fetched; joining a host that
then leaves, it plays the host's theme from its copy and, back in its menu, its own theme again."""
import glob
import json
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, free_ports, start  # noqa: E402

TEST = "BwThemeShareTwoProcesses"
HERE = os.path.dirname(os.path.abspath(__file__))
MOUTH_SOUNDS = os.path.join(HERE, "..", "..", "..", "Plugins", "BwCore", "Themes", "MouthSounds")
DOWNLOADED = "/Temp/BwFolderThemes/Downloaded/ShareTest.ShareTest"
OWN = "Active theme: /Hedgerow/DA_Theme_Hedgerow.DA_Theme_Hedgerow ("


def count_lines(path, text):
    with open(path, encoding="utf-8", errors="replace") as log:
        return sum(1 for line in log if text in line)


def wait_for_count(path, text, count, process, seconds=90):
    """Whether the log holds the text on at least count lines within the seconds."""
    end = time.time() + seconds
    while time.time() < end:
        if count_lines(path, text) >= count:
            return True
        if process.poll() is not None:
            return count_lines(path, text) >= count
        time.sleep(0.2)
    return False


def host_choice_report(saved):
    """The taker's load report of the downloaded theme, as the host's choice; None when there is none."""
    for path in sorted(glob.glob(os.path.join(saved, "Diagnostics", "Themes", "*_ShareTest*.json"))):
        with open(path, encoding="utf-8") as file:
            report = json.load(file)
        if report.get("theme") == DOWNLOADED and report.get("loaded") and report.get("hostChoice"):
            return report
    return None


def main(game):
    port = free_ports()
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
            if not expect_each(TEST, [
                    (taker_log, "assets loaded, host's choice).", taker),
                    (taker_log, "Theme load report: %s loaded in " % DOWNLOADED, taker)]):
                return 1
            report = host_choice_report(os.path.join(work, "Taker"))
            if not report or report.get("folder", {}).get("id") != "ShareTest":
                print("%s: the taker wrote no load report of the host's theme as the host's choice" % TEST)
                return 1
            # Joining again, the downloaded copy matches and nothing is fetched.
            taker.kill()
            taker.wait()
            again_log = os.path.join(work, "again.log")
            again = start(game, ["127.0.0.1:%d" % port, "-nullrhi", "-unattended", "-BwThemePrompt=Download",
                                 "-saveddir=" + os.path.join(work, "Taker")], again_log, processes)
            if not expect(TEST, again_log, "Your copy of the host's theme ShareTest matches it.", again):
                return 1
            if not expect(TEST, again_log, "Active theme: %s (" % DOWNLOADED, again):
                return 1
            if count_lines(again_log, "Asking %s for theme ShareTest." % base) != 0:
                print("%s: a joiner with the host's files asked the host for them" % TEST)
                return 1
            again.kill()
            again.wait()
            # A host that leaves: its joiner plays the host's theme from its copy, then its own again in the menu.
            leaver_port = port + 1
            shutil.copytree(MOUTH_SOUNDS, os.path.join(work, "Leaver", "PersistentDownloadDir", "Themes", "ShareTest"))
            leaver = start(game, ["L_Meadow?listen?Port=%d" % leaver_port, "-nullrhi", "-unattended", "-BwAutoPlay",
                                  "-BwTheme=/Temp/BwFolderThemes/ShareTest.ShareTest", "-BwLeaveAt=25",
                                  "-saveddir=" + os.path.join(work, "Leaver")], os.path.join(work, "leaver.log"),
                           processes)
            if not expect(TEST, os.path.join(work, "leaver.log"), "listens for joiners on port %d" % leaver_port,
                          leaver):
                return 1
            stay_log = os.path.join(work, "stay.log")
            stay = start(game, ["127.0.0.1:%d" % leaver_port, "-nullrhi", "-unattended",
                                "-saveddir=" + os.path.join(work, "Taker")], stay_log, processes)
            if not expect_each(TEST, [
                    (stay_log, "Your copy of the host's theme ShareTest matches it.", stay),
                    (stay_log, "assets loaded, host's choice).", stay)]):
                return 1
            own_before = count_lines(stay_log, OWN)
            if not wait_for_count(stay_log, OWN, own_before + 1, stay):
                print("%s: the joiner didn't get its own theme back once the host left:\n%s" % (TEST, open(
                    stay_log, encoding="utf-8", errors="replace").read()[-3000:]))
                return 1
            stay.kill()
            stay.wait()
            decliner = start(game, ["127.0.0.1:%d" % port, "-nullrhi", "-unattended",
                                    "-saveddir=" + os.path.join(work, "Decliner")], decliner_log, processes)
            steps = [
                (decliner_log, "Host's theme is /Temp/BwFolderThemes/ShareTest.ShareTest.", decliner),
                (decliner_log, "Asking whether to download the host's theme Mouth Sounds (", decliner),
                (decliner_log, "Not downloading the host's theme: you chose your own.", decliner),
            ]
            if not expect_each(TEST, steps):
                return 1
            print("%s: both joiners were asked; one downloaded the host's folder theme and played in it as the host's "
                  "choice (and found its copy matching when it joined again, and had its own theme back when a host "
                  "left), the other kept its own." % TEST)
            return 0
        finally:
            end_all(processes)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
