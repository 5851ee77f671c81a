#include "Sim/Towers/BwShotContext.h"

#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwShotHit.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Hits/BwSimThrowPasses.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"
#include "TowerNumbers/BwTowerKinds.h"

float FBwShotContext::TakeFocusFactor(const int32 TargetId)
{
    const UBwGameRules* const Rules = Sim.Rules;
    if (!Rules || !Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::FocusFire))
    {
        return 1.0f;
    }
    const FBwModifierRules& Modifiers = Rules->Modifiers;
    Tower.FocusStacks = TargetId == Tower.FocusTargetId
                            ? FMath::Min(Tower.FocusStacks + 1, FMath::Max(Modifiers.FocusMaxStacks, 0))
                            : 0;
    Tower.FocusTargetId = TargetId;
    float Factor = static_cast<float>(Tower.FocusStacks) * Modifiers.FocusStep + 1.0f;
    // A ramping tower already gains from hitting on: the focus is damped by its ramp.
    if (Tower.Spec.HasTrait(EBwTrait::Ramp) && Tower.RampBonus > 0.0f)
    {
        Factor = FMath::Max(Factor / (1.0f + Tower.RampBonus), 1.0f);
    }
    return Factor;
}

float FBwShotContext::BuildChain(TArray<int32>& Chain, const bool bFirstShot, const bool bOverload)
{
    const FBwSimEnemy* const Target = Sim.FindEnemy(Chain.front());
    // A poisoned target carries the chain further and speeds the tower up.
    const float Amplifier = Target ? Target->GetPoisonAmp(Sim.Settings.StatusCurve) : 1.0f;
    if (bFirstShot)
    {
        Tower.ChainHaste = Amplifier;
    }
    const int32 Jumps = (bCrit ? CritVariants.ChainExtraJumps : 0) +
                        FMath::FloorToInt32(static_cast<float>(Stats.ChainJumps) * Amplifier + 0.5f);
    if (bOverload)
    {
        // The chain does not jump: its whole falloff series lands on the target.
        float Series = 1.0f;
        float Term = 1.0f;
        for (int32 Jump = 1; Jump <= Jumps; ++Jump)
        {
            Term *= Stats.ChainDamageFalloff;
            Series += Term;
        }
        return Series;
    }
    const float JumpRange = Stats.ChainRange * Amplifier;
    for (int32 Jump = 0; Jump < Jumps; ++Jump)
    {
        const FBwSimEnemy* const Last = Sim.FindEnemy(Chain.back());
        const int32 NextId = Last ? FindNearestEnemy(Sim, Last->Location, JumpRange, &Chain) : 0;
        if (NextId == 0)
        {
            break;
        }
        Chain.push_back(NextId);
    }
    return 1.0f;
}

