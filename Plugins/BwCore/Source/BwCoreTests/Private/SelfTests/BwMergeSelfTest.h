#pragma once

class ABwGameMode;

// The merge self test: on the host, at match start, that levels, costs, merges and megas come out as the rules
// and the code must make them. It builds its own towers far from the map, each 1000 further along, and takes
// them away again; the merge rules it bends are put back. True when every check passed.
bool BwRunMergeSelfTest(ABwGameMode& GameMode);
