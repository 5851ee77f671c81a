#include "Sim/Summons/BwSimSummons.h"
#include "Sim/State/BwSimState.h"

#include "FrameProfile/BwFrameProfile.h"
#include "Summons/BwSimSummonFixture.h"

#include <gtest/gtest.h>

using namespace BwSimSummonFixturePrivate;
using BwSimSummonsTest = BwSimSummonFixture;

TEST_F(BwSimSummonsTest, ATowerSummonsUpToItsLimitAndAgainTheStepAfterOneFalls)
{
    const int32 TowerId = AddSummoner();
    Board.Step();
    ASSERT_EQ(Board.State.Summons.size(), 1u);
    const FBwSimSummon& First = Board.State.Summons[0];
    EXPECT_EQ(First.Id, 1);
    EXPECT_EQ(First.TowerId, TowerId);
    EXPECT_EQ(First.Health, SummonHealth);
    EXPECT_EQ(First.MaxHealth, SummonHealth);
    EXPECT_TRUE(Tower(TowerId).bActed);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerSummoned %d", TowerId)), 1);
    // The cooldown runs one interval from the step that summoned.
    EXPECT_NEAR(Tower(TowerId).SummonCooldown, 2.0f - FBwSimTestBoard::StepSeconds, 1e-4f);

    // At the limit the cooldown stays at 0 instead of running below it.
    AddSummon(TowerId, FVector(0.0, 500.0, 0.0));
    AddSummon(TowerId, FVector(0.0, 500.0, 0.0));
    Tower(TowerId).SummonCooldown = 0.0f;
    Board.Step(5);
    EXPECT_EQ(Board.State.Summons.size(), 3u);
    EXPECT_EQ(Tower(TowerId).SummonCooldown, 0.0f);

    // One falls: the very next step brings a new one.
    Board.State.Summons.pop_back();
    Board.Step();
    ASSERT_EQ(Board.State.Summons.size(), 3u);
    EXPECT_EQ(Board.State.Summons.back().Id, 4);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerSummoned %d", TowerId)), 2);
}

TEST_F(BwSimSummonsTest, ASummonBumpsItsFoeTwiceAndClashesOnTheThirdContact)
{
    const int32 TowerId = AddSummoner();
    const int32 Foe = SpawnAt(1000.0);
    const int32 SummonId = AddSummon(TowerId, Touching).Id;

    TArray<FString> Contacts;
    for (int32 Step = 0; Step < 600 && FindSummon(SummonId); ++Step)
    {
        const int32 Before = static_cast<int32>(Board.Events.Lines.size());
        StepSummons();
        for (size_t Line = static_cast<size_t>(Before); Line < Board.Events.Lines.size(); ++Line)
        {
            const FString& Text = Board.Events.Lines[Line];
            if (Text.StartsWith("OnSummonBump") || Text.StartsWith("OnSummonClash"))
            {
                Contacts.push_back(Text);
            }
        }
    }
    const FString Bump = FString::Printf("OnSummonBump %d", TowerId);
    EXPECT_EQ(Contacts, (TArray<FString>{Bump, Bump, FString::Printf("OnSummonClash %d kind 1", TowerId)}));
    // The clash dealt the summon's health once; the summon fell against 1000.
    EXPECT_NEAR(Taken(Foe), SummonHealth, 1e-3f);
    EXPECT_EQ(FindSummon(SummonId), nullptr);
}

