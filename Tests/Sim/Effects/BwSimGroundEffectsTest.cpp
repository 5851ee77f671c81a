/*
 * Lays burning ground and confetti patches on a test board and checks what they do to the enemies
 * in them. A test lays patches through AddBurningGround or AddConfettiPatch, sets SimTime by hand,
 * runs StepBurningGround or StepConfetti and reads the patch lists and the enemies' records. The
 * clock must be set before laying, because a patch's end time is counted from SimTime at that
 * moment. One test runs the whole board step instead, and the last one counts allocations once the
 * lists have settled.
 */
#include "Sim/State/BwSimState.h"

#include "BwAllocationCount.h"
#include "BwSimTestBoard.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Statuses/BwBurnDose.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace BwSimGroundEffectsTestPrivate
{
// Fire towers whose burn stacks neither cap nor tame, and enemies that stand where the test puts them.
class BwSimGroundEffectsTest : public ::testing::Test
{
protected:
    // With the tamed rules on, their stack cap would take the place of the towers' own 1000. The
    // test of that cap switches them on again for itself.
    BwSimGroundEffectsTest() { Board.Rules->Tamed.bOn = false; }

    // The high stack limit and the 100 second burn outlast the clock of these tests, so an enemy's
    // stack count can be read as the number of ticks that hit it. The patch radius follows from
    // SplashRadius, and a tower with a splash of 0 lays no fire at all.
    int32 AddFireTower(const FVector& Location = FVector::ZeroVector, const float SplashRadius = 200.0f)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Burn});
        Spec.Stats.SplashRadius = SplashRadius;
        Spec.Stats.BurnMaxStacks = 1000;
        Spec.Stats.BurnDuration = 100.0f;
        return Board.AddTower(Spec, Location);
    }
    // The default Y is the same as in LayFire, so a test that gives just X puts enemies and
    // patches on one line and their distance is the difference of the X values.
    int32 Spawn(const double X, const double Y = 2000.0)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(1.0e9f, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    void LayFire(const int32 TowerId, const double X, const double Y = 2000.0)
    {
        AddBurningGround(Board.State, Tower(TowerId), FVector(X, Y, 0.0));
    }
    // Sets the clock to an absolute time, which may jump far ahead or even go back, while the step
    // length passed on stays the same. Which ticks are due follows from SimTime and each patch's
    // NextTickTime. An OnlyTowerId of 0 handles the patches of all towers.
    void BurnAt(const double Now, const int32 OnlyTowerId = 0)
    {
        Board.State.SimTime = Now;
        StepBurningGround(Board.State, FBwSimTestBoard::StepSeconds, OnlyTowerId);
    }
    // Works like BurnAt for confetti, where one NextConfettiTick in the state serves the whole
    // list instead of a tick time in each patch.
    void ConfettiAt(const double Now)
    {
        Board.State.SimTime = Now;
        StepConfetti(Board.State, FBwSimTestBoard::StepSeconds);
    }
    FBwSignatureFusions& Fusions() { return Board.Rules->SignatureFusions; }
    FBwMutatorRules& Mutators() { return Board.Rules->MutatorRules; }

    FBwSimTestBoard Board;
};
} // namespace BwSimGroundEffectsTestPrivate

using namespace BwSimGroundEffectsTestPrivate;

TEST_F(BwSimGroundEffectsTest, LayingBurningGroundMakesAPatchAndTellsTheListeners)
{
    Fusions().FirestormTickSeconds = 0.25f;
    const int32 TowerId = AddFireTower();
    Board.State.SimTime = 10.0;
    LayFire(TowerId, 300.0, 400.0);

    ASSERT_EQ(Board.State.BurningGround.size(), 1u);
    // This reference points into the list, so it is read only before the next patch is laid, which
    // may move the elements.
    const FBwBurningPatch& Patch = Board.State.BurningGround[0];
    EXPECT_EQ(Patch.TowerId, TowerId);
    EXPECT_EQ(Patch.Location, FVector(300.0, 400.0, 0.0));
    EXPECT_FLOAT_EQ(Patch.Radius, 200.0f * Fusions().FirestormRadiusShare);
    EXPECT_EQ(Patch.EndTime, 10.0 + Fusions().FirestormSeconds);
    // The first tick comes one full tick after laying, not at once. 0.25 is exact in binary, so
    // plain equality holds here.
    EXPECT_EQ(Patch.NextTickTime, 10.25);
    ASSERT_EQ(Board.Events.Count("OnFusion"), 1);
    EXPECT_EQ(Board.Events.Lines.back(),
              FString::Printf("OnFusion %d fusion 2 points 1 %g", TowerId, static_cast<double>(Patch.Radius)));

    // A tick of 0 means the shortest tick; a tower without splash lays nothing.
    Fusions().FirestormTickSeconds = 0.0f;
    LayFire(TowerId, 0.0);
    // The shortest tick is the float 0.05f, which as a double lies about 7e-10 above 0.05. Writing
    // 0.05 without the suffix would miss the comparison.
    EXPECT_DOUBLE_EQ(Board.State.BurningGround.back().NextTickTime, 10.0 + 0.05f);
    LayFire(AddFireTower(FVector::ZeroVector, 0.0f), 0.0);
    EXPECT_EQ(Board.State.BurningGround.size(), 2u);
    EXPECT_EQ(Board.Events.Count("OnFusion"), 2);
}

