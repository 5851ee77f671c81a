/*
 * Checks how poison lands, spreads, stacks and strengthens other effects, by placing enemies at
 * chosen distances and reading their stacks or health after a fixed time. MeasureContagion and
 * MeasurePoisonDarts each run one fresh board and hand back raw numbers; PoisonContagion and
 * PoisonDarts call them with different settings and compare the runs. PoisonSpread sets up its own
 * towers, while Poisoned uses none and calls the simulation's effect functions directly.
 */
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Text/Text.h"
#include "TowerNumbers/BwStatusCurve.h"

namespace BwSimPoisonCasesPrivate
{
// "Test poison": one primary Poison trait and the numbers given, the rest the defaults.
FBwTowerSpec MakePoisonSpec(const TFunction<void(FBwTowerStats&)>& SetStats)
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Test poison");
    Spec.Traits.push_back({EBwTrait::Poison, EBwTraitTier::Primary, {}});
    SetStats(Spec.Stats);
    return Spec;
}

// 0 means alive but not poisoned and -1 means the enemy is gone, so a check for 0 stacks cannot
// pass on an enemy that has vanished.
int32 StacksOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Poison.Stacks : -1;
}

// Three healths of a run, or -1 for each when it read fewer.
float HealthAt(const TArray<float>& Healths, const size_t Index)
{
    // Lets the failure message be put together even when a run gave fewer readings, where plain
    // indexing would run past the end.
    return Healths.size() == 3 ? Healths[Index] : -1.0f;
}
} // namespace BwSimPoisonCasesPrivate

// The three enemies stand 150 apart and the spread radius is 200. The shot at the one at 700 can
// reach the one at 550 but not the one at 400, which is 300 away, so the last can only be poisoned
// by the middle one passing it on.
void MeasureContagion(const float PoisonContagion, const float Seconds, int32& OutFarStacks, int32& OutTotalStacks)
{
    using namespace BwSimPoisonCasesPrivate;
    FBwSimTestBoard Board;
    const FBwTowerSpec Spec = MakePoisonSpec(
        [PoisonContagion](FBwTowerStats& Stats)
        {
            Stats.Range = 800.0f;
            Stats.Damage = 1.0f;
            // With 100 seconds between attacks a run sees one shot, so any stacks beyond what that
            // shot spreads come from contagion.
            Stats.FireInterval = 100.0f;
            Stats.PoisonDamagePerSecond = 5.0f;
            // Longer than any run, so no stack runs out before it is counted.
            Stats.PoisonDuration = 20.0f;
            Stats.PoisonMaxStacks = 4;
            Stats.PoisonEffectAmpPerStack = 0.1f;
            Stats.PoisonSpreadRadius = 200.0f;
            Stats.PoisonContagion = PoisonContagion;
        });
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    TArray<int32> Enemies;
    // Listed furthest along first. The order matters, because the far enemy is picked out below as
    // entry 2.
    for (const float At : {700.0f, 550.0f, 400.0f})
    {
        Enemies.push_back(Board.AddEnemy(100000.0f, 0.0f, At, 0.0f));
    }
    Board.Advance(Seconds);
    OutTotalStacks = 0;
    for (const int32 Id : Enemies)
    {
        // An enemy that is gone reads -1 and is counted as 0 here, so it does not lower the total.
        // OutFarStacks keeps the -1.
        OutTotalStacks += std::max(StacksOf(Board, Id), 0);
    }
    OutFarStacks = StacksOf(Board, Enemies[2]);
}

