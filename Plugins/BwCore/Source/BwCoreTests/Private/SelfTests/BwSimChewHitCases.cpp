/*
 * Checks what a Gourmand's chew does to the enemy it holds, and what a Gourmand becomes when
 * merged with other towers. EatsChewHits advances small boards to chosen moments and reads poison
 * stacks, health and the held flag there, while the Measure helpers repeat one setup with the hit
 * interval off and on so the two results can be compared. EatMerges needs no board: it turns
 * hand-written specs into levelled towers, merges them under one set of rules and inspects the
 * spec that comes out. Boards are built fresh for each block or measurement, so no state passes
 * between them.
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
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"

#include <cmath>

namespace BwSimChewHitCasesPrivate
{
// Holds one enemy for 4 s at 10 health a second, so a full hold chews about 40 off and leaves the
// large test enemies alive to be spat out. Both traits are Primary, with Eat pushed first. Set
// runs last, so it can override any stat given here.
FBwTowerSpec MakeChewer(const char* const Name, const EBwTrait Second, const TFunction<void(FBwTowerStats&)>& Set)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString(Name);
    Spec.Look = EBwTowerRole::Gourmand;
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({EBwTrait::Eat, EBwTraitTier::Primary, {}});
    Spec.Traits.push_back({Second, EBwTraitTier::Primary, {}});
    Spec.Stats.Range = 800.0f;
    Spec.Stats.EatCount = 1;
    Spec.Stats.EatSeconds = 4.0f;
    Spec.Stats.EatDamagePerSecond = 10.0f;
    Set(Spec.Stats);
    return Spec;
}

// Gives -1 for an enemy that is gone, so a dead one can't pass for a living one without poison.
int32 StacksOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Poison.Stacks : -1;
}

// An enemy that is gone counts as not held, so a check that one was spat out must also ask whether
// it still exists.
bool IsHeld(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy && Enemy->bHeld;
}

// What a hit of 100 takes off the enemy now: its health before less after (-1 when it is gone after).
float HitProbe(FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* Enemy = Board.Sim.FindEnemy(EnemyId);
    const float Before = Enemy ? Enemy->Health : 0.0f;
    Board.Sim.ApplyDamage(EnemyId, 100.0f, EBwDamageKind::Hit, 0, false);
    // Looked up again because the hit may have killed the enemy, and the pointer from before the
    // damage can't be relied on after it.
    Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Before - Enemy->Health : -1.0f;
}

// The boss and the ordinary walker differ in bBoss alone, so a different probe result comes from
// that flag. 100000 health keeps both far from death through a whole hold and the probes. The
// spawn goes straight to the simulation, so the board's enemy count is raised here by hand.
int32 SpawnWalker(FBwSimTestBoard& Board, const bool bBoss)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = 100000.0f;
    Stats.Speed = 100.0f;
    Stats.bBoss = bBoss;
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 500.0f, Board.EnemyCount++, nullptr, 0);
}
} // namespace BwSimChewHitCasesPrivate

// The cases read poison stacks as a count of hits: one for the take and one for each chew hit. The
// cap of 8 lies above the 5 that one hit too many would make, so it can't hide an extra stack.
void AddChewingPoisonGourmand(FBwSimTestBoard& Board)
{
    using namespace BwSimChewHitCasesPrivate;
    Board.AddTower(MakeChewer("Test chewing poison gourmand", EBwTrait::Poison,
                              [](FBwTowerStats& Stats)
                              {
                                  Stats.PoisonDamagePerSecond = 20.0f;
                                  Stats.PoisonDuration = 4.0f;
                                  Stats.PoisonMaxStacks = 8;
                              }),
                   FVector(500.0f, 200.0f, 0.0f));
}

// Returns the health left after 3.5 s, which at one hit a second covers the take and the hits at
// 1, 2 and 3 s. OutRailShare is the part of the health one hit should take: the rules' secondary
// strength times the 0.1 handed to the tower. It doesn't depend on EatHitSeconds, so runs with
// different intervals report the same share.
float MeasureRopeChewHits(const float EatHitSeconds, float& OutRailShare)
{
    FBwSimTestBoard Board;
    Board.Rules->EatHitSeconds = EatHitSeconds;
    OutRailShare = Board.Rules->Merge.SecondaryStrength * 0.1f;
    Board.AddRopeGourmand(1, {EBwTrait::Pierce}, 1, 0, 0.1f, 0.0f, 0.0f);
    const int32 Enemy = Board.AddEnemy(1000.0f, 0.0f, 300.0f, 0.0f);
    Board.Advance(3.5f);
    return Board.HealthOf(Enemy);
}

float MeasureCritChews(const float EatHitSeconds)
{
    using namespace BwSimChewHitCasesPrivate;
    FBwSimTestBoard Board;
    Board.Rules->EatHitSeconds = EatHitSeconds;
    Board.AddTower(MakeChewer("Test chewing critical gourmand", EBwTrait::Crit,
                              [](FBwTowerStats& Stats)
                              {
                                  Stats.CritInterval = 2;
                                  Stats.CritMultiplier = 3.0f;
                              }),
                   FVector(500.0f, 200.0f, 0.0f));
    const int32 Enemy = Board.AddEnemy(10000.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(3.5f);
    const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Enemy);
    return Record ? 10000.0f - Record->Health : -1.0f;
}

// The sampling times lie between expected hits, for example 2.5 s between those at 2 s and 3 s, so
// a tick of rounding can't carry a hit across a check.
void EatsChewHits(FBwSelfTestTally& Tally)
{
    using namespace BwSimChewHitCasesPrivate;
    {
        // This board keeps the rules' own EatHitSeconds, so its stack counts hold only while that
        // default is one second.
        FBwSimTestBoard Board;
        AddChewingPoisonGourmand(Board);
        const int32 E = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
        Board.Advance(0.5f);
        Tally.Check(StacksOf(Board, E) == 1,
                    FString::Printf("the take poisons once, and no chew hit has landed yet (%d "
                                    "stacks)",
                                    StacksOf(Board, E)));
        Board.Advance(2.0f);
        Tally.Check(IsHeld(Board, E) && StacksOf(Board, E) == 3,
                    FString::Printf("a chew hit a second poisons again: the take and two hits in 2.5 s make %d stacks "
                                    "(3 expected)",
                                    StacksOf(Board, E)));
        Board.Advance(1.0f);
        Tally.Check(IsHeld(Board, E) && StacksOf(Board, E) == 4,
                    FString::Printf("and a third at 3 s: %d stacks (4 expected)", StacksOf(Board, E)));
        // Now at 5 s, past the 4 s hold. A hit would also fall due at 4 s, just as the hold ends,
        // and it must not land. The poison from the hit at 3 s lasts 4 s, so the stacks are still
        // there to count.
        Board.Advance(1.5f);
        Tally.Check(Board.Sim.FindEnemy(E) && !IsHeld(Board, E) && StacksOf(Board, E) == 4,
                    FString::Printf("none in the tick the hold ends: spat out with %d stacks (4 expected, not 5)",
                                    StacksOf(Board, E)));
    }
    {
        FBwSimTestBoard Board;
        // Zero turns chew hits off; it does not mean a hit every tick.
        Board.Rules->EatHitSeconds = 0.0f;
        AddChewingPoisonGourmand(Board);
        const int32 E = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
        Board.Advance(3.5f);
        Tally.Check(
            StacksOf(Board, E) == 1,
            FString::Printf("with the switch off the take is the only hit: %d stack after 3.5 s", StacksOf(Board, E)));
    }
    {
        FBwSimTestBoard Board;
        Board.Rules->EatHitSeconds = 0.5f;
        AddChewingPoisonGourmand(Board);
        const int32 E = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
        // Hits fall at 0.5 s and 1.0 s and the next would come at 1.5 s, so the count is 1 + 2 =
        // 3.
        Board.Advance(1.2f);
        Tally.Check(StacksOf(Board, E) == 3,
                    FString::Printf("a hit every half second: the take and two hits in 1.2 s (%d stacks, 3 expected)",
                                    StacksOf(Board, E)));
    }
    float Share = 0.0f;
    const float H0 = MeasureRopeChewHits(0.0f, Share);
    const float H1 = MeasureRopeChewHits(1.0f, Share);
    // The take leaves 1000 * (1 - Share) in both runs, and three hits then each take Share of what
    // is left, so the runs differ by that health times 1 - (1 - Share)^3. With a share of 0.05
    // that is 950 * (1 - 0.857), about 135.
    const float Expected = 1000.0f * (1.0f - Share) * (1.0f - std::pow(1.0f - Share, 3.0f));
    Tally.Check(
        H0 > 0.0f && H1 > 0.0f && std::fabs((H0 - H1) - Expected) <= 0.2f * Expected,
        FString::Printf("each chew hit takes the Railgun's share of the health left: %.0f of 1000 without hits, "
                        "%.0f with (about %.0f lower, three hits of %.1f%%)",
                        H0, H1, Expected, 100.0f * Share));
    const float C0 = MeasureCritChews(0.0f);
    const float C1 = MeasureCritChews(1.0f);
    // The two bands don't overlap, so a run whose chew hits failed to count towards the crit can't
    // pass as one where they did. The -1 of a lost enemy falls outside both.
    Tally.Check(
        C0 > 30.0f && C0 < 40.0f && C1 > 58.0f && C1 < 72.0f,
        FString::Printf("a crit counted per hit: %.0f chewed in 3.5 s with no hits (35 expected), %.0f with them "
                        "(about 65)",
                        C0, C1));
    {
        FBwSimTestBoard Board;
        // The extra damage a boss takes after being spat out is set to last one second, so both
        // its presence and its end fit in this short run.
        Board.Rules->EatRendSeconds = 1.0f;
        Board.AddGourmand(1, 4.0f, 10.0f, 12, 500.0f);
        const int32 Boss = SpawnWalker(Board, true);
        // Stops 0.2 s after the 4 s hold ends, early in that second, so the first probe still
        // finds the boss softened.
        Board.Advance(4.2f);
        const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Boss);
        Tally.Check(Record && !Record->bHeld && Board.Events.EatCounts[2] == 1 &&
                        Board.Sim.SimTime >= Record->MarkEndTime,
                    "the boss is spat out alive, and carries no mark (the towers' aim is not drawn to it)");
        const float Soft = HitProbe(Board, Boss);
        Tally.Check(BwNear(Soft, 125.0, 0.5),
                    FString::Printf("a hit on a boss just spat out does %.1f (125 expected, 100 plus 25%%)", Soft));
        // Brings the clock to about 1.7 s after the release, past the one second set above. The
        // first probe's own damage doesn't matter, since each probe measures from the health it
        // finds.
        Board.Advance(1.5f);
        const float Hard = HitProbe(Board, Boss);
        Tally.Check(BwNear(Hard, 100.0, 0.5),
                    FString::Printf("and 100 again once its seconds have run out (%.1f)", Hard));
    }
    {
        FBwSimTestBoard Board;
        Board.AddGourmand(1, 4.0f, 10.0f, 12, 500.0f);
        // The same tower and hold as for the boss, with bBoss false, so the 100 shows that the
        // softening belongs to bosses.
        const int32 Plain = SpawnWalker(Board, false);
        Board.Advance(4.2f);
        Tally.Check(Board.Events.EatCounts[2] == 1 && BwNear(HitProbe(Board, Plain), 100.0, 0.5),
                    "an ordinary enemy spat out is not softened");
    }
    FBwSimTestBoard Board;
    // Only the bonus is zeroed and the duration stays as the rules have it, so this tests the size
    // of the effect and not its length.
    Board.Rules->EatRendBonus = 0.0f;
    Board.AddGourmand(1, 4.0f, 10.0f, 12, 500.0f);
    const int32 Boss = SpawnWalker(Board, true);
    Board.Advance(4.2f);
    Tally.Check(BwNear(HitProbe(Board, Boss), 100.0, 0.5), "with the bonus at 0 a spat-out boss is not softened");
}

namespace BwSimChewHitCasesPrivate
{
// Tests the optional before reading it, so a spec without a primary trait answers false.
bool EatsFirst(const FBwTowerSpec& Spec)
{
    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    return Primary.has_value() && *Primary == EBwTrait::Eat;
}
} // namespace BwSimChewHitCasesPrivate

// Set is called without a check, so it must hold a callable. Stats it leaves alone keep their
// defaults, and the part has a single trait, which makes it clear what a merge took from which
// side.
FBwTowerSpec BwMakeMergePart(const EBwTowerRole Look, const EBwDelivery Delivery, const EBwTrait Trait,
                             const TFunction<void(FBwTowerStats&)>& Set)
{
    FBwTowerSpec Spec;
    Spec.Look = Look;
    Spec.Delivery = Delivery;
    Spec.Traits.push_back({Trait, EBwTraitTier::Primary, {}});
    Set(Spec.Stats);
    return Spec;
}

// The stats go in twice, inside Spec and as the tower's own Stats, so the two agree. The remaining
// fields keep their defaults.
FBwLevelledTower BwAsLevelled(const FBwTowerSpec& Spec)
{
    FBwLevelledTower Tower;
    Tower.Spec = Spec;
    Tower.Stats = Spec.Stats;
    return Tower;
}

// The order of a merge matters: the first tower is the base and the second is fed into it, and the
// results are named in that order, so GC is C fed into G. The checks cover delivery, kept traits,
// how many are eaten at once and how hard the result chews.
void EatMerges(FBwSelfTestTally& Tally)
{
    using namespace BwSimChewHitCasesPrivate;
    const FBwTowerSpec G = BwMakeMergePart(EBwTowerRole::Gourmand, EBwDelivery::None, EBwTrait::Eat,
                                           [](FBwTowerStats& S)
                                           {
                                               S.Range = 700.0f;
                                               S.EatCount = 1;
                                               S.EatSeconds = 4.0f;
                                               S.EatDamagePerSecond = 21.0f;
                                               S.EatsPerLife = 12;
                                           });
    const FBwTowerSpec P = BwMakeMergePart(EBwTowerRole::Poison, EBwDelivery::Projectile, EBwTrait::Poison,
                                           [](FBwTowerStats& S)
                                           {
                                               S.Range = 950.0f;
                                               S.Damage = 5.0f;
                                               S.FireInterval = 0.9f;
                                               S.PoisonDamagePerSecond = 2.55f;
                                               S.PoisonMaxStacks = 4;
                                               // Two darts a shot is the number the merged
                                               // Gourmand's EatCount is checked against.
                                               S.ShotCount = 2;
                                           });
    const FBwTowerSpec B = BwMakeMergePart(EBwTowerRole::Burn, EBwDelivery::Projectile, EBwTrait::Burn,
                                           [](FBwTowerStats& S)
                                           {
                                               S.Range = 900.0f;
                                               S.Damage = 10.0f;
                                               S.FireInterval = 1.0f;
                                               S.BurnDamagePerSecond = 8.0f;
                                               S.BurnMaxStacks = 5;
                                           });
    const FBwTowerSpec S = BwMakeMergePart(EBwTowerRole::Slow, EBwDelivery::Projectile, EBwTrait::Slow,
                                           [](FBwTowerStats& Stats)
                                           {
                                               Stats.Range = 900.0f;
                                               Stats.FireInterval = 1.0f;
                                               Stats.SlowMultiplier = 0.9f;
                                               Stats.SlowDuration = 0.5f;
                                           });
    // Damage over interval is the strength set against the chew: 20 / 1.0 is 20 a second, just
    // under G's 21, while 1700 / 0.7 is about 2429, far above it.
    const auto MakeCrit = [](const float Damage, const float Interval)
    {
        return BwMakeMergePart(EBwTowerRole::SingleTarget, EBwDelivery::Projectile, EBwTrait::Crit,
                               [Damage, Interval](FBwTowerStats& Stats)
                               {
                                   Stats.Range = 900.0f;
                                   Stats.Damage = Damage;
                                   Stats.FireInterval = Interval;
                               });
    };
    const FBwTowerSpec C = MakeCrit(20.0f, 1.0f);
    const FBwTowerSpec X = MakeCrit(1700.0f, 0.7f);
    FBwMergeRules Rules;
    // With adding up off, the expected chew further down is a mean of the two strengths and not
    // their sum. The lambda below holds Rules by reference, so this must be set before the first
    // merge.
    Rules.bMergesAddUp = false;
    const auto Merge = [&Rules](const FBwTowerSpec& Leader, const FBwTowerSpec& Feeder)
    { return BwMergeTowerSpecs(BwAsLevelled(Leader), BwAsLevelled(Feeder), Rules, nullptr, nullptr); };

    const FBwTowerSpec GC = Merge(G, C);
    Tally.Check(GC.Delivery == EBwDelivery::None && GC.HasTrait(EBwTrait::Eat),
                "a Gourmand at the base of a merge doesn't shoot, whatever it is merged with");
    // The same two towers the other way round: Eat comes along as a trait, but the delivery is
    // that of the base.
    const FBwTowerSpec CG = Merge(C, G);
    Tally.Check(CG.Delivery == EBwDelivery::Projectile && CG.HasTrait(EBwTrait::Eat),
                "a Gourmand merged into another tower leaves it shooting (it is not the base)");
    // The Gourmand's own 1 plus the Poison's 2 darts gives 3.
    const FBwTowerSpec GP = Merge(G, P);
    Tally.Check(GP.Delivery == EBwDelivery::None && GP.HasTrait(EBwTrait::Poison) && GP.Stats.EatCount == 3,
                FString::Printf("a Gourmand merged with a Poison eats as many more at once as the Poison has darts: %d "
                                "at a time (expected 3)",
                                GP.Stats.EatCount));
    const FBwTowerSpec GB = Merge(G, B);
    Tally.Check(GB.Delivery == EBwDelivery::None && GB.HasTrait(EBwTrait::Burn) &&
                    GB.Stats.BurnDamagePerSecond > 0.0f && EatsFirst(GB),
                "a Burn merged into a Gourmand keeps its burn (for what it eats), and the Gourmand eats and stays "
                "primary");
    const FBwTowerSpec GC2 = Merge(G, C);
    Tally.Check(GC2.HasTrait(EBwTrait::Crit) && GC2.Stats.CritMultiplier > 1.0f,
                "a Crit merged into a Gourmand base keeps its crit (for what it takes)");
    const FBwTowerSpec GS = Merge(G, S);
    Tally.Check(GS.Delivery == EBwDelivery::None && GS.HasTrait(EBwTrait::Slow) && GS.Stats.SlowMultiplier < 1.0f,
                "and so does a Slow");
    const FBwTowerSpec GX = Merge(G, X);
    // The mean of both damage rates, (21 + 2428.6) / 2 or about 1224.8, which the merge bonus then
    // raises. A bonus of 0.1 would give about 1347.
    constexpr float Blend = (21.0f + 1700.0f / 0.7f) / 2.0f;
    const float Expected = Blend * (1.0f + Rules.MergeBonus);
    Tally.Check(GX.Stats.EatDamagePerSecond > 21.0f && BwNear(GX.Stats.EatDamagePerSecond, Expected, 1.0),
                FString::Printf("a strong shooter merged into a Gourmand makes it chew harder: %.0f a second (expected "
                                "%.0f)",
                                GX.Stats.EatDamagePerSecond, Expected));
    Tally.Check(GX.Delivery == EBwDelivery::None && GX.HasTrait(EBwTrait::Eat),
                "a Gourmand-led merge still never shoots, and still picks the enemies it takes (the panel offers its "
                "targeting)");
    // A plain mean would pull the chew down, for the Burn to (21 + 10) / 2 = 15.5, so 21 has to
    // act as a floor. The Frost result is compared exactly because that merge must leave the
    // figure untouched.
    Tally.Check(GC.Stats.EatDamagePerSecond >= 21.0f && GP.Stats.EatDamagePerSecond >= 21.0f &&
                    GB.Stats.EatDamagePerSecond >= 21.0f && GS.Stats.EatDamagePerSecond == 21.0f,
                "a weaker shooter never makes it chew softer, and a Frost (no damage) adds nothing");
    // GP still has its Poison trait here, so this catches a merge that counts darts from the
    // base's traits instead of from the tower being fed in.
    const FBwTowerSpec Again = Merge(GP, C);
    Tally.Check(Again.Stats.EatCount == 3,
                FString::Printf("its Poison's darts aren't brought again by a merge that has no Poison: %d at a time "
                                "(expected 3)",
                                Again.Stats.EatCount));
    // 3 from the earlier merge plus 2 new darts gives 5, so repeated Poisons add up one by one.
    const FBwTowerSpec Twice = Merge(GP, P);
    Tally.Check(Twice.Stats.EatCount == 5,
                FString::Printf("and another Poison adds its own: %d at a time (expected 5)", Twice.Stats.EatCount));
    Tally.Check(EatsFirst(Twice) && EatsFirst(GP),
                "eating stays the primary trait of a Gourmand base, however many Poisons are merged in");
}