// The limit counts per tower while all patches share one list. The first tower lays at 1, 3, 4 and
// 6, so its fourth patch pushes out the one at 1; the second tower has laid just two and keeps
// both. The others must stay in the order they were laid.
TEST_F(BwSimGroundEffectsTest, ATowerPastItsPatchLimitLosesItsOldestPatchOnly)
{
    Fusions().FirestormMaxPatches = 3;
    const int32 First = AddFireTower();
    const int32 Second = AddFireTower(FVector(0, 500, 0));
    LayFire(First, 1.0);
    LayFire(Second, 2.0);
    LayFire(First, 3.0);
    LayFire(First, 4.0);
    LayFire(Second, 5.0);
    LayFire(First, 6.0);

    TArray<double> Xs;
    for (const FBwBurningPatch& Patch : Board.State.BurningGround)
    {
        Xs.push_back(Patch.Location.X);
    }
    EXPECT_EQ(Xs, (TArray<double>{2.0, 3.0, 4.0, 5.0, 6.0}));

    // A limit below 1 still keeps one patch.
    Fusions().FirestormMaxPatches = 0;
    // The second tower still has its patches at 2 and 5 from the higher limit. This one call has
    // to drop both of them, so trimming cannot stop after a single patch.
    LayFire(Second, 7.0);
    int32 SecondsPatches = 0;
    for (const FBwBurningPatch& Patch : Board.State.BurningGround)
    {
        SecondsPatches += Patch.TowerId == Second ? 1 : 0;
    }
    EXPECT_EQ(SecondsPatches, 1);
    EXPECT_EQ(Board.State.BurningGround.back().Location.X, 7.0);
}

// The number of ticks must depend on the time passed and not on the number of steps, or a slow
// frame would cost damage. The checks sit between two ticks, such as 0.35 between 0.3 and 0.4, so
// that the rounding of 0.1f cannot move a tick across them.
TEST_F(BwSimGroundEffectsTest, ALongStepCatchesUpEveryTickThatFellDue)
{
    Fusions().FirestormTickSeconds = 0.1f;
    Fusions().FirestormSeconds = 10.0f;
    const int32 TowerId = AddFireTower();
    const int32 Inside = Spawn(100.0);
    // The patch radius is 200 times FirestormRadiusShare. The test relies on it taking in an enemy
    // 100 away and leaving out one 200 away.
    const int32 Outside = Spawn(200.0);
    Board.State.SimTime = 0.0;
    LayFire(TowerId, 0.0);

    // Ticks fall due at 0.1, 0.2 and 0.3 in the first step, then at 0.4 to 0.7 in the second.
    BurnAt(0.35);
    EXPECT_EQ(Board.GetEnemy(Inside).Burn.Stacks, 3);
    BurnAt(0.75);
    EXPECT_EQ(Board.GetEnemy(Inside).Burn.Stacks, 7);
    EXPECT_EQ(Board.GetEnemy(Inside).Burn.TowerId, TowerId);
    EXPECT_EQ(Board.GetEnemy(Outside).Burn.Stacks, 0);
    // Before the next tick nothing more happens.
    BurnAt(0.76);
    EXPECT_EQ(Board.GetEnemy(Inside).Burn.Stacks, 7);
}

