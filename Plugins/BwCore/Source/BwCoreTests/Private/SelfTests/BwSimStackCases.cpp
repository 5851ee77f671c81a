/*
 * Checks two rules about stacks and pulses, and that the texts on a tower's card agree with the
 * simulation. The first case compares the aura a neighbour receives with the crit pulse switched
 * on and off. The second plays poison and burn towers, reads the stacks the enemies really hold,
 * and then looks for the same numbers in the trait descriptions and key stats. Simulation and
 * texts are given the same rules object, so a rule changed halfway applies to whatever is read
 * after it.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "TowerNumbers/BwTowerNumberRows.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>

namespace BwSimStackCasesPrivate
{
// The value of the first row with this label, or -1 if there is none. A renamed label therefore
// shows up as a failed number, so the labels used here must follow those of the card.
float RowValue(const TArray<FBwTowerNumberRow>& Rows, const char* const Label)
{
    const auto Found =
        std::find_if(Rows.begin(), Rows.end(), [Label](const FBwTowerNumberRow& Row) { return Row.Label == Label; });
    return Found == Rows.end() ? -1.0f : Found->Value;
}

// Whether the words contain the text, ignoring case. It matches anywhere, so searching for "28"
// also finds it inside a longer number; the checks that forbid 28 rely on that strictness.
bool Says(const FString& Words, const char* const Text)
{
    return Words.Contains(Text, ESearchCase::IgnoreCase);
}

} // namespace BwSimStackCasesPrivate

// Runs the same board twice, with the switch on and off. The aura is read from a second tower
// standing 100 away, so the check covers what a neighbour gets and not what the shooter claims to
// give.
void ShooterCritPulsesAura(FBwSelfTestTally& Tally)
{
    for (const bool bOn : {true, false})
    {
        FBwSimTestBoard Board;
        Board.Rules->CritVariants.bShotPulsesAura = bOn;
        FBwTowerSpec Aura = BwMakeTestSpec({EBwTrait::Aura, EBwTrait::Crit});
        Aura.Stats.FireRateBonus = 0.3f;
        Aura.Stats.Damage = 1.0f;
        Aura.Stats.FireInterval = 0.5f;
        Aura.Stats.CritInterval = 1;
        Aura.Stats.CritMultiplier = 2.0f;
        const int32 A = Board.AddTower(Aura, FVector(2000.0f, 200.0f, 0.0f));
        const int32 T = Board.AddTestTower(2100.0f, 1.0f, 1.0f, 800.0f);
        FBwEnemyStats Stats;
        // Enough health to outlive the three seconds of fire, so the shooter never runs out of a
        // target.
        Stats.MaxHealth = 1000000000.0f;
        Stats.Speed = 0.0f;
        Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 2000.0f, Board.EnemyCount++, nullptr, 0);
        // Finds the tower anew on each call, so no pointer is kept while the board advances. -1
        // marks a missing tower and can't pass for a bonus.
        const auto Bonus = [&Board, T]
        {
            const FBwSimTower* const Tower = Board.Sim.FindTower(T);
            return Tower ? Board.Sim.GetAuraBonus(*Tower) : -1.0f;
        };
        // Read before the first step, this is the aura without any shot fired, and it must be 0.3
        // in both runs.
        const float First = Bonus();
        float Peak = First;
        for (int32 Step = 0; Step < 180; ++Step)
        {
            Board.Advance(FBwSimTestBoard::StepSeconds);
            // A pulse is temporary, so the highest reading is kept step by step. A single reading
            // at the end could fall between two pulses.
            Peak = std::max(Peak, Bonus());
        }
        const FBwSimTower* const Shooter = Board.Sim.FindTower(A);
        // Compared with 0 and not with the present time, so a pulse that has already ended still
        // counts.
        const bool bPulsed = Shooter && Shooter->AuraPulseUntil > 0.0;
        // A pulse doubles the aura, 0.3 to 0.6; with the switch off it must stay at 0.3
        // throughout.
        const float Expected = bOn ? 0.6f : 0.3f;
        Tally.Check(BwNear(First, 0.3, 0.001) && bPulsed == bOn && BwNear(Peak, Expected, 0.001),
                    FString::Printf(
                        "a shooter with Aura and Crit, the switch %s: the aura it gives is +%.0f%%, peaking "
                        "at +%.0f%% over 3 s (expected +%.0f%%), pulsed: %s",
                        bOn ? "on" : "off", First * 100.0f, Peak * 100.0f, Expected * 100.0f, bPulsed ? "yes" : "no"));
    }
}

// The stacks an enemy holds have to be the stacks the card speaks of. The first board covers Tamed
// scaling, the second a hit that brings more stacks than the maximum allows.
void StacksAsHeld(FBwSelfTestTally& Tally)
{
    using namespace BwSimStackCasesPrivate;
    FBwSimTestBoard First;
    First.Rules->Tamed.bOn = true;
    const int32 E = First.AddEnemy(1000000.0f, 0.0f, 500.0f, 0.0f);
    FBwTowerSpec Poisoner = BwMakeTestSpec({EBwTrait::Poison});
    Poisoner.Stats.Range = 1000.0f;
    Poisoner.Stats.Damage = 1.0f;
    // Five seconds at one shot per 0.2 is about 25 hits, ample for 10 stacks, and with a duration
    // of 20 none expires meanwhile.
    Poisoner.Stats.FireInterval = 0.2f;
    Poisoner.Stats.PoisonDamagePerSecond = 1.0f;
    Poisoner.Stats.PoisonDuration = 20.0f;
    Poisoner.Stats.PoisonMaxStacks = 28;
    Poisoner.Stats.PoisonSpreadRadius = 0.0f;
    const int32 Shooter = First.AddTower(Poisoner, FVector(500.0f, 200.0f, 0.0f));
    First.Advance(5.0f);
    const FBwSimTower* const Record = First.Sim.FindTower(Shooter);
    // The stats as the placed tower has them under the rules, not the raw spec, are what the texts
    // describe.
    const FBwTowerStats Stats = Record ? Record->GetStats(First.Rules.Get()) : Poisoner.Stats;
    const FString Short = BwDescribeTraitShort(EBwTrait::Poison, Stats, First.Rules.Get());
    const FString Long = BwDescribeTrait(EBwTrait::Poison, Stats, First.Rules.Get());
    const TArray<FBwTowerNumberRow> Rows = BwTowerNumberRows(Poisoner, Stats, 1.0f, First.Rules.Get());
    const FBwSimEnemy* const Enemy = First.Sim.FindEnemy(E);
    const int32 Stacks = Enemy ? Enemy->Poison.Stacks : -1;
    const float Each = Enemy ? Enemy->Poison.DamagePerSecond : -1.0f;
    // Fewer stacks, each stronger, with the total unchanged: 28 stacks of 1 a second become 10 of
    // 2.8, still 28 a second.
    Tally.Check(Stacks == 10 && BwNear(Each, 2.8, 0.001),
                FString::Printf("a 28-stack poison under Tamed scaling holds %d stacks of %.2f a second (10 of 2.8)",
                                Stacks, Each));
    const float MaxStacks = RowValue(Rows, "Max stacks");
    const float AStack = RowValue(Rows, "Poison a stack");
    const float AtMax = RowValue(Rows, "Poison at max stacks");
    // Both texts must name the held numbers and must not mention 28 at all. The total of 28 is
    // expected in the key stats row alone.
    Tally.Check(Says(Short, "2.8/s x 10 stacks") && Says(Long, "(max 10)") && !Says(Short, "28") && !Says(Long, "28") &&
                    BwNear(MaxStacks, 10.0, 0.001) && BwNear(AStack, 2.8, 0.001) && BwNear(AtMax, 28.0, 0.01),
                FString::Printf("and its card says so: \"%s\" / \"%s\"; key stats %.0f stacks of %.1f, %.1f at max (10 "
                                "of 2.8, 28)",
                                *Short, *Long, MaxStacks, AStack, AtMax));
    // Affects the board's shared rules, so it comes after all readings under Tamed scaling. From
    // here on just the text is asked for, made from the raw spec.
    First.Rules->Tamed.bOn = false;
    const FString Untamed = BwDescribeTraitShort(EBwTrait::Poison, Poisoner.Stats, First.Rules.Get());
    Tally.Check(Says(Untamed, "1/s x 28 stacks"),
                FString::Printf("without Tamed scaling it holds 28 and says so: \"%s\"", *Untamed));

    // Two towers 2500 apart, each with a range of 1000 and an enemy at its own spot, so burn and
    // poison can't mix.
    FBwSimTestBoard Second;
    const int32 E1 = Second.AddEnemy(1000000.0f, 0.0f, 500.0f, 0.0f);
    const int32 E2 = Second.AddEnemy(1000000.0f, 0.0f, 3000.0f, 0.0f);
    FBwTowerSpec Burner = BwMakeTestSpec({EBwTrait::Burn});
    Burner.Stats.Range = 1000.0f;
    Burner.Stats.Damage = 1.0f;
    Burner.Stats.FireInterval = 10.0f;
    Burner.Stats.BurnDamagePerSecond = 0.001f;
    Burner.Stats.BurnDuration = 20.0f;
    Burner.Stats.BurnMaxStacks = 10;
    // 28 stacks in one hit against a maximum of 10. With 10 seconds between shots, the half second
    // played leaves no time for a second one, so the stacks found come from a single hit.
    Burner.Stats.BurnStacksPerHit = 28;
    FBwTowerSpec Stacker = BwMakeTestSpec({EBwTrait::Poison});
    Stacker.Stats.Range = 1000.0f;
    Stacker.Stats.Damage = 1.0f;
    Stacker.Stats.FireInterval = 10.0f;
    Stacker.Stats.PoisonDamagePerSecond = 0.001f;
    Stacker.Stats.PoisonDuration = 20.0f;
    Stacker.Stats.PoisonMaxStacks = 10;
    Stacker.Stats.PoisonStacksPerHit = 28;
    Stacker.Stats.PoisonSpreadRadius = 0.0f;
    Second.AddTower(Burner, FVector(500.0f, 200.0f, 0.0f));
    Second.AddTower(Stacker, FVector(3000.0f, 200.0f, 0.0f));
    Second.Advance(0.5f);
    const FBwSimEnemy* const Burnt = Second.Sim.FindEnemy(E1);
    const FBwSimEnemy* const Poisoned = Second.Sim.FindEnemy(E2);
    const int32 BurnStacks = Burnt ? Burnt->Burn.Stacks : -1;
    const int32 PoisonStacks = Poisoned ? Poisoned->Poison.Stacks : -1;
    Tally.Check(BurnStacks == 10 && PoisonStacks == 10,
                FString::Printf("a hit of 28 stacks leaves %d burn and %d poison stacks under a max of 10 (10 each)",
                                BurnStacks, PoisonStacks));
    const UBwGameRules* const Rules = Second.Rules.Get();
    const FString W1 = BwDescribeTrait(EBwTrait::Burn, Burner.Stats, Rules);
    const FString W2 = BwDescribeTrait(EBwTrait::Poison, Stacker.Stats, Rules);
    const FString W3 = BwDescribeTraitShort(EBwTrait::Burn, Burner.Stats, Rules);
    // The words must give the smaller of the two numbers, min(28, 10) = 10, as what a hit does.
    Tally.Check(
        Says(W1, "10 stacks per hit (max 10)") && Says(W2, "10 stacks per hit (max 10)") && Says(W3, "10 a hit") &&
            !Says(W1, "28") && !Says(W2, "28") && !Says(W3, "28"),
        FString::Printf("and the words say the 10 a hit does, not the 28: \"%s\" / \"%s\" / \"%s\"", *W1, *W2, *W3));
    // The opposite side of the limit: min(3, 10) = 3, so a hit below the maximum keeps its own
    // number. Only the text is checked, without playing the board again.
    Burner.Stats.BurnStacksPerHit = 3;
    Tally.Check(Says(BwDescribeTrait(EBwTrait::Burn, Burner.Stats, Rules), "3 stacks per hit (max 10)"),
                "a hit of 3 under a max of 10 still says 3");
}
