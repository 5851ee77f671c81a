#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwDpsTarget.h"

#include <cmath>

// A Detonator's hit: the goo coat, the time fuse, and the burst that cashes in what remains of an enemy's burn,
// poison and bleed at once.

namespace BwSimDetonationPrivate
{
// The bleed's road is measured in pieces of this many units, each counted when its middle lies within reach.
constexpr float RoadPiece = 50.0f;
constexpr float MetresPerUnit = 0.01f;
constexpr float BossBleedShare = 0.25f;
constexpr float MaxBleedShare = 0.99f;
// DetonateBonus counts in full up to the first knee, at half up to the second, at a quarter up to its stat cap.
constexpr float FirstKnee = 1.5f;
constexpr float SecondKnee = 3.0f;

// The bonus that DetonateBonus adds to the burst, with diminishing returns: at most 3.
float GetBurstBonus(const float DetonateBonus)
{
    if (DetonateBonus < 0.0f)
    {
        return 0.0f;
    }
    const float Bonus = FMath::Min(DetonateBonus, BwGetStatMax(EBwStat::DetonateBonus));
    if (Bonus <= FirstKnee)
    {
        return Bonus;
    }
    if (Bonus <= SecondKnee)
    {
        return FirstKnee + (Bonus - FirstKnee) * 0.5f;
    }
    return FirstKnee + (SecondKnee - FirstKnee) * 0.5f + (Bonus - SecondKnee) * 0.25f;
}

// What remains of a burn or poison: its whole damage to come, times the multiplier, added to the total. A full
// burst ends it, a partial one takes that share of its time. Whether it was running.
bool BurstOverTime(FBwDamageOverTime& Status, const double Now, const float Multiplier, const float Share,
                   float& InOutTotal)
{
    if (!Status.IsRunning(Now))
    {
        return false;
    }
    const double Left = Status.EndTime - Now;
    InOutTotal += static_cast<float>(Status.Stacks) * Status.DamagePerSecond * static_cast<float>(Left) * Multiplier;
    if (Share >= 1.0f)
    {
        Status.Remove();
    }
    else
    {
        Status.EndTime = Now + (1.0 - Share) * Left;
    }
    return true;
}

// The metres of road ahead of the enemy that lie within the tower's reach: what its bleed would still cost it
// under this tower's fire.
float GetBleedMetresInReach(FBwSimState& Sim, FBwSimTower& Tower, const FBwSimEnemy& Enemy)
{
    const IBwSimRoute* const Route = Sim.GetEnemyRoute(Enemy);
    if (!Route)
    {
        return 0.0f;
    }
    const double Reach = Sim.GetTowerRange(Tower);
    const double ReachSquared = Reach * Reach;
    const double From = FMath::Max(Enemy.Distance, 0.0f);
    const double Length = Route->GetLength();
    double Counted = 0.0;
    // Counted by index, so that a long road never stalls on a sum that stopped growing.
    for (int64 Index = 0; From + static_cast<double>(Index) * RoadPiece < Length; ++Index)
    {
        const double Start = From + static_cast<double>(Index) * RoadPiece;
        const double Piece = FMath::Min(static_cast<double>(RoadPiece), Length - Start);
        const FVector Middle = Route->GetLocationAtDistance(static_cast<float>(Start + Piece * 0.5));
        if (FVector::DistSquared2D(Middle, Tower.Location) <= ReachSquared)
        {
            Counted += Piece;
        }
    }
    return static_cast<float>(Counted) * MetresPerUnit;
}

// The health the bleed would take over the road still within reach, times the multiplier. Armour makes
// bleeding worse, as it does on the walk.
float BurstBleed(FBwSimState& Sim, FBwSimTower& Tower, FBwSimEnemy& Enemy, const double Now, const float Multiplier,
                 const float Share)
{
    if (!(Enemy.BleedPerMetre > 0.0f) || !(Enemy.BleedEndTime > Now))
    {
        return 0.0f;
    }
    const float Metres = GetBleedMetresInReach(Sim, Tower, Enemy);
    const float ArmorFactor = BwBleedArmorFactor(GetArmorInForce(Sim, Enemy), Sim.Rules);
    const float BossShare = Enemy.Stats.bBoss ? BossBleedShare : 1.0f;
    const float PerMetre = FMath::Max(FMath::Min(BossShare * Enemy.BleedPerMetre * ArmorFactor, MaxBleedShare), 0.0f);
    const float Total = (1.0f - std::pow(1.0f - PerMetre, Metres)) * Enemy.Health * Multiplier;
    if (Share >= 1.0f)
    {
        Enemy.BleedPerMetre = 0.0f;
        Enemy.BleedEndTime = 0.0;
        Enemy.BleedTowerId = 0;
    }
    else
    {
        Enemy.BleedEndTime = Now + (1.0 - Share) * (Enemy.BleedEndTime - Now);
    }
    return Total;
}

// Under the TimeFuse modifier a hit only lights the fuse; the enemy step sets it off later. Whether it was lit
// (or was already burning) and the burst is put off.
bool LightFuse(FBwSimState& Sim, FBwSimTower& Tower, FBwSimEnemy& Enemy, const EBwDetonateMode Mode)
{
    if (Mode != EBwDetonateMode::FromHit || !Sim.Rules ||
        !Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::TimeFuse))
    {
        return false;
    }
    if (!(Enemy.FuseTime > 0.0))
    {
        Enemy.FuseTime = Sim.SimTime + Sim.Rules->Modifiers.FuseSeconds;
        Enemy.FuseTowerId = Tower.Id;
        Enemy.StatusFlags |= BwStatusBit::Fuse;
    }
    return true;
}

