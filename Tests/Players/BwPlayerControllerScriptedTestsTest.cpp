#include "../Match/BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"
#include "Engine/LocalPlayer.h"
#include "LogCapture.h"
#include "Match/Merges/BwMerges.h"
#include "Misc/CommandLine.h"
#include "Players/BwPlayerController.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerScriptedTestsTest
{
// The host's own player Ann, begun with the test's switches, and the joiners Bo and Cy; two Beacons whose beam runs
// along the x axis from 0 to 1000, and a tower of each player near it.
class CancelMergeTest : public BwEconomyTest::EconomyWorld
{
protected:
    void StartWith(const char* const Switches)
    {
        FCommandLine::Set(SavedCommandLine + " " + Switches);
        Ann = Cast<ABwPlayerController>(LogIn("Ann", false));
        Bo = Cast<ABwPlayerController>(LogIn("Bo"));
        Cy = Cast<ABwPlayerController>(LogIn("Cy"));
        ASSERT_TRUE(Ann && Bo && Cy);
        // This machine's player ticks as the player's own.
        Ann->SetPlayer(NewObject<ULocalPlayer>());
        SetGoldMode(EBwGoldMode::Split);
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
        SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
        Leader = Fighter(Ann, 300.0, 0.0, "Ember");
        BosTower = Fighter(Bo, 300.0, 900.0, "Frost");
        CysTower = Fighter(Cy, 700.0, 900.0, "Spark");
    }
    void TearDown() override
    {
        FCommandLine::Set(SavedCommandLine);
        EconomyWorld::TearDown();
    }
    ABwTowerBase* Fighter(ABwPlayerController* const Owner, const double X, const double Y, const char* const Name)
    {
        return SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, Name),
                          BwGetPlayerState(Owner), FVector(X, Y, 0.0));
    }
    // Ann asks Bo and Cy for a merge, Bo approves a second later (the host sends the merge's wait afresh), and
    // the match runs on in frames of a tenth until Seconds have passed since the ask.
    void AskAndPlay(const double Seconds)
    {
        ASSERT_EQ(GameMode->GetMerges().TryMergeTowers(Ann, Leader, {BosTower, CysTower}), "");
        const int32 Id = GameMode->GetMerges().GetPendingMerges().back().Id;
        for (int32 Frame = 0; Frame < static_cast<int32>(Seconds * 10.0 + 0.5); ++Frame)
        {
            if (Frame == 10)
            {
                GameMode->GetMerges().AnswerMergeApproval(Bo, Id, true, FBwMergeReason());
            }
            World.TickFrames(1, 0.1f);
        }
    }
    int32 Withdrawn() const { return Log.Count(ELogVerbosity::Log, "Ann withdrew their merge."); }

    FString SavedCommandLine = FCommandLine::Get();
    FLogCapture Log;
    ABwPlayerController* Ann = nullptr;
    ABwPlayerController* Bo = nullptr;
    ABwPlayerController* Cy = nullptr;
    ABwTowerBase* Leader = nullptr;
    ABwTowerBase* BosTower = nullptr;
    ABwTowerBase* CysTower = nullptr;
};
} // namespace BwPlayerControllerScriptedTestsTest

using BwPlayerControllerScriptedTestsTest::CancelMergeTest;

TEST_F(CancelMergeTest, AMergeIsWithdrawnAtTheSwitchsSecondOnceAnAnswerCameInAndOnlyOnce)
{
    StartWith("-BwCancelMergeAt=5");
    AskAndPlay(4.7);
    EXPECT_EQ(Withdrawn(), 0) << "not before its time";
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    World.TickFrames(6, 0.1f);
    EXPECT_EQ(Withdrawn(), 1) << "5 s into the wait, not at its end";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "CancelTest: withdrawing merge 1."), 1);
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());

    // The switch has acted: the next merge waits out its time.
    AskAndPlay(10.0);
    EXPECT_EQ(Withdrawn(), 1);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
}

TEST_F(CancelMergeTest, ASecondThatIsntANumberIsRefusedAndWithdrawsNothing)
{
    // Read as 0, it would withdraw the merge at once.
    StartWith("-BwCancelMergeAt=soon");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "-BwCancelMergeAt=soon isn't a number: the switch is left off."), 1);
    AskAndPlay(3.0);
    EXPECT_EQ(Withdrawn(), 0);
    EXPECT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
}
