"""The theme signing commandlet, run as the makers run it: -run=BwSignTheme -NewKey= makes a throwaway key (a file
for its owner alone, never written over), the game is given its public part as its ReleasePublicKey, and then a
folder theme and an add-on package are signed and checked. A theme changed after signing fails its check; a key
file others may read, another key than the release key, no -Theme= and an add-on descriptor without "BwTheme" are
each refused with their line and nothing is written. No output ever holds the private number."""
import json
import os
import re
import shutil
import stat
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from BwGameProcesses import run_once  # noqa: E402

TEST = "BwSignTheme"
HERE = os.path.dirname(os.path.abspath(__file__))
MOUTH_SOUNDS = os.path.join(HERE, "..", "..", "..", "Plugins", "BwCore", "Themes", "MouthSounds")


class Failed(Exception):
    pass


def sign_theme(game, saved, secrets, *switches, code=0, says=""):
    got, output = run_once(game, saved, "-run=BwSignTheme", *switches, timeout=120)
    for secret in secrets:
        if secret in output:
            raise Failed("the private number of a key reached the output of %s" % " ".join(switches))
    if got != code or says not in output:
        raise Failed("%s gave exit code %d, not %d, or never said \"%s\":\n%s"
                     % (" ".join(switches), got, code, says, output[-3000:]))
    return output


def new_key(game, saved, path, secrets):
    output = sign_theme(game, saved, secrets, "-NewKey=" + path, says="Made a throwaway signing key in " + path)
    if stat.S_IMODE(os.stat(path).st_mode) != 0o600:
        raise Failed("the new key file %s is open to others" % path)
    with open(path, encoding="utf-8") as key:
        secrets.append(json.load(key)["D"])
    return re.search(r"for ReleasePublicKey: (\S+)", output)[1]


def make_add_on(folder, theme_asset):
    """A packaged add-on: its descriptor, a content package and a readme (not a package file)."""
    name = os.path.basename(folder)
    os.makedirs(os.path.join(folder, "Content", "Paks", "Windows"))
    descriptor = {"FileVersion": 3, "CanContainContent": True}
    if theme_asset:
        descriptor["BwTheme"] = theme_asset
    with open(os.path.join(folder, name + ".uplugin"), "w", encoding="utf-8") as file:
        json.dump(descriptor, file)
    with open(os.path.join(folder, "Content", "Paks", "Windows", name + ".pak"), "wb") as file:
        file.write(b"not yet a package, but bytes to sign" * 100)
    with open(os.path.join(folder, "Readme.txt"), "w", encoding="utf-8") as file:
        file.write("left out of the manifest\n")


def run(game, work):
    saved = os.path.join(work, "Saved")
    secrets = []
    key = os.path.join(work, "release.json")
    sign_theme(game, saved, secrets, code=1, says="Name the theme's folder: -Theme=<folder>.")
    release = new_key(game, saved, key, secrets)
    sign_theme(game, saved, secrets, "-NewKey=" + key, code=1, says="is there already, and a key is never written over")
    os.makedirs(os.path.join(saved, "Config"), exist_ok=True)
    with open(os.path.join(saved, "Config", "Game.ini"), "w", encoding="utf-8") as ini:
        ini.write("[/Script/BwCore.BwThemeSettings]\nReleasePublicKey=%s\n" % release)

    theme = os.path.join(work, "Themes", "SignTest")
    shutil.copytree(MOUTH_SOUNDS, theme)
    signature = os.path.join(theme, "theme.sig")
    sign_theme(game, saved, secrets, "-Theme=" + theme, "-Check", code=1,
               says="SignTest isn't signed for what's in it now (it has no theme.sig).")
    sign_theme(game, saved, secrets, "-Theme=" + theme, "-Key=" + key,
               says="Signed SignTest (51 files, fingerprint ")
    with open(signature, "rb") as sig:
        text = sig.read()
    if not re.fullmatch(rb"[A-Za-z0-9+/]{86}==\n", text):
        raise Failed("theme.sig isn't 88 characters of Base64 and a line feed: %r" % text)
    sign_theme(game, saved, secrets, "-Theme=" + theme, "-Check", says="SignTest is signed by Brambleward (51 files")

    other = os.path.join(work, "other.json")
    new_key(game, saved, other, secrets)
    sign_theme(game, saved, secrets, "-Theme=" + theme, "-Key=" + other, code=1,
               says="That key isn't the game's release key")
    os.chmod(key, 0o644)
    sign_theme(game, saved, secrets, "-Theme=" + theme, "-Key=" + key, code=1,
               says="Couldn't sign SignTest: others may read the key file " + key)
    os.chmod(key, 0o600)
    with open(signature, "rb") as sig:
        if sig.read() != text:
            raise Failed("a refused signing wrote theme.sig")

    with open(os.path.join(theme, "theme.json"), "a", encoding="utf-8") as changed:
        changed.write("\n")
    sign_theme(game, saved, secrets, "-Theme=" + theme, "-Check", code=1,
               says="SignTest isn't signed for what's in it now (its theme.sig is for other files, or another key).")

    add_on = os.path.join(work, "Themes", "Forest")
    make_add_on(add_on, "/Forest/DA_Theme_Forest.DA_Theme_Forest")
    sign_theme(game, saved, secrets, "-Theme=" + add_on, "-Key=" + key, says="Signed Forest (2 files, fingerprint ")
    sign_theme(game, saved, secrets, "-Theme=" + add_on, "-Check", says="Forest is signed by Brambleward (2 files")
    bare = os.path.join(work, "Themes", "Bare")
    make_add_on(bare, "")
    with open(os.path.join(bare, "theme.json"), "w", encoding="utf-8") as file:
        file.write("{}")
    sign_theme(game, saved, secrets, "-Theme=" + bare, "-Key=" + key, code=1,
               says="Bare.uplugin doesn't name its theme asset (\"BwTheme\"), so it isn't an add-on theme.")
    sign_theme(game, saved, secrets, "-Theme=" + os.path.join(work, "Themes", "Not a name"), "-Key=" + key, code=1,
               says="Not a name isn't a folder theme's name (letters, digits, _ and -, at most 64).")


def main(game):
    with tempfile.TemporaryDirectory(prefix="BwSignTheme") as work:
        try:
            run(game, work)
        except Failed as failure:
            print("%s: %s" % (TEST, failure))
            return 1
    print("%s: a throwaway key signed a folder theme and an add-on package, each checked; every refusal said why "
          "and wrote nothing." % TEST)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