// Fires one attack of three darts at three enemies and adds their healths to OutHealths, furthest
// along first. The array must come in empty, because the readers accept exactly three entries.
void MeasurePoisonDarts(const EBwTraitTier PoisonTier, TArray<float>& OutHealths)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::ArmorPierce, EBwTrait::Poison});
    // Index 1 is Poison because of the order of the list above; ArmorPierce stays in front of it,
    // so only the tier of the poison changes between runs.
    Spec.Traits[1].Tier = PoisonTier;
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.ShotCount = 3;
    // With no damage over time, whatever health is missing was taken by the darts themselves.
    Spec.Stats.PoisonDamagePerSecond = 0.0f;
    Spec.Stats.PoisonDuration = 10.0f;
    Spec.Stats.PoisonMaxStacks = 4;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    TArray<int32> Enemies;
    for (const float At : {800.0f, 600.0f, 400.0f})
    {
        Enemies.push_back(Board.AddEnemy(1000.0f, 0.0f, At, 0.0f));
    }
    Board.Advance(0.5f);
    for (const int32 Id : Enemies)
    {
        OutHealths.push_back(Board.HealthOf(Id));
    }
}

void PoisonSpread(FBwSelfTestTally& Tally)
{
    using namespace BwSimPoisonCasesPrivate;
    {
        FBwSimTestBoard Board;
        Board.AddTower(MakePoisonSpec(
                           [](FBwTowerStats& Stats)
                           {
                               Stats.Range = 800.0f;
                               Stats.Damage = 1.0f;
                               Stats.FireInterval = 10.0f;
                               Stats.PoisonDamagePerSecond = 5.0f;
                               Stats.PoisonDuration = 10.0f;
                               Stats.PoisonMaxStacks = 4;
                               Stats.PoisonEffectAmpPerStack = 0.1f;
                               Stats.PoisonSpreadRadius = 200.0f;
                           }),
                       FVector(500.0f, 200.0f, 0.0f));
        const int32 Target = Board.AddEnemy(100000.0f, 0.0f, 700.0f, 0.0f);
        const int32 Near = Board.AddEnemy(100000.0f, 0.0f, 550.0f, 0.0f);
        const int32 Far = Board.AddEnemy(100000.0f, 0.0f, 300.0f, 0.0f);
        // Half a second is too short for a second shot, due after 10 seconds, and for contagion,
        // whose first chance is expected after a full second. What is counted is the spread of one
        // shot.
        Board.Advance(0.5f);
        Tally.Check(StacksOf(Board, Target) == 1 && StacksOf(Board, Near) == 1 && StacksOf(Board, Far) == 0,
                    FString::Printf("one shot poisons its target (%d stack), the enemy 150 from it (%d) and not the "
                                    "one 400 from it (%d)",
                                    StacksOf(Board, Target), StacksOf(Board, Near), StacksOf(Board, Far)));
    }
    FBwSimTestBoard Board;
    Board.AddTower(MakePoisonSpec(
                       [](FBwTowerStats& Stats)
                       {
                           Stats.Range = 800.0f;
                           Stats.Damage = 10.0f;
                           Stats.FireInterval = 10.0f;
                           Stats.ShotCount = 3;
                           // Neither poison damage nor spread is wanted here, so 990 can only be
                           // 1000 less one dart of 10.
                           Stats.PoisonDamagePerSecond = 0.0f;
                           Stats.PoisonDuration = 10.0f;
                           Stats.PoisonMaxStacks = 4;
                           Stats.PoisonEffectAmpPerStack = 0.1f;
                           Stats.PoisonSpreadRadius = 0.0f;
                       }),
                   FVector(500.0f, 200.0f, 0.0f));
    TArray<int32> Enemies;
    // Four enemies for three darts. The one at 200 is the least far along and must keep its full
    // 1000, which shows that the darts go to the front and that none is doubled up.
    for (const float At : {800.0f, 600.0f, 400.0f, 200.0f})
    {
        Enemies.push_back(Board.AddEnemy(1000.0f, 0.0f, At, 0.0f));
    }
    Board.Advance(0.5f);
    const float H[4] = {Board.HealthOf(Enemies[0]), Board.HealthOf(Enemies[1]), Board.HealthOf(Enemies[2]),
                        Board.HealthOf(Enemies[3])};
    Tally.Check(Board.Events.Shots == 3 && BwNear(H[0], 990.0, 0.01) && BwNear(H[1], 990.0, 0.01) &&
                    BwNear(H[2], 990.0, 0.01) && BwNear(H[3], 1000.0, 0.01),
                FString::Printf("three darts an attack hit the three furthest along for 10 each (%d shots; health "
                                "%.0f, %.0f, %.0f and %.0f)",
                                Board.Events.Shots, H[0], H[1], H[2], H[3]));
}