// How much a time fuse going off adds to the burst.
float GetFuseFactor(const FBwSimState& Sim, const FBwSimTower& Tower, const EBwDetonateMode Mode)
{
    if (Mode != EBwDetonateMode::Fuse || !Sim.Rules)
    {
        return 1.0f;
    }
    return 1.0f + Tower.Training.GetAttackModifierStrength(Tower.Spec, EBwAttackModifier::TimeFuse, Sim.Rules) *
                      Sim.Rules->Modifiers.FuseBurstBonus;
}
} // namespace BwSimDetonationPrivate

void Detonate(FBwSimState& State, FBwSimTower& Tower, const int32 EnemyId, const EBwDetonateMode Mode,
              const float Share)
{
    using namespace BwSimDetonationPrivate;
    const FBwTowerStats& Stats = Tower.GetStats(State.Rules);
    const float Strength = FMath::Clamp(Tower.Spec.GetTraitStrength(EBwTrait::Detonate, State.Rules), 0.0f, 1.0f);
    const float BurstShare = FMath::Max(FMath::Min(Strength * Share, 1.0f), 0.0f);
    if (Mode != EBwDetonateMode::Fuse)
    {
        State.ApplyGoo(EnemyId, Strength * Stats.GooSeconds);
    }
    FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
    if (!Enemy || !Enemy->IsAlive() || !(BurstShare > 0.0f) || LightFuse(State, Tower, *Enemy, Mode))
    {
        return;
    }
    RaiseFusionTrigger(State, Tower, BwFusionKind::Detonate, EnemyId);

    const float Multiplier =
        (1.0f + GetBurstBonus(Stats.DetonateBonus)) * BurstShare * GetFuseFactor(State, Tower, Mode);
    const double Now = State.SimTime;
    float Total = 0.0f;
    const bool bBurnBurst = BurstOverTime(Enemy->Burn, Now, Multiplier, BurstShare, Total);
    if (BurstOverTime(Enemy->Poison, Now, Multiplier, BurstShare, Total) && BurstShare >= 1.0f)
    {
        // An ended poison has nothing left to pass on.
        Enemy->NextContagionTime = 0.0;
    }
    Total += BurstBleed(State, Tower, *Enemy, Now, Multiplier, BurstShare);
    if (!(Total > 0.0f))
    {
        return;
    }
    UE_LOG(LogBwCore, Verbose, "Tower #%d's detonation burst enemy #%d for %.1f.", Tower.Id, EnemyId,
           static_cast<double>(Total));
    if (bBurnBurst)
    {
        RaiseFusionTrigger(State, Tower, BwFusionKind::Burn, EnemyId);
    }
    const bool bWasDetonating = State.bDetonating;
    State.bDetonating = true;
    State.ApplyDamage(EnemyId, Total, EBwDamageKind::Burn, Tower.Id, false);
    State.bDetonating = bWasDetonating;
}
