/*
 * Measures what each attack modifier changes by running the same small fight twice, once with the
 * training and once without. The Measure functions each build a fresh board, add the tower through
 * AddMeasured and return damage, health, stacks or bonuses, with further results in out
 * parameters. The grouped checks then compare the pair with sums worked out from the spec, or with
 * a ratio where the exact figure depends on timing. AttackModifiers runs the groups in order and
 * adds the Feast and Orbit cases itself. No state passes from one measurement to the next.
 */
#include "Rules/BwGameRules.h"
#include "Rules/BwModifierRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Eaters/BwMouthSlot.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "Text/Text.h"

#include <algorithm>
#include <initializer_list>

namespace BwSimModifierCasesPrivate
{
// With bOn false the training is empty, so plain and modified runs go through the same calls and
// differ in nothing but the modifier.
FBwTraining TrainingWith(const bool bOn, const EBwAttackModifier Modifier)
{
    FBwTraining Training;
    if (bOn)
    {
        Training.AttackModifiers.push_back(Modifier);
    }
    return Training;
}

// The measured tower: the spec with the training (or none) and its Cost invested.
int32 AddMeasured(FBwSimTestBoard& Board, const FBwTowerSpec& Spec, const FVector& Location, const bool bOn,
                  const EBwAttackModifier Modifier)
{
    return Board.Sim.AddTower(Spec, Location, 0, TrainingWith(bOn, Modifier), Spec.Cost);
}

// MaxHealth must be the health the enemy was spawned with. Near 1000000 a float moves in steps of
// 0.0625, so small hits are rounded slightly, which the tolerances of 0.5 in the callers leave
// room for.
float Taken(const FBwSimTestBoard& Board, const int32 EnemyId, const float MaxHealth)
{
    return MaxHealth - Board.HealthOf(EnemyId);
}

// Leaves the spec's stats at their defaults, so the caller has to set each one its case depends
// on.
FBwTowerSpec MakeOneTraitSpec(const char* const Name, const EBwTrait Trait)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString(Name);
    Spec.Delivery = EBwDelivery::None;
    Spec.Traits.push_back({Trait, EBwTraitTier::Primary, {}});
    return Spec;
}

// Gives -1 for a missing entry, so the failure message can be printed even when the size check is
// what failed.
float ValueAt(const TArray<float>& Values, const size_t Index)
{
    return Index < Values.size() ? Values[Index] : -1.0f;
}

// Covers the two ways a modifier finds its tower. Focus Fire needs Crit as the leading trait, so
// it is refused when Splash comes first. Cold Stacks needs Slow anywhere among the traits, at full
// strength when Slow leads and at less than 1 when it comes second.
void TrainingsAct(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const FBwTowerSpec A = BwMakeTestSpec({EBwTrait::Crit});
    const FBwTowerSpec B = BwMakeTestSpec({EBwTrait::Splash, EBwTrait::Crit});
    const FBwTowerSpec C = BwMakeTestSpec({EBwTrait::Crit, EBwTrait::Slow});
    const FBwTowerSpec D = BwMakeTestSpec({EBwTrait::Slow});
    const FBwTraining Empty;
    const FBwTraining Focus = TrainingWith(true, EBwAttackModifier::FocusFire);
    const FBwTraining Cold = TrainingWith(true, EBwAttackModifier::ColdStacks);
    Tally.Check(Focus.HasAttackModifier(A, EBwAttackModifier::FocusFire) &&
                    !Focus.HasAttackModifier(B, EBwAttackModifier::FocusFire) &&
                    !Empty.HasAttackModifier(A, EBwAttackModifier::FocusFire),
                "a delivery modifier acts on the tower of its kind that leads, not on one another leads, and not "
                "unbought");
    Tally.Check(Cold.HasAttackModifier(C, EBwAttackModifier::ColdStacks) &&
                    !Cold.HasAttackModifier(A, EBwAttackModifier::ColdStacks) &&
                    Cold.GetAttackModifierStrength(C, EBwAttackModifier::ColdStacks, Board.Rules.Get()) < 1.0f &&
                    Cold.GetAttackModifierStrength(D, EBwAttackModifier::ColdStacks, Board.Rules.Get()) == 1.0f,
                "an effect modifier acts on any tower with the trait it rides on, at that trait's tier share");
}
} // namespace BwSimModifierCasesPrivate

