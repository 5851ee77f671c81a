"""The libraries the game opens on the first call into them stay unmapped in a run that never calls them: a headless
quick game maps none of SDL, libcurl, libmicrohttpd, libcrypto or FreeType (each would cost the start some
milliseconds, whether the program names it or a call at start-up opens it), and a run with a window does map SDL.
What the loader maps is read from its own account (LD_DEBUG=files)."""
import glob
import os
import subprocess
import sys
import tempfile

FIRST_USE = ("libSDL2-2.0.so.0", "libcurl.so.4", "libmicrohttpd.so.12", "libcrypto.so.3", "libfreetype.so.6")
# (name, the game's switches, environment, the libraries it must map, those it must not)
CASES = (
    ("a headless quick game", ["L_Meadow", "-nullrhi", "-unattended", "-UseFixedTimeStep", "-BwAutoPlay",
                               "-BwQuitOnEnd"], {}, (), FIRST_USE),
    ("a run with a window", ["/Game/Tests/Maps/L_RenderTest", "-unattended", "-ExitAfterFrames=10", "-ResX=320",
                             "-ResY=180"], {"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"},
     ("libSDL2-2.0.so.0",), ("libcurl.so.4", "libmicrohttpd.so.12")),
)


def mapped_libraries(trace_prefix):
    """The file names of every library the loader mapped, from its trace files (one per process)."""
    mapped = set()
    for path in glob.glob(trace_prefix + ".*"):
        with open(path, encoding="utf-8", errors="replace") as trace:
            for line in trace:
                # "file=libSDL2-2.0.so.0 [0];  dynamically loaded by ..." or "...;  needed by ..."
                at = line.find("file=")
                if at >= 0 and ("needed by" in line or "dynamically loaded by" in line):
                    mapped.add(line[at + len("file="):].split()[0])
    return mapped


def main():
    game = sys.argv[1]
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for index, (name, switches, extra, wanted, unwanted) in enumerate(CASES):
            saved = os.path.join(work, "Saved%d" % index)
            trace = os.path.join(work, "trace%d" % index)
            environment = dict(os.environ, LD_DEBUG="files", LD_DEBUG_OUTPUT=trace, **extra)
            result = subprocess.run([game, *switches, "-saveddir=" + saved], capture_output=True, text=True,
                                    env=environment, timeout=300)
            if result.returncode != 0:
                print("%s: exit code %d:\n%s" % (name, result.returncode, "\n".join(result.stdout.splitlines()[-10:])))
                failed += 1
                continue
            mapped = mapped_libraries(trace)
            missing = [library for library in wanted if library not in mapped]
            extra_mapped = [library for library in unwanted if library in mapped]
            if missing or extra_mapped:
                print("%s: not mapped %s, mapped though never called %s" % (name, missing, extra_mapped))
                failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
