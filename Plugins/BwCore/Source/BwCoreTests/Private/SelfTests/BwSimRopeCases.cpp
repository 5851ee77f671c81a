/*
 * Plays small boards and merges tower specs to check what a Gourmand does with the traits of
 * ropes: Pierce, Chain, Splash, Ramp, an armour pierce and Summon. The board cases place a
 * Gourmand and enemies, advance the simulation, then compare enemies taken, takes made and enemies
 * still held. The merge cases run no simulation and compare the slots of a merged spec with a
 * count worked out from the merge rules. Several traits are also tried with bEaterRopes off, to
 * show that the switch alone brings the effect. EatsRopes and EatsMoreRopes are the entry points,
 * and each result goes to the tally they are given.
 */
#include "Rules/BwEnemyStats.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"

#include <cmath>
#include <initializer_list>

namespace BwSimRopeCasesPrivate
{
// A tower's takes, -1 once it is gone.
long long TakesOf(const FBwSimTestBoard& Board, const int32 TowerId)
{
    const FBwSimTower* const Tower = Board.Sim.FindTower(TowerId);
    // Takes is widened to long long because the messages print it with %lld. The -1 can't equal an
    // expected count, so a missing tower fails its check instead of passing as no takes.
    return Tower ? static_cast<long long>(Tower->Takes) : -1;
}

// The ramp bonus a tower holds now, -1 once it is gone. Zero is a real reading here, a tower that
// has built nothing, so it can't also stand for a missing tower.
float RampOf(const FBwSimTestBoard& Board, const int32 TowerId)
{
    const FBwSimTower* const Tower = Board.Sim.FindTower(TowerId);
    return Tower ? Tower->RampBonus : -1.0f;
}

// Held in a stomach at this moment. An enemy that has left the simulation counts as not swallowed,
// so a true result also proves that it is still alive there.
bool IsSwallowed(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy && Enemy->bHeld;
}

// How many of the listed enemies are held now. Unlike TakenOf it looks at the present state, so an
// enemy that was taken and has since gone lowers the count.
int32 CountSwallowed(const FBwSimTestBoard& Board, const TArray<int32>& EnemyIds)
{
    int32 Count = 0;
    for (const int32 EnemyId : EnemyIds)
    {
        Count += IsSwallowed(Board, EnemyId) ? 1 : 0;
    }
    return Count;
}

// Enemies of the health standing still on the road at each distance.
TArray<int32> AddStill(FBwSimTestBoard& Board, const float MaxHealth, const std::initializer_list<float> Distances)
{
    TArray<int32> Ids;
    for (const float Distance : Distances)
    {
        // Speed is 0, so the gaps between the distances stay as written and the reach of a line,
        // bounce or splash can be read straight from them. Ids keep the order of the distances,
        // which lets a case pick one by index.
        Ids.push_back(Board.AddEnemy(MaxHealth, 0.0f, Distance, 0.0f));
    }
    return Ids;
}

// Enemies taken, as against takes made: one take of a line of three adds three here and one to
// TakesOf. Comparing the two shows whether a rope really shared a take.
int32 TakenOf(const FBwSimTestBoard& Board)
{
    return Board.Events.EatCounts[0];
}

// What a Gourmand with or without an armour pierce chews off an enemy of armour 10 in a second; -1 when the
// enemy is gone.
float MeasureArmourChew(const float ArmorPierce, const bool bWithTrait)
{
    FBwSimTestBoard Board;
    if (bWithTrait)
    {
        Board.AddRopeGourmand(1, {EBwTrait::ArmorPierce}, 1, 0, 0.0f, 0.0f, ArmorPierce);
    }
    else
    {
        // The plain Gourmand gets neither the trait nor a pierce value; ArmorPierce is ignored on
        // this path.
        Board.AddRopeGourmand(1, {}, 1, 0, 0.0f, 0.0f, 0.0f);
    }
    // With 100000 health the enemy can't be chewed through in the one second measured, so the loss
    // reflects the rate of the chew and isn't cut short by a death.
    const int32 Enemy = Board.AddEnemy(100000.0f, 0.0f, 300.0f, 10.0f);
    Board.Advance(1.0f);
    const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Enemy);
    return Record ? Record->Stats.MaxHealth - Record->Health : -1.0f;
}

