"""An add-on theme package shared with joiners, as real processes over 127.0.0.1 show. The makers' throwaway key
signs the package (with the signing commandlet) and every process is told its public part. The host plays the
add-on and shares it. A joiner without it is asked, downloads it, registers it and plays in it. A joiner whose own
copy is another version (signed too) plays with its copy, downloads the host's to replace it at the next start,
and its next start puts it in place. A joiner with another release key refuses the host's signature, and once the
host's package is tampered with on disk, a joiner refuses the file that doesn't match its fingerprint."""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from BwGameProcesses import end_all, expect, expect_each, free_ports, run_once, start  # noqa: E402
from BwThemePackage import make_add_on, new_release_key, sign, tell_release_key  # noqa: E402

TEST = "BwThemeAddOnTwoProcesses"
PAK = os.path.join("Content", "Paks", "Windows", "PakMoor.pak")


def themes(work, who):
    return os.path.join(work, who, "PersistentDownloadDir", "Themes")


def join(game, work, who, port, processes, *switches):
    log = os.path.join(work, who.lower() + ".log")
    return log, start(game, ["127.0.0.1:%d" % port, "-nullrhi", "-unattended", *switches,
                             "-saveddir=" + os.path.join(work, who)], log, processes)


def prepare(game, work):
    """The signed add-on on the host, another signed version on the Updater; every player told the release key."""
    key = os.path.join(work, "release.json")
    release = new_release_key(game, os.path.join(work, "Keys"), key)
    for who in ("Keys", "Host", "Taker", "Updater", "Tamper"):
        tell_release_key(os.path.join(work, who), release)
    tell_release_key(os.path.join(work, "Stranger"), new_release_key(game, os.path.join(work, "Keys2"),
                                                                     os.path.join(work, "other.json")))
    theme = make_add_on(os.path.join(work, "Made", "PakMoor"), "Packed Moor")
    sign(game, os.path.join(work, "Keys"), os.path.join(work, "Made", "PakMoor"), key)
    shutil.copytree(os.path.join(work, "Made", "PakMoor"), os.path.join(themes(work, "Host"), "PakMoor"))
    make_add_on(os.path.join(work, "Older", "PakMoor"), "Packed Moor, the old one")
    sign(game, os.path.join(work, "Keys"), os.path.join(work, "Older", "PakMoor"), key)
    shutil.copytree(os.path.join(work, "Older", "PakMoor"), os.path.join(themes(work, "Updater"), "PakMoor"))
    return theme


def same_file(first, second):
    with open(first, "rb") as one, open(second, "rb") as other:
        return one.read() == other.read()


