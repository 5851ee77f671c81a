#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Text.h"

struct FBwScoreRecord;
class UBwPlayerProfile;

// The player's progress toward an achievement: the profile's best for it (0 without a profile), and for a wave
// goal also the highest wave of an endless game on the scoreboard.
float BwAchievementProgress(const FBwAchievement& Achievement, const UBwPlayerProfile* Profile,
                            const TArray<FBwScoreRecord>& TopGames);
// Whether rows of the kind show a progress bar and line: the kinds that count toward an amount, whose progress a
// game keeps as a best.
bool BwAchievementShowsProgress(EBwAchievementKind Kind);
// The progress line ("Wave 12 of 20"); empty for a kind without one.
FText BwAchievementProgressText(const FBwAchievement& Achievement, float Progress);
