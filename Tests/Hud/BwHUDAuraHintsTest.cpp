/*
 * Checks the hint texts and world rings shown for support towers: auras, which speed up attacks,
 * Reach towers, which stretch range, and Beacons, which link by beams. The tests spawn towers,
 * tick the match, then ask the HUD about a spot or a pair of towers. LinesFor begins a new set of
 * primitives before its query, and Rings reads the shapes that query left on the canvas, so Rings
 * speaks for the latest LinesFor call.
 */
#include "BwHudRecordingMatch.h"
#include "BwSimTestBoard.h"
#include "Hud/BwHUD.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerStats.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDAuraHintsTest
{
// Ana's towers on L_Meadow, and what a support tower in hand would do to them.
class HudAuraHintsTest : public FBwHudRecordingMatch
{
protected:
    ABwTowerBase* Spawn(const FBwTowerSpec& Spec, const double X, const double Y = 0.0)
    {
        return Match->GameMode->SpawnTower(Spec, nullptr, FVector(X, Y, 0.0), BwGetPlayerState(Controller), 1, -1, -1,
                                           false);
    }
    // Every fighter has the same spec, so one aura gives each the same bonus and the average in a
    // hint equals its maximum.
    ABwTowerBase* Fighter(const double X, const double Y = 0.0)
    {
        return Spawn(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Ember"), X, Y);
    }
    TArray<FString> LinesFor(const FBwTowerSpec& Spec, const FVector& Spot)
    {
        // The global case expects no rings right after a case that drew some, so the canvas has to
        // start empty for each query.
        BeginPrimitives();
        return Hud->GetPlacementAuraLines(*Match->State(), Spec, Spec.Stats, Spot);
    }
    int32 Rings(const FLinearColor& Colour) const
    {
        // A world ring is drawn as many line pieces of its colour; count pieces, not rings.
        return static_cast<int32>(std::count_if(
            Items().begin(), Items().end(), [&Colour](const FCanvasDrawItem& Item) { return Item.Color == Colour; }));
    }
};

TEST_F(HudAuraHintsTest, AnAuraInHandCountsTheFightersItWouldReachAndItsBeacons)
{
    Fighter(300.0, 3000.0);
    Fighter(450.0, 3000.0);
    Fighter(1200.0, 3000.0);
    Match->TickFrames(1);
    const FLinearColor AuraTarget(0.4f, 1.0f, 0.4f, 0.8f);
    const struct
    {
        const char* What;
        bool bGlobal;
        FString Aura;
        bool bRings;
    } Cases[] = {
        {"in reach", false, "Speeds up 2 towers: +30% attacks each on average (up to +30%)", true},
        {"global", true, "Speeds up every tower, 3 towers: +30% attacks each on average (up to +30%)", false},
    };
    // Spot and fighters share Y = 3000, so distances are the X values: 300 and 450 lie within 500,
    // 1200 doesn't. A global aura ignores the range, counts all three and draws no rings.
    for (const auto& Case : Cases)
    {
        const TArray<FString> Lines =
            LinesFor(BwMakeTestAuraSpec(0.3f, 500.0f, Case.bGlobal), FVector(0.0, 3000.0, 0.0));
        ASSERT_EQ(Lines.size(), 2u) << Case.What;
        EXPECT_EQ(Lines[0], Case.Aura) << Case.What;
        EXPECT_EQ(Lines[1], "No Beacon within 1500 (cm) to beam to") << Case.What;
        EXPECT_EQ(Rings(AuraTarget) > 0, Case.bRings) << Case.What;
    }
    const TArray<FString> Far = LinesFor(BwMakeTestAuraSpec(0.3f, 500.0f), FVector(-4000.0, 3000.0, 0.0));
    ASSERT_FALSE(Far.empty());
    EXPECT_EQ(Far[0], "No tower in reach to speed up yet");
}

TEST_F(HudAuraHintsTest, AReachInHandStretchesEveryTowerInItsOwnRange)
{
    Fighter(300.0, 3000.0);
    Spawn(BwMakeTestAuraSpec(0.3f, 500.0f), 400.0, 3000.0);
    Fighter(900.0, 3000.0);
    Match->TickFrames(1);
    const TArray<FString> Lines = LinesFor(BwMakeTestReachSpec(0.2f, 500.0f), FVector(0.0, 3000.0, 0.0));
    ASSERT_FALSE(Lines.empty());
    EXPECT_EQ(Lines[0], "Stretches 2 towers: +20% range each on average (up to +20%)")
        << "the aura tower counts too; the fighter at 900 is out of its range";
}

TEST_F(HudAuraHintsTest, ABeaconInHandNamesTheBeaconsItBeamsToAndTheTowersThatCouldThenMerge)
{
    const FBwTowerSpec Beacon = BwMakeTestAuraSpec(0.3f, 500.0f);
    // The Beacons at 0 and 1000 are linked already and their beam covers 500. A new one at 2200 is
    // 1200 from the Beacon at 1000, within 1500, but 2200 from the one at 0, so it adds a single
    // beam from 1000 to 2200, over the fighters at 1600 and 1700.
    Spawn(Beacon, 0.0);
    Spawn(Beacon, 1000.0);
    Fighter(500.0);
    Fighter(1600.0);
    Fighter(1700.0);
    Match->TickFrames(1);
    const TArray<FString> Lines = LinesFor(Beacon, FVector(2200.0, 0.0, 0.0));
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[1], "Beams to 1 Beacon: 2 more towers could merge") << "the tower at 500 stands in a beam already";
}

TEST_F(HudAuraHintsTest, APreviewedBeaconLinksToTheBeaconsInReachAndAReachInHandStretchesTheirLinks)
{
    const FBwTowerSpec Beacon = BwMakeTestAuraSpec(0.3f, 500.0f);
    Spawn(Beacon, 0.0);
    const ABwTowerBase* const Near = Spawn(Beacon, 1000.0);
    Match->TickFrames(1);
    const FBwMergeRules& Merge = Match->State()->Rules->Merge;
    const FVector Spot(2200.0, 0.0, 0.0);
    const TArray<FBwBeaconBeam> Plain = BwGetAuraBonusesAt(Hud, Merge, Spot, nullptr);
    ASSERT_EQ(Plain.size(), 1u) << "the Beacon at 0 is 2200 away, past the link range of 1500";
    // The previewed Beacon has no id of its own and shows as tower 0 at end A; the standing one is
    // end B. Both ends are lifted 120 above the ground.
    EXPECT_EQ(Plain[0].TowerA, 0);
    EXPECT_EQ(Plain[0].TowerB, Near->SimId);
    EXPECT_EQ(Plain[0].EndA, FVector(2200.0, 0.0, 120.0));
    EXPECT_EQ(Plain[0].EndB, FVector(1000.0, 0.0, 120.0));

    // A Reach of +50 % covering both Beacons stretches the far one's link to 2250.
    const FBwTowerSpec Reach = BwMakeTestReachSpec(0.5f, 2500.0f);
    // Both Beacons, 1200 and 2200 from the spot, lie inside the Reach's 2500, and 1500 * 1.5 =
    // 2250 just spans the 2200 to the far one. The last argument adds a Reach in hand; null means
    // there is none.
    EXPECT_EQ(BwGetAuraBonusesAt(Hud, Merge, Spot, &Reach.Stats).size(), 2u);
    EXPECT_EQ(BwGetAuraBonusesAt(Hud, Merge, FVector(-5000.0, 0.0, 0.0), nullptr).size(), 0u);
}

TEST_F(HudAuraHintsTest, TheReachBonusAtASpotIsWhatTheReachTowersInRangeGiveLessOneLeavingIt)
{
    ABwTowerBase* const Reach = Spawn(BwMakeTestReachSpec(0.2f, 500.0f), 0.0, 3000.0);
    Match->TickFrames(1);
    // At 300 of its 500 range the Reach gives its full 0.2, without falloff. The optional second
    // argument leaves that tower out of the bonus.
    EXPECT_NEAR(Hud->GetReachBonusAt(FVector(300.0, 3000.0, 0.0)), 0.2f, 1e-4f);
    EXPECT_NEAR(Hud->GetReachBonusAt(FVector(300.0, 3000.0, 0.0), Reach), 0.0f, 1e-4f)
        << "a Reach tower being moved no longer stretches the spot";
    EXPECT_NEAR(Hud->GetReachBonusAt(FVector(1500.0, 3000.0, 0.0)), 0.0f, 1e-4f) << "out of its range";
}

TEST_F(HudAuraHintsTest, PointingAtAFighterTellsWhatTheSelectedAuraGivesIt)
{
    ABwTowerBase* const Aura = Spawn(BwMakeTestAuraSpec(0.3f, 500.0f), 0.0, 3000.0);
    ABwTowerBase* const Near = Fighter(300.0, 3000.0);
    ABwTowerBase* const Far = Fighter(1500.0, 3000.0);
    Match->TickFrames(2);
    TArray<FString> Lines;
    TArray<FLinearColor> Colours;
    Hud->GetSupportLinesAt(*Near, *Aura, Lines, Colours);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_TRUE(Lines[0].EndsWith(" counts at 100.0% here: +30.0% attacks")) << *Lines[0];
    // Emptied so that the size of 1 below speaks for the second call alone, whether the call
    // appends or replaces.
    Lines.clear();
    Hud->GetSupportLinesAt(*Far, *Aura, Lines, Colours);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_TRUE(Lines[0].StartsWith("Out of ")) << *Lines[0];
}
} // namespace BwHUDAuraHintsTest
