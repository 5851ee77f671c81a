#pragma once

// The two ends of an automated run, run from the timers the match sets: when the wave named by -BwEndAtWave=
// is cleared, and when a match ends under -BwQuitOnEnd. Each asks the engine to end the process.
void BwExitAtEndWave();
void BwExitOnMatchEnd();