TEST_F(BwSimSummonsTest, ABumpPushesTheFoeBackUnlessItCannotBePushed)
{
    struct FCase
    {
        const char* Name;
        float Distance;
        bool bSegment;
        bool bPushImmune;
        bool bRecentlyPushed;
        float Expected;
    };
    const FCase Cases[] = {
        {"plain", 1000.0f, false, false, false, 980.0f},
        {"never below 0", 10.0f, false, false, false, 0.0f},
        {"pushed within 1.25 s", 1000.0f, false, false, true, 1000.0f},
        {"body segment", 1000.0f, true, false, false, 1000.0f},
        {"push-immune", 1000.0f, false, true, false, 1000.0f},
    };
    for (const FCase& Case : Cases)
    {
        Board.State.Summons.clear();
        const FVector FoeAt(Case.Distance, 0.0, 0.0);
        const int32 TowerId = AddSummoner({EBwTrait::Summon}, FBwTraining(), FoeAt + FVector(0.0, -200.0, 0.0));
        FBwEnemyStats FoeStats = BwMakeTestEnemyStats(1000.0f, 0.0f);
        FoeStats.bPushImmune = Case.bPushImmune;
        const int32 Foe = BwSpawnTestEnemyAt(Board, FoeAt, FoeStats);
        FBwSimEnemy& Record = Enemy(Foe);
        Record.HeadId = Case.bSegment ? Foe + 1000 : 0;
        const double Now = Board.Time;
        Record.ShotHitUntil = Case.bRecentlyPushed ? Now + 1.0 : 0.0;
        const int32 SummonId = AddSummon(TowerId, FoeAt + FVector(0.0, 60.0, 0.0)).Id;

        StepSummons();

        EXPECT_FLOAT_EQ(Enemy(Foe).Distance, Case.Expected) << Case.Name;
        EXPECT_DOUBLE_EQ(Enemy(Foe).Location.X, Case.Expected) << Case.Name;
        const bool bPushed = Case.Expected != Case.Distance;
        if (bPushed)
        {
            EXPECT_DOUBLE_EQ(Enemy(Foe).ShotHitUntil, Now + 1.25) << Case.Name;
        }
        const FBwSimSummon* const Summon = FindSummon(SummonId);
        ASSERT_NE(Summon, nullptr) << Case.Name;
        EXPECT_EQ(Summon->Contacts, 1) << Case.Name;
        EXPECT_EQ(Summon->TargetId, Foe) << Case.Name;
        EXPECT_FLOAT_EQ(Summon->Pause, 0.25f) << Case.Name;
        // The summon stepped 70 away from where the foe stands now.
        const FVector Expected = FoeAt + FVector(0.0, 60.0, 0.0) +
                                 (FoeAt + FVector(0.0, 60.0, 0.0) - Enemy(Foe).Location).GetSafeNormal2D() * 70.0;
        EXPECT_NEAR(FVector::Dist(Summon->Location, Expected), 0.0, 1e-6) << Case.Name;
        Board.State.RemoveEnemyById(Foe);
        Board.State.RemoveTower(TowerId);
    }
}

TEST_F(BwSimSummonsTest, AClashTradesTheSummonsHealthForTheFoes)
{
    struct FCase
    {
        float FoeHealth;
        float FoeLeft;
        bool bFalls;
        float SummonLeft;
    };
    // 30 against 50 deals 30 and falls; against 20 it deals 30 (a kill) and lives on with 10.
    const FCase Cases[] = {{50.0f, 20.0f, true, 0.0f}, {20.0f, 0.0f, false, 10.0f}};
    for (const FCase& Case : Cases)
    {
        Board.Events.Clear();
        const int32 TowerId = AddSummoner();
        const int32 Foe = SpawnAt(1000.0, Case.FoeHealth);
        FBwSimSummon& Summon = AddSummon(TowerId, Touching);
        Summon.TargetId = Foe;
        Summon.Contacts = 2;
        const int32 SummonId = Summon.Id;

        StepSummons();

        EXPECT_NEAR(FMath::Max(Enemy(Foe).Health, 0.0f), Case.FoeLeft, 1e-3f);
        EXPECT_EQ(Enemy(Foe).bDead, !Case.bFalls);
        EXPECT_EQ(Board.Events.Count(FString::Printf("OnSummonClash %d kind %d", TowerId, Case.bFalls ? 1 : 0)), 1);
        const FBwSimSummon* const After = FindSummon(SummonId);
        ASSERT_EQ(After == nullptr, Case.bFalls);
        if (After)
        {
            EXPECT_NEAR(After->Health, Case.SummonLeft, 1e-4f);
            EXPECT_EQ(After->TargetId, 0);
            EXPECT_EQ(After->Contacts, 0);
        }
        Board.State.Summons.clear();
        Board.State.RemoveTower(TowerId);
        if (!Enemy(Foe).bDead)
        {
            Board.State.RemoveEnemyById(Foe);
        }
    }
}

