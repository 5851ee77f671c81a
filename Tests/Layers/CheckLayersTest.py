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


# The plug-in's order as the build makes it, and two headers every case may include: a rules record and a
# simulation header.
BASE = {
    "CMakeLists.txt": "# The plug-in's layers, lowest first.\n"
                      "bw_add_layer(BwCoreLog PARTS BwLog)\n"
                      "bw_add_layer(BwCoreRules PARTS Rules)\n"
                      "bw_add_layer(BwCoreSim PARTS Sim)\n"
                      "bw_add_layer(BwCoreTheme PARTS Theme LIBS Freetype::Freetype)\n"
                      "bw_add_layer(BwCoreMatch PARTS Match Hud)\n"
                      "bw_add_layer(BwCore PARTS BwCoreModule)\n",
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
            ("a namespace's function defined above its declaration, in that namespace",
             {f"{CORE}/Rules/BwRights.h": "#pragma once\nnamespace BwRights\n{\nbool Check(int Power);\n}\n",
              f"{CORE}/Sim/BwSim.cpp": "namespace BwRights\n{\nbool Check(int Power)\n{\n}\n}\n"}, 1,
             "upward definition of Check"),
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
            ("a theme data header read by the rules",
             {f"{CORE}/Theme/BwVoice.h": "#pragma once\n",
              f"{CORE}/Rules/BwT.cpp": '#include "Theme/BwVoice.h"\n'}, 1, "upward include of"),
            ("a layer above the one the build lists last", {f"{CORE}/Theme/BwT.cpp": '#include "Match/BwM.h"\n',
                                                            f"{CORE}/Match/BwM.h": "#pragma once\n"}, 1,
             "upward include of"),
            ("the module's registration seeing every layer", {f"{CORE}/BwCoreModule.cpp": '#include "Match/BwM.h"\n',
                                                              f"{CORE}/Match/BwM.h": "#pragma once\n"}, 0, ""),
            ("headers that include one another",
             {f"{CORE}/Sim/BwA.h": '#pragma once\n#include "Sim/BwB.h"\n',
              f"{CORE}/Sim/BwB.h": '#pragma once\n#include "BwA.h"\n'}, 1, "include one another"),
        ]
        for name, files, code, message in cases:
            with self.subTest(name):
                exit_code, lines = run({**BASE, **files})
                self.assertEqual(exit_code, code, lines)
                if message:
                    self.assertIn(message, lines[0])

    def test_evasions(self):
        """Ten ways round a check that reads includes and definitions as text, each refused."""
        match_header = {f"{CORE}/Match/BwGame.h": "#pragma once\nstruct FBwGame\n{\n    void Start();\n};\n",
                        f"{CORE}/Match/BwGame.cpp": '#include "Match/BwGame.h"\nvoid FBwGame::Start()\n{\n}\n'}
        sim = f"{CORE}/Sim/BwSim.cpp"
        cases = [
            ("an include through a macro", {sim: '#define BW_GAME "Match/BwGame.h"\n#include BW_GAME\n'},
             "an include through a macro"),
            ("a path up out of the folder", {sim: '#include "../Match/BwGame.h"\n'}, "upward include of"),
            ("a path through a lower folder", {sim: '#include "Sim/../Match/BwGame.h"\n'}, "upward include of"),
            ("angle brackets", {sim: "#include <Match/BwGame.h>\n"}, "upward include of"),
            ("a string that opens a comment",
             {sim: 'const char* Opening = "/*";\n#include "Match/BwGame.h"\nconst char* Closing = "*/";\n'},
             "upward include of"),
            ("a prototype written in a lower source",
             {sim: "void BwStartGame();\nvoid Run()\n{\n    BwStartGame();\n}\n",
              f"{CORE}/Match/BwStart.cpp": "void BwStartGame()\n{\n}\n"}, "upward definition of BwStartGame"),
            ("a platform library's header in game code", {sim: "#include <SDL.h>\n"},
             "a platform library's header"),
            ("a higher layer's generated header",
             {f"{CORE}/Sim/BwSimThing.h": '#pragma once\n#include "BwGame.generated.h"\n'}, "upward include of"),
            ("an attribute before a definition",
             {f"{CORE}/Match/BwRecordMore.cpp": "[[nodiscard]] bool FBwRecord::Grow()\n{\n    return true;\n}\n"},
             "upward definition of FBwRecord::Grow"),
            ("a definition through a type alias",
             {f"{CORE}/Match/BwRecordMore.cpp": "using FBwSameRecord = FBwRecord;\n"
                                                "void FBwSameRecord::Grow()\n{\n}\n"},
             "upward definition of FBwSameRecord::Grow"),
        ]
        for name, files, message in cases:
            with self.subTest(name):
                exit_code, lines = run({**BASE, **match_header, **files})
                self.assertEqual(exit_code, 1, lines)
                self.assertIn(message, lines[0])

    def test_look_alikes(self):
        """What only looks like an edge: a comment, a raw string, another namespace's function, a variable."""
        cases = [
            ("an include in a comment", {f"{CORE}/Sim/BwSim.cpp": '/* #include "Match/BwGame.h" */\n'}),
            ("an include in a raw string", {f"{CORE}/Sim/BwSim.cpp": 'const char* T = R"(\n#include "Match/BwGame.h"\n)";\n'}),
            ("a prototype of another namespace's function",
             {f"{CORE}/Sim/BwSim.cpp": "namespace BwSimPrivate\n{\nvoid Step();\n}\n",
              f"{CORE}/Match/BwM.cpp": "void Step()\n{\n}\n"}),
            ("a prototype in an anonymous namespace",
             {f"{CORE}/Sim/BwSim.cpp": "namespace\n{\nvoid Step();\n}\n",
              f"{CORE}/Match/BwM.cpp": "void Step()\n{\n}\n"}),
            ("a variable made with arguments",
             {f"{CORE}/Sim/BwSim.cpp": "const FColor Gold(1.0f, 0.8f, 0.0f);\n",
              f"{CORE}/Match/BwM.cpp": "void Gold()\n{\n}\n"}),
            ("a header's variable made with arguments",
             {f"{CORE}/Sim/BwColours.h": "#pragma once\ninline const FColor Gold(1.0f, 0.8f, 0.0f);\n",
              f"{CORE}/Match/BwM.cpp": "FString Gold(const int64 Amount)\n{\n}\n"}),
            ("a source's own helper named like a header's function of another namespace",
             {f"{CORE}/Sim/BwRights.h": "#pragma once\nnamespace BwRights\n{\nbool Check(int Power);\n}\n",
              f"{CORE}/Match/BwM.cpp": "namespace BwMPrivate\n{\nbool Check(int Power)\n{\n}\n}\n"}),
        ]
        for name, files in cases:
            with self.subTest(name):
                exit_code, lines = run({**BASE, **files})
                self.assertEqual(exit_code, 0, lines)


if __name__ == "__main__":
    unittest.main()
