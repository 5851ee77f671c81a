#include "Sim/Hits/BwSimThrowPasses.h"

#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwShotHit.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Hits/BwTraitDamages.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemiesAlongLine.h"
#include "Sim/State/BwEnemiesAlongLineWithin.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwShotContext.h"

#include <algorithm>
#include <cmath>

namespace BwSimThrowPassesPrivate
{
constexpr double MinLineSquared = 0.00000001;
// A boss takes a quarter of the strain a pierce leaves.
constexpr float BossStrainShare = 0.25f;
// Added to the radius of a line's search, so that no rounding leaves out an enemy at the strip's far corners.
constexpr double LineSearchMargin = 1.0;

bool PiercesAtAll(const FBwTowerSpec& Spec, const FBwTowerStats& Stats)
{
    return Stats.PierceCount > 1 && Spec.HasTrait(EBwTrait::Pierce);
}

// The horizontal unit vector along a line from one point to another, or +X when they coincide.
FVector GetLineHeading(const FVector& From, const FVector& To)
{
    const FVector Offset(To.X - From.X, To.Y - From.Y, 0.0);
    const double Squared = Offset.SizeSquared2D();
    return Squared < MinLineSquared ? FVector(1.0, 0.0, 0.0) : Offset / std::sqrt(Squared);
}
} // namespace BwSimThrowPassesPrivate

FBwSimThrowPasses::FBwSimThrowPasses(FBwShotContext& InShot, const float InScale, const uint8 InKind,
                                     const bool bInFirstShot, const float InOverloadSeries,
                                     const TArray<int32>& InChain, const TArray<FVector>& InPoints)
    : Shot(InShot), Scale(InScale), Kind(InKind), bFirstShot(bInFirstShot), OverloadSeries(InOverloadSeries),
      Chain(InChain), Points(InPoints), CritFactor(InShot.bCrit ? InShot.Stats.CritMultiplier : 1.0f),
      LeadTrait(InShot.Tower.Spec.GetPrimaryTrait().value_or(EBwTrait::Crit)),
      // Most towers throw no boomerang: the trait alone settles it without the call.
      bBoomerang(InShot.Tower.Spec.HasTrait(EBwTrait::Boomerang) && InShot.Tower.Spec.BoomerangLeads()),
      bPierceChain(BwSimThrowPassesPrivate::PiercesAtAll(InShot.Tower.Spec, InShot.Stats) &&
                   InShot.Tower.Spec.HasTrait(EBwTrait::Chain)),
      bPierceLine(BwSimThrowPassesPrivate::PiercesAtAll(InShot.Tower.Spec, InShot.Stats) &&
                  !InShot.Tower.Spec.HasTrait(EBwTrait::Chain))
{
}

bool FBwSimThrowPasses::ChainHolds(const int32 EnemyId) const
{
    return std::find(Chain.begin(), Chain.end(), EnemyId) != Chain.end();
}

void FBwSimThrowPasses::Report()
{
    if (bBoomerang)
    {
        ThrowBoomerang();
    }
    else if (!bPierceChain && !bPierceLine && Shot.Sim.Events)
    {
        Shot.Sim.Events->OnTowerFired(Shot.Tower, Points, Kind);
    }
}

void FBwSimThrowPasses::BeforeDelivery(TArray<FBwShotHit>& Hits)
{
    if (bBoomerang)
    {
        AddBoomerangHits(Hits);
    }
    if (bPierceLine && !Chain.empty())
    {
        // The line strikes the first target itself, unless a splash or chain already gave it its best hit.
        const int32 TargetId = Chain.front();
        const auto Found = std::find_if(Hits.begin(), Hits.end(),
                                        [TargetId](const FBwShotHit& Hit) { return Hit.EnemyId == TargetId; });
        if (Found != Hits.end() && Found->Trait != EBwTrait::Splash && Found->Trait != EBwTrait::Chain)
        {
            Hits.erase(Found);
        }
    }
}

void FBwSimThrowPasses::AfterDelivery(const TArray<FBwShotHit>& Hits)
{
    if (Chain.empty())
    {
        return;
    }
    if (bPierceChain)
    {
        PierceChain();
    }
    else if (bPierceLine)
    {
        PierceLine(Hits);
    }
}

float FBwSimThrowPasses::GetShotDamage() const
{
    return Scale * Shot.Stats.Damage * Shot.Tower.FireFloorStretch * CritFactor;
}