void FBwShotContext::Fire(const int32 TargetId, float Scale, const bool bFirstShot, TArray<int32>& OutHits,
                          TArray<FVector>& OutPoints)
{
    FBwCombatScratch& Scratch = BwCombatScratchOf(Sim);
    const FBwTowerSpec& Spec = Tower.Spec;
    const uint8 Kind = bFirstShot ? KindFlags : BwShotFlags(bCrit, false);
    if (bFirstShot)
    {
        Scale *= TakeFocusFactor(TargetId);
    }

    FBwBorrowedIds Chain(Scratch.Ids);
    Chain->push_back(TargetId);
    const bool bOverload = Sim.Rules && Spec.HasTrait(EBwTrait::Chain) &&
                           Tower.Training.HasAttackModifier(Spec, EBwAttackModifier::Overload);
    const float OverloadSeries = Spec.HasTrait(EBwTrait::Chain) ? BuildChain(*Chain, bFirstShot, bOverload) : 1.0f;

    FBwBorrowedPoints Points(Scratch.Points);
    for (const int32 EnemyId : *Chain)
    {
        const FBwSimEnemy* const Enemy = Sim.FindEnemy(EnemyId);
        Points->push_back(Enemy ? Enemy->Location : FVector::ZeroVector);
    }
    Tower.bActed = true;
    FBwSimThrowPasses Passes(*this, Scale, Kind, bFirstShot, OverloadSeries, *Chain, *Points);
    Passes.Report();

    const float CritFactor = bCrit ? Stats.CritMultiplier : 1.0f;
    const float SplashRadius = Stats.SplashRadius * (bCrit ? 1.0f + CritVariants.SplashScatter : 1.0f);
    const bool bSplash = Spec.HasTrait(EBwTrait::Splash);
    const bool bCluster =
        bSplash && Sim.Rules && Tower.Training.HasAttackModifier(Spec, EBwAttackModifier::ClusterShell);
    const EBwTrait LeadTrait = Spec.GetPrimaryTrait().value_or(EBwTrait::Crit);
    TBwBorrowedList<FBwShotHit> Hits(Scratch.ShotHits);
    TBwBorrowedList<FBwClusterShare> Victims(Scratch.ClusterShares);
    FBwBorrowedIds Around(Scratch.Ids);
    float Falloff = 1.0f;
    for (size_t Index = 0; Index < Chain->size(); ++Index)
    {
        const int32 Link = (*Chain)[Index];
        const float Base = Scale * Stats.Damage * Tower.FireFloorStretch * CritFactor * Falloff;
        Falloff *= Stats.ChainDamageFalloff;
        bool bJumpCrit = bCrit;
        float Damage = Base;
        if (Index >= 1 && bHasCrit && !bCrit)
        {
            // A tower that did not crit still crits every few jumps.
            ++Tower.ChainJumpCount;
            bJumpCrit = Tower.ChainJumpCount % FMath::Max(CritVariants.ChainJumpEvery, 1) == 0;
            Damage = bJumpCrit ? Base * Stats.CritMultiplier : Base;
        }
        if (bJumpCrit && Index >= 1 && bArcStrike)
        {
            Damage = Scale * Stats.Damage * Tower.FireFloorStretch * Stats.CritMultiplier;
        }

        Victims->clear();
        if (bCluster)
        {
            ClusterShell(Sim, Tower, (*Points)[Index], SplashRadius, *Victims);
        }
        else if (bSplash)
        {
            Around->clear();
            Sim.FindEnemiesInRadius((*Points)[Index], SplashRadius, *Around);
            for (const int32 EnemyId : *Around)
            {
                Victims->push_back({EnemyId, 1.0f});
            }
        }
        else
        {
            Victims->push_back({Link, 1.0f});
        }
        if (bSplash)
        {
            for (const FBwClusterShare& Victim : *Victims)
            {
                RaiseFusionTrigger(Sim, Tower, BwFusionKind::Splash, Victim.EnemyId);
            }
        }
        if (Index >= 1)
        {
            RaiseFusionTrigger(Sim, Tower, BwFusionKind::Chain, Link);
        }
        for (const FBwClusterShare& Victim : *Victims)
        {
            if (Passes.LeavesOutOfBestHits(Victim.EnemyId))
            {
                continue;
            }
            const bool bLink = Victim.EnemyId == Link;
            const EBwTrait Trait = bLink ? (Index == 0 ? LeadTrait : EBwTrait::Chain) : EBwTrait::Splash;
            float Contribution = Damage * (bCluster ? Victim.Share : 1.0f);
            if (bOverload && bLink)
            {
                Contribution *= OverloadSeries;
            }
            BwAddBestHit(*Hits, Victim.EnemyId, Trait, Contribution, bJumpCrit);
        }
    }

    Passes.BeforeDelivery(*Hits);
    // Each enemy takes only its largest contribution; its shares keep every trait that touched it.
    for (const FBwShotHit& Hit : *Hits)
    {
        HitEnemy(Sim, Tower, Hit.EnemyId, Hit.Damage, false, Hit.bCrit, Hit.Trait, EBwDamageKind::Hit, &Hit.Shares);
    }
    Passes.AfterDelivery(*Hits);
    OutHits.assign(Chain->begin(), Chain->end());
    OutPoints.assign(Points->begin(), Points->end());
}
