"""Reports and crashes reach a report server, as real game processes and a server on 127.0.0.1 show: a report
written from the title screen in the game's window (with its picture) is posted file by file, the note first, and
marked sent; a program that faults on purpose (a real SIGSEGV, the game's crash reporter armed) leaves a crash that
the game's next start offers, sends there with its files and the balance log of its time, and never offers
again."""
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import run_once as run  # noqa: E402


class Server(http.server.ThreadingHTTPServer):
    """Takes every POST with 204 and keeps its path and size, in the order they came."""

    def __init__(self):
        self.posts = []
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), Handler)


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        with self.server.lock:
            self.server.posts.append((self.path, len(body), self.headers.get("Content-Type")))
        self.send_response(204)
        self.end_headers()

    def log_message(self, *_):
        pass


def fail(reason, output):
    print("BwReportsReachTheServer:", reason)
    print(output[-4000:])
    return 1


def main(game, crash_program):
    server = Server()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    address = "http://127.0.0.1:%d" % server.server_address[1]
    try:
        with tempfile.TemporaryDirectory(prefix="BwReports-") as saved:
            # The launcher's folder of this run, with a log of its own: never the player's real settings folder.
            settings = os.path.join(saved, "UserSettings")
            os.makedirs(os.path.join(settings, "Brambleward"))
            launcher_line = "Launcher: started Brambleward 0.1.0 for the report test.\n"
            with open(os.path.join(settings, "Brambleward", "launcher.log"), "w", encoding="utf-8") as launcher:
                launcher.write(launcher_line)
            in_settings = "-usersettingsdir=" + settings
            # A balance log of an earlier match (three hours old, so no crash below claims it): the report carries
            # its tail as balance.jsonl.
            logs = os.path.join(saved, "BalanceLogs")
            os.makedirs(logs)
            earlier = os.path.join(logs, "20261228-101500_L-Meadow_Medium_7.jsonl")
            earlier_line = '{"event":"start","wave":1,"t":0}\n'
            with open(earlier, "w", encoding="utf-8") as log:
                log.write(earlier_line)
            three_hours_ago = time.time() - 3 * 3600
            os.utime(earlier, (three_hours_ago, three_hours_ago))
            # A theme load report of an earlier run: the newest file of each diagnostics folder goes with the
            # report, and a slow machine may not have written this run's own by the time the report is made.
            themes = os.path.join(saved, "Diagnostics", "Themes")
            os.makedirs(themes)
            with open(os.path.join(themes, "20261228-101500_DA_Theme_Hedgerow.json"), "w", encoding="utf-8") as old:
                old.write('{"theme":"/Hedgerow/DA_Theme_Hedgerow.DA_Theme_Hedgerow"}\n')
            code, output = run(game, saved, "-BwMenuReport=It lagged on wave 40", "-BwCrashServer=" + address,
                               "-ExitAfterFrames=900", in_settings, window=True)
            if code != 0 or "MenuTest: report sent (Report sent. Thank you.)." not in output:
                return fail("the report wasn't sent (exit code %d)" % code, output)
            reports = os.path.join(saved, "Reports")
            folders = [name for name in os.listdir(reports) if os.path.isdir(os.path.join(reports, name))]
            if len(folders) != 1:
                return fail("Saved/Reports holds %s, not one report" % folders, output)
            folder = os.path.join(reports, folders[0])
            with server.lock:
                posts = list(server.posts)
            names = [path.rsplit("/", 1)[1] for path, _, _ in posts]
            prefix = "/reports/%s/" % folders[0]
            if not posts or names[0] != "note.txt" or any(not path.startswith(prefix) for path, _, _ in posts):
                return fail("the posts were %s" % posts, output)
            for needed in ("machine.json", "game.log", "balance.jsonl", "screenshot.png", "launcher.log"):
                if needed not in names:
                    return fail("%s wasn't posted (posts %s)" % (needed, names), output)
            # The newest file of each diagnostics folder goes too: a theme load report, this run's or the earlier one.
            if not any(name.startswith("diag-Themes-") for name in names):
                return fail("no diag- copy of the diagnostics folders was posted (posts %s)" % names, output)
            with open(os.path.join(folder, "balance.jsonl"), encoding="utf-8") as copied:
                if copied.read() != earlier_line:
                    return fail("the report's balance.jsonl isn't the newest balance log", output)
            with open(os.path.join(folder, "screenshot.png"), "rb") as picture:
                if picture.read(8) != b"\x89PNG\r\n\x1a\n":
                    return fail("the report's screenshot.png isn't a PNG", output)
            with open(os.path.join(folder, "machine.json"), encoding="utf-8") as machine_file:
                machine = json.load(machine_file)
            if (list(machine)[-4:] != ["written", "map", "netMode", "memory"] or not machine["gpu"]
                    or machine["rhi"] != "OpenGL" or machine["viewport"] == "0x0"):
                return fail("the report's machine.json is %s" % machine, output)
            on_disk = sorted(name for name in os.listdir(folder) if name != "report-sent.txt")
            if sorted(names) != on_disk:
                return fail("the posts %s aren't the folder's files %s" % (sorted(names), on_disk), output)
            for path, size, kind in posts:
                if kind != "application/octet-stream" or size != os.path.getsize(
                        os.path.join(folder, path.rsplit("/", 1)[1])):
                    return fail("%s came as %s with %d bytes" % (path, kind, size), output)
            with open(os.path.join(folder, "launcher.log"), encoding="utf-8") as copied:
                if copied.read() != launcher_line:
                    return fail("the report's launcher.log isn't the launcher's", output)
            with open(os.path.join(folder, "report-sent.txt"), encoding="utf-8") as mark:
                if not mark.read().startswith("sent to %s on " % address):
                    return fail("report-sent.txt doesn't name the server", output)

            with server.lock:
                server.posts.clear()
            if crash_program:
                crasher = subprocess.run([crash_program, "-saveddir=" + saved], stdout=subprocess.PIPE,
                                         stderr=subprocess.STDOUT, timeout=60)
                output = crasher.stdout.decode("utf-8", errors="replace")
                if crasher.returncode != -11 or "the crash is kept in" not in output:
                    return fail("the program didn't end by its SIGSEGV (%d)" % crasher.returncode, output)
                wanted_files = ("CrashContext.runtime-xml", "Backtrace.log", "Brambleward.log", "BalanceLog.jsonl")
            else:
                # The sanitisers keep the crashing signals to themselves: the game's fatal path crashes instead.
                code, output = run(game, saved, "-BwCrashAt=0.5", in_settings)
                if code == 0 or "CrashTest: crashing on purpose" not in output:
                    return fail("the crash test didn't end the process through its fatal line", output)
                wanted_files = ("CrashContext.runtime-xml", "Backtrace.log", "Brambleward.log", "BalanceLog.jsonl")
            crash = os.listdir(os.path.join(saved, "Crashes"))[0]
            # A balance log of the crash's time goes with it: the newest one the report folder's run left.
            shutil.copy(os.path.join(folder, "game.log"), os.path.join(logs, "crashed-run.jsonl"))
            code, output = run(game, saved, "-BwCrashReports=Send", "-BwCrashServer=" + address,
                               "-ExitAfterFrames=300", in_settings)
            sent = "CrashReports: sent %s to %s." % (crash, address)
            if code != 0 or sent not in output:
                return fail("the crash wasn't sent at the next start", output)
            with server.lock:
                posts = [path for path, _, _ in server.posts]
            prefix = "/crashes/%s/" % crash
            wanted = [prefix + name for name in wanted_files]
            if not posts or posts[0] != wanted[0] or sorted(posts) != sorted(wanted):
                return fail("the crash's posts were %s" % posts, output)
            code, output = run(game, saved, "-ExitAfterFrames=30", in_settings)
            if code != 0 or "crash from earlier runs to offer" in output:
                return fail("a sent crash was offered again", output)
    finally:
        server.shutdown()
    print("BwReportsReachTheServer: the report went to %s as %d files (%s), the note first; the crash as %d files, "
          "and it wasn't offered again." % (address, len(names), ", ".join(names), len(posts)))
    return 0


if __name__ == "__main__":
    # The crash program is left out ("-") in the sanitised build.
    sys.exit(main(sys.argv[1], sys.argv[2] if sys.argv[2] != "-" else None))