void FBwSimThrowPasses::ThrowBoomerang()
{
    using namespace BwSimThrowPassesPrivate;
    FBwSimState& Sim = Shot.Sim;
    const FBwSimTower& Tower = Shot.Tower;
    const FVector Target = Points.empty() ? Tower.Location : Points.front();
    Path = FBwThrowPath::ForThrow(Tower.Location, Target, Sim.GetTowerRange(Shot.Tower), Shot.Stats.ThrowWidth);

    const int32 ThrowHits = Shot.Stats.ThrowHits;
    ExtraHits.emplace(BwCombatScratchOf(Sim).Ids);
    FindEnemiesOnThrowPath(Sim, Path, &Chain, ThrowHits >= 2 ? ThrowHits - 1 : 0, **ExtraHits);
    if (!Sim.Events)
    {
        return;
    }
    FBwBorrowedPoints HitPoints(BwCombatScratchOf(Sim).Points);
    HitPoints->assign(Points.begin(), Points.end());
    for (const int32 EnemyId : **ExtraHits)
    {
        HitPoints->push_back(Sim.FindEnemy(EnemyId)->Location);
    }
    Sim.Events->OnTowerBoomerang(Tower, Path, *HitPoints, Kind);
}

void FBwSimThrowPasses::AddBoomerangHits(TArray<FBwShotHit>& Hits)
{
    FBwSimState& Sim = Shot.Sim;
    FBwSimTower& Tower = Shot.Tower;
    const float Strength = Tower.Spec.GetTraitStrength(EBwTrait::Boomerang, Sim.Rules);
    const float Damage = GetShotDamage() * Strength;
    for (const int32 EnemyId : **ExtraHits)
    {
        BwAddBestHit(Hits, EnemyId, EBwTrait::Boomerang, Damage, Shot.bCrit);
    }
    // Only the attack's first throw stays out.
    if (bFirstShot && Sim.Rules && Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::Orbit))
    {
        const FBwModifierRules& Modifiers = Sim.Rules->Modifiers;
        Tower.OrbitPath = Path;
        Tower.OrbitUntil = Sim.SimTime + Modifiers.OrbitSeconds;
        Tower.NextOrbitHit = Sim.SimTime + Modifiers.OrbitHitSeconds;
        Tower.OrbitDamage = Damage;
    }
}

bool FBwSimThrowPasses::PierceStrike(const int32 EnemyId, const float Left, const EBwTrait HitTrait,
                                     const EBwTrait ShareTrait, const float PierceStrength, float& OutHealth)
{
    FBwSimState& Sim = Shot.Sim;
    const FBwSimEnemy& Enemy = *Sim.FindEnemy(EnemyId);
    OutHealth = Enemy.Health;
    const bool bBoss = Enemy.Stats.bBoss;
    RaiseFusionTrigger(Sim, Shot.Tower, BwFusionKind::Pierce, EnemyId);
    FBwTraitDamages Shares;
    Shares.Add({ShareTrait, Left});
    HitEnemy(Sim, Shot.Tower, EnemyId, Left, false, Shot.bCrit, HitTrait, EBwDamageKind::Hit, &Shares);
    if (!Sim.IsEnemyHittable(EnemyId))
    {
        return false;
    }
    const float Share = bBoss ? BwSimThrowPassesPrivate::BossStrainShare : 1.0f;
    AddStrain(Sim, EnemyId, Shot.Stats.MaxHealthDamage * OutHealth * PierceStrength * Scale * Share, Shot.Tower.Id);
    return true;
}

void FBwSimThrowPasses::PierceChain()
{
    FBwSimState& Sim = Shot.Sim;
    FBwSimTower& Tower = Shot.Tower;
    const float Strength = Tower.Spec.GetTraitStrength(EBwTrait::Pierce, Sim.Rules);
    float Left = GetShotDamage() * OverloadSeries;
    int32 Kills = 0;
    FBwBorrowedPoints PiercePoints(BwCombatScratchOf(Sim).Points);
    for (size_t Index = 0; Index < Chain.size() && Left > 0.0f; ++Index)
    {
        PiercePoints->push_back(Points[Index]);
        const int32 EnemyId = Chain[Index];
        if (!Sim.IsEnemyHittable(EnemyId))
        {
            continue;
        }
        float Health = 0.0f;
        if (PierceStrike(EnemyId, Left, Kills >= 1 ? EBwTrait::Pierce : LeadTrait,
                         Index >= 1 ? EBwTrait::Chain : LeadTrait, Strength, Health))
        {
            break;
        }
        // What the kill leaves carries on; the first kill passes it on at the pierce's strength.
        ++Kills;
        Left = (Left - Health) * (Kills == 1 ? Strength : 1.0f);
    }
    if (Sim.Events)
    {
        Sim.Events->OnTowerFired(Tower, *PiercePoints, Kind);
    }
}

