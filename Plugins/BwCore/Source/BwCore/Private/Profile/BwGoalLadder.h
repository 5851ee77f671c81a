#pragma once

#include "CoreTypes.h"
#include "Text/Text.h"

class UBwGameRules;
class UBwPlayerProfile;

// The achievements board of the scores screen: what the rules' achievements are worth and what the player has
// earned, then the gallery of signature towers. Its widgets come with the scores screen; these are its figures.
struct FBwGoalLadderCounts
{
    // Achievements with points of 1 or more, of all of them.
    int32 Earned = 0;
    int32 Total = 0;
    // The skill points earned.
    int32 Points = 0;
    // Achievements of kind SignatureTower, and those of them earned.
    int32 Signatures = 0;
    int32 SignaturesMade = 0;
};

namespace BwGoalLadder
{
// One pass over the rules' achievements; without a profile nothing counts as earned.
FBwGoalLadderCounts CountAchievements(const UBwGameRules& Rules, const UBwPlayerProfile* Profile);
// "ACHIEVEMENTS (2 of 3 earned, +5 skill points)".
FText AchievementsHeading(const FBwGoalLadderCounts& Counts);
// "SIGNATURE TOWERS (1 of 1 made; hover one for its recipe)".
FText GalleryHeading(const FBwGoalLadderCounts& Counts);
} // namespace BwGoalLadder