// What one summon trial saw: the clashes counted, and whether the enemy was held when stepping
// stopped. Both are needed, since "not taken" proves nothing if the summon never met the enemy.
struct FSummonTrial
{
    int32 Clashes = 0;
    bool bTaken = false;
};

// A Gourmand whose summon meets an enemy 1300 beyond it, stepped until the first clash (at most 15 s).
FSummonTrial MeasureSummonTake(const bool bEaterRopes)
{
    FBwSimTestBoard Board;
    Board.Rules->Merge.bEaterRopes = bEaterRopes;
    // Kept off in both trials, so bEaterRopes is the one rule that differs between them.
    Board.Rules->Merge.bEatingSummons = false;
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test summoner gourmand");
    Spec.Look = EBwTowerRole::Gourmand;
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Eat, EBwTraitTier::Primary, {}});
    Spec.Traits.push_back({EBwTrait::Summon, EBwTraitTier::Secondary, {}});
    FBwTowerStats& Stats = Spec.Stats;
    // The tower stands at 500 and the enemy at 1800, so a range of 400 falls far short of the gap
    // of 1300. The Gourmand can't reach this enemy itself, and a take has to come through the
    // summon.
    Stats.Range = 400.0f;
    Stats.SummonHealth = 50.0f;
    Stats.SummonMaxCount = 1;
    Stats.SummonInterval = 1.0f;
    Stats.SummonSpeed = 1000.0f;
    Stats.EatCount = 2;
    Stats.EatSeconds = 4.0f;
    Stats.EatDamagePerSecond = 10.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    const int32 Enemy = Board.AddEnemy(100000.0f, 0.0f, 1800.0f, 0.0f);
    // Stops on the step of the first clash, so the held state is read at once, well before the 4
    // seconds of eating could run out. The 900 steps only bound a trial in which no clash comes.
    for (int32 Step = 0; Step < 900 && Board.Events.Clashes <= 0; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
    }
    return {Board.Events.Clashes, IsSwallowed(Board, Enemy)};
}

// The merge-part Gourmand, Railgun, Tempest, Poison and Mortar of the spec checks.
FBwTowerSpec MakeGourmand()
{
    return BwMakeMergePart(EBwTowerRole::Gourmand, EBwDelivery::None, EBwTrait::Eat,
                           [](FBwTowerStats& S)
                           {
                               S.Range = 700.0f;
                               // This one slot is the "+ 1" in the slot counts the merge checks
                               // expect, and the whole count they expect with the switch off.
                               S.EatCount = 1;
                               S.EatSeconds = 4.0f;
                               S.EatDamagePerSecond = 21.0f;
                           });
}

FBwTowerSpec MakeRailgun()
{
    return BwMakeMergePart(EBwTowerRole::Railgun, EBwDelivery::Projectile, EBwTrait::Pierce,
                           [](FBwTowerStats& S)
                           {
                               S.Range = 1400.0f;
                               S.Damage = 540.0f;
                               S.FireInterval = 3.1f;
                               // The rail check counts the 4 enemies beyond the first, so its 4.0f
                               // has to follow this number.
                               S.PierceCount = 5;
                               S.PierceWidth = 110.0f;
                               S.MaxHealthDamage = 0.04f;
                           });
}

FBwTowerSpec MakeTempest()
{
    return BwMakeMergePart(EBwTowerRole::Chain, EBwDelivery::Projectile, EBwTrait::Chain,
                           [](FBwTowerStats& S)
                           {
                               S.Range = 900.0f;
                               S.Damage = 20.0f;
                               S.FireInterval = 1.0f;
                               // Each jump counts towards a slot, with no first target to leave
                               // out, so the chain check uses the full 5.
                               S.ChainJumps = 5;
                           });
}

