/*
 * Tests how towers sunder enemies in two ways: through the beams between linked Beacons and
 * through towers that pulse on everything in range. The tests place towers and enemies, set
 * SimTime, run StepTowerLinks or StepSunderPulses and read each enemy's TowerSunders, where an
 * entry is known by its pair of tower ids and a pulsing tower stands on both sides of its own. The
 * beams come from GetBeamGrid, which is built again when towers or rules change and lists beams by
 * ground cell for the smaller enemies. New entries also raise fusion triggers, read from the
 * state's cascades.
 */
#include "Sim/State/BwSimState.h"

#include "BwAllocationCount.h"
#include "BwSimTestBoard.h"
#include "BwTestWatchdog.h"
#include "Math/MathUtility.h"
#include "Math/RandomStream.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Statuses/BwSimStatuses.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace BwSimLinksTestPrivate
{
// Beacons (Aura towers without a delivery and without a fire-rate aura, so that they relay no triggers), sunder
// towers and enemies that stand where the test puts them.
class BwSimLinksTest : public ::testing::Test
{
protected:
    // Armor and Seconds are written even when bSunder is false, so a beam that wrongly reads the
    // numbers of a Beacon without the Sunder trait shows up in the amounts.
    static FBwTowerSpec BeaconSpec(const bool bSunder, const float Armor = 4.0f, const float Seconds = 2.0f)
    {
        FBwTowerSpec Spec =
            bSunder ? BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura, EBwTrait::Sunder}, "Test Beacon")
                    : BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Test Beacon");
        Spec.Stats.FireRateBonus = 0.0f;
        Spec.Stats.SunderArmor = Armor;
        Spec.Stats.SunderDuration = Seconds;
        return Spec;
    }
    // A tower whose Sunder works on every enemy within its range.
    static FBwTowerSpec SunderPulseSpec(const float Armor, const float Seconds, const float Range)
    {
        // The trait alone does not make a tower pulse. bSunderInRange does, and tests clear it to
        // get a tower that is otherwise the same but stays quiet.
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Sunder});
        Spec.Stats.bSunderInRange = true;
        Spec.Stats.SunderArmor = Armor;
        Spec.Stats.SunderDuration = Seconds;
        Spec.Stats.Range = Range;
        return Spec;
    }
    // Two Beacons with the default values make a beam worth 4 / 2 + 4 / 2 = 4 armor for 2 seconds,
    // the numbers that many of the tests below expect.
    int32 AddBeacon(const FVector& Location, const bool bSunder = true, const float Armor = 4.0f,
                    const float Seconds = 2.0f)
    {
        return Board.AddTower(BeaconSpec(bSunder, Armor, Seconds), Location);
    }
    // An enemy's radius is 50 times its size, so the default enemy reaches 50 units towards a
    // beam.
    int32 Spawn(const double X, const double Y, const float Size = 1.0f)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(1.0e6f, 0.0f, Size));
    }
    // Runs the beams alone. Pulsing towers need their own call of StepSunderPulses, which then
    // uses the SimTime set here.
    void RunLinks(const double Now)
    {
        Board.State.SimTime = Now;
        StepTowerLinks(Board.State, FBwSimTestBoard::StepSeconds);
    }
    FBwSimEnemy& Enemy(const int32 EnemyId) { return Board.GetEnemy(EnemyId); }
    // The order of the two ids matters, and a pulsing tower's entry has its id in both places. The
    // pointer leads into the enemy's list, so look the entry up again after a step that may change
    // the list.
    const FBwTowerSunder* FindEntry(const int32 EnemyId, const int32 TowerA, const int32 TowerB)
    {
        for (const FBwTowerSunder& Entry : Enemy(EnemyId).TowerSunders)
        {
            if (Entry.TowerA == TowerA && Entry.TowerB == TowerB)
            {
                return &Entry;
            }
        }
        return nullptr;
    }
    // Writes the tower's Sunder fusion row, so that its Sunder triggers queue in a cascade of its own.
    void GiveSunderFusion(const int32 TowerId)
    {
        FBwSimTower& Tower = BwGetTestTower(Board, TowerId);
        FBwFusionRows Rows{};
        Rows[BwFusionKind::Sunder] = static_cast<uint16>(1u << BwFusionKind::Crit);
        // The revision and the rules are stored along with the rows, so the cache matches the
        // tower as it is now. Call this after the tower's spec and the board's rules are final, or
        // the row no longer belongs to them.
        Tower.FusionsCache = Rows;
        Tower.FusionsSpecRevision = Tower.SpecRevision;
        Tower.FusionsRules = Board.Rules.Get();
    }
    // The enemies of the tower's queued triggers, in the order raised; empty without a cascade.
    TArray<int32> TriggeredEnemies(const int32 TowerId) const
    {
        TArray<int32> Ids;
        for (const FBwCascade& Cascade : Board.State.Cascades)
        {
            if (Cascade.TowerId != TowerId)
            {
                continue;
            }
            for (const FBwCascadeTrigger& Trigger : Cascade.Triggers)
            {
                // The check sits in the helper, so a trigger of another kind fails any test that
                // reads the cascades.
                EXPECT_EQ(Trigger.Kind, BwFusionKind::Sunder);
                Ids.push_back(Trigger.EnemyId);
            }
        }
        return Ids;
    }

    FBwSimTestBoard Board;
};

