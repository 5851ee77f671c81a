/*
 * Checks which buttons the end screen offers for each mix of outcome, host or joiner, game mode
 * and pending restart. Each case fills a set of facts, has the two button rows built from it and
 * compares them as short strings. Label, order and state are thus all checked in one comparison
 * per row.
 */
#include "Hud/BwEndButtons.h"

#include <gtest/gtest.h>

namespace
{
// A row as "Label[flags]" joined by " / ": "d" disabled, "p" primary, "g" glow, "=KEY" its key hint.
FString Describe(const TArray<FBwEndButton>& Row)
{
    TArray<FString> Parts;
    for (const FBwEndButton& Button : Row)
    {
        FString Part = Button.Label;
        // The flags come in a fixed order, so a primary button with the key R reads "New
        // waves[p=R]". The first piece is made an FString because two plain literals can't be
        // joined with +.
        const FString Flags = FString(Button.bEnabled ? "" : "d") + (Button.bPrimary ? "p" : "") +
                              (Button.bGlow ? "g" : "") + (Button.KeyHint.IsEmpty() ? "" : "=" + Button.KeyHint);
        // A plain enabled button shows its bare label, without empty brackets.
        if (!Flags.IsEmpty())
        {
            Part += "[" + Flags + "]";
        }
        Parts.push_back(Part);
    }
    return FString::Join(Parts, " / ");
}
} // namespace

TEST(BwEndButtons, EachOutcomeGetsItsButtons)
{
    struct FCase
    {
        const char* Name;
        FBwEndFacts Facts;
        const char* First;
        const char* Second;
    };
    const auto Facts = [](const bool bWon, const bool bHost, const bool bPuzzle, const bool bEndless, const bool bAsked,
                          const bool bSame, const int32 Points, const bool bCanBuy = false)
    {
        FBwEndFacts Made;
        Made.bWon = bWon;
        Made.bHost = bHost;
        Made.bPuzzle = bPuzzle;
        Made.bEndless = bEndless;
        Made.bAsked = bAsked;
        Made.bSameAsked = bSame;
        Made.FreePoints = Points;
        Made.bCanBuySkillRank = bCanBuy;
        // The same key in every case, so a missing hint in an expected row comes from the button's
        // state: it goes once a restart has been asked for.
        Made.RestartKey = "R";
        return Made;
    };
    // One button at most is primary: Continue for a winning host, the retry after a loss, New
    // waves after an endless win. A joiner who won has none, as Continue is disabled there. Once a
    // restart is asked for, the chosen button becomes "Starting..." and takes over the primary
    // mark, and the rest of the first row is disabled, while the second row stays usable.
    const FCase Cases[] = {
        {"a quick game won by the host, with points", Facts(true, true, false, false, false, false, 3, true),
         "Continue[p] / Retry same waves / New waves[=R] / Spend 3 skill points[g]", "Quit"},
        {"the same on a joiner", Facts(true, false, false, false, false, false, 0),
         "Continue[d] / Retry same waves / New waves[=R]", "Quit"},
        {"a quick game lost by the host", Facts(false, true, false, false, false, false, 0),
         "Retry same waves[p] / New waves[=R]", "Keep playing (sandbox) / Main menu"},
        {"lost on a joiner: no sandbox button", Facts(false, false, false, false, false, false, 0),
         "Retry same waves[p] / New waves[=R]", "Main menu"},
        {"an endless run won can't continue: new waves lead", Facts(true, true, false, true, false, false, 0),
         "Retry same waves / New waves[p=R]", "Main menu"},
        {"a puzzle: try again, no new waves, no continue", Facts(true, true, true, false, false, false, 0),
         "Try again[p]", "Main menu"},
        {"one free point has no plural", Facts(false, true, false, false, false, false, 1),
         "Retry same waves[p] / New waves[=R] / Spend 1 skill point", "Keep playing (sandbox) / Main menu"},
        {"after retry same waves", Facts(false, true, false, false, true, true, 0), "Starting...[dp] / New waves[d]",
         "Keep playing (sandbox) / Main menu"},
        {"after new waves", Facts(true, true, false, false, true, false, 0),
         "Continue[d] / Retry same waves[d] / Starting...[dp]", "Quit"},
        {"same waves without an ask is no ask", Facts(false, true, false, false, false, true, 0),
         "Retry same waves[p] / New waves[=R]", "Keep playing (sandbox) / Main menu"},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FBwEndButton> First;
        TArray<FBwEndButton> Second;
        BwEndButtonRows(Case.Facts, First, Second);
        EXPECT_EQ(Describe(First), FString(Case.First)) << Case.Name;
        EXPECT_EQ(Describe(Second), FString(Case.Second)) << Case.Name;
    }
}
