"""What a played match shows, from its screenshots: an offscreen sandbox game on L_Meadow asked for a picture with
-BwScreenshotAt= writes it where the README says and logs it; its camera opens on the whole road (the enemies at
the road's start and the Beacons by its far end are both in the picture), kept over the level's ground; the beam between two Beacons is drawn
(the same game with only the first Beacon lacks its green); and the enemies wear the active theme's looks (the
test moor's magenta cubes, the test lake's cyan cylinders)."""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
import BwTestThemes  # noqa: E402

SWITCHES = ["-unattended", "-UseFixedTimeStep", "-BwNoStartGate", "-BwScreenshotAt=30", "-ExitAfterFrames=950"]
# Beside the road's last turn, at the right of the picture; the first wave's enemies are still at the road's start,
# on its left.
FIRST_BEACON = "Beacon@3000,-500"
SECOND_BEACON = "Beacon@3500,-500"
FRAMING = ("LogBwCore: The camera opens on the play area from (-5500, -2000) to (5500, 2000): over (0, 343), "
           "6000 away, kept over the map from (-6500, -5000) to (6500, 5000).")


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is no PNG")
    at = 8
    idat = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError("%s: only 8-bit RGB or RGBA without interlacing is read" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[x] = (line[x] + near[2]) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


def play(game, folder, theme, beacons):
    # Drawn offscreen, with no sound card needed.
    environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    BwTestThemes.install(folder)
    result = subprocess.run([game, "L_Meadow?Seed=1?Sandbox", *SWITCHES, "-BwBuildAt=" + "+".join(beacons),
                             "-BwTheme=" + BwTestThemes.theme_path(theme), "-saveddir=" + folder],
                            capture_output=True, text=True, timeout=300, env=environment)
    return result.returncode, result.stdout.splitlines()


def count(rows, test, columns=None):
    return sum(1 for row in rows for x, pixel in enumerate(row) if (columns is None or x in columns) and test(pixel))


def magenta(pixel):
    return pixel[0] > 200 and pixel[1] < 60 and pixel[2] > 200


def cyan(pixel):
    return pixel[0] < 60 and pixel[1] > 200 and pixel[2] > 200


def main():
    game = sys.argv[1]
    pictures = {}
    with tempfile.TemporaryDirectory() as work:
        for name, theme, beacons in (("beams", "TestMoor", [FIRST_BEACON, SECOND_BEACON]),
                                     ("one beacon", "TestMoor", [FIRST_BEACON]),
                                     ("lake", "TestLake", [FIRST_BEACON, SECOND_BEACON])):
            folder = os.path.join(work, name.replace(" ", ""))
            code, lines = play(game, folder, theme, beacons)
            tail = "\n".join(lines[-15:])
            shot = os.path.join(folder, "Screenshots", "ScreenShot00000.png")
            saved = "LogRender: Screenshot saved to %s (1280 x 720)." % shot
            if code != 0 or "LogBwCore: Screenshot requested." not in lines or saved not in lines:
                print("The %s game (exit code %d) didn't log its screenshot as %s.\n%s" % (name, code, saved, tail))
                return 1
            if FRAMING not in lines:
                print("The %s game's camera didn't open on the play area.\n%s" % (name, tail))
                return 1
            built = [line for line in lines if re.search(r"vm built Beacon at", line)]
            if len(built) != len(beacons):
                print("The %s game built %d of its %d Beacons.\n%s" % (name, len(built), len(beacons), tail))
                return 1
            width, height, rows = read_png(shot)
            if (width, height) != (1280, 720):
                print("The %s game's screenshot is %d x %d." % (name, width, height))
                return 1
            pictures[name] = rows

        left = range(0, 640)
        right = range(640, 1280)
        moor = pictures["beams"]
        if count(moor, magenta, left) < 500 or count(moor, cyan) > 0:
            print("The moor's enemies at the road's start aren't its magenta cubes: %d magenta, %d cyan pixels."
                  % (count(moor, magenta, left), count(moor, cyan)))
            return 1
        lake = pictures["lake"]
        if count(lake, cyan, left) < 500 or count(lake, magenta) > 0:
            print("The lake's enemies aren't its cyan cylinders: %d cyan, %d magenta pixels."
                  % (count(lake, cyan, left), count(lake, magenta)))
            return 1
        # The beam's green, on the right beside the road's last turn, where the one-Beacon game has only ground.
        one = pictures["one beacon"]
        greener = 0
        for y in range(height):
            for x in right:
                beam, ground = moor[y][x], one[y][x]
                if beam[1] - max(beam[0], beam[2]) > 40 and ground[1] - max(ground[0], ground[2]) < 10:
                    greener += 1
        if greener < 30:
            print("No beam was drawn between the two Beacons: %d pixels turned green." % greener)
            return 1
    print("The match opened on its whole road, drew the Beacons' beam (%d green pixels) and dressed its enemies in "
          "each theme." % greener)
    return 0


if __name__ == "__main__":
    sys.exit(main())