TEST_F(BwSimSummonsTest, AMartyrAlwaysFallsAndItsBlastSparesTheFoe)
{
    FBwTraining Training;
    Training.AttackModifiers = {EBwAttackModifier::Martyrs};
    const int32 TowerId = AddSummoner({EBwTrait::Summon}, Training);
    const int32 Foe = SpawnAt(1000.0, 10.0f);
    const int32 Near = SpawnAt(1000.0 + Board.Rules->Modifiers.MartyrRadius - 20.0, 1000.0f);
    FBwSimSummon& Summon = AddSummon(TowerId, Touching);
    Summon.TargetId = Foe;
    Summon.Contacts = 2;
    const int32 SummonId = Summon.Id;

    StepSummons();

    // Against 10 health it would have lived on with 20; a martyr falls all the same.
    EXPECT_EQ(FindSummon(SummonId), nullptr);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnSummonClash %d kind 1", TowerId)), 1);
    EXPECT_NEAR(Taken(Foe), 10.0f, 1e-4f);
    EXPECT_GT(Taken(Near), 0.0f);
}

TEST_F(BwSimSummonsTest, SummonsWalkingTheLaneSpreadAcrossItByTheirIds)
{
    const int32 TowerId = AddSummoner();
    const IBwSimRoute& Lane = *Board.State.Lanes[0];
    TArray<int32> Ids;
    for (int32 Count = 0; Count < 4; ++Count)
    {
        FBwSimSummon& Summon = AddSummon(TowerId, FVector::ZeroVector);
        Summon.LaneDistance = 300.0f;
        Summon.GoalDistance = 600.0f;
        Summon.Goal = BwSpreadOnRoute(Lane, 600.0f, Summon.Id);
        Summon.Location = BwSpreadOnRoute(Lane, 300.0f, Summon.Id);
        Ids.push_back(Summon.Id);
    }

    StepSummons();

    const float Walked = 400.0f * FBwSimTestBoard::StepSeconds;
    for (const int32 SummonId : Ids)
    {
        const FBwSimSummon& Summon = *FindSummon(SummonId);
        EXPECT_NEAR(Summon.LaneDistance, 300.0f + Walked, 1e-3f);
        EXPECT_NEAR(Summon.Location.X, 300.0 + Walked, 1e-3);
        EXPECT_NEAR(std::abs(Summon.Location.Y), 35.0 * std::abs(std::sin(SummonId * 2.39996)), 1e-3) << SummonId;
    }
    // Either side of the lane, by the sign of the sine.
    const FBwSimSummon& One = *FindSummon(Ids[0]);
    const FBwSimSummon& Two = *FindSummon(Ids[1]);
    EXPECT_LT(One.Location.Y * Two.Location.Y, 0.0);
}

TEST_F(BwSimSummonsTest, WithHoldOnASummonThatArrivedWithoutAFoeStandsWhereItIs)
{
    for (const bool bHold : {true, false})
    {
        Board.Rules->bSummonsHold = bHold;
        Board.State.Summons.clear();
        const int32 TowerId = AddSummoner();
        const FVector Off(500.0, 300.0, 0.0);
        FBwSimSummon& Summon = AddSummon(TowerId, Off);
        Summon.bArrived = true;
        Summon.Goal = FVector(500.0, 0.0, 0.0);
        Summon.GoalDistance = 500.0f;
        const int32 SummonId = Summon.Id;

        StepSummons(30);

        const FBwSimSummon& After = *FindSummon(SummonId);
        if (bHold)
        {
            EXPECT_EQ(After.Location, Off);
        }
        else
        {
            // Without hold it heads back to its lane.
            EXPECT_LT(After.Location.Y, Off.Y - 100.0);
        }
        Board.State.RemoveTower(TowerId);
    }
}

