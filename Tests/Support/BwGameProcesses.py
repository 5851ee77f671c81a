"""Game processes for the played tests: run once to the end, or started with their log in a file, waited on for a
log line, and ended."""
import os
import random
import socket
import subprocess
import time


def free_ports(count=8):
    """The first of count ports in a row that are free for UDP and TCP on this machine now, picked at random: played
    tests run side by side, and ports worked out from their process ids met often enough to fail a run."""
    pick = random.SystemRandom()
    for _ in range(200):
        first = pick.randrange(20000, 60000 - count)
        if all(_port_is_free(first + step) for step in range(count)):
            return first
    raise RuntimeError("no %d free ports in a row between 20000 and 60000" % count)


def _port_is_free(port):
    for kind in (socket.SOCK_DGRAM, socket.SOCK_STREAM):
        with socket.socket(socket.AF_INET, kind) as probe:
            try:
                probe.bind(("", port))
            except OSError:
                return False
    return True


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