// Ground-plane distance from a point to a beam's segment, worked out apart from the code under test.
double DistanceToSegment2D(const FVector& Point, const FVector& A, const FVector& B)
{
    const double Dx = B.X - A.X;
    const double Dy = B.Y - A.Y;
    const double LengthSquared = Dx * Dx + Dy * Dy;
    // T is the place of the nearest point along the segment, from 0 at A to 1 at B. For a segment
    // from (0, 0) to (1000, 0) and a point at (1200, 0) it comes to 1.2 and is clamped to 1, which
    // gives a distance of 200. A segment without length uses A.
    double T = LengthSquared > 0.0 ? ((Point.X - A.X) * Dx + (Point.Y - A.Y) * Dy) / LengthSquared : 0.0;
    T = FMath::Clamp(T, 0.0, 1.0);
    const double X = A.X + T * Dx - Point.X;
    const double Y = A.Y + T * Dy - Point.Y;
    return std::sqrt(X * X + Y * Y);
}
} // namespace BwSimLinksTestPrivate

using namespace BwSimLinksTestPrivate;

TEST_F(BwSimLinksTest, ABeamGivesHalfOfEachSunderingEndAndLastsAsLongAsTheLongerEnd)
{
    struct FCase
    {
        const char* Name;
        bool bSunderA;
        float ArmorA;
        float SecondsA;
        bool bSunderB;
        float ArmorB;
        float SecondsB;
        float ExpectedAmount;
        double ExpectedEnd;
    };
    // Each sundering end adds half its armor, and the longest time among the sundering ends counts
    // from SimTime 1. Both ends give 4 / 2 + 6 / 2 = 5 until 1 + 3 = 4. With the first end alone
    // it is 2 until 3, as the other end's 3 seconds do not count.
    const FCase Cases[] = {
        {"both ends sunder", true, 4.0f, 2.0f, true, 6.0f, 3.0f, 5.0f, 4.0},
        {"one end sunders", true, 4.0f, 2.0f, false, 6.0f, 3.0f, 2.0f, 3.0},
        {"the other end sunders", false, 4.0f, 2.0f, true, 6.0f, 3.0f, 3.0f, 4.0},
        {"neither end sunders", false, 4.0f, 2.0f, false, 6.0f, 3.0f, 0.0f, 0.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A board for each case keeps the Beacons of one case from linking with those of the next.
        FBwSimTestBoard CaseBoard;
        const int32 A = CaseBoard.AddTower(BeaconSpec(Case.bSunderA, Case.ArmorA, Case.SecondsA), FVector(0, 500, 0));
        const int32 B =
            CaseBoard.AddTower(BeaconSpec(Case.bSunderB, Case.ArmorB, Case.SecondsB), FVector(1000, 500, 0));
        const int32 EnemyId = BwSpawnTestEnemyAt(CaseBoard, FVector(500, 500, 0), BwMakeTestEnemyStats(1.0e6f, 0.0f));
        // The beam is there even when neither end sunders. The empty result of that case then
        // comes from the missing trait and not from a missing link.
        ASSERT_EQ(CaseBoard.State.GetBeamGrid().Beams.size(), 1u);
        CaseBoard.State.SimTime = 1.0;
        StepTowerLinks(CaseBoard.State, FBwSimTestBoard::StepSeconds);

        const FBwSimEnemy& Sundered = CaseBoard.GetEnemy(EnemyId);
        if (Case.ExpectedAmount == 0.0f)
        {
            EXPECT_TRUE(Sundered.TowerSunders.empty());
            EXPECT_EQ(Sundered.TowerSunder, 0.0f);
            continue;
        }
        ASSERT_EQ(Sundered.TowerSunders.size(), 1u);
        EXPECT_EQ(Sundered.TowerSunders[0].TowerA, A);
        EXPECT_EQ(Sundered.TowerSunders[0].TowerB, B);
        EXPECT_FLOAT_EQ(Sundered.TowerSunders[0].Amount, Case.ExpectedAmount);
        EXPECT_EQ(Sundered.TowerSunders[0].EndTime, Case.ExpectedEnd);
        EXPECT_FLOAT_EQ(Sundered.TowerSunder, Case.ExpectedAmount);
    }
}

TEST_F(BwSimLinksTest, OnlyEnemiesWithinHalfTheBeamWidthPlusTheirRadiusAreSundered)
{
    AddBeacon(FVector(0, 1000, 0));
    AddBeacon(FVector(1000, 1000, 0));
    // The 50 is the radius of an enemy of size 1. The enemies below stand one unit within this
    // reach or one unit beyond it.
    const double Reach = Board.Rules->Merge.BeamWidth * 0.5 + 50.0;
    const int32 Inside = Spawn(500, 1000 + Reach - 1.0);
    const int32 Outside = Spawn(500, 1000 + Reach + 1.0);
    // Past the end of the segment the distance is to the end point.
    const int32 PastTheEnd = Spawn(-Reach + 1.0, 1000);
    const int32 Held = Spawn(500, 1000);
    // The held and the dead enemy both stand right on the beam, so nothing but their state can
    // keep them out.
    const int32 Dead = Spawn(600, 1000);
    Enemy(Held).bHeld = true;
    Enemy(Held).HolderTowerId = 1;
    Enemy(Dead).bDead = true;
    // The first tower added has the id 1. One end with a fusion row is enough to record the
    // contacts.
    GiveSunderFusion(1);

    RunLinks(1.0);
    EXPECT_EQ(Enemy(Inside).TowerSunders.size(), 1u);
    EXPECT_EQ(Enemy(PastTheEnd).TowerSunders.size(), 1u);
    EXPECT_TRUE(Enemy(Outside).TowerSunders.empty());
    // Held and dead enemies are neither sundered nor counted as contacts.
    EXPECT_TRUE(Enemy(Held).TowerSunders.empty());
    EXPECT_TRUE(Enemy(Dead).TowerSunders.empty());
    EXPECT_EQ(TriggeredEnemies(1), (TArray<int32>{Inside, PastTheEnd}));
}

TEST_F(BwSimLinksTest, ASurgeMultipliesTheBeamButNotItsSecondsNorTheInRangeSunder)
{
    AddBeacon(FVector(0, 1000, 0));
    AddBeacon(FVector(1000, 1000, 0));
    // The pulsing tower stands far from the beam, so each enemy is sundered by one source and the
    // two amounts can be told apart.
    const int32 PulseId = Board.AddTower(SunderPulseSpec(5.0f, 1.0f, 400.0f), FVector(5000, 0, 0));
    const int32 InBeam = Spawn(500, 1000);
    const int32 InRange = Spawn(5200, 0);
    Board.State.SurgeUntil = 5.0;
    Board.State.SurgeMultiplier = 3.0f;

    RunLinks(1.0);
    StepSunderPulses(Board.State, FBwSimTestBoard::StepSeconds);
    ASSERT_EQ(Enemy(InBeam).TowerSunders.size(), 1u);
    // Each end gives 4 / 2 = 2, and the surge triples the sum to 12. The end time stays at 1 + 2 =
    // 3.
    EXPECT_FLOAT_EQ(Enemy(InBeam).TowerSunders[0].Amount, 3.0f * (2.0f + 2.0f));
    EXPECT_EQ(Enemy(InBeam).TowerSunders[0].EndTime, 3.0);
    ASSERT_NE(FindEntry(InRange, PulseId, PulseId), nullptr);
    EXPECT_FLOAT_EQ(FindEntry(InRange, PulseId, PulseId)->Amount, 5.0f);

    // Once the surge is over the beam gives its plain amount again.
    RunLinks(5.0);
    // The surge is already over at SurgeUntil itself. The amount drops from 12 back to 4, so a
    // renewal replaces the amount and does not keep the highest.
    EXPECT_FLOAT_EQ(Enemy(InBeam).TowerSunders[0].Amount, 4.0f);
}

// Cells are listed for enemies up to a radius of 300. A larger one could reach a beam from a cell
// that does not list it, so it has to test every beam, and both ways must agree with the plain
// distance.
TEST_F(BwSimLinksTest, LargeEnemiesTestEveryBeamAndTheCellIndexServesTheRest)
{
    AddBeacon(FVector(215, 1215, 0));
    AddBeacon(FVector(1215, 1215, 0));
    const FBwBeamGrid& Grid = Board.State.GetBeamGrid();
    ASSERT_EQ(Grid.Beams.size(), 1u);
    const double HalfWidth = Board.Rules->Merge.BeamWidth * 0.5;

    // Size 7 (radius 350) reaches the beam's end from the corner of a cell that the index does not list it in.
    const FVector Corner(1501.0, 1501.0, 0.0);
    ASSERT_LE(DistanceToSegment2D(Corner, Grid.Beams[0].EndA, Grid.Beams[0].EndB), HalfWidth + 350.0);
    // 1501 / 500 rounds down to 3, so the corner point lies in cell (3, 3).
    ASSERT_EQ(Grid.Cells.count(FIntPoint(3, 3)), 0u);
    const int32 Large = Spawn(Corner.X, Corner.Y, 7.0f);
    // At the same spot, size 6 still goes through the index and finds no beam listed for its cell.
    const int32 Smaller = Spawn(Corner.X, Corner.Y, 6.0f);
    // Size 6 (radius 300) at the edge of its reach is found through its cell.
    const int32 Edge = Spawn(715.0, 1215.0 + HalfWidth + 299.0, 6.0f);
    const int32 Beyond = Spawn(715.0, 1215.0 + HalfWidth + 301.0, 6.0f);

    RunLinks(1.0);
    EXPECT_EQ(Enemy(Large).TowerSunders.size(), 1u);
    EXPECT_TRUE(Enemy(Smaller).TowerSunders.empty());
    EXPECT_EQ(Enemy(Edge).TowerSunders.size(), 1u);
    EXPECT_TRUE(Enemy(Beyond).TowerSunders.empty());
}

TEST_F(BwSimLinksTest, TheCellIndexListsExactlyTheBeamsThatMayReachEachCellInOrder)
{
    // A crowd of Beacons at odd spots, so that beams run at every angle and cross cell corners.
    FRandomStream Stream(1234);
    // The seed is fixed, so every run places the same Beacons and a failure can be repeated.
    for (int32 Index = 0; Index < 12; ++Index)
    {
        AddBeacon(FVector(Stream.GetFraction() * 3000.0 - 1500.0, Stream.GetFraction() * 3000.0 - 1500.0, 0.0));
    }
    // The reference is used until the end of the test. That works because from here on only
    // enemies are added, while a change of towers or rules would rebuild the grid.
    const FBwBeamGrid& Grid = Board.State.GetBeamGrid();
    ASSERT_GT(Grid.Beams.size(), 10u);
    // Of the 653.55334, 300 is the radius of the largest indexed enemy. The remaining 353.55334 is
    // about half the diagonal of a 500 unit cell, the farthest an enemy in the cell can be from
    // its centre. A beam beyond this sum cannot touch an indexed enemy there.
    const double Reach = Board.Rules->Merge.BeamWidth * 0.5 + 653.55334;

    int32 Listed = 0;
    // Cells -12 to 12 span -6000 to 6500, well past the Beacons, which lie within 1500 of the
    // origin on both axes. The loop over Grid.Cells further down makes sure that nothing is listed
    // outside this block.
    for (int32 X = -12; X <= 12; ++X)
    {
        for (int32 Y = -12; Y <= 12; ++Y)
        {
            const FVector Centre(X * 500.0 + 250.0, Y * 500.0 + 250.0, 0.0);
            TArray<int32> Expected;
            for (size_t Index = 0; Index < Grid.Beams.size(); ++Index)
            {
                // Only the cells of the beam's box widened by the margin of the largest indexed enemy count.
                const FBwBeaconBeam& Beam = Grid.Beams[Index];
                const double Margin = Board.Rules->Merge.BeamWidth * 0.5 + 300.0;
                // Rounding down also gives the right cell below zero. With a margin of 400, a beam
                // from X 0 to 1000 covers cells -1 to 2, as -400 / 500 rounds down to -1 and 1400
                // / 500 to 2.
                const bool bInBox = X >= std::floor((FMath::Min(Beam.EndA.X, Beam.EndB.X) - Margin) / 500.0) &&
                                    X <= std::floor((FMath::Max(Beam.EndA.X, Beam.EndB.X) + Margin) / 500.0) &&
                                    Y >= std::floor((FMath::Min(Beam.EndA.Y, Beam.EndB.Y) - Margin) / 500.0) &&
                                    Y <= std::floor((FMath::Max(Beam.EndA.Y, Beam.EndB.Y) + Margin) / 500.0);
                if (bInBox && DistanceToSegment2D(Centre, Beam.EndA, Beam.EndB) <= Reach)
                {
                    Expected.push_back(static_cast<int32>(Index));
                }
            }
            const auto Found = Grid.Cells.find(FIntPoint(X, Y));
            // A cell that no beam reaches may be missing from the map, which counts as an empty
            // list.
            const TArray<int32> Actual = Found == Grid.Cells.end() ? TArray<int32>() : Found->second;
            EXPECT_EQ(Actual, Expected) << X << ", " << Y;
            Listed += static_cast<int32>(Actual.size());
        }
    }
    // Without this the comparison would also pass if both sides were empty everywhere.
    EXPECT_GT(Listed, 0);
    for (const auto& [Cell, Indices] : Grid.Cells)
    {
        EXPECT_TRUE(Cell.X >= -12 && Cell.X <= 12 && Cell.Y >= -12 && Cell.Y <= 12) << *Cell.ToString();
    }

    // Every enemy up to radius 300 is sundered by exactly the beams a plain pass finds.
    TArray<int32> EnemyIds;
    for (int32 Index = 0; Index < 300; ++Index)
    {
        // Sizes run from 1 to 6, which gives radii of 50 to 300. All these enemies are small
        // enough for the cell index.
        const float Size = 1.0f + static_cast<float>(Index % 6);
        EnemyIds.push_back(Spawn(Stream.GetFraction() * 4000.0 - 2000.0, Stream.GetFraction() * 4000.0 - 2000.0, Size));
    }
    RunLinks(1.0);
    int32 Sources = 0;
    for (const int32 EnemyId : EnemyIds)
    {
        const FBwSimEnemy& Record = Enemy(EnemyId);
        size_t Expected = 0;
        for (const FBwBeaconBeam& Beam : Grid.Beams)
        {
            if (DistanceToSegment2D(Record.Location, Beam.EndA, Beam.EndB) <=
                Board.Rules->Merge.BeamWidth * 0.5 + Record.Stats.Size * 50.0)
            {
                ++Expected;
                EXPECT_NE(FindEntry(EnemyId, Beam.TowerA, Beam.TowerB), nullptr) << EnemyId;
            }
        }
        // Each expected beam was found above, so an equal count also rules out entries from beams
        // that do not reach the enemy.
        EXPECT_EQ(Record.TowerSunders.size(), Expected) << EnemyId;
        Sources += static_cast<int32>(Expected);
    }
    // Makes sure that the random places gave enough contacts for the comparison to mean something.
    EXPECT_GT(Sources, 50);
}

TEST_F(BwSimLinksTest, BeamsFarOffTheBoardOrReachingInfinityAreTestedByEveryEnemyWithoutWalkingTheCells)
{
    // Divided by the cell size of 500 this is cell 2,200,000,000, above the int32 limit of
    // 2,147,483,647.
    constexpr double Far = 1.1e12;
    // The last cell before the cells' int32 limit starts at 500 × (2^31 - 1).
    constexpr double LastCell = 1073741823500.0;
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    struct FCase
    {
        const char* Name;
        FVector EndA;
        FVector EndB;
        // A point in the beam and one over 3,000 units to its side.
        FVector InBeam;
        FVector Beside;
        float LinkRange;
        bool bIndexed;
    };
    // The last three cases fail to be indexed for different reasons. The beam near the last cell
    // ends 100 units before it, but the margin for enemies reaches into it. The diagonal one spans
    // 400 cells each way, so its box alone holds about 160,000. For the endless one the point in
    // the beam lies 50 units behind its finite end, where the distance is still a plain number.
    const FCase Cases[] = {
        {"on the board", FVector(0, 1000, 0), FVector(1000, 1000, 0), FVector(500, 1000, 0), FVector(500, 6000, 0),
         1500.0f, true},
        {"far along +x", FVector(Far, 0, 0), FVector(Far + 1000, 0, 0), FVector(Far + 500, 0, 0),
         FVector(Far + 500, 5000, 0), 1500.0f, false},
        {"far along -x", FVector(-Far, 0, 0), FVector(-Far + 1000, 0, 0), FVector(-Far + 500, 0, 0),
         FVector(-Far + 500, 5000, 0), 1500.0f, false},
        {"far along +y", FVector(0, Far, 0), FVector(1000, Far, 0), FVector(500, Far, 0), FVector(500, Far + 5000, 0),
         1500.0f, false},
        {"far along -y", FVector(0, -Far, 0), FVector(1000, -Far, 0), FVector(500, -Far, 0),
         FVector(500, -Far + 5000, 0), 1500.0f, false},
        {"up to the last cell", FVector(LastCell - 1100, 0, 0), FVector(LastCell - 100, 0, 0),
         FVector(LastCell - 600, 0, 0), FVector(LastCell - 600, 5000, 0), 1500.0f, false},
        {"longer than the cells take", FVector(0, 0, 0), FVector(200000, 200000, 0), FVector(100000, 100000, 0),
         FVector(100000, 105000, 0), 300000.0f, false},
        {"an end at infinity", FVector(0, 1000, 0), FVector(Infinite, 1000, 0), FVector(-50, 1000, 0),
         FVector(0, 6000, 0), static_cast<float>(Infinite), false},
    };
    // Walking the cells of such a beam with narrow counters never ended.
    const FBwTestWatchdog Watchdog("the beam index far off the board");
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwSimTestBoard CaseBoard;
        // The link range has to be set before the grid is first asked for, as the long beams are
        // beyond the usual range.
        CaseBoard.Rules->Merge.BeamLinkRange = Case.LinkRange;
        CaseBoard.AddTower(BeaconSpec(true), Case.EndA);
        CaseBoard.AddTower(BeaconSpec(true), Case.EndB);
        const FBwBeamGrid& Grid = CaseBoard.State.GetBeamGrid();
        ASSERT_EQ(Grid.Beams.size(), 1u);
        EXPECT_EQ(Grid.bIndexed, Case.bIndexed);
        // A grid that is not indexed lists no cells at all, so small enemies must fall back to
        // testing each beam or they would be missed.
        EXPECT_EQ(Grid.Cells.empty(), !Case.bIndexed);

        // Small enemies are found through the cells when the beam is indexed; large ones always test every beam.
        TArray<int32> InBeam;
        TArray<int32> Beside;
        for (const float Size : {1.0f, 7.0f})
        {
            InBeam.push_back(BwSpawnTestEnemyAt(CaseBoard, Case.InBeam, BwMakeTestEnemyStats(1.0e6f, 0.0f, Size)));
            Beside.push_back(BwSpawnTestEnemyAt(CaseBoard, Case.Beside, BwMakeTestEnemyStats(1.0e6f, 0.0f, Size)));
        }
        CaseBoard.State.SimTime = 1.0;
        StepTowerLinks(CaseBoard.State, FBwSimTestBoard::StepSeconds);
        for (const int32 EnemyId : InBeam)
        {
            EXPECT_EQ(CaseBoard.GetEnemy(EnemyId).TowerSunders.size(), 1u) << EnemyId;
        }
        for (const int32 EnemyId : Beside)
        {
            EXPECT_TRUE(CaseBoard.GetEnemy(EnemyId).TowerSunders.empty()) << EnemyId;
        }
    }
}

