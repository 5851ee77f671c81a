"""scripts/check-stale-comments on small trees: which comments about missing code it refuses."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-stale-comments")
CORE = "Plugins/BwCore/Source/BwCore/Private"

# A function the tree has, and one it calls only in a comment.
BASE = {f"{CORE}/Match/BwBatchRun.h": "#pragma once\nbool BwIsBatchRun();\n"}


def run(text):
    """Checks a tree of BASE and one source of the given text: (exit code, printed lines)."""
    with tempfile.TemporaryDirectory() as root:
        for path, body in {**BASE, f"{CORE}/Sim/BwSim.cpp": text}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as handle:
                handle.write(body)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout.strip().split("\n")


class CheckStaleCommentsTest(unittest.TestCase):
    def test_stale(self):
        cases = [
            ("not yet, with a call", "// BwIsBatchRun() does not exist yet, so effects always play.\n"),
            ("no ... yet, with backticks", "// There is no `BwIsBatchRun` yet: every run is watched.\n"),
            ("until it exists", "/* Every run counts as watched until BwIsBatchRun exists. */\n"),
            ("over two lines", "// Every run is watched: the batch switch\n// BwIsBatchRun isn't written yet.\n"),
        ]
        for name, text in cases:
            with self.subTest(name):
                exit_code, lines = run(text)
                self.assertEqual(exit_code, 1, lines)
                self.assertIn("the comment says BwIsBatchRun is missing", lines[0])

    def test_fine(self):
        cases = [
            ("a missing function that is missing", "// BwIsQuietRun() does not exist yet.\n"),
            ("an existing function, nothing missing", "// BwIsBatchRun() says whether effects play.\n"),
            ("not yet about something else", "// Enemies not yet purged; see BwIsBatchRun().\n"),
            ("a string, no comment", 'const char* Text = "// BwIsBatchRun() does not exist yet";\n'),
        ]
        for name, text in cases:
            with self.subTest(name):
                exit_code, lines = run(text)
                self.assertEqual(exit_code, 0, lines)


if __name__ == "__main__":
    unittest.main()