// A tick works out its dose for each enemy anew: goo lengthens the burn, poison raises both its
// rate and its length, and the tamed cap trades stacks for a higher rate per stack.
TEST_F(BwSimGroundEffectsTest, ATickDosesEachEnemyByItsOwnStatusesWithinTheTamedCap)
{
    Board.Rules->Tamed.bOn = true;
    Board.Rules->Tamed.StatusStackCap = 4;
    Fusions().FirestormTickSeconds = 0.1f;
    Fusions().FirestormSeconds = 10.0f;
    const int32 TowerId = AddFireTower();
    const FBwTowerStats& Stats = Tower(TowerId).GetStats(Board.Rules.Get());
    const int32 Plain = Spawn(20.0);
    const int32 Gooed = Spawn(50.0);
    const int32 Poisoned = Spawn(80.0);
    // The statuses are written straight into the records, so NoteStatuses has to run on each enemy
    // after these writes and before the first tick.
    Board.GetEnemy(Gooed).bGooed = true;
    Board.GetEnemy(Poisoned).Poison.Stacks = 4;
    Board.GetEnemy(Poisoned).Poison.AmpPerStack = 1.0f;
    for (const int32 EnemyId : {Plain, Gooed, Poisoned})
    {
        Board.GetEnemy(EnemyId).NoteStatuses();
    }
    const float Amp = Board.GetEnemy(Poisoned).GetPoisonAmp(Board.State.Settings.StatusCurve);
    // With an amplifier of 1 the poisoned case would expect the same as the plain one and prove
    // nothing.
    ASSERT_GT(Amp, 1.0f);
    Board.State.SimTime = 0.0;
    LayFire(TowerId, 0.0);

    // One tick, the one at 0.1, is due. The burn's end is counted from the step's time of 0.15 and
    // not from the tick's 0.1, as the expected end times show.
    BurnAt(0.15);
    // The cap of 4 stacks in place of 1000 raises the rate 250 times.
    const float Rate = Stats.BurnDamagePerSecond * 250.0f;
    struct FCase
    {
        const char* Name;
        int32 EnemyId;
        float Rate;
        double EndTime;
    };
    // With 1000 stacks replaced by 4, the rate per stack grows by 1000 / 4 = 250, so a full burn
    // still deals the same: 4 stacks at 250 times the rate equal 1000 at the plain rate.
    const FCase Cases[] = {
        {"plain", Plain, Rate, 0.15 + 100.0},
        {"gooed", Gooed, Rate, 0.15 + 100.0 * BwGooSealFactor(Board.Rules.Get())},
        {"poisoned", Poisoned, Amp * Rate, 0.15 + 100.0 * Amp},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FBwSimEnemy& Enemy = Board.GetEnemy(Case.EnemyId);
        EXPECT_EQ(Enemy.Burn.Stacks, 1);
        EXPECT_EQ(Enemy.Burn.TowerId, TowerId);
        EXPECT_FLOAT_EQ(Enemy.Burn.DamagePerSecond, Case.Rate);
        EXPECT_NEAR(Enemy.Burn.EndTime, Case.EndTime, 1e-3);
    }

    // Eight more ticks stop at the cap.
    BurnAt(0.95);
    // The ticks from 0.2 to 0.9 bring the total to nine, of which four count as stacks.
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Board.GetEnemy(Case.EnemyId).Burn.Stacks, 4);
    }
}

// Covers three ways for a patch to go: its tower was sold, its tower id belongs to no tower, or
// its end time has come. In each of them the remaining patches keep their order.
TEST_F(BwSimGroundEffectsTest, PatchesEndWithTheirTimeOrTheirTower)
{
    Fusions().FirestormTickSeconds = 0.1f;
    Fusions().FirestormSeconds = 1.0f;
    const int32 Lasting = AddFireTower();
    const int32 Sold = AddFireTower();
    const int32 EnemyId = Spawn(0.0);
    Board.State.SimTime = 0.0;
    LayFire(Sold, 0.0);
    LayFire(Lasting, 0.0);
    Board.State.SimTime = 0.5;
    // Laid at 0.5, this patch ends at 1.5 and first ticks at 0.6, so it outlives the tower's other
    // patch, which ends at 1.
    LayFire(Lasting, 5.0);

    // A patch whose tower is gone stops at once, even where nothing else removed it.
    FBwBurningPatch Orphan;
    // No tower has the id 99, and the end time of 50 is far off, so the missing tower alone must
    // end this patch. It goes in at the front to show that the walk carries on after removing the
    // first element.
    Orphan.TowerId = 99;
    Orphan.EndTime = 50.0;
    Board.State.BurningGround.insert(Board.State.BurningGround.begin(), Orphan);
    Board.State.RemoveTower(Sold);
    // The clock goes back from 0.5 to 0.15. There the lasting tower's first patch has one tick due
    // and its second none, so a single stack shows that neither the sold tower's patch nor the
    // orphan burned.
    BurnAt(0.15);
    ASSERT_EQ(Board.State.BurningGround.size(), 2u);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, 1);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.TowerId, Lasting);

    // The first of the tower's patches ends at 1; the walk goes on past it, keeping the order.
    BurnAt(1.0);
    // An end time equal to the current time already counts as ended.
    ASSERT_EQ(Board.State.BurningGround.size(), 1u);
    EXPECT_EQ(Board.State.BurningGround[0].Location.X, 5.0);
}

