#!/usr/bin/env python3
"""Records an AI kind's voice: one WAV clip per line of the kind whose text never changes (a line without
"{blanks}"), named by the line's key, and "clips.json", which marks the folder as a voice and lists what each clip
says. Made once and kept with the content: the game never synthesises speech. Needs Debian's espeak-ng and sox
(apt-get install espeak-ng sox).

    Plugins/BwCore/Voices/MakeVoice.py Merger            # the Merger's lines in the shipped rules
    Plugins/BwCore/Voices/MakeVoice.py Merger --espeak-voice en-gb+m3 --speed 165
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RULES = os.path.join(HERE, "..", "..", "..", "Content", "Data", "DA_Rules_Bramble.json")
RATE = 22050


def line_key(text):
    """The game's clip key: the 32-bit FNV-1a hash of the line's UTF-8 bytes, "%08x"."""
    value = 2166136261
    for byte in text.encode("utf-8"):
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return "%08x" % value


def fixed_lines(kind_id):
    with open(RULES, encoding="utf-8") as rules:
        kinds = json.load(rules)["Properties"]["AIPlayers"]
    kind = next((entry for entry in kinds if entry.get("Id") == kind_id), None)
    if kind is None:
        sys.exit("No AI kind %s in %s." % (kind_id, RULES))
    lines = []
    for group in kind.get("Lines", {}).values():
        for text in group if isinstance(group, list) else []:
            if "{" not in text and text not in lines:
                lines.append(text)
    return lines


def record(text, target, espeak_voice, speed, work):
    spoken = os.path.join(work, "spoken.wav")
    subprocess.run(["espeak-ng", "-v", espeak_voice, "-s", str(speed), "-w", spoken, "--", text], check=True)
    # No dither: the same line always makes the same file.
    subprocess.run(["sox", "-D", spoken, "-r", str(RATE), "-c", "1", "-b", "16", target, "norm", "-3"], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kind", help="the AI kind's id in the rules, which is also the voice's id")
    parser.add_argument("--espeak-voice", default="en-us+m3")
    parser.add_argument("--speed", type=int, default=170)
    options = parser.parse_args()
    for tool in ("espeak-ng", "sox"):
        if shutil.which(tool) is None:
            sys.exit("%s is missing: apt-get install espeak-ng sox" % tool)
    folder = os.path.join(HERE, options.kind)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".wav"):
            os.remove(os.path.join(folder, name))
    clips = {}
    with tempfile.TemporaryDirectory() as work:
        for text in fixed_lines(options.kind):
            key = line_key(text)
            record(text, os.path.join(folder, key + ".wav"), options.espeak_voice, options.speed, work)
            clips[key] = text
    index = {"voice": options.kind, "made": "espeak-ng -v %s -s %d, then sox to %d Hz mono 16-bit"
             % (options.espeak_voice, options.speed, RATE), "clips": dict(sorted(clips.items()))}
    with open(os.path.join(folder, "clips.json"), "w", encoding="utf-8") as out:
        json.dump(index, out, indent=2, ensure_ascii=False)
        out.write("\n")
    print("%s: %d clips in %s" % (options.kind, len(clips), folder))


if __name__ == "__main__":
    main()
