"""The theme slot export commandlet, run as a theme maker runs it, in a copy of the project: with no switches it
writes theme_slots.json and THEME_ASSETS.md at their default places, and the document it writes is the committed
docs/THEME_ASSETS.md; -Check then passes; once the copy's rules have one more tower, -Check (in either letter
case) fails with its line and neither file changes; rules that don't load are one error line and touch nothing.

    BwExportThemeSlots.py <game> <project folder> <work folder>
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from BwGameProcesses import run_once  # noqa: E402

RULES = os.path.join("Content", "Data", "DA_Rules_Bramble.json")
TOWERS = os.path.join("Content", "Data", "Towers")


class Failed(Exception):
    pass


def copy_project(source, target):
    shutil.rmtree(target, ignore_errors=True)
    for folder in ("Config", "Content"):
        shutil.copytree(os.path.join(source, folder), os.path.join(target, folder))


def add_tower(project):
    """One more tower in the copy's rules: the Marksman's numbers under a name of its own."""
    with open(os.path.join(project, TOWERS, "DA_Tower_Marksman.json"), encoding="utf-8") as file:
        tower = json.load(file)
    tower["Properties"]["Spec"]["DisplayName"] = "Pebbler"
    with open(os.path.join(project, TOWERS, "DA_Tower_Pebbler.json"), "w", encoding="utf-8") as file:
        json.dump(tower, file, indent=2)
    with open(os.path.join(project, RULES), encoding="utf-8") as file:
        rules = json.load(file)
    rules["Properties"]["Towers"].append("/Game/Data/Towers/DA_Tower_Pebbler.DA_Tower_Pebbler")
    with open(os.path.join(project, RULES), "w", encoding="utf-8") as file:
        json.dump(rules, file, indent=2)


def export(game, project, saved, *switches, code, says):
    got, output = run_once(game, saved, "-run=BwExportThemeSlots", "-projectdir=" + project, *switches,
                           timeout=120)
    lines = [line for line in output.splitlines() if line.startswith("LogBwThemeSlots: ")]
    if got != code or lines != ["LogBwThemeSlots: " + says]:
        raise Failed("%s gave exit code %d, not %d, and the lines %s, not \"%s\":\n%s"
                     % (" ".join(switches) or "no switches", got, code, lines, says, output[-3000:]))


def state(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as file:
        return os.stat(path).st_mtime_ns, file.read()


def run(game, source, work):
    project = os.path.join(work, "Project")
    saved = os.path.join(work, "Saved")
    shutil.rmtree(saved, ignore_errors=True)
    copy_project(source, project)
    markdown = os.path.join(project, "docs", "THEME_ASSETS.md")
    json_path = os.path.join(saved, "ThemeSlots", "theme_slots.json")
    with open(os.path.join(source, "docs", "THEME_ASSETS.md"), "rb") as file:
        committed = file.read()
    count = committed.decode("utf-8").rstrip().splitlines()[-1].split()[0]

    export(game, project, saved, "-Rules=/Game/Data/DA_Rules_Nothing.DA_Rules_Nothing", code=1,
           says="Error: Couldn't load the rules /Game/Data/DA_Rules_Nothing.DA_Rules_Nothing.")
    if state(markdown) or state(json_path):
        raise Failed("rules that didn't load still wrote a file")

    export(game, project, saved, code=0,
           says="Wrote %s theme slots to %s and %s." % (count, json_path, markdown))
    if state(markdown)[1] != committed:
        raise Failed("the exported THEME_ASSETS.md isn't the committed docs/THEME_ASSETS.md: export it again")
    with open(json_path, encoding="utf-8") as file:
        slots = json.load(file)
    if str(len(slots)) != count or list(slots[0].keys())[0] != "Id":
        raise Failed("theme_slots.json holds %d slots, not %s" % (len(slots), count))

    export(game, project, saved, "-Check", code=0,
           says="%s matches the slot registry (%s slots)." % (markdown, count))

    add_tower(project)
    before = (state(markdown), state(json_path))
    for switch in ("-Check", "-check"):
        export(game, project, saved, switch, code=1,
               says="Error: %s isn't what the slot registry makes: export it again (-run=BwExportThemeSlots) "
                    "and commit it." % markdown)
    if (state(markdown), state(json_path)) != before:
        raise Failed("a failed check changed a file")
    print("BwExportThemeSlots: %s slots exported and checked; one more tower fails the check, writing nothing."
          % count)


def main(arguments):
    game, source, work = arguments
    try:
        run(game, source, work)
    except Failed as failure:
        print("BwExportThemeSlots: %s" % failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