// Fires about a dozen shots at one enemy and returns the damage dealt, with the shot count in
// OutShots. The count comes from the events and not from the interval, so the expected sum does
// not depend on when the first shot falls.
float MeasureFocusFire(const bool bOn, int32& OutShots)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Crit});
    Spec.Stats.Damage = 100.0f;
    Spec.Stats.FireInterval = 0.1f;
    // Far more than the shots fired here, so no crit can disturb the sum.
    Spec.Stats.CritInterval = 100000;
    AddMeasured(Board, Spec, FVector(500.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::FocusFire);
    const int32 Enemy = Board.AddEnemy(1000000.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(1.25f);
    OutShots = Board.Events.Shots;
    return Taken(Board, Enemy, 1000000.0f);
}

// Returns the damage on the target and puts that on the enemy 100 behind it in OutSecond. That
// enemy is well inside the chain's range of 450, so a plain chain is sure to have somewhere to
// jump.
float MeasureOverload(const bool bOn, float& OutSecond)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Chain});
    Spec.Stats.Damage = 100.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.ChainJumps = 4;
    Spec.Stats.ChainRange = 450.0f;
    Spec.Stats.ChainDamageFalloff = 0.8f;
    AddMeasured(Board, Spec, FVector(800.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::Overload);
    const int32 Target = Board.AddEnemy(1000000.0f, 0.0f, 800.0f, 0.0f);
    const int32 Second = Board.AddEnemy(1000000.0f, 0.0f, 700.0f, 0.0f);
    Board.Advance(0.5f);
    OutSecond = Taken(Board, Second, 1000000.0f);
    return Taken(Board, Target, 1000000.0f);
}

// The second enemy stands 200 behind the aim, inside the splash radius of 250, so a plain shell
// hurts both. Returns the aim's damage and puts the other's in OutBehind.
float MeasureClusterShell(const bool bOn, float& OutBehind)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Splash});
    Spec.Stats.Damage = 100.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.SplashRadius = 250.0f;
    AddMeasured(Board, Spec, FVector(3000.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::ClusterShell);
    const int32 Aim = Board.AddEnemy(1000000.0f, 0.0f, 3000.0f, 0.0f);
    const int32 Behind = Board.AddEnemy(1000000.0f, 0.0f, 2800.0f, 0.0f);
    Board.Advance(0.5f);
    OutBehind = Taken(Board, Behind, 1000000.0f);
    return Taken(Board, Aim, 1000000.0f);
}

// Returns the health left, not the damage taken, for the third enemy on the line. The two enemies
// of 30 in front absorb 60 of the 100, so the line ends in the measured one with 40 to spare for
// it.
float MeasureRicochet(const bool bOn)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Pierce});
    Spec.Stats.Range = 1500.0f;
    Spec.Stats.Damage = 100.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.PierceCount = 3;
    Spec.Stats.PierceWidth = 90.0f;
    AddMeasured(Board, Spec, FVector(-100.0f, 0.0f, 0.0f), bOn, EBwAttackModifier::Ricochet);
    Board.AddEnemy(1000.0f, 0.0f, 800.0f, 0.0f);
    const int32 Measured = Board.AddEnemy(1000.0f, 0.0f, 700.0f, 0.0f);
    Board.AddEnemy(30.0f, 0.0f, 600.0f, 0.0f);
    Board.AddEnemy(30.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(0.5f);
    return Board.HealthOf(Measured);
}

// Returns the damage dealt over 2.5 seconds and puts the number of throws in OutThrows. With a
// throw due every 0.5 seconds, a plain tower throws several times in that span.
float MeasureOrbit(const bool bOn, int32& OutThrows)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Boomerang});
    Spec.Stats.Range = 1000.0f;
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 0.5f;
    // Without bleed, the damage is a whole number of hits of 10 and so tells how often the
    // boomerang struck.
    Spec.Stats.BleedPerMetre = 0.0f;
    Spec.Stats.BleedSeconds = 4.0f;
    Spec.Stats.ThrowHits = 1;
    Spec.Stats.ThrowWidth = 500.0f;
    AddMeasured(Board, Spec, FVector::ZeroVector, bOn, EBwAttackModifier::Orbit);
    const int32 Enemy = Board.AddEnemy(1000000.0f, 0.0f, 800.0f, 0.0f);
    Board.Advance(2.5f);
    OutThrows = Board.Events.Boomerangs;
    return Taken(Board, Enemy, 1000000.0f);
}