TEST_F(BwSimGroundEffectsTest, AQuietPatchWhoseTowerIdFindsNoTowerGoesAtTheNextStep)
{
    const int32 Standing = AddFireTower();
    const int32 Sold = AddFireTower();
    Board.State.RemoveTower(Sold);
    struct FCase
    {
        const char* Name;
        int32 TowerId;
        bool bStays;
    };
    // Every patch is quiet: its tick and its end are still to come, so only its tower decides.
    const auto Check = [this](const std::initializer_list<FCase> Cases)
    {
        for (const FCase& Case : Cases)
        {
            // 0 walks the patches of all towers, the other value only those of the case's own
            // tower. Both ways must come to the same decision.
            for (const int32 OnlyTowerId : {0, Case.TowerId})
            {
                SCOPED_TRACE(*FString::Printf("%s, run for tower %d, %d towers off the table", Case.Name, OnlyTowerId,
                                              Board.State.UnindexedTowers));
                FBwBurningPatch Patch;
                Patch.TowerId = Case.TowerId;
                Patch.Radius = 100.0f;
                Patch.EndTime = 50.0;
                Patch.NextTickTime = 20.0;
                // The whole list is replaced, so a patch kept by the run before does not count
                // towards this one.
                Board.State.BurningGround = {Patch};
                BurnAt(10.0, OnlyTowerId);
                EXPECT_EQ(Board.State.BurningGround.size(), Case.bStays ? 1u : 0u);
            }
        }
    };
    // The ids -3 and 5000 lie outside the table, so they must be told apart before the id is used
    // as an index.
    Check({{"a standing tower", Standing, true},
           {"a sold tower's empty slot", Sold, false},
           {"slot 0", 0, false},
           {"a negative id", -3, false},
           {"an id past the table", 5000, false}});

    // An id far past the table is found through the towers themselves, and one there that names no tower is not.
    Board.State.NextTowerId = 100000;
    // The tower takes its id from NextTowerId and is counted in UnindexedTowers. From here on an
    // id outside the table may still name a tower, so it can no longer be turned down by its range
    // alone.
    const int32 FarOff = AddFireTower();
    ASSERT_EQ(Board.State.UnindexedTowers, 1);
    // The earlier kinds of ids are tried again, because the search for far-off towers must not
    // change what happens to ids within the table or below it.
    Check({{"a tower off the table", FarOff, true},
           {"an id off the table and of no tower", FarOff + 1, false},
           {"a standing tower", Standing, true},
           {"a sold tower's empty slot", Sold, false},
           {"a negative id", -3, false}});
}

