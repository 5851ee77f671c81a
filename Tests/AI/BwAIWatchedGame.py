"""A watched quick game of four AI kinds plays to its end: the AI players build and upgrade through the match
flow, two runs write the same AI lines, and the game stopped at its resume point for a wave and resumed from it
ends exactly as the unbroken one (the tower checksum at each later wave, the AI lines, the end line)."""
import os
import re
import subprocess
import sys
import tempfile

ADDRESS = "L_Meadow?Watch?Mode=Quick?AI=Merger,Builder,Economist,Support"
SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwQuitOnEnd", "-ExitAfterFrames=60000"]
# The AI lines: each AI player's acts, savings and words begin with its name.
AI_LINE = re.compile(r"^LogBwCore: (Merger|Builder|Economist|Support)\b")
END = re.compile(r"^LogBwCore: Match (won|lost) on wave [0-9]+")
LATER = re.compile(r"Saved the game at wave [0-9]+:|Match (won|lost) on wave|^LogBwCore: (Merger|Builder|Economist|"
                   r"Support) \((Merger|Builder|Economist|Support)\)")
STOP_WAVE = 3


def play(game, folder, *extra):
    result = subprocess.run([game, ADDRESS, *SWITCHES, *extra, "-saveddir=" + folder], capture_output=True,
                            text=True, timeout=600)
    return result.returncode, [line for line in result.stdout.splitlines() if line.startswith("LogBwCore")]


def after(lines, marker):
    for index, line in enumerate(lines):
        if marker in line:
            return [later for later in lines[index + 1:] if LATER.search(later)]
    return None


def fail(message):
    print(message)
    sys.exit(1)


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        point = os.path.join(work, "a.res")
        code, first = play(game, os.path.join(work, "a"), "-BwResumeSave=" + point)
        code_b, second = play(game, os.path.join(work, "b"))
        if code != 0 or code_b != 0:
            fail("A watched game ended with exit codes %d and %d." % (code, code_b))
        ends = [line for line in first if END.search(line)]
        if not ends:
            fail("The watched game never ended.")
        ai_first = [line for line in first if AI_LINE.search(line)]
        ai_second = [line for line in second if AI_LINE.search(line)]
        if ai_first != ai_second:
            for one, other in zip(ai_first, ai_second):
                if one != other:
                    fail("Two runs of the same watched game part at:\n  %s\n  %s" % (one, other))
            fail("Two runs of the same watched game wrote %d and %d AI lines." % (len(ai_first), len(ai_second)))
        if not any(": build a " in line for line in ai_first) or not any(": upgrade its " in line for line in ai_first):
            fail("The AI players neither built nor upgraded:\n" + "\n".join(ai_first[:20]))

        stopped_point = os.path.join(work, "s.res")
        code, stopped = play(game, os.path.join(work, "s"), "-BwResumeSave=" + stopped_point,
                             "-BwResumeStopAt=%d" % STOP_WAVE)
        if code != 0 or not os.path.exists(stopped_point):
            fail("The game stopped at wave %d wrote no resume point:\n%s" % (STOP_WAVE, "\n".join(stopped[-10:])))
        code, resumed = play(game, os.path.join(work, "s"), "-BwResumeFrom=" + stopped_point)
        if code != 0 or not any("Resumed at wave %d from" % STOP_WAVE in line for line in resumed):
            fail("The resume from wave %d failed:\n%s" % (STOP_WAVE, "\n".join(resumed[-10:])))
        expected = after(first, "Resume point for wave %d written" % STOP_WAVE)
        got = after(resumed, "Resumed at wave %d from" % STOP_WAVE)
        if expected != got:
            for one, other in zip(expected or [], got or []):
                if one != other:
                    fail("Resumed at wave %d, the game parts from the unbroken one:\n  %s\n  %s" % (STOP_WAVE, one,
                                                                                                 other))
            fail("Resumed at wave %d, %d lines against %d." % (STOP_WAVE, len(expected or []), len(got or [])))
        print("%d AI lines, the same twice; resumed at wave %d alike. %s" % (len(ai_first), STOP_WAVE,
                                                                            ends[0][len("LogBwCore: "):]))


main()