// Returns the enemy's speed factor, or -1 if it is gone. The slow lasts 3 seconds and the run 2.2,
// so none wears off, while a shot every 0.1 seconds gives ample time to reach full stacks.
float MeasureColdStacks(const bool bOn)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Slow});
    Spec.Stats.Damage = 1.0f;
    Spec.Stats.FireInterval = 0.1f;
    Spec.Stats.SlowMultiplier = 0.9f;
    Spec.Stats.SlowDuration = 3.0f;
    AddMeasured(Board, Spec, FVector(500.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::ColdStacks);
    const int32 Enemy = Board.AddEnemy(1000000.0f, 0.0f, 500.0f, 0.0f);
    Board.Advance(2.2f);
    const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Enemy);
    return Record ? Record->SlowMultiplier : -1.0f;
}

// Appends the aura bonus of four shooters, in the order they were added. They stand 600 to about
// 620 from the aura, within its range of 800, so any difference between them comes from the gold
// invested and not from distance. The board is never advanced, as the bonus can be asked for
// directly.
void MeasureOvercharge(const bool bOn, TArray<float>& OutBonuses)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Aura = BwMakeTestSpec({EBwTrait::Aura});
    Aura.Delivery = EBwDelivery::Pulse;
    Aura.Stats.FireRateBonus = 0.3f;
    Aura.Stats.Range = 800.0f;
    AddMeasured(Board, Aura, FVector(2000.0f, -300.0f, 0.0f), bOn, EBwAttackModifier::Overcharge);
    const FBwTowerSpec Shooter = BwMakeTestSpec({EBwTrait::ArmorPierce});
    TArray<int32> Towers;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // Invests 100, 200, 300 and 400, so the towers can be ranked by cost without a tie.
        Towers.push_back(Board.Sim.AddTower(Shooter, FVector(2000.0f + 50.0f * Index, 300.0f, 0.0f), 0, FBwTraining(),
                                            100 * (Index + 1)));
    }
    for (const int32 Id : Towers)
    {
        const FBwSimTower* const Tower = Board.Sim.FindTower(Id);
        OutBonuses.push_back(Tower ? Board.Sim.GetAuraBonus(*Tower) : -1.0f);
    }
}

// Kills a burning enemy and reports the burn stacks on one 100 away and one 900 away. A missing
// enemy gives -1, which keeps it apart from an enemy with no stacks.
void MeasureWildfire(const bool bOn, int32& OutNeighbour, int32& OutFar)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Burn});
    // The nearest enemy is 200 away, so the tower cannot fire and the burns applied by hand are
    // the only ones on the board.
    Spec.Stats.Range = 1.0f;
    const int32 Tower = AddMeasured(Board, Spec, FVector(1000.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::Wildfire);
    const int32 Dying = Board.AddEnemy(1000.0f, 0.0f, 1000.0f, 0.0f);
    const int32 Neighbour = Board.AddEnemy(1000000.0f, 0.0f, 1100.0f, 0.0f);
    const int32 Far = Board.AddEnemy(1000000.0f, 0.0f, 1900.0f, 0.0f);
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // The burn and the killing hit below both carry the id of the tower that holds the
        // training, so the modifier can be traced back to it.
        Board.Sim.ApplyBurn(Dying, 10.0f, 10.0f, 8, 0.0f, Tower, 1, false, false);
    }
    Board.Sim.ApplyDamage(Dying, 1000000.0f, EBwDamageKind::Hit, Tower, false);
    // One step is enough to carry the death through before the stacks are read, and short enough
    // that little else changes.
    Board.Advance(FBwSimTestBoard::StepSeconds);
    const FBwSimEnemy* const Near = Board.Sim.FindEnemy(Neighbour);
    const FBwSimEnemy* const Away = Board.Sim.FindEnemy(Far);
    OutNeighbour = Near ? Near->Burn.Stacks : -1;
    OutFar = Away ? Away->Burn.Stacks : -1;
}

