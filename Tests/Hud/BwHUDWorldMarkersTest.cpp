// The ground marks: the flat ring every mark is made of, the ring each style of ring cosmetic draws under its wearer's
// towers, the pings' shapes, and the savings goals' rings and numbered labels for the player and a teammate.
#include "BwHudRecordingMatch.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Players/BwDrawingSubsystem.h"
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
    int32 LinesIn(const FLinearColor& Colour) const
    {
        int32 Count = 0;
        for (const FCanvasDrawItem* const Line : ItemsOf(ECanvasDrawKind::Line))
        {
            Count += Line->Color.Equals(Colour, 1e-4f) ? 1 : 0;
        }
        return Count;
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

TEST_F(BwHUDWorldMarkersTest, AGroundMarkerHasAtLeastThreeSidesDrawnAtItsWidthTimesTheScale)
{
    const FVector Spot(300.0, 200.0, 0.0);
    const FLinearColor Colour(0.2f, 0.4f, 0.9f, 1.0f);
    const struct
    {
        int32 Asked;
        int32 Drawn;
    } Cases[] = {{1, 3}, {2, 3}, {3, 3}, {4, 4}, {24, 24}};
    for (const auto& Case : Cases)
    {
        BeginLookingAt(Spot);
        Hud->DrawGroundMarker(Spot, 120.0f, Colour, 2.0f, Case.Asked);
        const TArray<const FCanvasDrawItem*> Lines = ItemsOf(ECanvasDrawKind::Line);
        ASSERT_EQ(static_cast<int32>(Lines.size()), Case.Drawn) << Case.Asked << " asked";
        EXPECT_FLOAT_EQ(Lines.front()->Value, 2.0f * Hud->UIScale);
    }
    // Looked at from the other side, a ring behind the eye draws nothing.
    BeginLookingAt(Spot + FVector(4000.0, 0.0, 0.0));
    Hud->DrawGroundMarker(Spot, 120.0f, Colour, 2.0f, 24);
    EXPECT_TRUE(ItemsOf(ECanvasDrawKind::Line).empty());
}

TEST_F(BwHUDWorldMarkersTest, GlowingRingsOfNeighbouringTowersPulseAPhaseOfPointSevenApart)
{
    Tower = BuildTower();
    ABwTowerBase* const Second = BuildTower();
    ASSERT_TRUE(Tower && Second);
    Wear(*Ana, "Glow");
    // The frozen clock's real time is 0: the first tower at sin(0), the next at sin(0.7).
    const TArray<const FCanvasDrawItem*> Lines = RingLines();
    ASSERT_EQ(Lines.size(), 48u);
    const float S = Hud->UIScale;
    const float O = std::sin(0.7f);
    EXPECT_FLOAT_EQ(Lines.front()->Color.A, 0.6f);
    EXPECT_FLOAT_EQ(Lines.front()->Value, 3.0f * S);
    EXPECT_FLOAT_EQ(Lines.back()->Color.A, 0.6f + 0.25f * O);
    EXPECT_FLOAT_EQ(Lines.back()->Value, (3.0f + O) * S);
}

TEST_F(BwHUDWorldMarkersTest, EachPingShapeDrawsItsStrokesInsideItsPulseRing)
{
    const FVector Spot(300.0, 200.0, 0.0);
    const FLinearColor Colour(0.0f, 1.0f, 0.0f, 1.0f);
    const FBwDrawnPing Ping{Spot, Colour, -1, 0.0};
    // At 0.4 s the pulse is half way out: its ring at half the ping's alpha.
    const FLinearColor Pulse(0.0f, 1.0f, 0.0f, 0.5f);
    const struct
    {
        uint8 Shape;
        int32 PulseLines;
        int32 SteadyLines;
    } Cases[] = {
        {0, 48, 48},
        // Star: ten points joined; Diamond: two squares; Crosshair: a ring and four strokes; Burst: eight strokes;
        // Crown: a ring and the crown's seven edges; an unknown shape: the pulse alone.
        {1, 32, 10},
        {2, 32, 8},
        {3, 32, 36},
        {4, 32, 8},
        {5, 32, 39},
        {9, 32, 0},
    };
    for (const auto& Case : Cases)
    {
        BeginLookingAt(Spot);
        Hud->DrawPingShape(Ping, Case.Shape, 0.4f, 1.0f);
        EXPECT_EQ(LinesIn(Pulse), Case.PulseLines) << "shape " << int32(Case.Shape);
        EXPECT_EQ(LinesIn(Colour), Case.SteadyLines) << "shape " << int32(Case.Shape);
    }
    // In its last half second the whole ping fades with the alpha it is given.
    BeginLookingAt(Spot);
    Hud->DrawPingShape(Ping, 1, 0.0f, 0.5f);
    EXPECT_EQ(LinesIn(FLinearColor(0.0f, 1.0f, 0.0f, 0.5f)), 32 + 10);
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
