#pragma once

class ABwGameMode;

// The range self test: every attacking tower kind reaches an enemy at 0.99 times its range in each of eight
// directions, on its own level and 500 below, and never one at 1.01 times. It stands its towers and enemies far
// from the map, takes them away again and leaves the match's spawn count as it found it. True when every kind
// passed.
bool BwRunRangeSelfTest(ABwGameMode& GameMode);