TEST_F(BwSimSummonsTest, AMarkedEnemyWithinReachDrawsEverySummonFromUnmarkedFoes)
{
    const int32 TowerId = AddSummoner();
    const int32 Unmarked = SpawnAt(900.0);
    const int32 Marked = SpawnAt(1300.0);
    TArray<int32> SummonIds;
    for (const double X : {600.0, 700.0})
    {
        FBwSimSummon& Summon = AddSummon(TowerId, FVector(X, -300.0, 0.0));
        Summon.TargetId = Unmarked;
        SummonIds.push_back(Summon.Id);
    }

    // Without a mark each keeps its foe.
    StepSummons();
    for (const int32 SummonId : SummonIds)
    {
        EXPECT_EQ(FindSummon(SummonId)->TargetId, Unmarked);
    }

    Board.State.SimTime = Board.Time;
    ASSERT_TRUE(Board.State.MarkEnemy(Marked, 10.0f, 0.1f, 0));
    StepSummons();
    for (const int32 SummonId : SummonIds)
    {
        EXPECT_EQ(FindSummon(SummonId)->TargetId, Marked);
    }
}

TEST_F(BwSimSummonsTest, OfTwoFoesAsNearASummonGoesForTheLowerIdWhereverItStands)
{
    // The two stand 300 to either side of the summon, in grid cells of their own.
    struct FCase
    {
        const char* Name;
        double LowerIdX;
        double HigherIdX;
    };
    const FCase Cases[] = {{"lower id on the left", 700.0, 1300.0}, {"lower id on the right", 1300.0, 700.0}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Board.State.Summons.clear();
        const int32 TowerId = AddSummoner();
        const int32 LowerId = SpawnAt(Case.LowerIdX);
        const int32 HigherId = SpawnAt(Case.HigherIdX);
        ASSERT_LT(LowerId, HigherId);
        const int32 SummonId = AddSummon(TowerId, FVector(1000.0, -300.0, 0.0)).Id;

        StepSummons();
        EXPECT_EQ(FindSummon(SummonId)->TargetId, LowerId);
        Board.State.RemoveTower(TowerId);
        Board.State.RemoveEnemyById(LowerId);
        Board.State.RemoveEnemyById(HigherId);
        Board.State.PurgeRemovedEnemies();
    }
}

