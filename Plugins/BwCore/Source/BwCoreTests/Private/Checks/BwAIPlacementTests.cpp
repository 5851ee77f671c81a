/*
 * Checks the placement helpers of the AI with small made-up layouts, without a map or the shipped
 * rules. It goes from geometry (beam spots, distances, falloff) to the scores built on it
 * (synergy, lift, Beacon pull), so when several checks fail, the earliest is the one to look at
 * first. Distances are in centimetres along the X axis where possible, so that the expected values
 * can be worked out by hand.
 */
#include "AI/BwAIBoard.h"
#include "AI/BwAIRules.h"
#include "AI/BwReachFalloff.h"
#include "AutomationTest.h"
#include "MenuScreens/BwChartDrawing.h"
#include "Rules/BwTowerSpec.h"
#include "Sim/Effects/BwBeaconBeams.h"

#include <cmath>

// Where an AI teammate builds: towers along a Beacon beam, standing in a beam, reach and closeness to teammates,
// a spot's synergy and its lift, status towers and the worth of road they cover.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwAIPlacementTest, "Brambleward.AI.Placement",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwAIPlacementTestsPrivate
{
// Used for towers and Beacons alike, so two that touch have their centres 220 cm apart.
constexpr float Footprint = 110.0f;

// A spot is free when no tower stands at Tower, or when it keeps a footprint and 110 cm from it.
TFunction<bool(const FVector&, float)> ClearOf(const FVector* Tower)
{
    if (Tower == nullptr)
    {
        return [](const FVector&, float) { return true; };
    }
    // The position is copied into the test that is returned, so that it doesn't depend on the
    // pointer later. A spot exactly 220 cm away, for a radius of 110, is still free.
    const FVector At = *Tower;
    return [At](const FVector& Spot, const float Radius)
    { return std::hypot(Spot.X - At.X, Spot.Y - At.Y) >= Radius + 110.0f; };
}
} // namespace BwAIPlacementTestsPrivate

