"""Game processes for the played tests: run once to the end, or started with their log in a file, waited on for a
log line, and ended."""
import os
import subprocess
import time


def wait_for(path, text, process, seconds=60):
    """Whether the log holds the text within the seconds, or before the process ends."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as log:
                if text in log.read():
                    return True
        if process.poll() is not None:
            return False
        time.sleep(0.1)
    return False


def expect(test, path, text, process, seconds=60):
    """wait_for, saying what was missed (with the log's end) when it never came."""
    if wait_for(path, text, process, seconds):
        return True
    print("%s: never saw \"%s\" in %s." % (test, text, os.path.basename(path)))
    with open(path, encoding="utf-8", errors="replace") as log:
        print(log.read()[-4000:])
    return False


def expect_each(test, steps):
    """expect for each (log path, text, process) in order; False at the first that never came."""
    return all(expect(test, path, text, process) for path, text, process in steps)


def start(game, arguments, log_path, processes):
    """The game started with the arguments, its output in the log; kept in processes for end_all."""
    with open(log_path, "w", encoding="utf-8") as log:
        process = subprocess.Popen([game, *arguments], stdout=log, stderr=subprocess.STDOUT)
    processes.append(process)
    return process


def end_all(processes):
    for process in processes:
        if process.poll() is None:
            process.kill()
            process.wait()


def run_once(game, saved, *switches, window=False, timeout=240):
    """The exit code and the output of one start of the game in the saved folder, headless unless in a window (the
    offscreen driver's), with no sound device."""
    args = [game, "-unattended", "-saveddir=" + saved, *switches]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if window:
        env["SDL_VIDEODRIVER"] = "offscreen"
    else:
        args.append("-nullrhi")
    done = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    return done.returncode, done.stdout.decode("utf-8", errors="replace")