FBwTowerSpec MakePoison()
{
    return BwMakeMergePart(EBwTowerRole::Poison, EBwDelivery::Projectile, EBwTrait::Poison,
                           [](FBwTowerStats& S)
                           {
                               S.Range = 950.0f;
                               S.Damage = 5.0f;
                               S.FireInterval = 0.9f;
                               // Two ropes a volley, each able to bounce once merged with the
                               // Tempest. That is why the Poison Tempest is expected to bring more
                               // slots than a Tempest alone.
                               S.ShotCount = 2;
                           });
}

FBwTowerSpec MakeMortar()
{
    return BwMakeMergePart(EBwTowerRole::Splash, EBwDelivery::Projectile, EBwTrait::Splash,
                           [](FBwTowerStats& S)
                           {
                               S.Range = 1200.0f;
                               S.Damage = 90.0f;
                               S.FireInterval = 2.0f;
                               // The Mortar check in EatsMoreRopes repeats this radius as 300.0f;
                               // change both together.
                               S.SplashRadius = 300.0f;
                           });
}

// Merges two unlevelled specs. The order of the arguments matters: the checks expect a Gourmand as
// leader to stay without a delivery of its own and to gain the feeder's trait.
FBwTowerSpec Merge(const FBwTowerSpec& Leader, const FBwTowerSpec& Feeder, const FBwMergeRules& Rules)
{
    return BwMergeTowerSpecs(BwAsLevelled(Leader), BwAsLevelled(Feeder), Rules, nullptr, nullptr);
}