// Several patches fall due in the same step, and each must find its own enemies: none may be lost,
// and an enemy in two patches takes a stack from both.
TEST_F(BwSimGroundEffectsTest, PatchesDueInOneStepEachBurnOnlyTheEnemiesInThem)
{
    Fusions().FirestormTickSeconds = 0.1f;
    Fusions().FirestormSeconds = 10.0f;
    Fusions().FirestormMaxPatches = 10;
    FBwTowerSpec ColdSpec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Burn});
    ColdSpec.Stats.SplashRadius = 200.0f;
    // A tower whose burn deals no damage still lays its patch, but the patch's ticks add no
    // stacks.
    ColdSpec.Stats.BurnDamagePerSecond = 0.0f;
    const int32 Cold = Board.AddTower(ColdSpec, FVector::ZeroVector);
    const int32 TowerId = AddFireTower();
    const double Radius = 200.0 * Fusions().FirestormRadiusShare;
    // Alone in the first patch, in both of the two overlapping ones, in the cold tower's patch only, in none.
    const int32 InFirst = Spawn(0.0);
    // Halfway between the centres at 1000 and 1000 + 0.5 * Radius, so the enemy is a quarter of
    // the radius away from each.
    const int32 InBoth = Spawn(1000.0 + 0.25 * Radius);
    const int32 InCold = Spawn(3000.0);
    const int32 InNone = Spawn(5000.0);
    Board.State.SimTime = 0.0;
    // The patch that burns nothing is laid first, so the walk has to go on past it to the three
    // others.
    LayFire(Cold, 3000.0);
    LayFire(TowerId, 0.0);
    LayFire(TowerId, 1000.0);
    LayFire(TowerId, 1000.0 + 0.5 * Radius);
    ASSERT_EQ(Board.State.BurningGround.size(), 4u);

    struct FCase
    {
        const char* Name;
        int32 EnemyId;
        int32 StacksAfterOneTick;
    };
    const FCase Cases[] = {
        {"alone in one patch", InFirst, 1},
        {"in two patches", InBoth, 2},
        {"in a patch that burns nothing", InCold, 0},
        {"in no patch", InNone, 0},
    };
    // One tick of each patch, then two more of each in one step.
    for (const auto& [Now, Ticks] : {std::pair{0.15, 1}, std::pair{0.35, 3}})
    {
        BurnAt(Now);
        for (const FCase& Case : Cases)
        {
            SCOPED_TRACE(*FString::Printf("%s at %g", Case.Name, Now));
            // Stacks add up over the two runs. The enemy in both patches has 2 after one tick of
            // each and 2 * 3 = 6 after three.
            EXPECT_EQ(Board.GetEnemy(Case.EnemyId).Burn.Stacks, Case.StacksAfterOneTick * Ticks);
        }
    }
    EXPECT_EQ(Board.GetEnemy(InBoth).Burn.TowerId, TowerId);
}

TEST_F(BwSimGroundEffectsTest, AFilteredRunHandlesOnlyThatTowersPatches)
{
    Fusions().FirestormTickSeconds = 0.1f;
    const int32 First = AddFireTower();
    const int32 Second = AddFireTower();
    const int32 EnemyId = Spawn(0.0);
    Board.State.SimTime = 0.0;
    LayFire(First, 0.0);
    LayFire(Second, 0.0);
    // The end is moved ahead of the first tick at 0.1, so an unfiltered run at 0.2 would remove
    // this patch.
    Board.State.BurningGround[0].EndTime = 0.05;

    // Just one tick is due at 0.2. The float 0.1f lies slightly above 0.1, so the second tick
    // falls a few billionths of a second after 0.2.
    BurnAt(0.2, Second);
    // The first tower's ended patch is left for its own run; only the second one burned.
    ASSERT_EQ(Board.State.BurningGround.size(), 2u);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, 1);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.TowerId, Second);
    // An unchanged tick time shows that the filtered run did not touch the first tower's patch.
    EXPECT_DOUBLE_EQ(Board.State.BurningGround[0].NextTickTime, 0.1f);

    BurnAt(0.2, First);
    EXPECT_EQ(Board.State.BurningGround.size(), 1u);
}