TEST_F(BwSimLinksTest, AnEnemyStayingInABeamKeepsOneEntryThatFollowsItsPoison)
{
    AddBeacon(FVector(0, 1000, 0));
    AddBeacon(FVector(1000, 1000, 0));
    const int32 EnemyId = Spawn(500, 1000);
    RunLinks(1.0);
    ASSERT_EQ(Enemy(EnemyId).TowerSunders.size(), 1u);
    EXPECT_FLOAT_EQ(Enemy(EnemyId).TowerSunders[0].Amount, 4.0f);

    // Three stacks of 0.2 each amplify the sunder. The poison comes after the first contact, so
    // the entry that already exists has to take on the new amount.
    Board.State.ApplyPoison(EnemyId, 1.0f, 100.0f, 4, 0.2f, 0, 3);
    RunLinks(1.5);
    ASSERT_EQ(Enemy(EnemyId).TowerSunders.size(), 1u);
    const float Amp = 1.0f + BwApplyStatusCurve(3 * 0.2f, BwGetStatusCurveTrial());
    EXPECT_GT(Amp, 1.0f);
    EXPECT_FLOAT_EQ(Enemy(EnemyId).TowerSunders[0].Amount, 4.0f * Amp);
    // Renewed at 1.5 for 2 seconds.
    EXPECT_EQ(Enemy(EnemyId).TowerSunders[0].EndTime, 3.5);
    EXPECT_FLOAT_EQ(Enemy(EnemyId).TowerSunder, 4.0f * Amp);

    // The end time only ever moves later.
    Enemy(EnemyId).TowerSunders[0].EndTime = 50.0;
    // A plain renewal would end at 2 + 2 = 4, which must not cut the longer time short.
    RunLinks(2.0);
    EXPECT_EQ(Enemy(EnemyId).TowerSunders[0].EndTime, 50.0);
}