// Divides the health lost in the ninth second by that lost in the first, so the poison's own
// strength cancels out and only its growth is left.
float MeasureFestering(const bool bOn)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Poison});
    // Keeps the tower from reaching the enemy 200 away, since a shot would add damage and fresh
    // poison to the measured seconds.
    Spec.Stats.Range = 1.0f;
    const int32 Tower = AddMeasured(Board, Spec, FVector(500.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::Festering);
    const int32 Enemy = Board.AddEnemy(10000.0f, 0.0f, 500.0f, 0.0f);
    Board.Sim.ApplyPoison(Enemy, 10.0f, 30.0f, 5, 0.0f, Tower, 1);
    Board.Advance(1.0f);
    const float H1 = Board.HealthOf(Enemy);
    Board.Advance(7.0f);
    const float H8 = Board.HealthOf(Enemy);
    Board.Advance(1.0f);
    const float H9 = Board.HealthOf(Enemy);
    // An enemy that lost nothing in the first second gives -1, which avoids a division by zero and
    // fails both checks.
    return H1 >= 10000.0f ? -1.0f : (H8 - H9) / (10000.0f - H1);
}

// Both results are totals since the start, taken 1 second and 3.5 seconds after the first shot.
// They include the shot itself and the ticking of the burns laid on beforehand, so the checks use
// limits and not exact sums.
void MeasureTimeFuse(const bool bOn, float& OutFirst, float& OutSecond)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Detonate});
    Spec.Stats.Damage = 5.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.DetonateBonus = 0.2f;
    Spec.Stats.GooSeconds = 4.0f;
    AddMeasured(Board, Spec, FVector(500.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::TimeFuse);
    const int32 Enemy = Board.AddEnemy(100000.0f, 0.0f, 500.0f, 0.0f);
    for (int32 Index = 0; Index < 2; ++Index)
    {
        Board.Sim.ApplyBurn(Enemy, 10.0f, 20.0f, 5, 0.0f, 0, 1, true, false);
    }
    // Waiting for the shot event ties the two readings to the shot itself, whatever the delay
    // before it. The limit of 120 steps ends the loop if the tower never fires.
    for (int32 Step = 0; Step < 120 && Board.Events.Shots == 0; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
    }
    Board.Advance(1.0f);
    OutFirst = Taken(Board, Enemy, 100000.0f);
    Board.Advance(2.5f);
    OutSecond = Taken(Board, Enemy, 100000.0f);
}

// Adds up the damage on both enemies, so the result does not depend on which of them the summon
// runs into.
float MeasureMartyrs(const bool bOn)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = MakeOneTraitSpec("Test summoner", EBwTrait::Summon);
    Spec.Stats.Range = 800.0f;
    Spec.Stats.SummonHealth = 50.0f;
    // Only one summon may be out at a time, which keeps the clashes of the plain and the trained
    // run comparable.
    Spec.Stats.SummonMaxCount = 1;
    Spec.Stats.SummonInterval = 1.0f;
    Spec.Stats.SummonSpeed = 1000.0f;
    AddMeasured(Board, Spec, FVector(600.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::Martyrs);
    const int32 A = Board.AddEnemy(100000.0f, 0.0f, 600.0f, 0.0f);
    const int32 B = Board.AddEnemy(100000.0f, 0.0f, 700.0f, 0.0f);
    Board.Advance(3.5f);
    return 200000.0f - Board.HealthOf(A) - Board.HealthOf(B);
}

