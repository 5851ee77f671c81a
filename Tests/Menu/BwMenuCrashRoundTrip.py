"""A crash on purpose is offered at the next start, as real game processes show: -BwCrashAt= ends the menu through
the engine's fatal path, which leaves a folder in Saved/Crashes with a backtrace naming its functions; the next start
in the game's window shows the crash notice (in its screenshot), a start with -BwCrashReports=No declines it, and a
start after that offers nothing."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import run_once as run  # noqa: E402


def fail(reason, output):
    print("BwMenuCrashRoundTrip:", reason)
    print(output[-4000:])
    return 1


def main(game):
    with tempfile.TemporaryDirectory(prefix="BwMenuCrash-") as saved:
        code, output = run(game, saved, "-BwCrashAt=0.5")
        if code == 0 or "CrashTest: crashing on purpose (-BwCrashAt), to test crash reporting." not in output:
            return fail("the crash test didn't end the process through its fatal line (exit code %d)" % code, output)
        crashes = os.path.join(saved, "Crashes")
        folders = os.listdir(crashes) if os.path.isdir(crashes) else []
        if len(folders) != 1:
            return fail("the crash left %d folders in Saved/Crashes, not one" % len(folders), output)
        files = sorted(os.listdir(os.path.join(crashes, folders[0])))
        if files != ["Backtrace.log", "Brambleward.log", "CrashContext.runtime-xml"]:
            return fail("the crash folder holds %s" % files, output)
        # Read by someone without this very program at hand: its frames must name their functions.
        with open(os.path.join(crashes, folders[0], "Backtrace.log"), encoding="utf-8", errors="replace") as trace:
            if "BwWriteCrashFolder" not in trace.read():
                return fail("the backtrace doesn't name the function that wrote it", output)

        code, output = run(game, saved, "-BwScreenshotAt=3", "-ExitAfterFrames=400", window=True)
        offer = ("CrashReports: 1 crash from earlier runs to offer (newest %s: CrashTest: crashing on purpose "
                 "(-BwCrashAt), to test crash reporting.)." % folders[0])
        if code != 0 or offer not in output or "LogRender: Screenshot saved to" not in output:
            return fail("the next start in a window didn't offer the crash with a screenshot", output)

        code, output = run(game, saved, "-BwCrashReports=No", "-ExitAfterFrames=30")
        if (code != 0 or "MenuTest: 1 crash report(s) waiting; answering No." not in output
                or "CrashReports: 1 crash not sent, as the player chose." not in output):
            return fail("-BwCrashReports=No didn't decline the crash", output)
        with open(os.path.join(crashes, folders[0], "BwCrashReport.txt"), encoding="utf-8") as mark:
            if not mark.read().startswith("not sent (the player said no) on "):
                return fail("the declined crash isn't marked so", output)

        code, output = run(game, saved, "-ExitAfterFrames=30")
        if code != 0 or "crash from earlier runs to offer" in output:
            return fail("a declined crash was offered again", output)
    print("BwMenuCrashRoundTrip: a crash on purpose was offered at the next start, declined, and not offered again.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
