/*
 * Checks two small text builders against tables of inputs and exact sentences, so a changed word,
 * rounding or threshold shows up as a failed row.
 */
#include "Hud/BwBadgeTexts.h"

#include <gtest/gtest.h>

namespace BwBadgeTextsTest
{
TEST(BwBadgeTexts, AQuietTowersNoteRoundsItsShareAndSaysMutedAtNothing)
{
    // 0.125 is 12.5% and rounds up to 13%. 0.004 rounds to 0% yet still reads as turned down,
    // because only a factor of zero or below is muted.
    const std::pair<float, const char*> Cases[] = {
        {0.5f, "Turned down to 50% of its volume."},  {0.125f, "Turned down to 13% of its volume."},
        {0.004f, "Turned down to 0% of its volume."}, {0.0f, "Muted: this tower makes no sound."},
        {-1.0f, "Muted: this tower makes no sound."},
    };
    for (const auto& [Factor, Expected] : Cases)
    {
        EXPECT_STREQ(*BwTowerSoundNote(Factor), Expected) << Factor;
    }
}

TEST(BwBadgeTexts, TheChevronsNameTheNextThresholdUntilTheTopRank)
{
    // A threshold counts once it is reached: 999 kills are still rank 2, 1000 are rank 3.
    const std::pair<int32, const char*> Cases[] = {
        {0, "Veteran rank 0: 0 kills so far. Chevrons at 50, 250 and 1000 kills; next at 50."},
        {50, "Veteran rank 1: 50 kills so far. Chevrons at 50, 250 and 1000 kills; next at 250."},
        {999, "Veteran rank 2: 999 kills so far. Chevrons at 50, 250 and 1000 kills; next at 1000."},
        {1000, "Veteran rank 3: 1000 kills so far. The top rank."},
    };
    for (const auto& [Kills, Expected] : Cases)
    {
        EXPECT_STREQ(*BwVeteranRankText(Kills), Expected) << Kills;
    }
}
} // namespace BwBadgeTextsTest
