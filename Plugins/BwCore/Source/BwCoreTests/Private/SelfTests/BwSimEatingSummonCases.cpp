/*
 * Checks towers merged from a Summoner and a Gourmand, whose summons have a mouth of their own. A
 * summon holds a far enemy and pays for what it chews with its own health, so the hold can end
 * with the enemy's death or with the summon spent. One routine runs for both orders of merging,
 * then separate boards cover a kill, two summons, a Splash, a sold tower, the rule switched off
 * and the damage figure. An enemy id of 0 means an empty mouth. SummonEatCounts has takes, kills
 * and releases at 0, 1 and 2, apart from the tower's own EatCounts.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwMergeRules.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Eaters/BwMouthSlot.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "Sim/Summons/BwSimSummon.h"
#include "TowerNumbers/BwTowerDps.h"

#include <algorithm>
#include <cmath>

namespace BwSimEatingSummonCasesPrivate
{
int32 SpawnFar(FBwSimTestBoard& Board, const float MaxHealth, const float Distance)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    // The enemy stays at the given distance, so only the summon has any way to make.
    Stats.Speed = 0.0f;
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, Distance, Board.EnemyCount++, nullptr, 0);
}

void UntilTaken(FBwSimTestBoard& Board)
{
    // Going one step at a time stops on the very step of the take, so the time a caller advances
    // next counts from there. After 900 steps it returns even without a take.
    for (int32 Step = 0; Step < 900 && Board.Events.SummonEatCounts[0] == 0; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
    }
}

int32 MouthCount(const FBwSimTestBoard& Board, const int32 TowerId)
{
    // The -1 for a missing tower keeps it apart from a tower whose mouth is empty, which gives 0.
    const FBwSimTower* const Tower = Board.Sim.FindTower(TowerId);
    return Tower ? static_cast<int32>(std::count_if(Tower->Mouth.begin(), Tower->Mouth.end(),
                                                    [](const FBwMouthSlot& Slot) { return Slot.EnemyId != 0; }))
                 : -1;
}

const FBwSimSummon* FirstSummon(const FBwSimTestBoard& Board)
{
    // The pointer leads into the Summons array, whose contents change as the sim runs, so it is
    // fetched again after an advance.
    return Board.Sim.Summons.empty() ? nullptr : &Board.Sim.Summons.front();
}

float Taken(const FBwSimTestBoard& Board, const int32 EnemyId, const float MaxHealth)
{
    return MaxHealth - Board.HealthOf(EnemyId);
}

void SummonTakesFarEnemy(FBwSelfTestTally& Tally, const bool bSummonFirst)
{
    const char* const Text = bSummonFirst ? "a Summoner with a Gourmand in it" : "a Gourmand with a Summoner in it";
    FBwSimTestBoard Board;
    const int32 Tower = Board.AddEatingSummoner(60.0f, 30.0f, 4.0f, 1, 1, bSummonFirst, {}, 0.0f);
    const int32 Enemy = SpawnFar(Board, 100000.0f, 1800.0f);
    UntilTaken(Board);
    const FBwSimTestEvents& Events = Board.Events;
    const FBwSimSummon* Summon = FirstSummon(Board);
    // The size test comes first because Summon is null when there are no summons.
    const bool bHeldBySummon = Board.Sim.Summons.size() == 1 && Summon->Hold.EnemyId == Enemy;
    const FBwSimEnemy* Record = Board.Sim.FindEnemy(Enemy);
    const int32 InMouth = MouthCount(Board, Tower);
    Tally.Check(bHeldBySummon && Record && Record->bHeld && Record->HolderTowerId == Tower && InMouth == 0 &&
                    Events.EatCounts[0] == 0 && Events.Clashes == 0 && Events.Bumps.empty() &&
                    Board.Sim.WalkingIds.empty(),
                FString::Printf("%s: its summon takes the far enemy into its own mouth (held by the summon %s, the "
                                "tower's mouth %s, %d clashes, %d bumps)",
                                Text, bHeldBySummon ? "yes" : "NO", InMouth == 0 ? "empty" : "NOT empty",
                                Events.Clashes, static_cast<int32>(Events.Bumps.size())));
    const FVector Where = Summon ? Summon->Location : FVector::ZeroVector;
    // The step of the take may already have chewed a little. Subtracting it leaves the loss of one
    // second, 30.
    const float Before = Taken(Board, Enemy, 100000.0f);
    Board.Advance(1.0f);
    Summon = FirstSummon(Board);
    const float Second = Taken(Board, Enemy, 100000.0f) - Before;
    // A squared distance under 0.0001 means it moved less than 0.01.
    const bool bStayed = Summon && FVector::DistSquared2D(Summon->Location, Where) < 0.0001;
    Tally.Check(BwNear(Second, 30.0, 2.0) && bStayed,
                FString::Printf("and chews it at the tower's 30 a second where it stands (%.1f in a second, %s)",
                                Second, bStayed ? "stayed put" : "MOVED"));
    // This brings it to 2.5 s after the take. The summon's 60 health lasts 60 / 30 = 2 s of
    // chewing, so it runs out before the 4 s hold, and the loss stops at 60 where a full hold
    // would take 120.
    Board.Advance(1.5f);
    Record = Board.Sim.FindEnemy(Enemy);
    const float All = Taken(Board, Enemy, 100000.0f);
    Tally.Check(Record && !Record->bHeld && Record->HolderTowerId == 0 && BwNear(All, 60.0, 1.5) &&
                    Events.SummonEatCounts[2] == 1 && Events.Clashes == 1 && Events.Killed.empty(),
                FString::Printf("its health is its appetite: %.1f chewed in all (60 expected), then it is spent (%d "
                                "popped) and the enemy let out alive (%d spat out)",
                                All, Events.Clashes, Events.SummonEatCounts[2]));
    Summon = FirstSummon(Board);
    // Passes when no new summon is out yet, or when the one that is out holds nobody.
    Tally.Check(!Summon || Summon->Hold.EnemyId == 0, "and the next summon does not take it again at once");
}
} // namespace BwSimEatingSummonCasesPrivate

void SummonsEat(FBwSelfTestTally& Tally)
{
    using namespace BwSimEatingSummonCasesPrivate;
    SummonTakesFarEnemy(Tally, false);
    SummonTakesFarEnemy(Tally, true);
    {
        FBwSimTestBoard Board;
        const int32 Tower = Board.AddEatingSummoner(60.0f, 30.0f, 4.0f, 1, 1, false, {}, 0.0f);
        const int32 Enemy = SpawnFar(Board, 40.0f, 1800.0f);
        // 6 s covers the summon's way to the enemy and the 40 / 30 = 1.33 s of chewing.
        Board.Advance(6.0f);
        const FBwSimTower* const Record = Board.Sim.FindTower(Tower);
        const int32 Eaten = Record ? Record->EatsDone : -1;
        Tally.Check(Board.Events.Killed == TArray<int32>{Enemy} && Board.Events.KilledBy == TArray<int32>{Tower} &&
                        Board.Events.SummonEatCounts[1] == 1 && Eaten == 1,
                    FString::Printf("an enemy that dies in its summon's mouth is eaten, a kill for the tower and one "
                                    "towards its lives (%d killed, %d eaten)",
                                    static_cast<int32>(Board.Events.Killed.size()), Eaten));
        const FBwSimSummon* const Summon = FirstSummon(Board);
        const float Left = Summon ? Summon->Health : -1.0f;
        // 60 less the 40 it chewed leaves 20, the middle of the band. Clashes has to stay 0
        // because a spent summon is counted there too.
        Tally.Check(Summon && Summon->Hold.EnemyId == 0 && Left > 15.0f && Left < 25.0f && Board.Events.Clashes == 0,
                    FString::Printf("the summon is not spent: it chewed 40 of its 60 and goes on with %.1f", Left));
    }
    {
        FBwSimTestBoard Board;
        // 1000 health can't run out here, as 4 s at 30 a second costs no more than 120. Both
        // summons are still out when they are counted.
        Board.AddEatingSummoner(1000.0f, 30.0f, 4.0f, 2, 1, false, {}, 0.0f);
        const int32 A = SpawnFar(Board, 100000.0f, 1800.0f);
        const int32 B = SpawnFar(Board, 100000.0f, 1900.0f);
        Board.Advance(4.0f);
        TArray<int32> Held;
        for (const FBwSimSummon& Summon : Board.Sim.Summons)
        {
            Held.push_back(Summon.Hold.EnemyId);
        }
        // Once sorted, the 0 of an empty mouth comes ahead of a positive id, so testing First
        // against 0 speaks for both summons. The -1 below stands in for a summon that isn't there.
        std::sort(Held.begin(), Held.end());
        const int32 First = Held.size() > 0 ? Held[0] : -1;
        const int32 Second = Held.size() > 1 ? Held[1] : -1;
        Tally.Check(Held.size() == 2 && First != 0 && First != Second && BwHolds(Held, A) && BwHolds(Held, B),
                    FString::Printf("two summons take one enemy each, none twice (%d summons, holding %d and %d)",
                                    static_cast<int32>(Held.size()), First, Second));
    }
    {
        FBwSimTestBoard Board;
        const int32 Tower = Board.AddEatingSummoner(1000.0f, 10.0f, 4.0f, 1, 3, false, {EBwTrait::Splash}, 300.0f);
        SpawnFar(Board, 100000.0f, 1800.0f);
        SpawnFar(Board, 100000.0f, 1900.0f);
        // At 10 a second the summon pays at most 40 of its 1000 health in this time, so it can't
        // be spent before the check.
        Board.Advance(4.0f);
        const FBwSimSummon* const Summon = FirstSummon(Board);
        const int32 InMouth = MouthCount(Board, Tower);
        Tally.Check(
            Board.Sim.Summons.size() == 1 && Summon->Hold.EnemyId != 0 && InMouth == 1,
            FString::Printf("a Splash's rope: the summon holds one, the tower's mouth takes the other it reaches "
                            "(%d held by the tower)",
                            InMouth));
    }
    {
        FBwSimTestBoard Board;
        const int32 Tower = Board.AddEatingSummoner(1000.0f, 10.0f, 4.0f, 1, 1, false, {}, 0.0f);
        const int32 Enemy = SpawnFar(Board, 100000.0f, 1800.0f);
        UntilTaken(Board);
        Board.Sim.RemoveTower(Tower);
        // 0.2 s is too short for the 4 s hold to end or for 1000 health to be used up at 10 a
        // second, so the release has to come from removing the tower.
        Board.Advance(12.0f / 60.0f);
        const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Enemy);
        Tally.Check(Record && !Record->bHeld && Record->HolderTowerId == 0 && BwHolds(Board.Sim.WalkingIds, Enemy) &&
                        Board.Sim.Summons.empty(),
                    "sold while its summon chews, the enemy is let out alive and walks on, and the summons are gone");
    }
    {
        FBwSimTestBoard Board;
        Board.Rules->Merge.bEatingSummons = false;
        Board.AddEatingSummoner(60.0f, 30.0f, 4.0f, 1, 1, false, {}, 0.0f);
        SpawnFar(Board, 100000.0f, 1800.0f);
        for (int32 Step = 0; Step < 900 && Board.Events.Clashes == 0; ++Step)
        {
            Board.Advance(FBwSimTestBoard::StepSeconds);
        }
        // This is true of an empty list as well, so the check also asks for a clash, which proves
        // that a summon was out.
        const bool bNoneHeld = std::none_of(Board.Sim.Summons.begin(), Board.Sim.Summons.end(),
                                            [](const FBwSimSummon& Summon) { return Summon.Hold.EnemyId != 0; });
        Tally.Check(Board.Events.Clashes >= 1 && bNoneHeld && Board.Events.SummonEatCounts[0] == 0,
                    "with the switch off its summons clash as before and hold nothing");
    }
    FBwSimTestBoard Board;
    const int32 Tower = Board.AddEatingSummoner(60.0f, 30.0f, 4.0f, 1, 1, false, {}, 0.0f);
    const FBwSimTower* const Record = Board.Sim.FindTower(Tower);
    const FBwDpsTarget Options{0.0f, 0.2f, 0.0f, 1.0f};
    // Reads the rules again on each call, so flipping the switch between two calls changes the
    // figure. The -1 for a missing tower fails the comparison with 60.
    const auto Figure = [&]
    {
        return Record ? BwTowerDps(Record->Spec, Record->GetStats(Board.Rules.Get()), Options, 1.0f, Board.Rules.Get())
                            .Single
                      : -1.0f;
    };
    const float Eating = Figure();
    Board.Rules->Merge.bEatingSummons = false;
    const float Clashing = Figure();
    Tally.Check(BwNear(Eating, 60.0, 0.5) && Eating < Clashing,
                FString::Printf("the card's damage a second: %.1f with eating summons (60 expected: 30 from the "
                                "summons' chew, 30 from the mouth), %.1f clashing",
                                Eating, Clashing));
}