// Pierce on a Gourmand: how many enemies one take covers, how free slots limit it, and the share
// of health each taken enemy loses. The cases advance by a single step, so several takes must be
// possible within that step.
void PierceRopeChecks(FBwSelfTestTally& Tally)
{
    {
        FBwSimTestBoard Board;
        const int32 G = Board.AddRopeGourmand(4, {EBwTrait::Pierce}, 3, 0, 0.0f, 0.0f, 0.0f);
        const TArray<int32> Line = AddStill(Board, 1000.0f, {300.0f, 400.0f, 500.0f, 600.0f});
        Board.Advance(FBwSimTestBoard::StepSeconds);
        // Four slots and a line of 3: the first take fills three slots, the second takes the enemy
        // left over. That makes 4 taken in 2 takes, where separate takes would give 4.
        Tally.Check(TakenOf(Board) == 4 && TakesOf(Board, G) == 2 && CountSwallowed(Board, Line) == 4,
                    FString::Printf("a line of 3 takes three of the four it passes through in one take and the fourth "
                                    "in a take of its own (%d taken, %lld takes, 2 expected)",
                                    TakenOf(Board), TakesOf(Board, G)));
    }
    {
        // The same four enemies with 3 slots. The first take fills them, so the remaining enemy
        // must stay on the road although the Gourmand could reach it in the case before.
        FBwSimTestBoard Board;
        const int32 G = Board.AddRopeGourmand(3, {EBwTrait::Pierce}, 3, 0, 0.0f, 0.0f, 0.0f);
        const TArray<int32> Line = AddStill(Board, 1000.0f, {300.0f, 400.0f, 500.0f, 600.0f});
        Board.Advance(FBwSimTestBoard::StepSeconds);
        Tally.Check(TakenOf(Board) == 3 && TakesOf(Board, G) == 1 && CountSwallowed(Board, Line) == 3,
                    FString::Printf("a line of 3 into 3 slots is one take of three, one of the four left on the road "
                                    "(%d taken, %lld takes)",
                                    TakenOf(Board), TakesOf(Board, G)));
    }
    {
        // Here the slots are fewer than the line: 2 slots against a line of 3, so the single take
        // has to stop at two.
        FBwSimTestBoard Board;
        const int32 G = Board.AddRopeGourmand(2, {EBwTrait::Pierce}, 3, 0, 0.0f, 0.0f, 0.0f);
        AddStill(Board, 1000.0f, {300.0f, 400.0f, 500.0f});
        Board.Advance(FBwSimTestBoard::StepSeconds);
        Tally.Check(TakenOf(Board) == 2 && TakesOf(Board, G) == 1,
                    FString::Printf("and no more than it has slots for (%d taken of 3 in the line)", TakenOf(Board)));
    }
    {
        // Four slots for three enemies, so slots don't limit the result and 3 takes can only mean
        // that nothing was shared.
        FBwSimTestBoard Board;
        Board.Rules->Merge.bEaterRopes = false;
        const int32 G = Board.AddRopeGourmand(4, {EBwTrait::Pierce}, 3, 0, 0.0f, 0.0f, 0.0f);
        AddStill(Board, 1000.0f, {300.0f, 400.0f, 500.0f});
        Board.Advance(FBwSimTestBoard::StepSeconds);
        Tally.Check(TakesOf(Board, G) == 3,
                    FString::Printf("with the switch off a Pierce does nothing: each is a take of its own (%lld takes)",
                                    TakesOf(Board, G)));
    }
    FBwSimTestBoard Board;
    Board.AddRopeGourmand(2, {EBwTrait::Pierce}, 2, 0, 0.1f, 0.0f, 0.0f);
    const int32 A = Board.AddEnemy(1000.0f, 0.0f, 300.0f, 0.0f);
    // The boss goes through SpawnEnemy directly because bBoss is set on the stats, which AddEnemy
    // isn't given. EnemyCount is raised by hand so that the next enemy gets a number of its own.
    FBwEnemyStats BossStats;
    BossStats.MaxHealth = 1000.0f;
    BossStats.Speed = 0.0f;
    BossStats.bBoss = true;
    const int32 Boss =
        Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), BossStats, 400.0f, Board.EnemyCount++, nullptr, 0);
    Board.Advance(FBwSimTestBoard::StepSeconds);
    // The Gourmand's pierce share is 0.1, so 1000 health would lose 100, scaled by the strength of
    // a secondary trait; a boss loses a quarter of that. At a strength of 0.6, for example, the
    // two would be left with 940 and 985. Reading the strength from the rules keeps the check
    // valid when it is tuned.
    const double Share = Board.Rules->Merge.SecondaryStrength;
    const double ExpectedA = 1000.0 - 100.0 * Share;
    const double ExpectedBoss = 1000.0 - 25.0 * Share;
    const float HealthA = Board.HealthOf(A);
    const float HealthBoss = Board.HealthOf(Boss);
    Tally.Check(Board.Sim.FindEnemy(A) && Board.Sim.FindEnemy(Boss) && BwNear(HealthA, ExpectedA, 0.5) &&
                    BwNear(HealthBoss, ExpectedBoss, 0.5),
                FString::Printf("each enemy taken loses the Pierce's share of its health: %.1f of 1000 (expected "
                                "%.1f), a boss %.1f (expected %.1f)",
                                HealthA, ExpectedA, HealthBoss, ExpectedBoss));
}