// A death close to a live patch moves that patch's end time and leaves its place alone. The limit
// lies somewhere between 0.4 and 0.6 of the radius, which keeps crowded deaths from filling the
// list.
TEST_F(BwSimGroundEffectsTest, NearbyDeathsRefreshOneConfettiPatchAndFartherOnesAddAnother)
{
    struct FCase
    {
        const char* Name;
        double Apart;
        size_t ExpectedPatches;
        double ExpectedFirstEnd;
    };
    const double Radius = Mutators().ConfettiRadius;
    const FCase Cases[] = {
        {"0.4 radius apart", 0.4 * Radius, 1, 2.0 + Mutators().ConfettiSeconds},
        {"0.6 radius apart", 0.6 * Radius, 2, 1.0 + Mutators().ConfettiSeconds},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The cases share one board, so patches left from the case before would be refreshed or
        // counted here.
        Board.State.ConfettiPatches.clear();
        Board.State.SimTime = 1.0;
        AddConfettiPatch(Board.State, FVector(0.0, 0.0, 0.0));
        Board.State.SimTime = 2.0;
        AddConfettiPatch(Board.State, FVector(Case.Apart, 0.0, 0.0));
        ASSERT_EQ(Board.State.ConfettiPatches.size(), Case.ExpectedPatches);
        EXPECT_EQ(Board.State.ConfettiPatches[0].EndTime, Case.ExpectedFirstEnd);
        EXPECT_EQ(Board.State.ConfettiPatches.back().EndTime, 2.0 + Mutators().ConfettiSeconds);
        EXPECT_EQ(Board.State.ConfettiPatches[0].Location.X, 0.0);
    }

    // A patch that has ended is not refreshed: a new one is laid.
    Board.State.ConfettiPatches.clear();
    Board.State.SimTime = 1.0;
    AddConfettiPatch(Board.State, FVector::ZeroVector);
    // At exactly its end time the old patch counts as ended. Laying does not clear it away either,
    // so both are in the list.
    Board.State.SimTime = 1.0 + Mutators().ConfettiSeconds;
    AddConfettiPatch(Board.State, FVector::ZeroVector);
    EXPECT_EQ(Board.State.ConfettiPatches.size(), 2u);
}

TEST_F(BwSimGroundEffectsTest, AFullConfettiListDropsThePatchThatEndsFirst)
{
    Mutators().ConfettiMaxPatches = 3;
    const double Seconds = Mutators().ConfettiSeconds;
    // Two patches tie for the earliest end at 5. The one nearer the front, at 1000, has to go, and
    // the new patch joins at the back.
    Board.State.ConfettiPatches = {FBwConfettiPatch{FVector(0, 0, 0), 9.0}, FBwConfettiPatch{FVector(1000, 0, 0), 5.0},
                                   FBwConfettiPatch{FVector(2000, 0, 0), 5.0}};
    Board.State.SimTime = 1.0;
    AddConfettiPatch(Board.State, FVector(3000, 0, 0));
    ASSERT_EQ(Board.State.ConfettiPatches.size(), 3u);
    EXPECT_EQ(Board.State.ConfettiPatches[0].Location.X, 0.0);
    EXPECT_EQ(Board.State.ConfettiPatches[1].Location.X, 2000.0);
    EXPECT_EQ(Board.State.ConfettiPatches[2].Location.X, 3000.0);
    EXPECT_EQ(Board.State.ConfettiPatches[2].EndTime, 1.0 + Seconds);

    // Without rules no confetti is laid.
    Board.State.Rules = nullptr;
    AddConfettiPatch(Board.State, FVector(5000, 0, 0));
    EXPECT_EQ(Board.State.ConfettiPatches.size(), 3u);
}

TEST_F(BwSimGroundEffectsTest, ConfettiMarksTheEnemiesInItsFullRadiusEveryTenthOfASecond)
{
    const double Radius = Mutators().ConfettiRadius;
    const int32 Inside = Spawn(0.9 * Radius, 0.0);
    const int32 Outside = Spawn(1.1 * Radius, 0.0);
    const int32 Held = Spawn(0.0, 0.0);
    // A held enemy is marked in three places, the flag, the holder's id and the state's HeldIds.
    // The test writes all three so that they agree.
    Board.GetEnemy(Held).bHeld = true;
    Board.GetEnemy(Held).HolderTowerId = 1;
    Board.State.HeldIds.push_back(Held);
    Board.State.SimTime = 0.0;
    AddConfettiPatch(Board.State, FVector::ZeroVector);
    // This patch was over at 0.5, before the first step at 1.0, and lies too far away to mark one
    // of the three enemies.
    Board.State.ConfettiPatches.push_back(FBwConfettiPatch{FVector(9000, 0, 0), 0.5});

    ConfettiAt(1.0);
    const double Bleed = Mutators().ConfettiBleedSeconds;
    EXPECT_EQ(Board.GetEnemy(Inside).ConfettiEndTime, 1.0 + Bleed);
    EXPECT_EQ(Board.GetEnemy(Outside).ConfettiEndTime, 0.0);
    EXPECT_EQ(Board.GetEnemy(Held).ConfettiEndTime, 0.0);
    // The ended patch is gone; the next marking waits a tenth of a second.
    ASSERT_EQ(Board.State.ConfettiPatches.size(), 1u);
    EXPECT_DOUBLE_EQ(Board.State.NextConfettiTick, 1.1);
    ConfettiAt(1.05);
    EXPECT_EQ(Board.GetEnemy(Inside).ConfettiEndTime, 1.0 + Bleed);
    // The mark's end counts from the step's own time of 1.15 and not from the 1.1 at which the
    // marking fell due.
    ConfettiAt(1.15);
    EXPECT_EQ(Board.GetEnemy(Inside).ConfettiEndTime, 1.15 + Bleed);

    // Once every patch has ended the list empties.
    ConfettiAt(1.0 + Mutators().ConfettiSeconds);
    EXPECT_TRUE(Board.State.ConfettiPatches.empty());
}