// Triggers are raised beam by beam and not enemy by enemy, and both ends of a beam get one. The
// order matters because the cascades keep the triggers as they were raised.
TEST_F(BwSimLinksTest, TheSunderTriggerComesOncePerNewEntryForBothEndsInBeamOrder)
{
    const int32 A = AddBeacon(FVector(0, 1000, 0));
    const int32 B = AddBeacon(FVector(1000, 1000, 0));
    const int32 C = AddBeacon(FVector(2000, 1000, 0));
    for (const int32 TowerId : {A, B, C})
    {
        GiveSunderFusion(TowerId);
    }
    const FBwBeamGrid& Grid = Board.State.GetBeamGrid();
    // The Beacons stand 1000 apart in a row. Neighbours link, while the outer two at 2000 do not.
    ASSERT_EQ(Grid.Beams.size(), 2u);
    ASSERT_EQ(Grid.Beams[0].TowerA, A);
    ASSERT_EQ(Grid.Beams[1].TowerA, B);
    // The first enemy stands in the second beam only, the second in the first only.
    const int32 First = Spawn(1500, 1000);
    const int32 Second = Spawn(500, 1000);

    RunLinks(1.0);
    EXPECT_EQ(TriggeredEnemies(A), (TArray<int32>{Second}));
    // B is an end of both beams. The enemy spawned second comes first, because it stands in the
    // first beam.
    EXPECT_EQ(TriggeredEnemies(B), (TArray<int32>{Second, First}));
    EXPECT_EQ(TriggeredEnemies(C), (TArray<int32>{First}));
    ASSERT_EQ(Board.State.Cascades.size(), 3u);
    EXPECT_EQ(Board.State.Cascades[0].TowerId, A);

    // Entries that already exist raise nothing.
    RunLinks(1.1);
    // The step at 1.1 renews both entries, which is not a new contact.
    EXPECT_EQ(TriggeredEnemies(B).size(), 2u);
}