// Chain on a Gourmand: first that bounces share a take and respect their reach, then that ropes
// with bounces fill many slots within one step.
void ChainRopeChecks(FBwSelfTestTally& Tally)
{
    {
        FBwSimTestBoard Board;
        const int32 G = Board.AddRopeGourmand(4, {EBwTrait::Chain}, 1, 2, 0.0f, 0.0f, 0.0f);
        // Whichever of the three is aimed at first, the other two can be reached in hops of at
        // most 400, inside the 450. The far enemy is 800 from the nearest of them and must be left
        // alone.
        const TArray<int32> Near = AddStill(Board, 1000.0f, {300.0f, 500.0f, 700.0f});
        const int32 Far = Board.AddEnemy(1000.0f, 0.0f, 1500.0f, 0.0f);
        Board.Advance(FBwSimTestBoard::StepSeconds);
        Tally.Check(TakenOf(Board) == 3 && TakesOf(Board, G) == 1 && CountSwallowed(Board, Near) == 3 &&
                        !IsSwallowed(Board, Far),
                    FString::Printf("a chain of 2 bounces takes the aimed one and the next two within 450 of the last, "
                                    "one take (%d taken), and not the one far off",
                                    TakenOf(Board)));
    }
    FBwSimTestBoard Board;
    const int32 G = Board.AddRopeGourmand(6, {EBwTrait::Poison, EBwTrait::Chain}, 1, 2, 0.0f, 0.0f, 0.0f);
    for (int32 Index = 0; Index < 6; ++Index)
    {
        // Six enemies from 300 to 750, 90 apart, so bounces always have a neighbour in reach. With
        // 2 bounces a rope covers at most three enemies, so six need two takes or more; the check
        // sets no exact number.
        Board.AddEnemy(1000.0f, 0.0f, 300.0f + 90.0f * static_cast<float>(Index), 0.0f);
    }
    Board.Advance(FBwSimTestBoard::StepSeconds);
    Tally.Check(TakenOf(Board) == 6 && TakesOf(Board, G) >= 2,
                FString::Printf("ropes that bounce fill the slots at once: %d taken in %lld takes", TakenOf(Board),
                                TakesOf(Board, G)));
}

// Slots gained by merging, worked out on specs alone. The rules are default ones, so expected
// counts are derived from their SecondaryStrength and not written as fixed numbers.
void RopeMergeChecks(FBwSelfTestTally& Tally)
{
    const FBwMergeRules M;
    FBwMergeRules M2;
    M2.bEaterRopes = false;
    const FBwTowerSpec G = MakeGourmand();
    const FBwTowerSpec R = MakeRailgun();
    const FBwTowerSpec C = MakeTempest();

    const FBwTowerSpec GR = Merge(G, R, M);
    // One slot of the Gourmand's own, plus the Railgun's 4 further enemies scaled by the secondary
    // strength and rounded. A strength of 0.6 would give 2.4, rounded to 2, so 3 slots.
    const int32 RailSlots = FMath::RoundToInt32(4.0f * M.SecondaryStrength) + 1;
    Tally.Check(GR.Delivery == EBwDelivery::None && GR.HasTrait(EBwTrait::Pierce) && GR.Stats.EatCount == RailSlots &&
                    GR.Stats.MaxHealthDamage > 0.0f,
                FString::Printf("a Railgun merged into a Gourmand adds a slot for each enemy its line goes on to (%d: "
                                "expected %d) and keeps its health share (%.3f)",
                                GR.Stats.EatCount, RailSlots, GR.Stats.MaxHealthDamage));

    const FBwTowerSpec GC = Merge(G, C, M);
    const int32 ChainSlots = FMath::RoundToInt32(5.0f * M.SecondaryStrength) + 1;
    Tally.Check(
        GC.HasTrait(EBwTrait::Chain) && GC.Stats.EatCount == ChainSlots,
        FString::Printf("a Tempest adds a slot for each bounce (%d: expected %d)", GC.Stats.EatCount, ChainSlots));

    Tally.Check(Merge(G, R, M2).Stats.EatCount == 1 && Merge(G, C, M2).Stats.EatCount == 1,
                "with the switch off they add none, as before");

    // Two merges in a row, and the order counts: Poison and Tempest first become one tower, which
    // is then fed to the Gourmand. The count is compared with the plain Tempest's and not with a
    // formula, so just the gain is asserted.
    const FBwTowerSpec PT = Merge(MakePoison(), C, M);
    const FBwTowerSpec GP = Merge(G, PT, M);
    Tally.Check(
        GP.Stats.EatCount > GC.Stats.EatCount && GP.HasTrait(EBwTrait::Chain) && GP.HasTrait(EBwTrait::Poison),
        FString::Printf("a Poison Tempest merged in brings slots for each of its ropes' bounces (%d slots, more "
                        "than a Tempest's %d)",
                        GP.Stats.EatCount, GC.Stats.EatCount));
}

