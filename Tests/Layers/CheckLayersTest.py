"""scripts/check-layers on small trees: which edges it lets through and which it refuses."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers")
CORE = "Plugins/BwCore/Source/BwCore/Private"


def run(files):
    """Writes the files (path -> text) into a fresh tree and checks it: (exit code, printed lines)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as handle:
                handle.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout.strip().split("\n")


# Two headers every case may include: a rules record and a simulation header.
BASE = {
    f"{CORE}/Rules/BwRecord.h": "#pragma once\nstruct FBwRecord\n{\n    void Grow();\n};\nvoid BwFree();\n",
    f"{CORE}/Sim/BwSimThing.h": "#pragma once\n#include \"Rules/BwRecord.h\"\n",
    "Engine/Core/CoreTypes.h": "#pragma once\n",
}


class CheckLayersTest(unittest.TestCase):
    def test_edges(self):
        cases = [
            ("a downward include", {f"{CORE}/Sim/BwSim.cpp": '#include "Sim/BwSimThing.h"\n'}, 0, ""),
            ("an upward include", {f"{CORE}/Rules/BwRecord.cpp": '#include "Sim/BwSimThing.h"\n'}, 1,
             "upward include of"),
            ("the game including the engine", {f"{CORE}/Rules/BwA.cpp": '#include "CoreTypes.h"\n'}, 0, ""),
            ("the engine including the game", {"Engine/Core/A.cpp": '#include "Rules/BwRecord.h"\n'}, 1,
             "upward include of"),
            ("a member defined where its type is", {f"{CORE}/Rules/BwRecord.cpp": "void FBwRecord::Grow()\n{\n}\n"},
             0, ""),
            ("a member defined above its type", {f"{CORE}/Sim/BwSim.cpp": "void FBwRecord::Grow()\n{\n}\n"}, 1,
             "upward definition of FBwRecord::Grow"),
            ("a free function defined above its declaration", {f"{CORE}/Sim/BwSim.cpp": "void BwFree()\n{\n}\n"}, 1,
             "upward definition of BwFree"),
            ("a call is no definition", {f"{CORE}/Sim/BwSim.cpp": "void Run()\n{\n    BwFree();\n}\n"}, 0, ""),
            ("peers of the upper group", {f"{CORE}/Match/BwM.h": "#pragma once\n",
                                          f"{CORE}/Hud/BwH.cpp": '#include "Match/BwM.h"\n'}, 0, ""),
            ("a folder in no layer", {f"{CORE}/Nowhere/BwN.cpp": "\n"}, 1, "is in no layer"),
            ("the interface toolkit drawing with the renderer",
             {"Engine/Render/Canvas.h": "#pragma once\n", "Engine/UI/Paint.cpp": '#include "Canvas.h"\n'}, 0, ""),
            ("the renderer reaching up to the interface toolkit",
             {"Engine/UI/Widget.h": "#pragma once\n", "Engine/Render/Draw.cpp": '#include "Widget.h"\n'}, 1,
             "upward include of"),
            ("the launcher starting the interface toolkit",
             {"Engine/UI/Widget.h": "#pragma once\n", "Engine/Launch/Main.cpp": '#include "Widget.h"\n'}, 0, ""),
            ("a theme data header read by the tower numbers",
             {f"{CORE}/Theme/BwVoice.h": "#pragma once\n",
              f"{CORE}/TowerNumbers/BwT.cpp": '#include "Theme/BwVoice.h"\n'}, 0, ""),
            ("a theme header with code of its own",
             {f"{CORE}/Theme/BwSkin.h": "#pragma once\n", f"{CORE}/Theme/BwSkin.cpp": "\n",
              f"{CORE}/TowerNumbers/BwT.cpp": '#include "Theme/BwSkin.h"\n'}, 1, "upward include of"),
        ]
        for name, files, code, message in cases:
            with self.subTest(name):
                exit_code, lines = run({**BASE, **files})
                self.assertEqual(exit_code, code, lines)
                if message:
                    self.assertIn(message, lines[0])


if __name__ == "__main__":
    unittest.main()
