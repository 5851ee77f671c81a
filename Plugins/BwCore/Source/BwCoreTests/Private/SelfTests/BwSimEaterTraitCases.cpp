/*
 * Checks that a Gourmand's other traits act on the enemy in its mouth: poison, burn and slow,
 * critical takes, a Frost nova and the cascades. A builder makes the tower spec and lets each
 * case's numbers override the shared ones. A case puts that tower and its enemies on a board,
 * advances a set time, then compares the enemies or the recorded events with figures worked out by
 * hand. Each run gets a fresh board, so runs with a rule on and off start alike. The times are
 * picked to fall inside or just past the 4 s hold, so changing a hold or chew number moves the
 * expected figures.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Text/Text.h"

#include <initializer_list>

namespace BwSimEaterTraitCasesPrivate
{
// A Gourmand of the traits, all primary, with a chew of 10 a second over a 4 s hold and the case's numbers.
FBwTowerSpec MakeEater(const char* const Name, std::initializer_list<EBwTrait> Traits,
                       const TFunction<void(FBwTowerStats&)>& SetStats)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString(Name);
    Spec.Look = EBwTowerRole::Gourmand;
    Spec.Delivery = EBwDelivery::None;
    for (const EBwTrait Trait : Traits)
    {
        Spec.Traits.push_back({Trait, EBwTraitTier::Primary, {}});
    }
    Spec.Stats.Range = 800.0f;
    Spec.Stats.EatCount = 1;
    Spec.Stats.EatSeconds = 4.0f;
    Spec.Stats.EatDamagePerSecond = 10.0f;
    // Runs last so that a case can override the shared numbers: the nova case takes the chew from
    // 10 to 0, the web case to 1.
    SetStats(Spec.Stats);
    return Spec;
}

bool IsHeld(const FBwSimEnemy* const Enemy)
{
    // False for a free enemy and for one that is gone, so once this is true the pointer can be
    // read further along the same && chain.
    return Enemy && Enemy->bHeld;
}

float HealthOf(const FBwSimEnemy* const Enemy)
{
    // The -1 for an enemy that is gone lies below every health band tested here, so its check
    // fails without a null being read.
    return Enemy ? Enemy->Health : -1.0f;
}

// One board without chew hits, the eater at (500, 200, 0) and one enemy of 10000 under it.
struct FEaterBoard
{
    explicit FEaterBoard(const FBwTowerSpec& Spec)
    {
        // Set before any time passes. Without hits, the loss is the chew plus the effects laid on
        // at the take, which is what the 2 s figures are worked from.
        Board.Rules->EatHitSeconds = 0.0f;
        Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
        Enemy = Board.AddEnemy(10000.0f, 0.0f, 500.0f, 0.0f);
    }
    // Looks the enemy up by id on each call, so a case calls it again after every advance.
    const FBwSimEnemy* Find() const { return Board.Sim.FindEnemy(Enemy); }

    FBwSimTestBoard Board;
    int32 Enemy = 0;
};

// An interval of 1 makes the first take critical and an interval of 3 leaves it plain. A critical
// take turns the chew of 10 a second into 30.
FBwTowerSpec MakeCritEater(const int32 CritInterval)
{
    return MakeEater("Test critical gourmand", {EBwTrait::Eat, EBwTrait::Crit},
                     [CritInterval](FBwTowerStats& Stats)
                     {
                         Stats.CritInterval = CritInterval;
                         Stats.CritMultiplier = 3.0f;
                     });
}
// The two enemies' loss in 3 s beside a Gourmand with a Frost nova that holds one of them.
float MeasureNovaWhileHolding(const bool bEaterNova)
{
    FBwSimTestBoard Board;
    Board.Rules->Merge.bEaterNova = bEaterNova;
    Board.AddTower(MakeEater("Test frost gourmand", {EBwTrait::Eat, EBwTrait::FrostNova},
                             [](FBwTowerStats& Stats)
                             {
                                 Stats.FireInterval = 1.0f;
                                 // The chew is silenced so that it adds nothing to the loss summed
                                 // below.
                                 Stats.EatDamagePerSecond = 0.0f;
                                 Stats.NovaSeconds = 2.0f;
                                 Stats.NovaRadius = 800.0f;
                                 Stats.NovaFreezeDuration = 1.0f;
                                 Stats.NovaDamage = 50.0f;
                             }),
                   FVector(500.0f, 200.0f, 0.0f));
    float Lost = 0.0f;
    TArray<int32> Enemies;
    for (const float At : {500.0f, 540.0f})
    {
        FBwEnemyStats Stats;
        Stats.MaxHealth = 10000.0f;
        Stats.Speed = 0.0f;
        Enemies.push_back(Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, At, Board.EnemyCount++, nullptr, 0));
    }
    // 3 s lies between the nova due at 2 s and the next at 4 s, so one is counted: 50 from each of
    // two enemies makes 100.
    Board.Advance(3.0f);
    for (const int32 Id : Enemies)
    {
        Lost += 10000.0f - Board.HealthOf(Id);
    }
    return Lost;
}

} // namespace BwSimEaterTraitCasesPrivate

FBwWebHold MeasureWebHold(const float EatHitSeconds)
{
    using namespace BwSimEaterTraitCasesPrivate;
    FBwSimTestBoard Board;
    Board.Rules->EatHitSeconds = EatHitSeconds;
    Board.AddTower(MakeEater("Test flambe", {EBwTrait::Eat, EBwTrait::Burn, EBwTrait::Income},
                             [](FBwTowerStats& Stats)
                             {
                                 // The chew is tiny against 100000 health, so the enemy can't die
                                 // and end the hold early.
                                 Stats.EatDamagePerSecond = 1.0f;
                                 Stats.BurnDamagePerSecond = 0.001f;
                                 Stats.BurnDuration = 10.0f;
                                 Stats.BurnMaxStacks = 50;
                                 Stats.IncomeLeech = 0.2f;
                             }),
                   FVector(500.0f, 200.0f, 0.0f));
    const int32 Enemy = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    // Stops inside the 4 s hold and midway between the hits due at 2 and 3 s, so a small drift in
    // timing doesn't change the count.
    Board.Advance(2.5f);
    return {static_cast<int32>(Board.Events.CascadeKinds.size()), IsHeld(Board.Sim.FindEnemy(Enemy))};
}

void EatsPoisoned(FBwSelfTestTally& Tally)
{
    using namespace BwSimEaterTraitCasesPrivate;
    FEaterBoard Run(MakeEater("Test poison gourmand", {EBwTrait::Eat, EBwTrait::Poison},
                              [](FBwTowerStats& Stats)
                              {
                                  Stats.PoisonDamagePerSecond = 20.0f;
                                  Stats.PoisonDuration = 4.0f;
                                  Stats.PoisonMaxStacks = 4;
                              }));
    Run.Board.Advance(2.0f);
    const FBwSimEnemy* Enemy = Run.Find();
    const int32 Stacks = Enemy ? Enemy->Poison.Stacks : -1;
    Tally.Check(IsHeld(Enemy) && Stacks == 1, FString::Printf("what it takes is poisoned (%d stacks)", Stacks));
    const float Health = HealthOf(Enemy);
    // In 2 s the chew takes 10 x 2 = 20 and one poison stack 20 x 2 = 40, which leaves 9940. Chew
    // alone would leave 9980 and poison alone 9960, and the band shuts out both.
    Tally.Check(Health > 9925.0f && Health < 9955.0f,
                FString::Printf("and the poison works inside it with the chew: %.0f of 10000 health left after 2 s "
                                "(expected about 9940)",
                                Health));
    // This is half a second past the 4 s hold. The poison is also 4 s long and laid on at the
    // take, so it would be over by now had its clock run on inside.
    Run.Board.Advance(2.5f);
    Enemy = Run.Find();
    Tally.Check(Enemy && !Enemy->bHeld && Enemy->Poison.Stacks == 1 && Run.Board.Sim.SimTime < Enemy->Poison.EndTime,
                "it is let out still poisoned, with its poison not run out inside");
}

void EatsBurnedAndSlowed(FBwSelfTestTally& Tally)
{
    using namespace BwSimEaterTraitCasesPrivate;
    FEaterBoard Run(MakeEater("Test burning gourmand", {EBwTrait::Eat, EBwTrait::Burn, EBwTrait::Slow},
                              [](FBwTowerStats& Stats)
                              {
                                  Stats.BurnDamagePerSecond = 20.0f;
                                  Stats.BurnDuration = 4.0f;
                                  Stats.BurnMaxStacks = 4;
                                  Stats.SlowMultiplier = 0.5f;
                                  Stats.SlowDuration = 3.0f;
                              }));
    Run.Board.Advance(2.0f);
    const FBwSimEnemy* Enemy = Run.Find();
    const int32 Stacks = Enemy ? Enemy->Burn.Stacks : -1;
    // IsHeld comes before bSlowed because it rules out a null enemy.
    Tally.Check(IsHeld(Enemy) && Stacks == 1 && Enemy->bSlowed,
                FString::Printf("what it takes is burning (%d stacks) and slowed", Stacks));
    const float Health = HealthOf(Enemy);
    Tally.Check(Health > 9925.0f && Health < 9955.0f,
                FString::Printf("and the burn works inside with the chew: %.0f of 10000 health left after 2 s "
                                "(expected about 9940)",
                                Health));
    // At 4.5 s both the 3 s slow and the 4 s burn from the take would have ended, unless the hold
    // puts off their end times.
    Run.Board.Advance(2.5f);
    Enemy = Run.Find();
    const double Now = Run.Board.Sim.SimTime;
    Tally.Check(Enemy && !Enemy->bHeld && Enemy->Burn.Stacks == 1 && Enemy->bSlowed && Now < Enemy->SlowEndTime &&
                    Now < Enemy->Burn.EndTime,
                "it is let out still burning and slowed, neither run out inside");
}

void EatsCrit(FBwSelfTestTally& Tally)
{
    using namespace BwSimEaterTraitCasesPrivate;
    FEaterBoard Every(MakeCritEater(1));
    Every.Board.Advance(2.0f);
    const float Hard = HealthOf(Every.Find());
    // 10 a second times 3 over 2 s is 60 lost. The second board has its critical on the third
    // take, and a 4 s hold allows one take in 2 s, so it loses 20.
    Tally.Check(Hard > 9925.0f && Hard < 9955.0f,
                FString::Printf("a critical take chews three times as hard: %.0f of 10000 health left after 2 s "
                                "(expected about 9940, not 9980)",
                                Hard));
    FEaterBoard Third(MakeCritEater(3));
    Third.Board.Advance(2.0f);
    const float Plain = HealthOf(Third.Find());
    Tally.Check(Plain > 9970.0f && Plain < 9990.0f,
                FString::Printf("with every third critical, the first take chews as ever: %.0f of 10000 health left "
                                "after 2 s (expected about 9980)",
                                Plain));
}

void EaterReleasesNova(FBwSelfTestTally& Tally)
{
    using namespace BwSimEaterTraitCasesPrivate;
    for (const bool bOn : {true, false})
    {
        const float Lost = MeasureNovaWhileHolding(bOn);
        // With the switch off and no chew the expected loss is 0, so the tolerance is only 0.001.
        // With it on, 5 either way is far less than the 50 that missing one enemy would cost.
        Tally.Check(bOn ? BwNear(Lost, 100.0, 5.0) : BwNear(Lost, 0.0, 0.001),
                    FString::Printf("a Frost nova on a Gourmand, the switch %s: the two in reach lose %.1f in 3 s "
                                    "(expected %s)",
                                    bOn ? "on" : "off", Lost,
                                    bOn ? "100, 50 each from one nova on its 2 s clock, the first a full interval "
                                          "after it is built"
                                        : "0"));
    }
}

void GourmandWebHolds(FBwSelfTestTally& Tally)
{
    const FBwWebHold With = MeasureWebHold(1.0f);
    const FBwWebHold Without = MeasureWebHold(0.0f);
    // Both runs must still hold the enemy, since a hold that ended early would also lower the
    // number of cascades.
    Tally.Check(With.bHeld && Without.bHeld && With.Cascades == 3 && Without.Cascades == 1,
                FString::Printf("a held enemy keeps setting the web off: %d cascades in 2.5 s of a hold with chew hits "
                                "(3: the take and hits at 1 and 2 s), %d with them off (1: the take only)",
                                With.Cascades, Without.Cascades));
}