// Runs the full board step, so it also covers that both phases are called and that the burning
// ground and the confetti keep separate tick times.
TEST_F(BwSimGroundEffectsTest, TheStepBurnsTheGroundAndMarksConfettiAtItsOwnTime)
{
    Fusions().FirestormTickSeconds = 0.1f;
    // The tests above call StepConfetti directly; this one goes through the whole step with the
    // confetti mutator switched on.
    Mutators().bConfetti = true;
    const int32 TowerId = AddFireTower();
    // Y is 0 here and not the default 2000, because the full step also walks the enemies and would
    // put this one back on the lane.
    const int32 EnemyId = Spawn(0.0, 0.0);
    AddBurningGround(Board.State, Tower(TowerId), FVector::ZeroVector);
    AddConfettiPatch(Board.State, FVector::ZeroVector);

    // Confetti marks at the first step and not again for a tenth of a second; the ground first burns at 0.1 s.
    Board.Step();
    const double Marked = Board.Time + Mutators().ConfettiBleedSeconds;
    EXPECT_EQ(Board.GetEnemy(EnemyId).ConfettiEndTime, Marked);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, 0);
    Board.Step(3);
    EXPECT_EQ(Board.GetEnemy(EnemyId).ConfettiEndTime, Marked);
    Board.Step(3);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, 1);
}

// The phases run on each step of the game, so once their lists have reached their working size
// they must reuse that memory.
TEST_F(BwSimGroundEffectsTest, SettledGroundPhasesAllocateNothing)
{
    Fusions().FirestormTickSeconds = 0.1f;
    Fusions().FirestormSeconds = 0.5f;
    Mutators().ConfettiMaxPatches = 8;
    Mutators().ConfettiSeconds = 0.5f;
    const int32 First = AddFireTower();
    const int32 Second = AddFireTower();
    for (int32 Index = 0; Index < 40; ++Index)
    {
        // Forty enemies stand in 8 columns and 5 rows, 100 apart. Index 13 gives (500, 100).
        Spawn((Index % 8) * 100.0, (Index / 8) * 100.0);
    }
    // The recording listener allocates its lines.
    Board.State.Events = nullptr;
    // New patches keep coming as shots and deaths would lay them, and old ones keep ending.
    const auto RunSteps = [&](const int32 FirstStep, const int32 Count)
    {
        for (int32 Step = FirstStep; Step < FirstStep + Count; ++Step)
        {
            Board.State.SimTime = Step * FBwSimTestBoard::StepSeconds;
            // Multiples of 7 are odd and even by turns, so the two towers take turns as well. Step
            // 21 lays at (500, 100), which is one of the enemies' places.
            if (Step % 7 == 0)
            {
                const FVector Where((Step % 8) * 100.0, (Step % 5) * 100.0, 0.0);
                AddBurningGround(Board.State, Tower(Step % 2 == 0 ? First : Second), Where);
                AddConfettiPatch(Board.State, Where);
            }
            StepBurningGround(Board.State, FBwSimTestBoard::StepSeconds);
            StepConfetti(Board.State, FBwSimTestBoard::StepSeconds);
        }
    };
    // The first 300 steps let the lists grow to the size they need. The second run goes on from
    // step 301, so the clock does not jump back.
    RunSteps(1, 300);
    // With no fire left the measured run might have had nothing to do, and a count of zero would
    // mean little.
    ASSERT_FALSE(Board.State.BurningGround.empty());
    const int64 Before = BwAllocationCount();
    RunSteps(301, 300);
    EXPECT_EQ(BwAllocationCount() - Before, 0);
}
