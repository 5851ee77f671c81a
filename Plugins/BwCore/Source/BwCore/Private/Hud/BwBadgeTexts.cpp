/*
 * Builds two badge tooltips as plain text, one from a volume factor and one from a kill count.
 */
#include "Hud/BwBadgeTexts.h"

#include "Hud/BwMatchTexts.h"

#include <cmath>
#include <span>

FString BwTowerSoundNote(const float Factor)
{
    if (Factor > 0.0f)
    {
        // Rounds to the nearest percent, halves up: 0.125 gives 13.
        return FString::Printf("Turned down to %d%% of its volume.",
                               static_cast<int32>(std::floor(100.0f * Factor + 0.5f)));
    }
    return "Muted: this tower makes no sound.";
}

FString BwVeteranRankText(const int32 Kills)
{
    const std::span<const int32> Thresholds = BwVeteranThresholds();
    const int32 Rank = BwVeteranRank(Kills);
    FString Text = FString::Printf("Veteran rank %d: %d kills so far.", Rank, Kills);
    // Below rank 3 the rank doubles as the index of the next threshold.
    if (Rank < 3)
    {
        Text += FString::Printf(" Chevrons at %d, %d and %d kills; next at %d.", Thresholds[0], Thresholds[1],
                                Thresholds[2], Thresholds[Rank]);
    }
    else
    {
        Text += " The top rank.";
    }
    return Text;
}
