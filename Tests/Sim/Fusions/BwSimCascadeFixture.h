/*
 * Gives cascade tests a board on which they choose each tower's fusion links and each enemy's
 * place. AddTower puts a tower on the board and passes its id to SetFusions, which writes the
 * links straight into the tower's cached rows. Raise then queues triggers for that tower, and the
 * test runs the cascades itself.
 */
#pragma once

#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwSimFusions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace BwSimCascadeFixturePrivate
{
using FLink = std::pair<int32, int32>;

// Towers whose fusion rows the test writes itself, and enemies standing where it puts them.
class BwSimCascadeFixture : public ::testing::Test
{
protected:
    int32 AddTower(std::initializer_list<EBwTrait> Traits, std::initializer_list<FLink> Links,
                   const FVector& Location = FVector::ZeroVector)
    {
        return AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, Traits), Links, Location);
    }
    int32 AddTower(const FBwTowerSpec& Spec, std::initializer_list<FLink> Links, const FVector& Location)
    {
        const int32 TowerId = Board.AddTower(Spec, Location);
        SetFusions(TowerId, Links);
        return TowerId;
    }
    // Bit Effect of row Kind for each link (Kind, Effect).
    void SetFusions(const int32 TowerId, std::initializer_list<FLink> Links)
    {
        FBwSimTower& Tower = BwGetTestTower(Board, TowerId);
        // Starts from empty rows, so a second call replaces the tower's links instead of adding to
        // them.
        FBwFusionRows Rows{};
        for (const FLink& Link : Links)
        {
            // With Crit at 0 and Splash at 1, the link (Splash, Crit) sets bit 0x1 of row 1.
            Rows[static_cast<size_t>(Link.first)] |= static_cast<uint16>(1u << Link.second);
        }
        Tower.FusionsCache = Rows;
        // The revision and the rules mark the cached rows as current. With an outdated revision
        // the rows would be found again from the spec and the test's links lost.
        Tower.FusionsSpecRevision = Tower.SpecRevision;
        Tower.FusionsRules = Board.Rules.Get();
    }
    int32 Spawn(const double X, const double Y = 0.0, const float Health = 1.0e6f)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    void Raise(const int32 TowerId, const int32 Kind, const int32 EnemyId)
    {
        RaiseFusionTrigger(Board.State, Tower(TowerId), Kind, EnemyId);
    }
    const FBwSignatureFusions& Fusions() const { return Board.Rules->SignatureFusions; }

    FBwSimTestBoard Board;
};
} // namespace BwSimCascadeFixturePrivate
