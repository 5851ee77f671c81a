"""Add-on theme packages for the played tests: a plug-in folder with its descriptor and one content package in the
game's format (Engine/Core/Files/PakFile.h), and a throwaway release key the game is told about."""
import json
import os
import re
import struct
import subprocess

MAGIC = b"BWPAK\r\n\x1a"


def make_pak(entries):
    """The bytes of a package holding the (path, bytes) entries in order."""
    data = b""
    index = b""
    for path, contents in entries:
        name = path.encode("utf-8")
        index += struct.pack("<H", len(name)) + name + struct.pack("<QQ", 32 + len(data), len(contents))
        data += contents
    return MAGIC + struct.pack("<IIQQ", 1, len(entries), 32 + len(data), len(index)) + data + index


def make_add_on(folder, display_name):
    """An add-on theme of one data asset in one package; its theme's path."""
    name = os.path.basename(folder)
    theme = "/%s/DA_Theme_%s.DA_Theme_%s" % (name, name, name)
    os.makedirs(os.path.join(folder, "Content", "Paks", "Windows"))
    with open(os.path.join(folder, name + ".uplugin"), "w", encoding="utf-8") as descriptor:
        json.dump({"FileVersion": 3, "CanContainContent": True, "BwTheme": theme}, descriptor)
    asset = {"Class": "/Script/BwCore.BwThemeDataAsset", "Properties": {"DisplayName": display_name}}
    with open(os.path.join(folder, "Content", "Paks", "Windows", name + ".pak"), "wb") as package:
        package.write(make_pak([("DA_Theme_%s.json" % name, json.dumps(asset).encode("utf-8"))]))
    return theme


def new_release_key(game, saved, key_file):
    """Makes a throwaway key with the signing commandlet; its public part, for ReleasePublicKey."""
    done = subprocess.run([game, "-run=BwSignTheme", "-NewKey=" + key_file, "-nullrhi", "-unattended",
                           "-saveddir=" + saved], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    found = re.search(rb"for ReleasePublicKey: (\S+)", done.stdout)
    if done.returncode != 0 or not found:
        raise RuntimeError("no key was made:\n" + done.stdout.decode("utf-8", errors="replace")[-2000:])
    return found[1].decode("ascii")


def tell_release_key(saved, public_key):
    """The game that runs in the saved folder checks signatures with that key."""
    os.makedirs(os.path.join(saved, "Config"), exist_ok=True)
    with open(os.path.join(saved, "Config", "Game.ini"), "w", encoding="utf-8") as ini:
        ini.write("[/Script/BwCore.BwThemeSettings]\nReleasePublicKey=%s\n" % public_key)


def sign(game, saved, folder, key_file):
    done = subprocess.run([game, "-run=BwSignTheme", "-Theme=" + folder, "-Key=" + key_file, "-nullrhi",
                           "-unattended", "-saveddir=" + saved], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=120)
    if done.returncode != 0:
        raise RuntimeError("%s wasn't signed:\n%s" % (folder, done.stdout.decode("utf-8", errors="replace")[-2000:]))