TEST_F(BwSimSummonsTest, AFoeWithinTheTowersReachOutranksOneNearerTheSummonBeyondIt)
{
    // The tower's reach takes in an enemy up to 850 from it (800 and the enemy's radius): one at x 1700 on the lane
    // is within (728 away), those at x 2200 and 2600 are beyond. The summon stands past them, nearest to the last.
    struct FCase
    {
        const char* Name;
        TArray<double> EnemyXs;
        int32 HeldFoe; // index into EnemyXs, or -1 for none
        int32 Expected;
    };
    const FCase Cases[] = {
        {"within reach beats nearer beyond it", {1700.0, 2200.0, 2600.0}, 2, 0},
        {"beyond reach the foe it has is kept", {2200.0, 2600.0}, 0, 0},
        {"beyond reach with no foe the nearest is taken", {2200.0, 2600.0}, -1, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Board.State.Summons.clear();
        const int32 TowerId = AddSummoner();
        TArray<int32> EnemyIds;
        for (const double X : Case.EnemyXs)
        {
            EnemyIds.push_back(SpawnAt(X));
        }
        FBwSimSummon& Summon = AddSummon(TowerId, FVector(2700.0, -300.0, 0.0));
        Summon.TargetId = Case.HeldFoe >= 0 ? EnemyIds[static_cast<size_t>(Case.HeldFoe)] : 0;
        const int32 SummonId = Summon.Id;

        StepSummons();
        EXPECT_EQ(FindSummon(SummonId)->TargetId, EnemyIds[static_cast<size_t>(Case.Expected)]);
        Board.State.RemoveTower(TowerId);
        for (const int32 EnemyId : EnemyIds)
        {
            Board.State.RemoveEnemyById(EnemyId);
        }
        Board.State.PurgeRemovedEnemies();
    }
}

TEST_F(BwSimSummonsTest, ASummonSeesWhatTheTurnsBeforeItsOwnBroughtWithinItsTowersReach)
{
    // Both summons keep a foe beyond the tower's reach (up to 850 from it along the lane, so to x 1826), and the
    // first finds none within it. Then an enemy may come within it before the second looks: the first's bump
    // pushes its foe back 20 along the lane, from x 1840 to 1820, or the second's own hold, let go at the start of
    // its turn, puts its enemy back in play at x 1500. The second then goes for that one.
    struct FCase
    {
        const char* Name;
        bool bFirstBumps;
        bool bPushImmune;
        bool bSecondHolds;
        bool bSecondGoesForTheBrought;
    };
    const FCase Cases[] = {
        {"a bump pushes the foe within reach", true, false, false, true},
        {"a push-immune foe stays beyond it", true, true, false, false},
        {"a hold let go brings its enemy back within it", false, false, true, true},
        {"nothing comes within it", false, false, false, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Board.State.Summons.clear();
        const int32 TowerId = AddSummoner();
        FBwEnemyStats FoeStats = BwMakeTestEnemyStats(1000.0f, 0.0f);
        FoeStats.bPushImmune = Case.bPushImmune;
        const int32 Bumped = BwSpawnTestEnemyAt(Board, FVector(1840.0, 0.0, 0.0), FoeStats);
        const int32 Far = SpawnAt(2600.0);
        const int32 Held = SpawnAt(1500.0);
        Enemy(Held).bHeld = true;
        Enemy(Held).HolderTowerId = TowerId;

        // The first touches the foe it bumps, or stands by the far one with the second.
        FBwSimSummon& First =
            AddSummon(TowerId, Case.bFirstBumps ? FVector(1840.0, 60.0, 0.0) : FVector(2700.0, -320.0, 0.0));
        First.TargetId = Case.bFirstBumps ? Bumped : Far;
        FBwSimSummon& Second = AddSummon(TowerId, FVector(2700.0, -300.0, 0.0));
        Second.TargetId = Far;
        Second.Hold.EnemyId = Case.bSecondHolds ? Held : 0;
        const int32 SecondId = Second.Id;

        StepSummons();

        EXPECT_EQ(Board.Events.Count("OnSummonBump") > 0, Case.bFirstBumps);
        const int32 Brought = Case.bSecondHolds ? Held : Bumped;
        EXPECT_EQ(FindSummon(SecondId)->TargetId, Case.bSecondGoesForTheBrought ? Brought : Far);
        Board.Events.Clear();
        Board.State.RemoveTower(TowerId);
        for (const int32 EnemyId : {Bumped, Far, Held})
        {
            Board.State.RemoveEnemyById(EnemyId);
        }
        Board.State.PurgeRemovedEnemies();
    }
}

TEST_F(BwSimSummonsTest, ASummonWalkingToAFoeBeyondReachFightsWhatItRunsIntoOnTheWay)
{
    // The summon keeps a foe at x 2600, beyond the tower's reach (850 from it for these enemies), and walks the lane
    // to it. An enemy on the way stands just beyond the reach too (at x 1840, 864 from the tower): a summon 90 from
    // it touches it while it stands itself well within the reach, under 800 from the tower, and fights it first.
    // Past the edge of the grid's cells at x 2000 the square of the touch takes cells the board leaves empty, while
    // only the two cells of the enemies are occupied: an enemy on the far side of the edge is touched as one on the
    // summon's own side is.
    struct FCase
    {
        const char* Name;
        float LaneDistance;
        double OnTheWayX;
        bool bTouches;
        bool bStandsWithinReach;
    };
    const FCase Cases[] = {
        {"touching it from within the reach", 1760.0f, 1840.0, true, true},
        {"not yet touching it", 1700.0f, 1840.0, false, true},
        {"far inside the reach", 1200.0f, 1840.0, false, true},
        {"on its own side of the cells' edge", 1900.0f, 1960.0, true, false},
        {"across the edge", 1960.0f, 2030.0, true, false},
        {"across the edge, out of contact", 1920.0f, 2030.0, false, false},
        {"beyond the touch's square", 1880.0f, 2030.0, false, false},
    };
    const IBwSimRoute& Lane = *Board.State.Lanes[0];
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Board.State.Summons.clear();
        const int32 TowerId = AddSummoner();
        const int32 Far = SpawnAt(2600.0);
        const int32 OnTheWay = SpawnAt(Case.OnTheWayX);
        ASSERT_EQ(Board.State.EnemyGrid.size(), 2u);
        FBwSimSummon& Summon = AddSummon(TowerId, FVector::ZeroVector);
        // Where the step's walk of 400 a second brings it.
        const float From = Case.LaneDistance - 400.0f * FBwSimTestBoard::StepSeconds;
        Summon.LaneDistance = From;
        Summon.Location = BwSpreadOnRoute(Lane, From, Summon.Id);
        Summon.TargetId = Far;
        const int32 SummonId = Summon.Id;

        StepSummons();

        EXPECT_EQ(FVector::Dist2D(FindSummon(SummonId)->Location, TowerAt) < 800.0, Case.bStandsWithinReach);
        EXPECT_EQ(Board.Events.Count("OnSummonBump"), Case.bTouches ? 1 : 0);
        EXPECT_EQ(FindSummon(SummonId)->TargetId, Case.bTouches ? OnTheWay : Far);
        Board.Events.Clear();
        Board.State.RemoveTower(TowerId);
        for (const int32 EnemyId : {Far, OnTheWay})
        {
            Board.State.RemoveEnemyById(EnemyId);
        }
        Board.State.PurgeRemovedEnemies();
    }
}

TEST_F(BwSimSummonsTest, EverySummonsSearchNearItsTowerIsCounted)
{
    // Each summon keeps a foe beyond the tower's reach and finds none within it: the search of every one of them
    // counts the enemies its cells held, however many summons of the tower search.
    const int32 TowerId = AddSummoner();
    const int32 Far = SpawnAt(2600.0);
    SpawnAt(1900.0);
    const size_t Scanned = static_cast<size_t>(EBwFrameCounter::EnemiesScanned);
    int64 CountedForOne = 0;
    for (const int32 Summons : {1, 3})
    {
        SCOPED_TRACE(Summons);
        Board.State.Summons.clear();
        for (int32 Index = 0; Index < Summons; ++Index)
        {
            AddSummon(TowerId, FVector(2700.0, -300.0 - 10.0 * Index, 0.0)).TargetId = Far;
        }
        const int64 Before = BwGetLagLedger().Counters[Scanned];
        StepSummons();
        const int64 Counted = BwGetLagLedger().Counters[Scanned] - Before;
        for (const FBwSimSummon& Summon : Board.State.Summons)
        {
            EXPECT_EQ(Summon.TargetId, Far);
        }
        CountedForOne = Summons == 1 ? Counted : CountedForOne;
        EXPECT_GT(CountedForOne, 0);
        EXPECT_EQ(Counted, Summons * CountedForOne);
    }
}

TEST_F(BwSimSummonsTest, OnlyASummonerWithOtherTraitsLetsThemRideOnTheClash)
{
    struct FCase
    {
        std::initializer_list<EBwTrait> Traits;
        bool bNeighbourHurt;
    };
    const FCase Cases[] = {{{EBwTrait::Summon}, false}, {{EBwTrait::Summon, EBwTrait::Splash}, true}};
    for (const FCase& Case : Cases)
    {
        Board.Events.Clear();
        const int32 TowerId = AddSummoner(Case.Traits);
        const int32 Foe = SpawnAt(1000.0);
        const int32 Neighbour = SpawnAt(1100.0);
        FBwSimSummon& Summon = AddSummon(TowerId, Touching);
        Summon.TargetId = Foe;
        Summon.Contacts = 2;

        StepSummons();

        EXPECT_GE(Taken(Foe), SummonHealth - 1e-3f);
        EXPECT_EQ(Taken(Neighbour) > 0.0f, Case.bNeighbourHurt);
        // The splash's spread point shows as a nova fusion.
        EXPECT_EQ(Board.Events.Count(FString::Printf("OnNovaFusion %d centres 1 arcs 0", TowerId)),
                  Case.bNeighbourHurt ? 1 : 0);
        Board.State.Summons.clear();
        Board.State.RemoveTower(TowerId);
        Board.State.RemoveEnemyById(Foe);
        Board.State.RemoveEnemyById(Neighbour);
    }
}

TEST_F(BwSimSummonsTest, AnEatingSummonSwallowsItsFoeAndChewsIt)
{
    ASSERT_TRUE(Board.Rules->Merge.bEatingSummons);
    // A bite every step.
    Board.Rules->EatHitSeconds = 0.0f;
    const int32 TowerId = AddSummoner({EBwTrait::Summon, EBwTrait::Eat});
    const int32 Foe = SpawnAt(1000.0, 100.0f);
    const int32 SummonId = AddSummon(TowerId, Touching).Id;

    StepSummons();

    const FBwSimSummon& Summon = *FindSummon(SummonId);
    EXPECT_EQ(Summon.Hold.EnemyId, Foe);
    EXPECT_TRUE(Enemy(Foe).bHeld);
    EXPECT_EQ(Enemy(Foe).HolderTowerId, TowerId);
    EXPECT_EQ(Board.Events.Count("OnSummonBump"), 0);

    // While it chews it stands; the chewing hurts the foe.
    const FVector Standing = Summon.Location;
    StepSummons(30);
    EXPECT_EQ(FindSummon(SummonId)->Location, Standing);
    EXPECT_GT(Taken(Foe), 0.0f);

    // The chewing wears the summon out (at most its health a bite): then it is gone and lets go.
    StepSummons(120);
    EXPECT_EQ(FindSummon(SummonId), nullptr);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnSummonClash %d kind 1", TowerId)), 1);
    EXPECT_FALSE(Enemy(Foe).bHeld);
}

TEST_F(BwSimSummonsTest, ASummonFollowsAFoeOntoAnotherLane)
{
    Board.State.Lanes.push_back(
        MakeShared<FBwStraightTestRoute>(FBwSimTestBoard::LaneLength, FVector(0.0, 1000.0, 0.0)));
    const int32 TowerId = AddSummoner();
    const int32 Foe =
        Board.State.SpawnEnemy(Board.Definition.Get(), BwMakeTestEnemyStats(1000.0f, 0.0f), 1000.0f, 100, nullptr, 1);
    FBwSimSummon& Summon = AddSummon(TowerId, FVector(1000.0, 0.0, 0.0));
    Summon.LaneDistance = 1000.0f;
    const int32 SummonId = Summon.Id;

    StepSummons();

    const FBwSimSummon& After = *FindSummon(SummonId);
    EXPECT_EQ(After.TargetId, Foe);
    EXPECT_EQ(After.Lane, 1);
    EXPECT_TRUE(After.bHeadingToLane);
    EXPECT_EQ(After.LaneDistance, -1.0f);
    EXPECT_NEAR(After.GoalDistance, 1000.0f, 1e-3f);
    EXPECT_NEAR(After.Goal.Y, 1000.0, 35.0);
    // On its way across.
    EXPECT_GT(After.Location.Y, 0.0);
}

TEST_F(BwSimSummonsTest, ASummonWaitsWhileATowersMouthHoldsItsFoe)
{
    const int32 TowerId = AddSummoner();
    const int32 Foe = SpawnAt(1000.0);
    FBwSimSummon& Summon = AddSummon(TowerId, Touching);
    Summon.TargetId = Foe;
    const int32 SummonId = Summon.Id;
    Enemy(Foe).bHeld = true;
    Enemy(Foe).HolderTowerId = TowerId;

    StepSummons(10);

    const FBwSimSummon& After = *FindSummon(SummonId);
    EXPECT_EQ(After.TargetId, Foe);
    EXPECT_EQ(After.Location, Touching);
    EXPECT_EQ(Board.Events.Count("OnSummonBump"), 0);
}

TEST_F(BwSimSummonsTest, SummonsOfATowerThatIsGoneOrNoLongerSummonsAreRemoved)
{
    const int32 Gone = AddSummoner();
    const int32 Changed = AddSummoner();
    const int32 Kept = AddSummoner();
    AddSummon(Gone, FVector(0.0, 500.0, 0.0));
    AddSummon(Changed, FVector(0.0, 500.0, 0.0));
    const int32 KeptSummon = AddSummon(Kept, FVector(0.0, 500.0, 0.0)).Id;
    Board.State.RemoveTower(Gone);
    Tower(Changed).Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});

    StepSummons();

    ASSERT_EQ(Board.State.Summons.size(), 1u);
    EXPECT_EQ(Board.State.Summons[0].Id, KeptSummon);
}

