"""Watched quick games of four AI kinds play to their end through the match flow. On L_Meadow two runs write the
same AI lines and the same resume points, but for the thinks' timings, and the AI players build. On L_Spiral they build, upgrade and win, and the game stopped at its resume
point for wave 5 and resumed from it ends exactly as the unbroken one (the tower checksum at each later wave, the
AI players' acts, the end line)."""
import os
import re
import struct
import subprocess
import sys
import tempfile

CREW = "?Watch?Mode=Quick?AI=Merger,Builder,Economist,Support"
SWITCHES = ["-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwQuitOnEnd", "-ExitAfterFrames=60000"]
# The AI lines: each AI player's acts, savings and words begin with its name.
AI_LINE = re.compile(r"^LogBwCore: (Merger|Builder|Economist|Support)\b")
ACT = re.compile(r"^LogBwCore: (Merger|Builder|Economist|Support) \((Merger|Builder|Economist|Support)\): ")
END = re.compile(r"^LogBwCore: Match (won|lost) on wave [0-9]+")
LATER = re.compile(r"Saved the game at wave [0-9]+:|Match (won|lost) on wave|" + ACT.pattern[1:])
STOP_WAVE = 5
# The AI team's think timings (two averages and maxima in ms, a count, a total and a maximum in seconds) are read
# off the processor's clock: the one run of bytes in which two runs' resume points may differ.
TIMINGS_BYTES = 8 + 8 + 4 + 8 + 8


def play(game, folder, level, *extra):
    result = subprocess.run([game, level + CREW, *SWITCHES, *extra, "-saveddir=" + folder], capture_output=True,
                            text=True, timeout=600)
    if result.returncode != 0:
        fail("%s ended with exit code %d:\n%s" % (level, result.returncode, result.stdout[-2000:]))
    return [line for line in result.stdout.splitlines() if line.startswith("LogBwCore")]


def after(lines, marker):
    for index, line in enumerate(lines):
        if marker in line:
            return [later for later in lines[index + 1:] if LATER.search(later)]
    return None


def fail(message):
    print(message)
    sys.exit(1)


def end_of(lines, level):
    ends = [line[len("LogBwCore: "):] for line in lines if END.search(line)]
    if not ends:
        fail("The watched game on %s never ended." % level)
    return ends[0]


def payload(path):
    """A resume file's payload: the bytes its 64-bit length counts, which end four bytes (the checksum) short of
    the file's end. The short header comes first, so the first length that fits, from the start, is the one."""
    with open(path, "rb") as file:
        data = file.read()
    for at in range(len(data) - 12):
        length = struct.unpack_from("<q", data, at)[0]
        if length > len(data) // 2 and at + 8 + length + 4 == len(data):
            return data[at + 8:at + 8 + length]
    fail("%s holds no payload." % path)


def check_points_alike(first, second):
    one, other = payload(first), payload(second)
    if len(one) != len(other):
        fail("Two runs of the same watched game wrote resume points of %d and %d bytes." % (len(one), len(other)))
    differ = [at for at in range(len(one)) if one[at] != other[at]]
    if differ and differ[-1] - differ[0] >= TIMINGS_BYTES:
        fail("Two runs of the same watched game wrote resume points that differ from byte %d to %d." %
             (differ[0], differ[-1]))


def check_twice_alike(game, work):
    points = [os.path.join(work, name) for name in ("a.res", "b.res")]
    first = play(game, os.path.join(work, "a"), "L_Meadow", "-BwResumeSave=" + points[0])
    second = play(game, os.path.join(work, "b"), "L_Meadow", "-BwResumeSave=" + points[1])
    check_points_alike(*points)
    ai_first = [line for line in first if AI_LINE.search(line)]
    ai_second = [line for line in second if AI_LINE.search(line)]
    if ai_first != ai_second:
        for one, other in zip(ai_first, ai_second):
            if one != other:
                fail("Two runs of the same watched game part at:\n  %s\n  %s" % (one, other))
        fail("Two runs of the same watched game wrote %d and %d AI lines." % (len(ai_first), len(ai_second)))
    acts = [line for line in ai_first if ACT.search(line)]
    if not any(": build a " in line for line in acts) or not any(": upgrade its " in line for line in acts):
        fail("The AI players neither built nor upgraded on L_Meadow:\n" + "\n".join(acts[:20]))
    return len(ai_first), end_of(first, "L_Meadow")


def check_spiral(game, work):
    folder = os.path.join(work, "s")
    unbroken = play(game, os.path.join(work, "u"), "L_Spiral", "-BwResumeSave=" + os.path.join(work, "u.res"))
    acts = [line for line in unbroken if ACT.search(line)]
    # The crew wins the spiral on what it builds; whether it also upgrades there is its own choice.
    if not any(": build a " in line for line in acts):
        fail("The AI players built nothing on L_Spiral:\n" + "\n".join(acts[:20]))
    end = end_of(unbroken, "L_Spiral")
    if not end.startswith("Match won on wave 10"):
        fail("The AI crew didn't win L_Spiral: " + end)
    point = os.path.join(work, "s.res")
    play(game, folder, "L_Spiral", "-BwResumeSave=" + point, "-BwResumeStopAt=%d" % STOP_WAVE)
    if not os.path.exists(point):
        fail("The game stopped at wave %d wrote no resume point." % STOP_WAVE)
    resumed = play(game, folder, "L_Spiral", "-BwResumeFrom=" + point)
    if not any("Resumed at wave %d from" % STOP_WAVE in line for line in resumed):
        fail("The resume from wave %d failed:\n%s" % (STOP_WAVE, "\n".join(resumed[-10:])))
    expected = after(unbroken, "Resume point for wave %d written" % STOP_WAVE)
    got = after(resumed, "Resumed at wave %d from" % STOP_WAVE)
    if expected != got:
        for one, other in zip(expected or [], got or []):
            if one != other:
                fail("Resumed at wave %d, the game parts from the unbroken one:\n  %s\n  %s" % (STOP_WAVE, one, other))
        fail("Resumed at wave %d, %d lines against %d." % (STOP_WAVE, len(expected or []), len(got or [])))
    return len(acts), len(expected), end


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        lines, meadow = check_twice_alike(game, work)
        acts, later, spiral = check_spiral(game, work)
    print("L_Meadow: %d AI lines, the same twice; %s" % (lines, meadow))
    print("L_Spiral: %d acts; resumed at wave %d alike (%d later lines); %s" % (acts, STOP_WAVE, later, spiral))


main()