// Splash and Ramp on a Gourmand, each with the switch on and off. Splash is judged by takes shared
// within its radius, Ramp by the bonus the tower holds.
void SplashAndRampChecks(FBwSelfTestTally& Tally)
{
    {
        FBwSimTestBoard Board;
        const int32 G = Board.AddRopeGourmand(4, {EBwTrait::Splash}, 1, 0, 0.0f, 150.0f, 0.0f);
        // 300 and 400 lie 100 apart, inside the splash of 150, so they share a take. 700 is 300
        // from its nearest neighbour and needs a second one: 3 taken, 2 takes.
        const TArray<int32> Ids = AddStill(Board, 1000.0f, {300.0f, 400.0f, 700.0f});
        Board.Advance(FBwSimTestBoard::StepSeconds);
        Tally.Check(TakenOf(Board) == 3 && TakesOf(Board, G) == 2 && CountSwallowed(Board, Ids) == 3,
                    FString::Printf("a splash takes the enemy 100 from its target in the same take (%d taken in %lld "
                                    "takes, 2 expected)",
                                    TakenOf(Board), TakesOf(Board, G)));
    }
    {
        FBwSimTestBoard Board;
        const int32 G = Board.AddRopeGourmand(1, {EBwTrait::Splash}, 1, 0, 0.0f, 150.0f, 0.0f);
        // The second enemy is inside the splash, but the one slot goes to the target, so it must
        // stay on the road.
        AddStill(Board, 1000.0f, {300.0f, 400.0f});
        Board.Advance(FBwSimTestBoard::StepSeconds);
        Tally.Check(TakenOf(Board) == 1 && TakesOf(Board, G) == 1,
                    FString::Printf("and only into the slots it has free (%d taken with 1 slot)", TakenOf(Board)));
    }
    {
        FBwSimTestBoard Board;
        Board.Rules->Merge.bEaterRopes = false;
        const int32 G = Board.AddRopeGourmand(4, {EBwTrait::Splash}, 1, 0, 0.0f, 150.0f, 0.0f);
        AddStill(Board, 1000.0f, {300.0f, 400.0f, 700.0f});
        Board.Advance(FBwSimTestBoard::StepSeconds);
        Tally.Check(
            TakesOf(Board, G) == 3,
            FString::Printf("with the switch off a Splash does nothing: three takes (%lld)", TakesOf(Board, G)));
    }
    {
        FBwSimTestBoard Board;
        const int32 G = Board.AddRopeGourmand(3, {EBwTrait::Ramp}, 1, 0, 0.0f, 0.0f, 0.0f);
        // Three enemies in three slots give three takes of 0.1 each, hence 0.3. The large health
        // keeps them from being chewed up during the 2.5 seconds, and the check on Ids[1] confirms
        // that one is still held when the ramp is read again.
        const TArray<int32> Ids = AddStill(Board, 100000.0f, {300.0f, 400.0f, 500.0f});
        Board.Advance(FBwSimTestBoard::StepSeconds);
        const float R1 = RampOf(Board, G);
        Board.Advance(2.5f);
        const float R2 = RampOf(Board, G);
        Tally.Check(BwNear(R1, 0.3, 0.001) && BwNear(R2, 0.3, 0.001) && IsSwallowed(Board, Ids[1]),
                    FString::Printf("each take builds the ramp (%.2f after three, 0.3 expected) and it holds while "
                                    "they are chewed (%.2f after 2.5 s)",
                                    R1, R2));
    }
    FBwSimTestBoard Board;
    Board.Rules->Merge.bEaterRopes = false;
    const int32 G = Board.AddRopeGourmand(3, {EBwTrait::Ramp}, 1, 0, 0.0f, 0.0f, 0.0f);
    Board.AddEnemy(100000.0f, 0.0f, 300.0f, 0.0f);
    Board.Advance(FBwSimTestBoard::StepSeconds);
    const FBwSimTower* const Tower = Board.Sim.FindTower(G);
    // Compared with exactly 0 because the bonus should never have been touched. The tower is
    // tested first, as a missing one would leave nothing to read.
    Tally.Check(Tower && Tower->RampBonus == 0.0f, "with the switch off a Ramp builds nothing");
}
} // namespace BwSimRopeCasesPrivate