// Runs the same layout four times, changing only the contagion and the time. Each run has its own
// board, so they can be made in any order.
void PoisonContagion(FBwSelfTestTally& Tally)
{
    int32 FarNone = 0;
    int32 TotalNone = 0;
    int32 FarEarly = 0;
    int32 TotalEarly = 0;
    int32 FarOne = 0;
    int32 TotalOne = 0;
    int32 FarThree = 0;
    int32 TotalThree = 0;
    MeasureContagion(0.0f, 3.5f, FarNone, TotalNone);
    MeasureContagion(1.0f, 3.5f, FarOne, TotalOne);
    MeasureContagion(1.0f, 0.6f, FarEarly, TotalEarly);
    MeasureContagion(3.0f, 3.5f, FarThree, TotalThree);
    // The two are the target and the enemy 150 from it, with one stack each. This total is the
    // base line for the runs with contagion.
    Tally.Check(FarNone == 0 && TotalNone == 2,
                FString::Printf("with no contagion the shot's spread alone poisons two (far one %d stacks, %d in all)",
                                FarNone, TotalNone));
    Tally.Check(FarEarly == 0, FString::Printf("a fresh poison waits a second for its first chance (far one %d stacks "
                                               "at 0.6 s)",
                                               FarEarly));
    // Only lower limits are asked for, so the check does not depend on exactly how many times the
    // poison was passed on.
    Tally.Check(FarOne >= 1 && TotalOne > TotalNone,
                FString::Printf("at 100%% a poisoned enemy passes it on: the far one has %d stacks (%d in all)", FarOne,
                                TotalOne));
    // Twelve is three enemies at the cap of 4 stacks each.
    Tally.Check(TotalThree >= TotalOne && TotalThree <= 12,
                FString::Printf("past 100%% it passes on more, and never past the stack cap (%d stacks in all, at most "
                                "12)",
                                TotalThree));
}