TEST_F(BwSimLinksTest, TheBeamsAreRebuiltWhenTheTowersOrTheRulesChange)
{
    const int32 A = AddBeacon(FVector(0, 1000, 0));
    AddBeacon(FVector(1000, 1000, 0));
    EXPECT_EQ(Board.State.GetBeamGrid().Beams.size(), 1u);
    const int32 C = AddBeacon(FVector(2000, 1000, 0));
    EXPECT_EQ(Board.State.GetBeamGrid().Beams.size(), 2u);
    // With A gone its beam goes too, and the one from B to C is left.
    Board.State.RemoveTower(A);
    ASSERT_EQ(Board.State.GetBeamGrid().Beams.size(), 1u);
    EXPECT_EQ(Board.State.GetBeamGrid().Beams[0].TowerB, C);

    // Longer links under other rules join the two outer Beacons as well.
    TStrongObjectPtr<UBwGameRules> Other(NewObject<UBwGameRules>());
    Other->Merge.BeamLinkRange = 5000.0f;
    AddBeacon(FVector(0, 1000, 0));
    // Builds the grid for the new tower under the old rules, so that the change of rules alone has
    // to cause the next rebuild.
    Board.State.GetBeamGrid();
    Board.State.Rules = Other.Get();
    // A range of 5000 links all three pairs, including the outer two that are 2000 apart.
    EXPECT_EQ(Board.State.GetBeamGrid().Beams.size(), 3u);
    EXPECT_EQ(Board.State.GetBeamGrid().Rules, Other.Get());

    // Without rules there are no beams and the phase does nothing.
    const int32 EnemyId = Spawn(500, 1000);
    // The enemy stands where a beam ran a moment ago, so a grid kept from before would still
    // sunder it.
    Board.State.Rules = nullptr;
    EXPECT_TRUE(Board.State.GetBeamGrid().Beams.empty());
    EXPECT_TRUE(Board.State.GetBeamGrid().Cells.empty());
    RunLinks(1.0);
    EXPECT_TRUE(Enemy(EnemyId).TowerSunders.empty());
}