// Runs the Pierce, Chain and slot-merging groups. Each group builds its own boards and rules, so
// no state passes from one to the next.
void EatsRopes(FBwSelfTestTally& Tally)
{
    using namespace BwSimRopeCasesPrivate;
    PierceRopeChecks(Tally);
    ChainRopeChecks(Tally);
    RopeMergeChecks(Tally);
}

// Runs the Splash and Ramp group, then compares measurements taken from separate boards: the chew
// through armour, a summon's take and the Mortar's slots.
void EatsMoreRopes(FBwSelfTestTally& Tally)
{
    using namespace BwSimRopeCasesPrivate;
    SplashAndRampChecks(Tally);

    const float Plain = MeasureArmourChew(0.0f, false);
    const float Pierce10 = MeasureArmourChew(10.0f, true);
    const float Pierce5 = MeasureArmourChew(5.0f, true);
    // Plain > 0 comes first so that the divisions are reached only with a real loss; it also
    // rejects the -1 of a lost enemy. The ratios are then 2 and 1.5 within 0.1, which leaves the
    // chew's own rate free to change.
    Tally.Check(Plain > 0.0f && std::fabs(Pierce10 / Plain - 2.0f) <= 0.1f && std::fabs(Pierce5 / Plain - 1.5f) <= 0.1f,
                FString::Printf("an armour pierce softens armour's hold on the chew: %.1f plain, %.1f with 10 pierced "
                                "(double), %.1f with 5 (1.5 times)",
                                Plain, Pierce10, Pierce5));

    const FSummonTrial On = MeasureSummonTake(true);
    const FSummonTrial Off = MeasureSummonTake(false);
    // Both trials must have clashed before their takes are compared. Otherwise a summon that never
    // arrived with the switch off would look like the expected "not taken".
    Tally.Check(On.Clashes > 0 && Off.Clashes > 0 && On.bTaken && !Off.bTaken,
                FString::Printf("a summon's clash takes the enemy it meets far out of the Gourmand's range (%s; with "
                                "the switch off %s)",
                                On.bTaken ? "taken" : "NOT taken", Off.bTaken ? "taken" : "not taken"));

    const FBwMergeRules M;
    FBwMergeRules M2;
    M2.bEaterRopes = false;
    const FBwTowerSpec G = MakeGourmand();
    const FBwTowerSpec Mo = MakeMortar();
    const FBwTowerSpec GMo = Merge(G, Mo, M);
    // The blast of 300 is scaled by the secondary strength, divided by the spacing and rounded,
    // plus the Gourmand's own slot. A strength of 0.6 and a spacing of 100 would give 1.8, rounded
    // to 2, so 3 slots.
    const int32 Expected = FMath::RoundToInt32(M.SecondaryStrength * 300.0f / M.EaterSplashSpacing) + 1;
    Tally.Check(
        GMo.HasTrait(EBwTrait::Splash) && GMo.Stats.EatCount == Expected && Merge(G, Mo, M2).Stats.EatCount == 1,
        FString::Printf("a Mortar merged in adds a slot for each 100 of its blast (%d slots, %d expected), none "
                        "with the switch off",
                        GMo.Stats.EatCount, Expected));
}
