/*
 * Pins the title shown while watching AI players and the label of the follow switch.
 */
#include "Hud/BwWatchingTexts.h"

#include <gtest/gtest.h>

TEST(BwWatchingTexts, TheTitleNamesTheAIPlayers)
{
    // Commas join all names but the last two, which get "and" without a comma.
    const struct
    {
        TArray<FString> Bots;
        const char* Title;
    } Cases[] = {
        {{}, "Watching the AI play"},
        {{"Merger"}, "Watching Merger play"},
        {{"Merger", "Builder"}, "Watching Merger and Builder play"},
        {{"Merger", "Builder", "Economist"}, "Watching Merger, Builder and Economist play"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwWatchingTitle(Case.Bots), Case.Title);
    }
}

TEST(BwWatchingTexts, TheFollowLabelSaysWhatIsFollowed)
{
    EXPECT_EQ(BwFollowLabel(true, "the boss"), "Following the boss");
    EXPECT_EQ(BwFollowLabel(true, ""), "Following the action");
    // When not following, the label stays general even though a target is named.
    EXPECT_EQ(BwFollowLabel(false, "the boss"), "Follow the action");
}
