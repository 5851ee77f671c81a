/*
 * Checks attacks that reach several enemies along a line, damage that lands over time, and the
 * share of a hit that a ward lets through. Most cases place one tower and a few enemies on a fresh
 * board, advance it for a fixed time and read back health, events or stacks. Long fire intervals
 * limit those cases to one attack, while the strain case also fires quickly to see how effects
 * overlap. The ward case needs no board, as it calls the guard's formula directly.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"

#include <algorithm>

namespace BwSimLineCasesPrivate
{
// Spawns through the simulation with default enemy stats apart from the health, so callers must
// supply the spawn number themselves.
int32 SpawnStill(FBwSimTestBoard& Board, const float MaxHealth, const float Distance, const int32 SpawnNumber)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, Distance, SpawnNumber, nullptr, 0);
}

bool IsDead(const float Health)
{
    return Health <= 0.0f;
}

// Gives -1 unless all four healths are there, so a failure message can still be printed when the
// list is short. Index must be below 4.
float At(const TArray<float>& Healths, const size_t Index)
{
    return Healths.size() == 4 ? Healths[Index] : -1.0f;
}

// A rail of one Pierce trait, damage 1, that takes a tenth of an enemy's maximum health over a second.
FBwTowerSpec MakeRail(const float FireInterval)
{
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Pierce});
    Spec.Stats.Damage = 1.0f;
    Spec.Stats.FireInterval = FireInterval;
    Spec.Stats.Range = 1500.0f;
    Spec.Stats.PierceCount = 3;
    Spec.Stats.PierceWidth = 90.0f;
    // On an enemy of 1000 this is 100 on top of the hit of 1, which makes the slow part easy to
    // tell from the shot itself.
    Spec.Stats.MaxHealthDamage = 0.1f;
    return Spec;
}
} // namespace BwSimLineCasesPrivate

// Fires one line from -100 through enemies at 500, 600, 700 and 800 and appends their health in
// spawn order, farthest first. OutHealths is not cleared, so it must arrive empty for the callers'
// indexes and size check to hold. PierceTier has no effect unless bMerged is set.
void MeasurePierceLine(const EBwTraitTier PierceTier, const bool bMerged, TArray<float>& OutHealths,
                       FBwSimTestEvents& OutEvents)
{
    FBwSimTestBoard Board;
    FBwTowerSpec Spec =
        bMerged ? BwMakeTestSpec({EBwTrait::ArmorPierce, EBwTrait::Pierce}) : BwMakeTestSpec({EBwTrait::Pierce});
    if (bMerged)
    {
        // Pierce is listed second, behind ArmorPierce, so index 1 is the trait whose tier is being
        // varied.
        Spec.Traits[1].Tier = PierceTier;
    }
    Spec.Stats.Damage = 100.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.Range = 1500.0f;
    Spec.Stats.ArmorPierce = 0.0f;
    Spec.Stats.PierceCount = 3;
    Spec.Stats.PierceWidth = 90.0f;
    Board.AddTower(Spec, FVector(-100.0f, 0.0f, 0.0f));
    TArray<int32> Enemies;
    Enemies.push_back(Board.AddEnemy(1000.0f, 0.0f, 800.0f, 0.0f));
    Enemies.push_back(Board.AddEnemy(1000.0f, 0.0f, 700.0f, 0.0f));
    Enemies.push_back(Board.AddEnemy(30.0f, 0.0f, 600.0f, 0.0f));
    Enemies.push_back(Board.AddEnemy(30.0f, 0.0f, 500.0f, 0.0f));
    Board.Advance(0.5f);
    for (const int32 Id : Enemies)
    {
        OutHealths.push_back(Board.HealthOf(Id));
    }
    // The board ends with this function, so its events are copied out for the caller.
    OutEvents = Board.Events;
}

void Pierced(FBwSelfTestTally& Tally)
{
    using namespace BwSimLineCasesPrivate;
    // Only there to construct the two event records, which MeasurePierceLine then overwrites.
    // Declared first, it is destroyed after them.
    FBwSimState Scratch;
    FBwSimTestEvents PlainEvents(Scratch);
    FBwSimTestEvents MergedEvents(Scratch);
    TArray<float> Plain;
    TArray<float> Merged;
    MeasurePierceLine(EBwTraitTier::Primary, false, Plain, PlainEvents);
    MeasurePierceLine(EBwTraitTier::Secondary, true, Merged, MergedEvents);
    // Of the 100 damage, the enemies at 500 and 600 use up 30 each and the one at 700 takes the
    // remaining 40, leaving 960. The line has then gone through its three enemies, so the one at
    // 800 keeps 1000. Merged in as a secondary trait, the third enemy loses 12 instead, three
    // tenths of that 40.
    const bool bPlain = Plain.size() == 4 && BwNear(Plain[0], 1000.0, 0.01) && BwNear(Plain[1], 960.0, 0.01) &&
                        IsDead(Plain[2]) && IsDead(Plain[3]);
    const bool bMerged = Merged.size() == 4 && BwNear(Merged[0], 1000.0, 0.01) && BwNear(Merged[1], 988.0, 0.01) &&
                         IsDead(Merged[2]) && IsDead(Merged[3]);
    Tally.Check(bPlain && bMerged,
                FString::Printf("a line of three: at 800, 700, 600, 500 left %.0f, %.0f, %.0f, %.0f (expected 1000, "
                                "960, dead, dead); merged in second, %.0f, %.0f, %.0f, %.0f (expected 1000, 988, dead, "
                                "dead)",
                                At(Plain, 0), At(Plain, 1), At(Plain, 2), At(Plain, 3), At(Merged, 0), At(Merged, 1),
                                At(Merged, 2), At(Merged, 3)));
    const int32 Through = static_cast<int32>(PlainEvents.PierceHits.size());
    // The line is drawn to the end of its range, -100 + 1500 = 1400, and not to the last enemy it
    // hurt.
    Tally.Check(
        PlainEvents.Pierces == 1 && PlainEvents.Shots == 0 && Through == 3 &&
            BwNear(PlainEvents.LastPierceEnd.X, 1400.0, 1.0),
        FString::Printf("it shows as one line (%d, and %d ordinary shots) through 3 enemies (%d) to its range's "
                        "end at 1400 (%.0f)",
                        PlainEvents.Pierces, PlainEvents.Shots, Through, PlainEvents.LastPierceEnd.X));
}

// Five enemies stand in range of a three-dart volley, so each dart can find its own target. The
// poison may stack to 4, so a highest count of 1 shows that the darts really spread out and were
// not held down by a cap.
void DartsSpread(FBwSelfTestTally& Tally)
{
    using namespace BwSimLineCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Poison});
    Spec.Stats.Damage = 1.0f;
    Spec.Stats.FireInterval = 10.0f;
    Spec.Stats.Range = 1000.0f;
    Spec.Stats.ShotCount = 3;
    Spec.Stats.PoisonDamagePerSecond = 0.001f;
    Spec.Stats.PoisonDuration = 10.0f;
    Spec.Stats.PoisonMaxStacks = 4;
    Spec.Stats.PoisonSpreadRadius = 0.0f;
    Board.AddTower(Spec, FVector(700.0f, 200.0f, 0.0f));
    TArray<int32> Enemies;
    for (const float Distance : {500.0f, 600.0f, 700.0f, 800.0f, 900.0f})
    {
        // Counting up EnemyCount gives each enemy a spawn number of its own.
        Enemies.push_back(SpawnStill(Board, 1000.0f, Distance, Board.EnemyCount++));
    }
    Board.Advance(0.5f);
    int32 Poisoned = 0;
    int32 Most = 0;
    for (const int32 Id : Enemies)
    {
        if (const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(Id))
        {
            Poisoned += Enemy->Poison.Stacks >= 1 ? 1 : 0;
            Most = std::max(Most, Enemy->Poison.Stacks);
        }
    }
    Tally.Check(Poisoned == 3 && Most == 1,
                FString::Printf("a volley of three darts poisons %d different enemies (3), at most %d stack each (1)",
                                Poisoned, Most));
}

// Checks first how one strain is paid out over time, then how many strains can lie on an enemy at
// once.
void RailStrain(FBwSelfTestTally& Tally)
{
    using namespace BwSimLineCasesPrivate;
    {
        FBwSimTestBoard Board;
        Board.AddTower(MakeRail(30.0f), FVector(-100.0f, 0.0f, 0.0f));
        const int32 Enemy = SpawnStill(Board, 1000.0f, 500.0f, 0);
        // Steps singly and looks before each step, so it stops at the first state in which the
        // shot has landed. The limit of 120 steps ends the wait if no shot ever does.
        for (int32 Step = 0; Step < 120; ++Step)
        {
            const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Enemy);
            if (!Record || Record->Health < 1000.0f)
            {
                break;
            }
            Board.Advance(FBwSimTestBoard::StepSeconds);
        }
        const float H1 = Board.HealthOf(Enemy);
        Board.Advance(0.5f);
        const float H2 = Board.HealthOf(Enemy);
        Board.Advance(1.0f);
        const float H3 = Board.HealthOf(Enemy);
        // From 1000, the hit takes 1 at once and the strain 100 over the next second: about 50
        // after half a second, and 899 left once it is over. The interval of 30 seconds keeps a
        // second shot out of the measurement.
        Tally.Check(BwNear(H1, 999.0, 0.01) && BwNear(H1 - H2, 50.0, 6.0) && BwNear(H3, 899.0, 0.01),
                    FString::Printf("a line's share lands over a second: %.1f after the shot itself (expected 999), "
                                    "%.1f of it gone half a second on (expected about 50), %.1f in all (899)",
                                    H1, H1 - H2, H3));
    }
    FBwSimTestBoard Board;
    Board.AddTower(MakeRail(0.2f), FVector(-100.0f, 0.0f, 0.0f));
    const int32 Enemy = SpawnStill(Board, 1000000000.0f, 500.0f, 0);
    int32 Most = 0;
    for (int32 Step = 0; Step < 300; ++Step)
    {
        Board.Advance(FBwSimTestBoard::StepSeconds);
        const FBwSimEnemy* const Record = Board.Sim.FindEnemy(Enemy);
        Most = std::max(Most, Record ? static_cast<int32>(Record->Strains.size()) : 0);
    }
    // Each strain lasts a second and shots come every 0.2 seconds, so about five would overlap
    // without a limit. The highest count seen over the run must be exactly 2.
    Tally.Check(Most == 2, FString::Printf("a strain stacks once: at most %d strains at once over 5 s of shots every "
                                           "0.2 s (expected %d)",
                                           Most, 2));
}

void PaladinWard(FBwSelfTestTally& Tally)
{
    FBwGuard Ward;
    Ward.bGuards = false;
    Ward.Radius = 450.0f;
    Ward.MaxGuarded = 3;
    Ward.Share = 1.0f;
    Ward.FullDamageAtProgress = 0.25f;
    Ward.DamageTakenAtStart = 0.1f;
    const float W0 = Ward.GetDamageTakenShare(0.0f);
    const float W1 = Ward.GetDamageTakenShare(0.125f);
    const float W2 = Ward.GetDamageTakenShare(0.25f);
    const float W3 = Ward.GetDamageTakenShare(0.5f);
    bool bRising = true;
    // Walks from 0 to 0.25 in steps of 0.01 and demands a strict rise, so a flat stretch fails as
    // well as a dip.
    for (int32 Step = 1; Step <= 25; ++Step)
    {
        bRising = bRising && Ward.GetDamageTakenShare(Step * 0.01f) > Ward.GetDamageTakenShare((Step - 1) * 0.01f);
    }
    // A threshold of zero means no ward, and the whole hit counts even at progress 0, where
    // dividing by the threshold would be 0 / 0.
    FBwGuard None = Ward;
    None.FullDamageAtProgress = 0.0f;
    const bool bNoWard = None.GetDamageTakenShare(0.0f) == 1.0f && None.GetDamageTakenShare(0.1f) == 1.0f;
    Tally.Check(BwNear(W0, 0.1f, 0.00000001) && BwNear(W1, 0.325f, 0.00000001) && W2 == 1.0f && W3 == 1.0f && bRising &&
                    bNoWard,
                FString::Printf("a Paladin's ward: %.3f of a hit at the spawn (0.1), %.3f an eighth along (0.325), "
                                "%.3f a quarter along and %.3f halfway (1), rising (%s); without one, all of it (%s)",
                                W0, W1, W2, W3, bRising ? "yes" : "NO", bNoWard ? "yes" : "NO"));
}