TEST_F(BwSimSummonsTest, ASettledFieldOfSummonsStepsWithoutAllocating)
{
    // Immortal enemies keep every summon fighting: they bump, clash, fall and are summoned again.
    Board.State.bImmortalEnemies = true;
    // The cascades' own room is theirs to keep; this is about the summons.
    Board.Rules->SignatureFusions.bCascades = false;
    const std::initializer_list<EBwTrait> Kinds[] = {
        {EBwTrait::Summon},
        {EBwTrait::Summon, EBwTrait::Splash, EBwTrait::Chain},
        {EBwTrait::Summon, EBwTrait::Pierce, EBwTrait::FrostNova, EBwTrait::Crit},
    };
    for (int32 Index = 0; Index < 6; ++Index)
    {
        AddSummoner(Kinds[Index % 3], FBwTraining(),
                    FVector(600.0 + 300.0 * Index, Index % 2 == 0 ? 250.0 : -250.0, 0.0));
    }
    for (int32 Index = 0; Index < 30; ++Index)
    {
        Board.SpawnEnemy(BwMakeTestEnemyStats(500.0f, 60.0f), 400.0f + 60.0f * static_cast<float>(Index));
    }
    // Long enough for the frost novas (every 12 s) to have gone off twice.
    Board.Step(1500);
    // The recording listener writes lines on the heap; the field runs unheard.
    Board.State.Events = nullptr;
    const int32 SummonsBefore = Board.State.NextSummonId;

    const int64 Before = BwAllocationCount();
    Board.Step(600);
    const int64 Allocated = BwAllocationCount() - Before;

    EXPECT_EQ(Allocated, 0);
    // The field really fought: summons fell and were summoned again.
    EXPECT_GT(Board.State.NextSummonId, SummonsBefore + 10);
}

TEST_F(BwSimSummonsTest, ASummonerWithoutADeliveryRampsWithItsSummons)
{
    for (const EBwDelivery Delivery : {EBwDelivery::None, EBwDelivery::Projectile})
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(Delivery, {EBwTrait::Summon, EBwTrait::Ramp}, "Test Summoner");
        const int32 TowerId = Board.State.AddTower(Spec, TowerAt, 1, FBwTraining(), 0);
        FBwSimTower& Record = Tower(TowerId);
        Board.State.SimTime = 5.0;
        StepSummoning(Board.State, Record, FBwSimTestBoard::StepSeconds);
        const float Expected = Delivery == EBwDelivery::None ? Record.GetStats(Board.Rules.Get()).RampPerShot : 0.0f;
        EXPECT_FLOAT_EQ(Record.RampBonus, Expected);
        EXPECT_EQ(Record.LastAttackTime, Delivery == EBwDelivery::None ? 5.0 : 0.0);
        Board.State.RemoveTower(TowerId);
    }
}
