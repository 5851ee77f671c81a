#pragma once

// Gives the records (Profile/) the match's list of maps, the mutator catalogue, the skill-level reader and the
// merge of two towers, the achievement tracker the match, its towers and the controller's known combos, and the
// game state and the controller the match's own record (BwRecordMatch, BwDescribeMatch). Called once at start-up.
void BwInstallRecordHooks();