TEST_F(BwSimLinksTest, SunderInRangeWorksOnEveryEnemyWithinTheTowersReach)
{
    const FBwTowerSpec Spec = SunderPulseSpec(5.0f, 2.0f, 500.0f);
    const int32 TowerId = Board.AddTower(Spec, FVector(0, 1000, 0));
    // Same place, same numbers and the Sunder trait, but no pulse, so this tower must leave no
    // entry.
    FBwTowerSpec Plain = Spec;
    Plain.Stats.bSunderInRange = false;
    const int32 PlainId = Board.AddTower(Plain, FVector(0, 1000, 0));
    const int32 Near = Spawn(0, 1400);
    // At 580 units this enemy is out of reach of a range of 500, even with its radius of 50 added,
    // and within the later 600.
    const int32 Far = Spawn(0, 1580);
    Board.State.ApplyPoison(Near, 1.0f, 100.0f, 4, 0.2f, 0, 2);
    GiveSunderFusion(TowerId);

    Board.State.SimTime = 1.0;
    StepSunderPulses(Board.State, FBwSimTestBoard::StepSeconds);
    ASSERT_EQ(Enemy(Near).TowerSunders.size(), 1u);
    const FBwTowerSunder* const Entry = FindEntry(Near, TowerId, TowerId);
    ASSERT_NE(Entry, nullptr);
    // Poison amplifies the in-range sunder just as it does the beam's.
    EXPECT_FLOAT_EQ(Entry->Amount, 5.0f * Enemy(Near).GetPoisonAmp(Board.State.Settings.StatusCurve));
    EXPECT_EQ(Entry->EndTime, 3.0);
    EXPECT_TRUE(Enemy(Far).TowerSunders.empty());
    EXPECT_EQ(TriggeredEnemies(TowerId), (TArray<int32>{Near}));
    EXPECT_EQ(FindEntry(Near, PlainId, PlainId), nullptr);

    // A Reach tower's bonus lengthens the reach: 500 × 1.2 takes in the far enemy too.
    Board.AddTower(BwMakeTestReachSpec(0.2f, 2000.0f), FVector(300, 1000, 0));
    Board.State.SimTime = 2.0;
    StepSunderPulses(Board.State, FBwSimTestBoard::StepSeconds);
    EXPECT_EQ(Enemy(Far).TowerSunders.size(), 1u);
    // The near enemy keeps its one entry, now renewed at 2 for 2 seconds. It is looked up again
    // because the list may have changed since Entry was taken.
    EXPECT_EQ(FindEntry(Near, TowerId, TowerId)->EndTime, 4.0);
}

