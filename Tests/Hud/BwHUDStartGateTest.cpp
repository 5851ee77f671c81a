#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Match/BwStartGate.h"
#include "MenuScreens/BwMatchScreenOpeners.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"

#include <gtest/gtest.h>

namespace BwHUDStartGateTestPrivate
{
// Ana at this machine and Bo, held at the start gate.
class BwHUDStartGateTest : public FBwHudTwoPlayerMatch
{
protected:
    void SetUp() override
    {
        FBwHudTwoPlayerMatch::SetUp();
        Match->State()->PromptHolds |= BwPromptHold::StartGate;
        Bo->bReadyToStart = true;
    }
};
} // namespace BwHUDStartGateTestPrivate

using BwHUDStartGateTestPrivate::BwHUDStartGateTest;

TEST_F(BwHUDStartGateTest, APlayerIsAskedToPickAndPressReadyAndASpectatorOnlyToWait)
{
    Frame();
    EXPECT_TRUE(Drew("The game is waiting for everyone"));
    EXPECT_TRUE(Drew("1 of 2 ready. Pick your towers, then press Ready."));
    EXPECT_NE(FindArea(EBwHudAction::ToggleReady), nullptr);
    EXPECT_NE(FindArea(EBwHudAction::OpenTowerBook), nullptr);

    // Ana only watches now: she is no longer counted, has no buttons, and the line asks nothing of her.
    Ana->SetIsOnlyASpectator(true);
    Frame();
    EXPECT_TRUE(Drew("The game is waiting for its player"));
    EXPECT_TRUE(Drew("The game waits for its player to press Go."));
    EXPECT_TRUE(DrewStarting("Pick your towers").IsEmpty());
    EXPECT_TRUE(DrewStarting("The game waits. Pick").IsEmpty());
    EXPECT_EQ(FindArea(EBwHudAction::ToggleReady), nullptr);
    EXPECT_EQ(FindArea(EBwHudAction::OpenTowerBook), nullptr);
}

TEST_F(BwHUDStartGateTest, ATowerBookOpenedAtTheGateCarriesTheGateOnlyForAPlayerWhoPlays)
{
    const FBwTowerBookHooks Playing = MakeTowerBookHooks(*Controller);
    ASSERT_TRUE(static_cast<bool>(Playing.IsGateHolding));
    EXPECT_TRUE(Playing.IsGateHolding());
    EXPECT_EQ(Playing.GetGateLine(), "1 of 2 ready. Pick your towers, then press Ready.");

    // A spectator's book has no Ready, no Start now and no line asking them to pick.
    Ana->SetIsOnlyASpectator(true);
    const FBwTowerBookHooks Watching = MakeTowerBookHooks(*Controller);
    EXPECT_FALSE(static_cast<bool>(Watching.IsGateHolding));
    EXPECT_FALSE(static_cast<bool>(Watching.GetGateLine));
    EXPECT_TRUE(static_cast<bool>(Watching.GetStandingText));
}
