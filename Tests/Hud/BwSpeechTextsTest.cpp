/*
 * Pins the wording of a merge offer, the click hint and the whole seconds left to answer.
 */
#include "Hud/BwSpeechTexts.h"

#include <gtest/gtest.h>

TEST(BwSpeechTextsTest, AMergeOfferSaysWhoseEachTowerIsAndWhoseTheResultWillBe)
{
    // The result belongs to whoever owns the tower merged into, so turning the flag swaps both
    // owners and the last word.
    EXPECT_EQ(BwMergeOfferBody("Bo", true, "Ember Post", "Frost Spire", "a Storm Spire"),
              FString("Bo's Ember Post into your Frost Spire makes a Storm Spire, yours."));
    EXPECT_EQ(BwMergeOfferBody("Bo", false, "Ember Post", "Frost Spire", "a Storm Spire"),
              FString("your Ember Post into Bo's Frost Spire makes a Storm Spire, Bo's."));
}

TEST(BwSpeechTextsTest, TheAskSuffixAndTheSecondsLeft)
{
    EXPECT_EQ(BwAskSuffix(false), FString("  (click to answer)"));
    EXPECT_EQ(BwAskSuffix(true), FString("  (you agreed: click to withdraw)"));
    struct FCase
    {
        double Left;
        int32 Seconds;
    };
    // Part seconds round up, 12.5 to 13, so 0 shows only once the time is out; a passed deadline
    // stays at 0.
    for (const FCase Case : {FCase{20.0, 20}, FCase{12.5, 13}, FCase{0.01, 1}, FCase{0.0, 0}, FCase{-3.0, 0}})
    {
        EXPECT_EQ(BwAskSecondsLeft(100.0 + Case.Left, 100.0), Case.Seconds) << Case.Left;
    }
}
