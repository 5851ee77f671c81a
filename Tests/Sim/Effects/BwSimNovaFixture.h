/*
 * Sets up a small simulation board for tests that call the burst effects directly instead of
 * playing out a fight. A test adds towers and enemies, writes statuses onto the enemies, fires a
 * burst, then reads back damage reports, enemy records and raised triggers. The helpers share one
 * Board, which GoogleTest builds afresh with the fixture for each test. Status helpers count their
 * end time from the board's clock at the moment of the call, so moving SimTime before or after
 * them gives different results.
 */
#pragma once

#include "Sim/State/BwSimState.h"

#include "BwAllocationCount.h"
#include "BwLog.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace BwSimNovaFixturePrivate
{
// Raises the game's log to Verbose while it lives, so that the bursts' lines can be read.
class FVerboseGameLog
{
public:
    // The old level is saved before the new one is set, and the destructor puts it back, so a test
    // that leaves early through a failed ASSERT does not pass Verbose on to the next.
    FVerboseGameLog() : Saved(LogBwCore.GetVerbosity()) { LogBwCore.SetVerbosity(ELogVerbosity::Verbose); }
    ~FVerboseGameLog() { LogBwCore.SetVerbosity(Saved); }
    // A copy would restore the saved level at its own end, possibly while the first object still
    // has to hold Verbose.
    FVerboseGameLog(const FVerboseGameLog&) = delete;
    FVerboseGameLog& operator=(const FVerboseGameLog&) = delete;

private:
    ELogVerbosity Saved;
};

// Towers of the traits given and enemies standing where the test puts them; the bursts are called directly.
class BwSimNovaFixture : public ::testing::Test
{
protected:
    int32 AddTower(std::initializer_list<EBwTrait> Traits, const FVector& Location = FVector::ZeroVector,
                   const TArray<EBwAttackModifier>& Modifiers = {})
    {
        return AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, Traits), Location, Modifiers);
    }
    int32 AddTower(const FBwTowerSpec& Spec, const FVector& Location = FVector::ZeroVector,
                   const TArray<EBwAttackModifier>& Modifiers = {})
    {
        FBwTraining Training;
        Training.AttackModifiers = Modifiers;
        return Board.State.AddTower(Spec, Location, 1, Training, 0);
    }
    // The default of a million health lets an enemy outlive bursts of a few dozen points, so hits
    // can be counted without deaths getting in the way.
    int32 Spawn(const double X, const double Y = 0.0, const float Health = 1.0e6f)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    FBwSimEnemy& Enemy(const int32 EnemyId) { return Board.GetEnemy(EnemyId); }
    // The sum of the damage reported for the enemy, and how many reports there were.
    float Damage(const int32 EnemyId) const
    {
        float Sum = 0.0f;
        for (const auto& Report : BwDamageReports(Board, EnemyId))
        {
            Sum += Report.first;
        }
        return Sum;
    }
    int32 Hits(const int32 EnemyId) const { return static_cast<int32>(BwDamageReports(Board, EnemyId).size()); }
    void Burn(const int32 EnemyId, const int32 Stacks, const float PerSecond, const double Seconds)
    {
        FBwSimEnemy& Record = Enemy(EnemyId);
        Record.Burn.Stacks = Stacks;
        Record.Burn.DamagePerSecond = PerSecond;
        Record.Burn.AmpPerStack = 0.1f;
        Record.Burn.Ticks = 2;
        Record.Burn.EndTime = Board.State.SimTime + Seconds;
        // Called after the fields are written, as in the other status helpers, so that it works
        // from the new values.
        Record.NoteStatuses();
    }
    void Poison(const int32 EnemyId, const int32 Stacks, const float PerSecond, const double Seconds)
    {
        FBwSimEnemy& Record = Enemy(EnemyId);
        Record.Poison.Stacks = Stacks;
        Record.Poison.DamagePerSecond = PerSecond;
        Record.Poison.AmpPerStack = 0.1f;
        Record.Poison.Ticks = 2;
        Record.Poison.EndTime = Board.State.SimTime + Seconds;
        Record.NextContagionTime = Board.State.SimTime + 0.5;
        Record.NoteStatuses();
    }
    void Bleed(const int32 EnemyId, const float PerMetre, const double Seconds, const int32 TowerId = 0)
    {
        FBwSimEnemy& Record = Enemy(EnemyId);
        Record.BleedPerMetre = PerMetre;
        Record.BleedEndTime = Board.State.SimTime + Seconds;
        Record.BleedTowerId = TowerId;
        Record.NoteStatuses();
    }
    // The tower's trigger rows: every kind listed fuses with Crit, so that raising it opens a cascade.
    void WatchTriggers(const int32 TowerId, std::initializer_list<int32> Kinds)
    {
        FBwSimTower& Record = Tower(TowerId);
        FBwFusionRows Rows{};
        for (const int32 Kind : Kinds)
        {
            // Rows are indexed by kind and hold a bit mask of partner kinds. Kinds not listed keep
            // the zero of the initialised array.
            Rows[static_cast<size_t>(Kind)] = 1u << BwFusionKind::Crit;
        }
        Record.FusionsCache = Rows;
        // The rows carry the tower's present spec revision and the board's rules as their stamp,
        // so call this after any change to the spec.
        Record.FusionsSpecRevision = Record.SpecRevision;
        Record.FusionsRules = Board.Rules.Get();
    }
    // The kinds of the triggers the tower raised, in order.
    TArray<int32> RaisedKinds(const int32 TowerId) const
    {
        TArray<int32> Kinds;
        for (const FBwCascade& Cascade : Board.State.Cascades)
        {
            // Repeats are kept: one kind raised three times gives three entries.
            if (Cascade.TowerId == TowerId)
            {
                for (const FBwCascadeTrigger& Trigger : Cascade.Triggers)
                {
                    Kinds.push_back(Trigger.Kind);
                }
            }
        }
        return Kinds;
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimNovaFixturePrivate

// ---- Detonations