void FBwSimThrowPasses::FindLineCandidates(const FVector& Along, const float Range, const TArray<FBwShotHit>& Hits,
                                           TArray<FBwRankedEnemy>& Out)
{
    using namespace BwSimThrowPassesPrivate;
    const FBwSimState& Sim = Shot.Sim;
    FBwLineStrip Strip{Shot.Tower.Location, Along, Range, 0.5 * Shot.Stats.PierceWidth, EBwLineStart::AtOrigin};
    // Every walking enemy the strip holds stands within the circle round the tower that reaches the strip's far
    // corners, so the grid's enemies in that circle stand in for the whole walking list, in the same order; the
    // held ones come after them, as before. The first target, wherever it stands, is asked last.
    const double Reach = Strip.Reach + Sim.MaxEnemyRadius;
    const double Across = Strip.HalfWidth + Sim.MaxEnemyRadius;
    const float Radius = static_cast<float>(std::sqrt(Reach * Reach + Across * Across) + LineSearchMargin);
    const auto IsCandidate = [&Hits](const FBwSimEnemy& Enemy)
    {
        return FBwSimState::IsEnemyHittable(Enemy) &&
               std::none_of(Hits.begin(), Hits.end(),
                            [&Enemy](const FBwShotHit& Hit) { return Hit.EnemyId == Enemy.Id; });
    };
    const int32 First[] = {Chain.front()};
    // With nobody held, and a first target that stands in the strip anyway (or is gone), the circle's enemies are
    // ranked straight from the grid's cells, with no list of ids made and read back: the same candidates in the
    // same order, and the search counted as the list's is.
    const FBwSimEnemy* const FirstTarget = Sim.FindEnemy(First[0]);
    double FirstAlong = 0.0;
    if (Sim.HeldIds.empty() && (!FirstTarget || BwEnemiesAlongLinePrivate::IsInStrip(Strip, *FirstTarget, FirstAlong)))
    {
        BwFindEnemiesAlongLineWithin(Sim, Strip, Strip.Origin, Radius, IsCandidate, Out);
        Strip.AlwaysId = First[0];
        BwFindEnemiesAlongLine(Sim, Strip, {First}, IsCandidate, Out);
        return;
    }
    Strip.AlwaysId = First[0];
    FBwBorrowedIds Around(BwCombatScratchOf(Sim).Ids);
    Sim.FindEnemiesInRadius(Strip.Origin, Radius, *Around);
    // An enemy let go from a mouth may still be listed among the held ones too: the query takes each once.
    BwFindEnemiesAlongLine(Sim, Strip, {*Around, Sim.HeldIds, First}, IsCandidate, Out);
}

void FBwSimThrowPasses::PierceLine(const TArray<FBwShotHit>& Hits)
{
    using namespace BwSimThrowPassesPrivate;
    FBwSimState& Sim = Shot.Sim;
    FBwSimTower& Tower = Shot.Tower;
    FBwCombatScratch& Scratch = BwCombatScratchOf(Sim);
    const FVector Along = GetLineHeading(Tower.Location, Points.front());
    const float Range = Sim.GetTowerRange(Tower);
    FBwBorrowedRanked Candidates(Scratch.Ranked);
    FindLineCandidates(Along, Range, Hits, *Candidates);

    const float Strength = Tower.Spec.GetTraitStrength(EBwTrait::Pierce, Sim.Rules);
    float Left = GetShotDamage();
    FBwBorrowedIds Pierced(Scratch.Ids);
    FBwBorrowedPoints PiercePoints(Scratch.Points);
    for (const FBwRankedEnemy& Candidate : *Candidates)
    {
        if (static_cast<int32>(Pierced->size()) >= Shot.Stats.PierceCount || !(Left > 0.0f))
        {
            break;
        }
        const int32 EnemyId = Candidate.EnemyId;
        if (!Sim.IsEnemyHittable(EnemyId))
        {
            continue;
        }
        PiercePoints->push_back(Sim.FindEnemy(EnemyId)->Location);
        Pierced->push_back(EnemyId);
        const bool bFirst = Pierced->size() == 1;
        const EBwTrait Trait = bFirst ? LeadTrait : EBwTrait::Pierce;
        float Health = 0.0f;
        if (PierceStrike(EnemyId, Left, Trait, Trait, Strength, Health))
        {
            break;
        }
        Left = (Left - Health) * (bFirst ? Strength : 1.0f);
    }

    if (!Pierced->empty() && Sim.Rules && Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::Ricochet))
    {
        Ricochet(*Pierced);
    }
    if (Pierced->empty())
    {
        PiercePoints->push_back(Points.front());
    }
    if (Sim.Events)
    {
        Sim.Events->OnTowerPierce(Tower, Tower.Location + Along * Range, *PiercePoints, Kind);
    }
}

void FBwSimThrowPasses::Ricochet(const TArray<int32>& Pierced)
{
    FBwSimState& Sim = Shot.Sim;
    float Left = GetShotDamage() * Sim.Rules->Modifiers.RicochetShare;
    for (size_t Index = Pierced.size(); Index-- > 0 && Left > 0.0f;)
    {
        const int32 EnemyId = Pierced[Index];
        if (!Sim.IsEnemyHittable(EnemyId))
        {
            continue;
        }
        const float Health = Sim.FindEnemy(EnemyId)->Health;
        DamageAsTrait(Sim, Shot.Tower, EnemyId, Left, Index == 0 ? LeadTrait : EBwTrait::Pierce);
        Left = FMath::Max(Left - Health, 0.0f);
        if (Sim.IsEnemyHittable(EnemyId))
        {
            break;
        }
    }
}
