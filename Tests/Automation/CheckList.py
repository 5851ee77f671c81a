"""The committed list of the game's check runs, held against the game and against the CTest entries.

    CheckList.py listed <list file> <game> [game switches...]
        passes when "-ListChecks -RunChecks=Brambleward" prints exactly the list's runs, in its order.
    CheckList.py covered <list file> <entry prefix>...
        passes when every listed run is selected by exactly one entry's prefix (whole dotted parts, any case).
"""

import subprocess
import sys


def read_list(path):
    with open(path, encoding="utf-8") as file:
        lines = [line.strip() for line in file]
    return [line for line in lines if line and not line.startswith("#")]


def selects(prefix, name):
    prefix, name = prefix.lower(), name.lower()
    if not name.startswith(prefix):
        return False
    return len(name) == len(prefix) or prefix.endswith(".") or name[len(prefix)] == "."


def listed(list_path, command):
    expected = read_list(list_path)
    result = subprocess.run(command + ["-ListChecks", "-RunChecks=Brambleward"], capture_output=True, text=True,
                            timeout=600, check=False)
    if result.returncode != 0:
        print(result.stdout + result.stderr)
        print(f"CheckList: the listing ended with exit code {result.returncode}.")
        return 1
    shown = [line.strip() for line in result.stdout.splitlines() if line.startswith("Brambleward.")]
    missing = [name for name in expected if name not in shown]
    unlisted = [name for name in shown if name not in expected]
    for name in missing:
        print(f"CheckList: {name} is listed but the game doesn't offer it.")
    for name in unlisted:
        print(f"CheckList: the game offers {name}, which the list doesn't hold.")
    if missing or unlisted:
        return 1
    if shown != expected:
        print("CheckList: the game offers the listed runs in another order:")
        print("\n".join(shown))
        return 1
    print(f"CheckList: the game offers the {len(expected)} listed runs.")
    return 0


def covered(list_path, prefixes):
    failures = 0
    for name in read_list(list_path):
        entries = [prefix for prefix in prefixes if selects(prefix, name)]
        if len(entries) != 1:
            print(f"CheckList: {name} is run by {len(entries)} entries ({', '.join(entries) or 'none'}), not one.")
            failures += 1
    if failures == 0:
        print(f"CheckList: every listed run is in exactly one of {len(prefixes)} entries.")
    return 1 if failures else 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "listed":
        return listed(argv[2], argv[3:])
    if len(argv) >= 3 and argv[1] == "covered":
        return covered(argv[2], argv[3:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