// Which towers pulse must be worked out again whenever a tower is added, changed or removed. Each
// part below changes the towers and then pulses at a later time, so the end time tells which pulse
// wrote the entry.
TEST_F(BwSimLinksTest, ThePulsingTowersFollowTheTowersBeingChangedAndRemoved)
{
    FBwTowerSpec Plain = SunderPulseSpec(5.0f, 2.0f, 500.0f);
    Plain.Stats.bSunderInRange = false;
    const int32 TowerId = Board.AddTower(Plain, FVector(0, 1000, 0));
    const int32 EnemyId = Spawn(0, 1400);
    const auto PulseAt = [this](const double Now)
    {
        Board.State.SimTime = Now;
        StepSunderPulses(Board.State, FBwSimTestBoard::StepSeconds);
    };
    PulseAt(1.0);
    EXPECT_TRUE(Enemy(EnemyId).TowerSunders.empty());

    // Set up again as a pulsing tower under the same id: it pulses from the next step.
    ASSERT_TRUE(Board.State.UpdateTower(TowerId, SunderPulseSpec(5.0f, 2.0f, 500.0f), 1, FBwTraining(), 0));
    PulseAt(2.0);
    ASSERT_NE(FindEntry(EnemyId, TowerId, TowerId), nullptr);
    EXPECT_EQ(FindEntry(EnemyId, TowerId, TowerId)->EndTime, 4.0);

    // Removed, it renews nothing.
    Board.State.RemoveTower(TowerId);
    PulseAt(3.0);
    const FBwTowerSunder* const Left = FindEntry(EnemyId, TowerId, TowerId);
    // A pulse at 3 would have moved the end to 5. The old entry may still be there with its end at
    // 4 or may be gone, and both are fine.
    EXPECT_TRUE(!Left || Left->EndTime == 4.0);

    // A pulsing tower added later is found.
    const int32 LaterId = Board.AddTower(SunderPulseSpec(5.0f, 2.0f, 500.0f), FVector(0, 1000, 0));
    PulseAt(3.5);
    ASSERT_NE(FindEntry(EnemyId, LaterId, LaterId), nullptr);
    EXPECT_EQ(FindEntry(EnemyId, LaterId, LaterId)->EndTime, 5.5);
}

