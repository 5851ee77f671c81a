// The ground marks: the ring each style of ring cosmetic draws under its wearer's towers, and the savings goals'
// rings and numbered labels for the player and a teammate.
#include "BwHudRecordingMatch.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwHUDWorldMarkersTestPrivate
{
class BwHUDWorldMarkersTest : public FBwHudTwoPlayerMatch
{
protected:
    // A canvas of the frame's values whose eye looks down on the spot, for what a test then draws.
    void BeginLookingAt(const FVector& Target)
    {
        BeginPrimitives();
        FMinimalViewInfo Eye;
        Eye.Location = Target + FVector(-1500.0, 0.0, 1500.0);
        Eye.Rotation = FRotator(-45.0, 0.0, 0.0);
        Eye.FOV = 90.0f;
        Canvas->BeginFrame(Size.X, Size.Y, FSceneView(Eye, Size));
    }
    void Wear(ABwPlayerState& Player, const char* const Ring)
    {
        FBwCosmetics Chosen = Player.Cosmetics;
        Chosen.Ring = Ring ? FName(Ring) : FName();
        Player.SetCosmetics(Chosen);
    }
    TArray<const FCanvasDrawItem*> RingLines()
    {
        BeginLookingAt(Tower->GetActorLocation());
        Hud->DrawTowerRings(*Match->State());
        return ItemsOf(ECanvasDrawKind::Line);
    }

    ABwTowerBase* Tower = nullptr;
};
} // namespace BwHUDWorldMarkersTestPrivate

using BwHUDWorldMarkersTestPrivate::BwHUDWorldMarkersTest;

TEST_F(BwHUDWorldMarkersTest, EachRingStyleDrawsItsSegmentsUnderItsWearersTowersOnly)
{
    Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    const struct
    {
        const char* Ring;
        size_t Lines;
        float FirstAlpha;
    } Cases[] = {
        {nullptr, 0, 0.0f},
        {"Thin", 24, 0.7f},
        {"Double", 48, 0.75f},
        {"Glow", 24, -1.0f},
        // 32 ring segments and 8 spokes.
        {"Gilded", 40, 0.85f},
    };
    for (const auto& Case : Cases)
    {
        Wear(*Ana, Case.Ring);
        const TArray<const FCanvasDrawItem*> Lines = RingLines();
        ASSERT_EQ(Lines.size(), Case.Lines) << (Case.Ring ? Case.Ring : "none");
        if (Case.FirstAlpha > 0.0f)
        {
            EXPECT_FLOAT_EQ(Lines.front()->Color.A, Case.FirstAlpha) << Case.Ring;
        }
    }
    // Bo's ring marks Bo's towers, not Ana's.
    Wear(*Ana, nullptr);
    Wear(*Bo, "Thin");
    EXPECT_TRUE(RingLines().empty());
}

TEST_F(BwHUDWorldMarkersTest, AGildedRingIsGoldWhateverThePlayersColour)
{
    Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    Wear(*Ana, "Gilded");
    for (const int32 ColourIndex : {0, 1, 2})
    {
        Ana->SetColorIndex(ColourIndex);
        const TArray<const FCanvasDrawItem*> Lines = RingLines();
        ASSERT_FALSE(Lines.empty());
        EXPECT_NEAR(Lines.front()->Color.R, 1.0f, 1e-4f);
        EXPECT_NEAR(Lines.front()->Color.G, 0.78f, 1e-4f);
        EXPECT_NEAR(Lines.front()->Color.B, 0.25f, 1e-4f);
    }
}

TEST_F(BwHUDWorldMarkersTest, GoalsAreNumberedWithTheirOwnersNameAndFromTheEleventhOnBareNumbers)
{
    QueueSavings(*Ana, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    QueueSavings(*Bo, {1});
    const UBwGameRules* const Rules = Match->State()->Rules;
    BeginLookingAt(FVector::ZeroVector);
    Hud->DrawSavingGoals(*Match->State(), *Controller);
    EXPECT_TRUE(Drew("1 " + Ana->SavingQueue.DescribeItem(0, Rules, Hud)));
    EXPECT_TRUE(Drew("10 " + Ana->SavingQueue.DescribeItem(9, Rules, Hud)));
    EXPECT_TRUE(Drew("11 ")) << "the eleventh goal is a bare number";
    EXPECT_TRUE(Drew("12 "));
    EXPECT_TRUE(Drew("1 Bo: " + Bo->SavingQueue.DescribeItem(0, Rules, Hud))) << "a teammate's goal says whose";

    // In a sandbox, or once the match is over, no goal shows.
    for (const bool bSandbox : {true, false})
    {
        Match->State()->bSandbox = bSandbox;
        if (!bSandbox)
        {
            Match->State()->SetPhaseAndWave(EBwMatchPhase::Won, 3);
        }
        BeginLookingAt(FVector::ZeroVector);
        Hud->DrawSavingGoals(*Match->State(), *Controller);
        EXPECT_TRUE(Texts().empty()) << (bSandbox ? "sandbox" : "won");
    }
}

TEST_F(BwHUDWorldMarkersTest, ALevelUpGoalWhoseTowerIsGoneShowsNothingAndTheLaterGoalsKeepTheirNumbers)
{
    ABwTowerBase* const Kept = BuildTower();
    ABwTowerBase* const Gone = BuildTower();
    ASSERT_TRUE(Kept && Gone);
    TArray<FBwSavingFor> Goals(3);
    Goals[0].Id = 1;
    Goals[0].bLevelUp = true;
    Goals[0].Tower = Gone;
    Goals[1].Id = 2;
    Goals[1].bLevelUp = true;
    Goals[1].Tower = Kept;
    Goals[2].Id = 3;
    Goals[2].TowerIndex = 0;
    Goals[2].Location = Kept->GetActorLocation() + FVector(100.0, 0.0, 0.0);
    Ana->SavingQueue.SetItems(Goals);
    Gone->Destroy();
    BeginLookingAt(Kept->GetActorLocation());
    Hud->DrawSavingGoals(*Match->State(), *Controller);
    EXPECT_TRUE(DrewStarting("^ 1 ").IsEmpty()) << "the gone tower's goal shows nothing";
    EXPECT_FALSE(DrewStarting("^ 2 ").IsEmpty()) << "the kept tower's goal keeps its number";
    EXPECT_FALSE(DrewStarting("3 ").IsEmpty());
}