// Counts the filled mouth slots after 0.2 seconds. Six enemies are in reach, more than the four
// expected at most, so the slots and not the supply set the limit. Eating takes 4 seconds, so no
// slot has emptied by then.
int32 MeasureFeast(const bool bOn)
{
    using namespace BwSimModifierCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = MakeOneTraitSpec("Test gourmand", EBwTrait::Eat);
    Spec.Stats.EatCount = 2;
    Spec.Stats.Range = 800.0f;
    Spec.Stats.EatSeconds = 4.0f;
    Spec.Stats.EatDamagePerSecond = 10.0f;
    Spec.Stats.EatsPerLife = 12;
    const int32 Tower = AddMeasured(Board, Spec, FVector(500.0f, 200.0f, 0.0f), bOn, EBwAttackModifier::Feast);
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Board.AddEnemy(1000.0f, 0.0f, 450.0f + 20.0f * Index, 0.0f);
    }
    Board.Advance(0.2f);
    const FBwSimTower* const Record = Board.Sim.FindTower(Tower);
    // A slot with enemy id 0 is an empty one and is not counted.
    return Record ? static_cast<int32>(std::count_if(Record->Mouth.begin(), Record->Mouth.end(),
                                                     [](const FBwMouthSlot& Slot) { return Slot.EnemyId != 0; }))
                  : 0;
}