def run(game, work, processes):
    theme = prepare(game, work)
    port = free_ports()
    host_log = os.path.join(work, "host.log")
    host = start(game, ["L_Meadow?listen?Port=%d" % port, "-nullrhi", "-unattended", "-BwAutoPlay",
                        "-BwTheme=" + theme, "-saveddir=" + os.path.join(work, "Host")], host_log, processes)
    if not expect_each(TEST, [(host_log, "Registered add-on theme PakMoor from ", host),
                              (host_log, "listens for joiners on port %d" % port, host),
                              (host_log, "Sharing theme PakMoor (2 files) on port ", host)]):
        return False
    with open(host_log, encoding="utf-8", errors="replace") as log:
        base = "http://127.0.0.1:%s/brambleward/theme" % re.search(r"Sharing theme PakMoor \(2 files\) on port (\d+)\.",
                                                                    log.read())[1]

    taker_log, taker = join(game, work, "Taker", port, processes, "-BwThemePrompt=Download")
    installed = os.path.join(themes(work, "Taker"), "PakMoor")
    if not expect_each(TEST, [
            (taker_log, "Host's theme is %s." % theme, taker),
            (taker_log, "Asking %s for theme PakMoor." % base, taker),
            (taker_log, "Asking whether to download the host's theme Packed Moor (", taker),
            (taker_log, "Downloaded theme PakMoor (2 files) into %s." % installed, taker),
            (taker_log, "Mounted the package %s" % os.path.join(installed, PAK), taker),
            (taker_log, "Registered add-on theme PakMoor from %s." % installed, taker),
            (taker_log, "Active theme: %s (" % theme, taker)]):
        return False
    if not os.path.exists(os.path.join(installed, "theme.sig")):
        print("%s: the downloaded add-on kept no theme.sig" % TEST)
        return False

    updater_log, updater = join(game, work, "Updater", port, processes, "-BwThemePrompt=Download")
    mine = os.path.join(themes(work, "Updater"), "PakMoor")
    waiting = os.path.join(themes(work, "Updater"), ".PakMoor")
    if not expect_each(TEST, [
            (updater_log, "Your copy of theme PakMoor differs from the host's; using your copy.", updater),
            (updater_log, "Active theme: %s (" % theme, updater),
            (updater_log, "Downloaded theme PakMoor (2 files) to replace, at the next start, %s." % mine, updater),
            (updater_log, "The host's version of theme PakMoor is used from the next start.", updater)]):
        return False
    if same_file(os.path.join(mine, PAK), os.path.join(themes(work, "Host"), "PakMoor", PAK)) or not os.path.exists(
            os.path.join(waiting, ".install-at-next-start")):
        print("%s: the copy in use was replaced while it played, or the host's version isn't waiting" % TEST)
        return False
    updater.kill()
    updater.wait()
    code, output = run_once(game, os.path.join(work, "Updater"), "-run=BwSignTheme", "-Theme=" + mine, "-Check")
    if code != 0:
        print("%s: the Updater's own copy doesn't check out before the next start:\n%s" % (TEST, output[-2000:]))
        return False
    restart_log = os.path.join(work, "restart.log")
    restart = start(game, ["L_Meadow", "-nullrhi", "-unattended", "-ExitAfterFrames=30", "-BwTheme=" + theme,
                           "-saveddir=" + os.path.join(work, "Updater")], restart_log, processes)
    if not expect_each(TEST, [
            (restart_log, "Theme PakMoor updated to the version that was waiting (a host's, or the launcher's for "
                          "this build).", restart),
            (restart_log, "Registered add-on theme PakMoor from %s." % mine, restart),
            (restart_log, "Active theme: %s (" % theme, restart)]):
        return False
    restart.wait()
    if not same_file(os.path.join(mine, PAK), os.path.join(themes(work, "Host"), "PakMoor", PAK)):
        print("%s: the next start didn't put the host's version in place" % TEST)
        return False

    stranger_log, stranger = join(game, work, "Stranger", port, processes, "-BwThemePrompt=Download")
    if not expect(TEST, stranger_log, "Theme PakMoor can't be downloaded: its signature isn't Brambleward's.",
                  stranger):
        return False

    # The host's package changes on disk, its size kept: the piece goes out, and the joiner's hash check refuses it.
    with open(os.path.join(themes(work, "Host"), "PakMoor", PAK), "r+b") as package:
        package.seek(40)
        package.write(b"X")
    tamper_log, tamper = join(game, work, "Tamper", port, processes, "-BwThemePrompt=Download")
    if not expect_each(TEST, [
            (tamper_log, "Theme PakMoor wasn't downloaded: %s doesn't match its fingerprint." % PAK.replace(os.sep, "/"),
             tamper),
            (tamper_log, "Active theme: /Hedgerow/DA_Theme_Hedgerow.DA_Theme_Hedgerow (", tamper)]):
        return False
    if os.path.exists(os.path.join(themes(work, "Tamper"), "PakMoor")):
        print("%s: a refused add-on was installed" % TEST)
        return False
    return True


def main(game):
    with tempfile.TemporaryDirectory(prefix="BwAddOn2") as work:
        processes = []
        try:
            if not run(game, work, processes):
                return 1
        finally:
            end_all(processes)
    print("%s: a joiner downloaded the host's signed add-on and played in it; one with another version took the "
          "host's at its next start; another key's joiner and a tampered file were refused." % TEST)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