// Gives the same effects to a plain enemy and a poisoned one and compares them. The poison has to
// go on first, because the later effects are expected to be stronger from the moment they are
// applied.
void Poisoned(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwSimState& Sim = Board.Sim;
    const int32 A = Board.AddEnemy(100000.0f, 300.0f, 0.0f, 0.0f);
    const int32 B = Board.AddEnemy(100000.0f, 300.0f, 0.0f, 0.0f);
    // Two more poisonings than the cap of 4 allows, so the last two must not add a stack.
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Sim.ApplyPoison(B, 5.0f, 10.0f, 4, 0.1f, 0, 1);
    }
    const FBwSimEnemy* Poisoned = Sim.FindEnemy(B);
    // Four stacks at 0.1 each make 0.4, which must come out of the status curve almost unchanged.
    const float Boost =
        Poisoned ? BwApplyStatusCurve(Poisoned->Poison.Stacks * Poisoned->Poison.AmpPerStack, BwGetStatusCurveTrial())
                 : 0.0f;
    Tally.Check(Poisoned && Poisoned->Poison.Stacks == 4 && BwNear(Boost, 0.4, 0.001),
                FString::Printf("six poisonings stop at the 4 stack cap, effects x%.2f (expected x1.40)",
                                Poisoned ? 1.0f + Boost : 0.0f));

    // Worked out with the 1.4 from above: a slow to 0.6 takes away 0.4, which becomes 0.56 and
    // leaves 0.44; the burn goes from 10 to 14 in both damage and seconds; the sunder goes from 2
    // to 2.8.
    for (const int32 Id : {A, B})
    {
        Sim.ApplySlow(Id, 0.6f, 10.0f, false);
        Sim.ApplyBurn(Id, 10.0f, 10.0f, 1, 0.0f, 0, 1, true, false);
        Sim.ApplyTowerSunder(Id, 1, 0, 2.0f, 10.0, false);
    }
    const FBwSimEnemy* const Plain = Sim.FindEnemy(A);
    // The enemy is looked up again after the calls that change the simulation, so nothing rests on
    // the earlier pointer still being good.
    Poisoned = Sim.FindEnemy(B);
    // EndTime is a moment and not a length. It can be compared with 14 seconds only because the
    // board has not been advanced yet.
    Tally.Check(Plain && Poisoned && BwNear(Plain->SlowMultiplier, 0.6, 0.001) &&
                    BwNear(Poisoned->SlowMultiplier, 0.44, 0.001) &&
                    BwNear(Poisoned->Burn.DamagePerSecond, 14.0, 0.01) && BwNear(Poisoned->Burn.EndTime, 14.0, 0.01) &&
                    BwNear(Poisoned->TowerSunder, 2.8, 0.01),
                FString::Printf("poisoned, a slow leaves %.0f%% speed (60%% unpoisoned), a burn does %.1f/s (10) for "
                                "%.1f s (10), a sunder takes %.1f armour (2)",
                                Poisoned ? Poisoned->SlowMultiplier * 100.0f : 0.0f,
                                Poisoned ? Poisoned->Burn.DamagePerSecond : 0.0f,
                                Poisoned ? static_cast<float>(Poisoned->Burn.EndTime) : 0.0f,
                                Poisoned ? Poisoned->TowerSunder : 0.0f));
    Sim.ApplyNovaChill(B, 0.5f);
    // 0.65 lies between the plain half second and the stretched 0.5 * 1.4 = 0.7, so the chill can
    // still hold only if the poison made it longer.
    Board.Advance(0.65f);
    Poisoned = Sim.FindEnemy(B);
    Tally.Check(Poisoned && Poisoned->bChilled && Poisoned->ChillEndTime > Board.Clock,
                "poisoned, a half-second freeze still holds at 0.65 s (it lasts 0.7 s)");
    Tally.Check(Poisoned && BwEnemyHasStatus(*Poisoned), "a poison is something a curer takes off");
}

void PoisonDarts(FBwSelfTestTally& Tally)
{
    using namespace BwSimPoisonCasesPrivate;
    TArray<float> Second;
    TArray<float> Third;
    MeasurePoisonDarts(EBwTraitTier::Secondary, Second);
    MeasurePoisonDarts(EBwTraitTier::Tertiary, Third);
    // The size is tested first, so a run with too few readings fails instead of indexing past the
    // end. Only the first dart is expected at full strength; the other two share one expected
    // value.
    const auto RunPasses = [](const TArray<float>& Healths, const double Dart)
    {
        return Healths.size() == 3 && BwNear(Healths[0], 990.0, 0.01) && BwNear(Healths[1], Dart, 0.01) &&
               BwNear(Healths[2], Dart, 0.01);
    };
    // From 1000 health, the first dart takes 10 in both runs. The other two take 6 each when
    // Poison is the second trait, 60% of the damage, and 3 each when it is the third, 30%.
    Tally.Check(RunPasses(Second, 994.0) && RunPasses(Third, 997.0),
                FString::Printf("Poison second: darts hit %.0f, %.0f, %.0f (expected 990, 994, 994); third: %.0f, "
                                "%.0f, %.0f (expected 990, 997, 997)",
                                HealthAt(Second, 0), HealthAt(Second, 1), HealthAt(Second, 2), HealthAt(Third, 0),
                                HealthAt(Third, 1), HealthAt(Third, 2)));
}