namespace BwSimModifierCasesPrivate
{
// Compares the modifiers that change how an attack is delivered, each against a plain run on the
// same setup.
void DeliveryModifiers(FBwSelfTestTally& Tally)
{
    int32 PlainShots = 0;
    int32 Shots = 0;
    const float Plain = MeasureFocusFire(false, PlainShots);
    const float Focused = MeasureFocusFire(true, Shots);
    float Expected = 0.0f;
    for (int32 Shot = 0; Shot < Shots; ++Shot)
    {
        // Each further shot adds 10 up to a bonus of 80: 100, 110 and so on to 180 at the ninth,
        // then 180 each time. Twelve shots would make 1260 + 3 * 180 = 1800 against a plain 1200.
        Expected += 100.0f + 10.0f * static_cast<float>(std::min(Shot, 8));
    }
    // More than 8 shots are required so that the run gets as far as the highest bonus. Equal
    // counts show that the gain comes from the damage and not from faster fire.
    Tally.Check(PlainShots > 8 && PlainShots == Shots && BwNear(Plain, 100.0f * PlainShots, 0.5) &&
                    BwNear(Focused, Expected, 0.5),
                FString::Printf("Focus Fire: %d shots in a row dealt %.1f (expected %.1f), plain %.1f", Shots, Focused,
                                Expected, Plain));

    float PlainSecond = 0.0f;
    float Second = 0.0f;
    const float PlainTarget = MeasureOverload(false, PlainSecond);
    const float Target = MeasureOverload(true, Second);
    // The target takes the hit and all four jumps at once: 100 + 80 + 64 + 51.2 + 40.96 = 336.16.
    // The enemy that took 80 from the plain chain must then take nothing.
    Tally.Check(BwNear(PlainTarget, 100.0, 0.5) && BwNear(PlainSecond, 80.0, 0.5) && BwNear(Target, 336.16, 0.5) &&
                    Second < 0.01f,
                FString::Printf("Overload: the target takes %.1f in one hit (expected 336.2; plain %.1f) and the enemy "
                                "a jump would have reached %.1f (plain %.1f)",
                                Target, PlainTarget, Second, PlainSecond));

    float PlainBehind = 0.0f;
    float Behind = 0.0f;
    const float PlainAim = MeasureClusterShell(false, PlainBehind);
    const float Aim = MeasureClusterShell(true, Behind);
    // The plain damage must be positive on both enemies, or the zero behind the aim would prove
    // nothing.
    Tally.Check(PlainAim > 99.0f && PlainBehind > 0.0f && BwNear(Aim, PlainAim * 0.25f, 0.5) && Behind < 0.01f,
                FString::Printf("Cluster Shell: the aim takes %.1f of the plain %.1f (a quarter), the enemy 200 behind "
                                "it %.1f (plain %.1f)",
                                Aim, PlainAim, Behind, PlainBehind));

    const float PlainLeft = MeasureRicochet(false);
    const float Left = MeasureRicochet(true);
    // The plain line leaves 1000 - 40 = 960. Ricochet takes another 50, half of the full 100 and
    // not of the 40 that was left.
    Tally.Check(BwNear(PlainLeft, 960.0, 0.5) && BwNear(Left, 910.0, 0.5),
                FString::Printf("Ricochet: the enemy the slug stopped in has %.1f left (expected 910: 960 and half the "
                                "damage back; plain %.1f)",
                                Left, PlainLeft));
}

// Compares the modifiers that change a lasting effect or a summon. Where the outcome hangs on
// ticks or on movement, the limits are ranges around the expected factor.
void EffectModifiers(FBwSelfTestTally& Tally)
{
    const float PlainSlow = MeasureColdStacks(false);
    const float Slow = MeasureColdStacks(true);
    // A single slow takes a tenth off the speed; fully stacked it takes a quarter, hence 0.9
    // against 0.75.
    Tally.Check(
        BwNear(PlainSlow, 0.9, 0.005) && BwNear(Slow, 0.75, 0.005),
        FString::Printf("Cold Stacks: four stacks slow to x%.3f (expected 0.75; plain x%.3f)", Slow, PlainSlow));

    TArray<float> PlainAura;
    TArray<float> Aura;
    MeasureOvercharge(false, PlainAura);
    MeasureOvercharge(true, Aura);
    // Plain, the cheapest and the dearest tower both get 0.3. With Overcharge the cheapest gets
    // nothing and the other three get twice that, 0.6.
    Tally.Check(PlainAura.size() == 4 && Aura.size() == 4 && BwNear(PlainAura[0], 0.3, 0.001) &&
                    BwNear(PlainAura[3], 0.3, 0.001) && BwNear(Aura[0], 0.0, 0.001) && BwNear(Aura[1], 0.6, 0.001) &&
                    BwNear(Aura[2], 0.6, 0.001) && BwNear(Aura[3], 0.6, 0.001),
                FString::Printf("Overcharge: the four towers (100 to 400 gold) get %.2f/%.2f/%.2f/%.2f of the aura "
                                "(expected 0/0.6/0.6/0.6; plain %.2f/%.2f/%.2f/%.2f)",
                                ValueAt(Aura, 0), ValueAt(Aura, 1), ValueAt(Aura, 2), ValueAt(Aura, 3),
                                ValueAt(PlainAura, 0), ValueAt(PlainAura, 1), ValueAt(PlainAura, 2),
                                ValueAt(PlainAura, 3)));

    int32 PlainNeighbour = 0;
    int32 PlainFar = 0;
    int32 Neighbour = 0;
    int32 Far = 0;
    MeasureWildfire(false, PlainNeighbour, PlainFar);
    MeasureWildfire(true, Neighbour, Far);
    // Half of the 4 stacks pass to the neighbour. The plain run must give exactly 0, so a missing
    // neighbour, reported as -1, fails too.
    Tally.Check(PlainNeighbour == 0 && Neighbour == 2 && Far == 0,
                FString::Printf("Wildfire: the neighbour of a dying 4-stack burn has %d stacks (expected 2; plain %d), "
                                "one 9 m away %d",
                                Neighbour, PlainNeighbour, Far));

    const float PlainRatio = MeasureFestering(false);
    const float Ratio = MeasureFestering(true);
    Tally.Check(BwNear(PlainRatio, 1.0, 0.02) && Ratio > 1.7f && Ratio < 2.1f,
                FString::Printf("Festering: the ninth second of a poison hits %.2f times the first (expected near 1.9; "
                                "plain %.2f)",
                                Ratio, PlainRatio));

    float PlainFirst = 0.0f;
    float PlainSecond = 0.0f;
    float First = 0.0f;
    float Second = 0.0f;
    MeasureTimeFuse(false, PlainFirst, PlainSecond);
    MeasureTimeFuse(true, First, Second);
    // After one second the plain burst is already in, above 300, while the trained run shows less
    // than 60 from the shot and the burns. By the second reading the delayed burst has landed and
    // must beat the plain total by more than 5 percent, so the wait has to pay off.
    Tally.Check(
        PlainFirst > 300.0f && First < 60.0f && Second > 300.0f && Second > 1.05f * PlainSecond,
        FString::Printf("Time Fuse: a second after the shot it has dealt %.1f (a plain Detonator's burst %.1f), "
                        "and after the fuse %.1f (plain %.1f)",
                        First, PlainFirst, Second, PlainSecond));

    const float PlainClash = MeasureMartyrs(false);
    const float Clash = MeasureMartyrs(true);
    // The plain clash must deal more than 40 first, since a factor of about two would also hold
    // between figures too small to mean anything.
    Tally.Check(PlainClash > 40.0f && Clash > 1.8f * PlainClash && Clash < 2.2f * PlainClash,
                FString::Printf("Martyrs: the first clash dealt %.1f in all (a plain summon's %.1f), about twice",
                                Clash, PlainClash));
}

// Compares two like towers, one with the training and one without. The trained one gives up its 25
// a wave, and its kill multiplier becomes the one set in the rules.
void ProtectionRacket(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Income});
    Spec.Delivery = EBwDelivery::None;
    Spec.Stats.IncomePerWave = 25;
    // With no delay, the income is due at the first call and no waves need to be played.
    Spec.Stats.IncomeDelayWaves = 0;
    Spec.Stats.IncomeLeech = 0.2f;
    const FBwTraining Racket = TrainingWith(true, EBwAttackModifier::ProtectionRacket);
    const int32 A = Board.Sim.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f), 0, FBwTraining(), Spec.Cost);
    const int32 B = Board.Sim.AddTower(Spec, FVector(600.0f, 200.0f, 0.0f), 0, Racket, Spec.Cost);
    const int64 PaidA = Board.Sim.PayTowerIncome(A);
    const int64 PaidB = Board.Sim.PayTowerIncome(B);
    const UBwGameRules* const Rules = Board.Rules.Get();
    const float M1 = BwProtectionRacketKillMultiplier(Spec, Racket, Spec.Stats, Rules);
    bool bPassed = PaidA == 25 && PaidB == 0 && BwNear(M1, Rules->Modifiers.RacketKillMultiplier, 0.001);
    // The same spec without the training must stay at 1, so the multiplier comes from the modifier
    // and not from the tower's own leech.
    bPassed = bPassed && BwNear(BwProtectionRacketKillMultiplier(Spec, FBwTraining(), Spec.Stats, Rules), 1.0, 0.001);
    if (bPassed)
    {
        FBwTowerStats Treasury = Spec.Stats;
        // A gold share marks the stats as a Treasury's, for which the multiplier must stay at 1
        // even with the training.
        Treasury.IncomeGoldShare = 0.1f;
        bPassed = BwNear(BwProtectionRacketKillMultiplier(Spec, Racket, Treasury, Rules), 1.0, 0.001);
    }
    Tally.Check(bPassed, FString::Printf("Protection Racket: a Bank pays %lld a wave (with it, %lld), and its leech "
                                         "counts %.2f times (a Treasury's 1)",
                                         static_cast<long long>(PaidA), static_cast<long long>(PaidB), M1));
}
} // namespace BwSimModifierCasesPrivate

