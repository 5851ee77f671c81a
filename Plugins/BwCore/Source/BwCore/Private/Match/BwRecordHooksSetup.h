#pragma once

// Gives the records (Profile/) the match's list of maps, the mutator catalogue, the skill-level reader and the
// merge of two towers, and the achievement tracker the match, its towers and the controller's known combos.
// Called once at start-up.
void BwInstallRecordHooks();
