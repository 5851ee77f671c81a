"""The online-services stand-in for the played tests: its client secret, a game's settings that name it, the
service started on a port of this PC, the join code a game's log gives, and the check that no log holds the
secret."""
import os
import re
import stat
import subprocess

from BwGameProcesses import expect

PRODUCT = "brambleward-test"


def write_secret(work):
    """A fresh client secret, and the file (owner-only) the service reads it from."""
    secret = os.urandom(16).hex()
    path = os.path.join(work, "secret")
    with open(path, "w", encoding="utf-8") as out:
        out.write(secret)
    os.chmod(path, stat.S_IRUSR | stat.S_IWUSR)
    return secret, path


def configure(saved, secret, service_port, more=""):
    """The online ids' section in the saved folder's engine settings, owner-only (it holds the client secret),
    and any further settings."""
    config = os.path.join(saved, "Config")
    os.makedirs(config, exist_ok=True)
    path = os.path.join(config, "Engine.ini")
    with open(path, "w", encoding="utf-8") as ini:
        ini.write("[EOSSDK.Platform.Brambleward]\nProductId=%s\nClientSecret=%s\nServiceUrl=http://127.0.0.1:%d\n%s"
                  % (PRODUCT, secret, service_port, more))
    os.chmod(path, stat.S_IRUSR | stat.S_IWUSR)


def start_service(test, service, work, secret_file, port, processes):
    """The service on the port, its store and log in work; its log's path, or None when it never served."""
    log = os.path.join(work, "service.log")
    with open(log, "w", encoding="utf-8") as out:
        process = subprocess.Popen(
            [service, "-store=" + os.path.join(work, "store.json"), "-product=" + PRODUCT,
             "-secretfile=" + secret_file, "-port=%d" % port], stdout=out, stderr=subprocess.STDOUT)
    processes.append(process)
    return log if expect(test, log, "serving %s on port %d" % (PRODUCT, port), process) else None


def join_code(path):
    """The join code a signed-in game's log gives for this PC."""
    with open(path, encoding="utf-8", errors="replace") as text:
        return re.search(r"this PC's join code is ([0-9a-f]{32})", text.read()).group(1)


def secret_in_logs(test, secret, paths):
    """Whether any log holds the secret (saying which)."""
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as text:
            if secret in text.read():
                print("%s: the client secret is in %s" % (test, path))
                return True
    return False