// Starts with the question of which towers a modifier acts on, as the measurements after it rely
// on that. The last two cases are checked here directly: a Feast must fill 4 slots where the plain
// tower fills 2, and an Orbit must replace repeated throws with a single one.
void AttackModifiers(FBwSelfTestTally& Tally)
{
    using namespace BwSimModifierCasesPrivate;
    TrainingsAct(Tally);
    DeliveryModifiers(Tally);
    EffectModifiers(Tally);
    ProtectionRacket(Tally);

    const int32 PlainFeast = MeasureFeast(false);
    const int32 Feast = MeasureFeast(true);
    Tally.Check(PlainFeast == 2 && Feast == 4,
                FString::Printf("Feast: a Gourmand of two slots takes a gulp of %d (plain %d)", Feast, PlainFeast));

    int32 PlainThrows = 0;
    int32 Throws = 0;
    const float PlainOrbit = MeasureOrbit(false, PlainThrows);
    const float Orbit = MeasureOrbit(true, Throws);
    // One throw must deal 30, which is 10 for the throw and 10 for each of two passes. At least 4
    // plain throws show that the tower had time to throw again, so a count of 1 is the modifier's
    // doing.
    Tally.Check(PlainThrows >= 4 && PlainOrbit > 0.0f && Throws == 1 && BwNear(Orbit, 30.0, 0.5),
                FString::Printf("Orbit: %d throw in 2.5 s (plain %d), the target hit for %.1f (expected 30: the throw "
                                "and two passes)",
                                Throws, PlainThrows, Orbit));
}