bool FBwAIPlacementTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwAIPlacementTestsPrivate;
    const FVector Origin(0.0, 0.0, 0.0);
    const FVector Middle(600.0, 0.0, 0.0);
    struct FBeamCase
    {
        const char* Message;
        double From;
        double To;
        const FVector* Tower;
        int32 Cap;
        int32 Expected;
    };
    // The counts follow from centres 220 cm apart. On 1200 cm, spots at 220, 440, 660 and 880 fit,
    // and 1100 would come too near the far Beacon, which allows up to 980. On 400 cm the first
    // spot, 220, is already past the last one allowed, 180. With a tower at 600, what stays free
    // is 220 to 380 and 820 to 980, room for one each.
    const FBeamCase Beams[] = {
        {"a 1200 cm beam holds four towers", 0.0, 1200.0, nullptr, 9, 4},
        {"and no more than asked for", 0.0, 1200.0, nullptr, 2, 2},
        {"a 1500 cm beam (the link range) holds five", 0.0, 1500.0, nullptr, 9, 5},
        {"a beam too short for a tower between its Beacons holds none", 0.0, 400.0, nullptr, 9, 0},
        {"a Beacon 300 cm each side of a tower leaves room for no other tower", -300.0, 300.0, &Origin, 9, 0},
        {"one 300 cm and one 800 cm away leaves room beyond it", -300.0, 800.0, &Origin, 9, 2},
        {"a tower mid-beam takes the places beside it", 0.0, 1200.0, &Middle, 9, 2},
    };
    for (const FBeamCase& Case : Beams)
    {
        TestEqual(Case.Message,
                  BwBeamTowerSpots(FVector(Case.From, 0.0, 0.0), FVector(Case.To, 0.0, 0.0), Footprint, Footprint,
                                   ClearOf(Case.Tower), Case.Cap),
                  Case.Expected);
    }

    FBwBeaconBeam Beam;
    Beam.EndA = FVector(0.0, 0.0, 120.0);
    Beam.EndB = FVector(1000.0, 0.0, 120.0);
    const TArray<FBwBeaconBeam> OneBeam = {Beam};
    // Half the width and the footprint make 60 + 110 = 170 cm, so 150 is in and 200 is out. The
    // beam's ends are 120 cm higher than the spot, and height must not count: 150 across and 120
    // up would be about 192 cm, which is out.
    TestTrue("a tower beside a beam within half its width and its footprint stands in it",
             BwStandsInAnyBeam(FVector(500.0, 150.0, 0.0), Footprint, OneBeam, 120.0f));
    TestFalse("one further off does not", BwStandsInAnyBeam(FVector(500.0, 200.0, 0.0), Footprint, OneBeam, 120.0f));
    TestFalse("no beams, no beam", BwStandsInAnyBeam(FVector(500.0, 0.0, 0.0), Footprint, {}, 120.0f));
    // The nearest point is the end at 1000, which leaves 300 along and 400 across, so 500.
    TestEqual("the distance to a segment past its end is to the end",
              BwDistanceToSegment(FVector2D(1300.0, 400.0), FVector2D(Beam.EndA.X, Beam.EndA.Y),
                                  FVector2D(Beam.EndB.X, Beam.EndB.Y)),
              500.0f, 0.01f);

    TestEqual("touching: 1", BwReachFalloff(220.0f, 220.0f, 900.0f), 1.0f);
    TestEqual("at the reach: 0", BwReachFalloff(900.0f, 220.0f, 900.0f), 0.0f);
    // 560 lies 340 cm short of the reach, out of the 680 cm between touching and the reach.
    TestEqual("halfway: half", BwReachFalloff(560.0f, 220.0f, 900.0f), 0.5f, 0.001f);

    const TArray<FVector> Mates = {FVector(0.0, 0.0, 0.0), FVector(5000.0, 0.0, 0.0)};
    TestTrue("beside a mate it is close", BwMateCloseness(FVector(300.0, 0.0, 0.0), Footprint, Mates) > 0.8f);
    // This spot is midway between the two mates, 2500 cm from each.
    TestEqual("far from every mate: 0", BwMateCloseness(FVector(2500.0, 0.0, 0.0), Footprint, Mates), 0.0f);
    TestEqual("with no mates: 0", BwMateCloseness(FVector(300.0, 0.0, 0.0), Footprint, {}), 0.0f);

    const auto Synergy = [](const bool bInBeam, const int32 Beacons, const float Closeness)
    {
        FBwSpotSynergy Spot;
        Spot.bInBeam = bInBeam;
        Spot.Beacons = Beacons;
        Spot.Falloff = 0.25f;
        Spot.Closeness = Closeness;
        return Spot.Score();
    };
    TestEqual("a spot with nothing round it gains nothing", Synergy(false, 0, 0.0f), 0.0f);
    TestEqual("in a beam: its pull", Synergy(true, 0, 0.0f), 0.3f);
    TestEqual("and a Beacon's aura reaching it: the first is most of the pull", Synergy(true, 1, 0.0f), 0.4875f);
    // The first Beacon added 0.4875 - 0.3 = 0.1875, so a second one worth just as much would make
    // 0.675; the score has to stay below that.
    TestTrue("a second Beacon adds less than the first", Synergy(true, 2, 0.0f) < 0.675f);
    TestTrue("a mate beside it adds the most", Synergy(true, 2, 1.0f) > 1.03f);

    struct FLiftCase
    {
        const char* Message;
        float Score;
        float Synergy;
        float Expected;
    };
    // The best score is 10 throughout. A lifted score is multiplied by 1 + synergy: 10 becomes 15
    // and 6 becomes 9 at 0.5. The floor is tested from both sides, with 6 lifted and 5 left alone.
    const FLiftCase Lifts[] = {
        {"as good as the best: lifted", 10.0f, 0.5f, 15.0f},
        {"at the floor: lifted", 6.0f, 0.5f, 9.0f},
        {"below the floor: as it is", 5.0f, 0.5f, 5.0f},
        {"no synergy: as it is", 10.0f, 0.0f, 10.0f},
    };
    for (const FLiftCase& Case : Lifts)
    {
        TestEqual(Case.Message, BwSynergyLift(Case.Score, 10.0f, Case.Synergy), Case.Expected);
    }
    // Even with a synergy of 1.05, a spot at the floor reaches only 6 x 2.05 = 12.3.
    TestTrue("a lifted spot never beats a best one it is not near: the floor's lift is bounded by the pulls",
             BwSynergyLift(6.0f, 10.0f, 1.05f) < 12.6f);

    FBwTowerSpec Shooter;
    Shooter.Delivery = EBwDelivery::Projectile;
    Shooter.Stats.Damage = 0.0f;
    TestTrue("a shooter that does no damage is a status tower", Shooter.IsStatusTower());
    // A copy that differs only in its damage, so the changed answer can come from nothing else.
    FBwTowerSpec Fighter = Shooter;
    Fighter.Stats.Damage = 28.0f;
    TestFalse("one that does damage is not", Fighter.IsStatusTower());
    FBwTowerSpec Beacon;
    Beacon.Delivery = EBwDelivery::None;
    TestFalse("a Beacon does not attack: not a status tower", Beacon.IsStatusTower());

    TestEqual("road no damage tower covers counts its base", BwBeaconPull(1.0f, 0), 0.15f);
    TestTrue("and more as more cover it",
             BwBeaconPull(1.0f, 1) > BwBeaconPull(1.0f, 0) && BwBeaconPull(1.0f, 4) > BwBeaconPull(1.0f, 1));
    // The huge count of towers tests the ceiling: the pull may come up to the road's own worth of
    // 1 but not exceed it.
    TestTrue("never past the fighting there", BwBeaconPull(1.0f, 100000) <= 1.0f);
    TestEqual("where no enemies come, nothing", BwBeaconPull(0.0f, 3), 0.0f);
    // The test's result follows the failures recorded above.
    return !HasAnyErrors();
}