TEST_F(BwSimLinksTest, TheStepRunsTheBeamsAtItsOwnTime)
{
    // Across the lane, as the walking puts the enemy back on it.
    AddBeacon(FVector(500, -500, 0));
    AddBeacon(FVector(500, 500, 0));
    const int32 EnemyId = Spawn(500, 0);
    Board.Step(3);
    ASSERT_EQ(Enemy(EnemyId).TowerSunders.size(), 1u);
    // The beam renews its entry on each step, so the end counts from the last of the three steps
    // and not from the first contact.
    EXPECT_DOUBLE_EQ(Enemy(EnemyId).TowerSunders[0].EndTime, Board.Time + 2.0);
    // The beam's amount of 4 comes off the enemy's armor in full.
    EXPECT_FLOAT_EQ(GetArmorInForce(Board.State, Enemy(EnemyId)), Enemy(EnemyId).Stats.Armor - 4.0f);
}

TEST_F(BwSimLinksTest, SettledBeamAndPulsePhasesAllocateNothing)
{
    for (int32 Index = 0; Index < 8; ++Index)
    {
        // Eight Beacons stand in two rows of four, 700 apart, so many beams cross the field at
        // once. The short time of 0.2 seconds lets entries run out within the test.
        AddBeacon(FVector((Index % 4) * 700.0, (Index / 4) * 700.0, 0.0), true, 4.0f, 0.2f);
    }
    Board.AddTower(SunderPulseSpec(3.0f, 0.2f, 800.0f), FVector(1000, 350, 0));
    TArray<int32> EnemyIds;
    for (int32 Index = 0; Index < 60; ++Index)
    {
        // Every ninth enemy has size 8, a radius of 400, and tests all beams. The others go
        // through the cell index, so both ways are part of the count.
        EnemyIds.push_back(Spawn((Index % 10) * 230.0, (Index / 10) * 130.0, Index % 9 == 0 ? 8.0f : 1.0f));
    }
    // The enemies' own step drops ended entries, so that the beams keep making new ones.
    const auto RunSteps = [&](const int32 First, const int32 Count)
    {
        for (int32 Step = First; Step < First + Count; ++Step)
        {
            const double Now = Step * FBwSimTestBoard::StepSeconds;
            for (const int32 EnemyId : EnemyIds)
            {
                // Ended entries have to go before the beams and pulses of the same step run, so
                // that those add new ones in the space left free.
                ExpireTowerSunders(Board.State, Enemy(EnemyId), Now);
            }
            RunLinks(Now);
            StepSunderPulses(Board.State, FBwSimTestBoard::StepSeconds);
        }
    };
    // The first 120 steps build the beam grid and let the enemies' lists grow. The measured run
    // goes on from step 121 with the clock moving forward.
    RunSteps(1, 120);
    // Shows that sunder was really being applied before the allocations are counted.
    ASSERT_FALSE(Enemy(EnemyIds[0]).TowerSunders.empty());
    const int64 Before = BwAllocationCount();
    RunSteps(121, 120);
    EXPECT_EQ(BwAllocationCount() - Before, 0);
}
