#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

// A late-game board for measuring the fixed step: towers of mixed deliveries along a long lane and immortal
// enemies walking it at 1/60 s steps. The lane starts over at the end of the board, so the enemies pass the
// towers again and again and the board stays as crowded as it began: after a settling time its steps are all
// alike. Shared by the step benchmark and the check that the settled step allocates nothing.
namespace BwLateGameBoard
{
inline constexpr float StepSeconds = 1.0f / 60.0f;
// Long enough that nobody reaches the end of the lane.
inline constexpr float LaneLength = 2000000.0f;
inline constexpr float BoardLength = 40000.0f;

// A straight line along +X, folded at the end of the board.
class FFoldedLane : public IBwSimRoute
{
public:
    // The lane's samples kept, as a game lane keeps them: a search along it (the nearest place to a summon) otherwise
    // works out every place of the whole long lane one by one.
    FFoldedLane()
    {
        BwVisitRouteSamples(*this,
                            [this](float /*Distance*/, const FVector& Location) { Samples.push_back(Location); });
    }

    float GetLength() const override { return LaneLength; }
    // Null while the samples are being worked out.
    const TArray<FVector>* GetSampleLocations() const override { return Samples.empty() ? nullptr : &Samples; }
    FVector GetLocationAtDistance(const float Distance) const override
    {
        return FVector(Fold(Clamped(Distance)), 0.0, 0.0);
    }
    FRotator GetRotationAtDistance(float /*Distance*/) const override { return FRotator::ZeroRotator; }
    // Both at once, as the game's lanes answer them.
    void GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const override
    {
        OutLocation = FFoldedLane::GetLocationAtDistance(Distance);
        OutRotation = FFoldedLane::GetRotationAtDistance(Distance);
    }
    // The walker's cursor keeps the number of the board it stood on, as a game lane's keeps its place: the place is
    // the distance less that many boards, exact in doubles, so while the board is right it is Fold's to the bit
    // without Fold's quotient. A walker that went on to the next board, or a cursor from elsewhere, is folded anew.
    void GetPlaceAtDistanceFrom(FBwRouteCursor& Cursor, const float Distance, FVector& OutLocation,
                                FRotator& OutRotation) const override
    {
        const double Along = Clamped(Distance);
        // Plus nought, as Fold's own difference makes a negative zero positive.
        double Folded = Along - static_cast<double>(Cursor.Place) * BoardLength + 0.0;
        if (!(Folded >= 0.0 && Folded < BoardLength)) [[unlikely]]
        {
            Folded = Fold(Along);
            // Along less the folded place is a whole number of boards, exactly; a NaN leaves the cursor alone.
            if (!std::isnan(Folded))
            {
                Cursor.Place = static_cast<uint16>((Along - Folded) / BoardLength);
            }
        }
        OutLocation = FVector(Folded, 0.0, 0.0);
        OutRotation = FFoldedLane::GetRotationAtDistance(Distance);
    }

private:
    TArray<FVector> Samples;

    // The distance held to the lane, as a double.
    static double Clamped(const float Distance)
    {
        return Distance < 0.0f ? 0.0 : (Distance > LaneLength ? LaneLength : Distance);
    }

    // std::fmod's answer to the bit for every distance on the lane, without its long division, whose cost grows
    // with the distance walked: a long run would slow down for its lane alone. The quotient comes from the board's
    // inverse, as a division would hold up every enemy's place as long as the rest of its walk, and a positive
    // quotient's whole part from its truncation (a zero or NaN keeps its floor, signs and all); its rounding can
    // leave the remainder a board out, which the last step takes back.
    static double Fold(const double Along)
    {
        const double Board = BoardLength;
        constexpr double PerBoard = 1.0 / BoardLength;
        const double Quotient = Along * PerBoard;
        const double Boards = Quotient > 0.0 ? static_cast<double>(static_cast<int64>(Quotient)) : std::floor(Quotient);
        const double Folded = Along - Boards * Board;
        return Folded < 0.0 ? Folded + Board : (Folded >= Board ? Folded - Board : Folded);
    }
};

// What every enemy of the board walks with.
inline FBwEnemyStats CrowdStats()
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = 500.0f;
    Stats.Speed = 300.0f;
    return Stats;
}

inline FBwTowerSpec MakeTower(const EBwDelivery Delivery, const std::initializer_list<EBwTrait> Traits)
{
    FBwTowerSpec Spec;
    Spec.Delivery = Delivery;
    for (const EBwTrait Trait : Traits)
    {
        FBwTowerTrait Entry;
        Entry.Trait = Trait;
        Entry.Tier = Spec.Traits.empty() ? EBwTraitTier::Primary : EBwTraitTier::Secondary;
        Spec.Traits.push_back(Entry);
    }
    return Spec;
}

struct FBoard
{
    // With fusions, over a third of the towers are of signature kinds whose hits raise cascades.
    FBoard(const int32 TowerCount, const int32 EnemyCount, const bool bWithFusions = false)
    {
        const FBwTowerSpec Kinds[] = {
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Crit}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Burn}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Chain}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Poison, EBwTrait::Slow}),
            MakeTower(EBwDelivery::Pulse, {EBwTrait::FrostNova}),
            MakeTower(EBwDelivery::Pulse, {EBwTrait::Slow}),
            MakeTower(EBwDelivery::None, {EBwTrait::Aura}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Pierce}),
            // Signature fusions, whose hits raise cascades: Arclance, Meteor, Hellhounds, Cinderlance, Witchlight.
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Chain, EBwTrait::Pierce}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Splash, EBwTrait::Burn}),
            MakeTower(EBwDelivery::None, {EBwTrait::Summon, EBwTrait::Splash, EBwTrait::Burn}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Poison, EBwTrait::Pierce}),
            MakeTower(EBwDelivery::Projectile, {EBwTrait::Sunder, EBwTrait::Crit, EBwTrait::Poison}),
        };
        // The first eight kinds are plain; the last five fuse.
        const size_t KindCount = bWithFusions ? std::size(Kinds) : 8;
        Definition->DisplayName = FText::FromString("Grunt");
        State.Rules = Rules.Get();
        State.bImmortalEnemies = true;
        State.Lanes.push_back(MakeShared<FFoldedLane>());
        for (int32 Index = 0; Index < TowerCount; ++Index)
        {
            const double Along = BoardLength * Index / TowerCount;
            const double Side = (Index % 2 == 0 ? 1.0 : -1.0) * (250.0 + 50.0 * (Index % 5));
            State.AddTower(Kinds[Index % KindCount], FVector(Along, Side, 0.0), 1, FBwTraining(), 100);
        }
        const FBwEnemyStats Stats = CrowdStats();
        for (int32 Index = 0; Index < EnemyCount; ++Index)
        {
            State.SpawnEnemy(Definition.Get(), Stats, BoardLength * Index / EnemyCount, Index + 1, nullptr, 0);
        }
    }

    // One fixed step, as the match takes it: the purge of the enemies killed before, then the step.
    void Step()
    {
        State.PurgeRemovedEnemies();
        StepAfterPurge();
    }
    // The step without its purge, for a caller that times the two apart.
    void StepAfterPurge()
    {
        Time += StepSeconds;
        State.Step(StepSeconds, Time);
    }

    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    TStrongObjectPtr<UBwEnemyDefinition> Definition{NewObject<UBwEnemyDefinition>()};
    FBwSimState State;
    double Time = 0.0;
};
} // namespace BwLateGameBoard
