/*
 * Counts the rules' achievements against a profile in one pass and puts the totals into the two
 * headings of the board. Both headings read the same counts, so one call of CountAchievements
 * serves them.
 */
#include "Profile/BwGoalLadder.h"

#include "Math/MathUtility.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameRules.h"

#define LOCTEXT_NAMESPACE "BwGoalLadder"

namespace BwGoalLadder
{
FBwGoalLadderCounts CountAchievements(const UBwGameRules& Rules, const UBwPlayerProfile* const Profile)
{
    FBwGoalLadderCounts Counts;
    int64 Points = 0;
    for (const FBwAchievement& Achievement : Rules.Achievements)
    {
        // Points of 1 or more are what marks an achievement as earned; a null profile gives 0
        // throughout.
        const int32 Earned = Profile ? Profile->GetAchievementPoints(Achievement.Id) : 0;
        const bool bSignature = Achievement.Kind == EBwAchievementKind::SignatureTower;
        ++Counts.Total;
        Counts.Earned += Earned >= 1 ? 1 : 0;
        Points += Earned;
        Counts.Signatures += bSignature ? 1 : 0;
        Counts.SignaturesMade += bSignature && Earned >= 1 ? 1 : 0;
    }
    // The points are summed in 64 bits and cut to the int32 range only here, so many large awards
    // can't wrap around.
    Counts.Points = static_cast<int32>(FMath::Clamp<int64>(Points, 0, 2147483647));
    return Counts;
}

FText AchievementsHeading(const FBwGoalLadderCounts& Counts)
{
    return FText::Format(LOCTEXT("Achievements", "ACHIEVEMENTS ({0} of {1} earned, +{2} skill points)"), Counts.Earned,
                         Counts.Total, Counts.Points);
}

FText GalleryHeading(const FBwGoalLadderCounts& Counts)
{
    return FText::Format(LOCTEXT("Gallery", "SIGNATURE TOWERS ({0} of {1} made; hover one for its recipe)"),
                         Counts.SignaturesMade, Counts.Signatures);
}
} // namespace BwGoalLadder

#undef LOCTEXT_NAMESPACE
