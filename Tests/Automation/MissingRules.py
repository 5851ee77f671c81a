"""The checks that read the shipped rules, run against a copy of the project without the rules asset.

    MissingRules.py <project folder> <work folder> <game> [game switches...] -- <check>=<error prefix>...

Each check must fail the run (exit code 1) with exactly one error, its prefix followed by the loader's reason,
and with every expectation it states before loading the rules passing.
"""

import pathlib
import shutil
import subprocess
import sys

RULES_ASSET = pathlib.Path("Content/Data/DA_Rules_Bramble.json")
REASON = "couldn't load the rules /Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"


def copy_project(source, target):
    shutil.rmtree(target, ignore_errors=True)
    for folder in ("Config", "Content"):
        shutil.copytree(source / folder, target / folder)
    (target / RULES_ASSET).unlink()


def errors_of(output, check):
    lines = output.splitlines()
    if f"[Fail] {check}" not in lines:
        return None
    start = lines.index(f"[Fail] {check}") + 1
    errors = []
    for line in lines[start:]:
        if not line.startswith("    "):
            break
        if line.strip().startswith("Error: "):
            errors.append(line.strip()[len("Error: "):])
    return errors


def run_check(game, project, saved, check, prefix):
    command = game + [f"-projectdir={project}", f"-RunChecks={check}", f"-saveddir={saved / check}"]
    result = subprocess.run(command, capture_output=True, text=True, timeout=600, check=False)
    output = result.stdout + result.stderr
    errors = errors_of(output, check)
    expected = [prefix + REASON]
    if result.returncode == 1 and errors == expected:
        print(f"MissingRules: {check} fails with \"{expected[0]}\" alone.")
        return 0
    print(output)
    print(f"MissingRules: {check} ended with exit code {result.returncode} and the errors {errors}, "
          f"not exit code 1 and {expected}.")
    return 1


def main(arguments):
    split = arguments.index("--")
    project, work = pathlib.Path(arguments[0]), pathlib.Path(arguments[1])
    game = arguments[2:split]
    copy = work / "Project"
    copy_project(project, copy)
    failures = 0
    for pair in arguments[split + 1:]:
        check, prefix = pair.split("=", 1)
        failures += run_check(game, copy, work / "Saved", check, prefix)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
