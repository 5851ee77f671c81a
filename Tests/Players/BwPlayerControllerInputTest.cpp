// The Focus Mark key as the player at this machine presses it: charging, starting the mark with its sentence (the
// hand put away), the second press leaving it, and a watched game refusing it.
#include "../Match/BwHudTestMatch.h"

#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerInputTest
{
using PlayerControllerFocusMarkTest = FBwHudTestMatch;

TEST_F(PlayerControllerFocusMarkTest, TheKeySaysWhatTheMarkNeedsOrWhatItDoes)
{
    ABwPlayerState* const Player = Controller->GetPlayerState<ABwPlayerState>();
    ASSERT_NE(Player, nullptr);
    FBwPlayerPowers& Powers = Match->State()->Rules->Powers;
    struct FCase
    {
        int32 KillsToGo;
        float Bonus;
        float Seconds;
        bool bStarts;
        const char* Message;
    };
    const FCase Cases[] = {
        {1, 0.25f, 6.0f, false, "Focus Mark is charging: 1 more kill by your towers."},
        {2, 0.25f, 6.0f, false, "Focus Mark is charging: 2 more kills by your towers."},
        {0, 0.125f, 6.0f, true, "Focus Mark: click an enemy. Towers pick it first; it takes 13% more damage for 6 s."},
        {0, 0.25f, 4.5f, true, "Focus Mark: click an enemy. Towers pick it first; it takes 25% more damage for 4.5 s."},
    };
    for (const FCase& Case : Cases)
    {
        Player->FocusKillsToGo = Case.KillsToGo;
        Powers.FocusDamageBonus = Case.Bonus;
        Powers.FocusSeconds = Case.Seconds;
        Controller->bFocusMarkMode = false;
        Controller->bExtractPickMode = true;
        Controller->BeginFocusMark();
        EXPECT_EQ(Controller->Message, FString(Case.Message));
        EXPECT_EQ(Controller->bFocusMarkMode, Case.bStarts) << Case.Message;
        EXPECT_EQ(Controller->bExtractPickMode, !Case.bStarts) << "the two modes exclude each other";
    }
    // Pressed again, the key leaves the mode without a word.
    Controller->ShowMessage("before");
    Controller->BeginFocusMark();
    EXPECT_FALSE(Controller->bFocusMarkMode);
    EXPECT_EQ(Controller->Message, FString("before"));

    // A person watching the AI play marks nothing.
    Match->State()->bWatching = true;
    Controller->BeginFocusMark();
    EXPECT_FALSE(Controller->bFocusMarkMode);
    EXPECT_EQ(Controller->Message, FString("You're watching the AI play: only they mark enemies."));
    Match->State()->bWatching = false;
}

TEST_F(PlayerControllerFocusMarkTest, StartingTheMarkPutsTheTowerInHandAway)
{
    ABwPlayerState* const Player = Controller->GetPlayerState<ABwPlayerState>();
    ASSERT_NE(Player, nullptr);
    Player->FocusKillsToGo = 0;
    Controller->BuildTowerIndex = 0;
    Controller->BeginFocusMark();
    EXPECT_TRUE(Controller->bFocusMarkMode);
    EXPECT_EQ(Controller->BuildTowerIndex, -1);
}
} // namespace BwPlayerControllerInputTest

namespace BwPlayerControllerInputTest
{
using PlayerControllerStatsKeyTest = FBwHudTestMatch;

TEST_F(PlayerControllerStatsKeyTest, TheStatsKeyOpensAndClosesTheNumbersWindowOnTheTabItWasLeftOn)
{
    Hud->StatsScope = 2;
    Controller->ToggleStats();
    EXPECT_TRUE(Hud->bShowStats);
    EXPECT_EQ(Hud->StatsScope, 2) << "the key only shows or hides the window";
    Controller->ToggleStats();
    EXPECT_FALSE(Hud->bShowStats);
}
} // namespace BwPlayerControllerInputTest
