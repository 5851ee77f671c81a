#pragma once

#include "CoreTypes.h"

#include <array>

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// Level power of a spec at a tier: the tiers past its last upgrade plus the value levels merging recorded. It
// drives the level curve, the level costs and a tower's worth.
float BwGetLevelPower(const FBwTowerSpec& Spec, int32 Tier);

// The level curve of one spec at one tier under the rules, worked out once (the level power, its boost, each
// trait's growth) so that several stats blocks of the tower (its tier stats and its mastered stats) can be raised
// without working it out again.
class FBwLevelCurve
{
public:
    FBwLevelCurve(const FBwTowerSpec& Spec, int32 Tier, const UBwGameRules* Rules);

    // A copy of the stats raised by the curve; unchanged without rules or at a level power of 0.
    FBwTowerStats Apply(const FBwTowerStats& Stats) const;
    // The same, in place.
    void ApplyTo(FBwTowerStats& Stats) const;

    // What one trait entry's place and tier make of the levels.
    struct FTraitGrowth
    {
        float TierBoost = 0.0f;
        float PlaceFalloff = 1.0f;
        float Strength = 0.0f;
        // (1 + Strength × DamageGrowth)^Power, capped: the growth of a trait's damage number.
        float DamageFactor = 1.0f;
    };

private:
    FTraitGrowth GetTraitGrowth(int32 Place) const;

    const FBwTowerSpec& Spec;
    int32 Tier = 1;
    const UBwGameRules* Rules = nullptr;
    bool bActive = false;
    float Power = 0.0f;
    // Power^BoostExponent, and the crit's share of it past the knee.
    float Boost = 0.0f;
    float CritBoost = 0.0f;
    // (1 + DamageGrowth)^Power, capped.
    float TowerGrowth = 1.0f;
    float SlowGrowth = 1.0f;
    bool bPureSummoner = false;
    bool bPayback = false;
    // The growth of the first traits, worked out up front; later places are worked out when used.
    static constexpr int32 KeptTraits = 16;
    std::array<FTraitGrowth, KeptTraits> Traits;
};

// The rules' level curve applied to a copy of the stats: each trait's key numbers grow by the trait's boost
// (soft-capped where the number has a cap), then the damage and the level-driven counts and times. Without
// rules, or at a level power of 0, the stats come back unchanged.
FBwTowerStats BwApplyLevelCurve(const FBwTowerStats& Stats, const FBwTowerSpec& Spec, int32 Tier,
                                const UBwGameRules* Rules);
