"""The test themes' plug-in (Tests/Theme/Fixtures/BwTestThemes) for a game started by a test: it is put in the
saved folder's themes folder, where the game registers it at start as an add-on theme a player dropped in, so
"-BwTheme=" can name its themes."""
import os
import shutil

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Theme", "Fixtures", "BwTestThemes")


def theme_path(name):
    """The soft path of the test theme DA_Theme_<name>."""
    return "/BwTestThemes/DA_Theme_%s.DA_Theme_%s" % (name, name)


def install(saved):
    """Copies the plug-in into the themes folder of the saved folder `saved` (made when missing)."""
    themes = os.path.join(saved, "PersistentDownloadDir", "Themes")
    os.makedirs(themes, exist_ok=True)
    shutil.copytree(FIXTURE, os.path.join(themes, "BwTestThemes"), dirs_exist_ok=True)
