/*
 * Resolves one shot of a projectile attack from start to finish within a single call. Fire scales
 * a first shot by the tower's focus, grows the target into a chain of links and looks up where
 * each link stands. The hits are then gathered along that chain and handed out, with the throw
 * passes called before and after. Focus stacks, chain haste and the jump counter live on the tower
 * and so outlast the shot. The chain has to be complete before hits are gathered, because its
 * order decides the falloff and the trait of each hit.
 */
#include "Sim/Towers/BwShotContext.h"

#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwShotHit.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/Hits/BwSimThrowPasses.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"

#include <optional>

float FBwShotContext::TakeFocusFactor(const int32 TargetId)
{
    const UBwGameRules* const Rules = Sim.Rules;
    if (!Rules || !Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::FocusFire))
    {
        return 1.0f;
    }
    const FBwModifierRules& Modifiers = Rules->Modifiers;
    // A new target starts at 0 stacks, so the bonus begins with the second shot in a row. With a
    // FocusStep of 0.1 and at most 3 stacks, shots at one enemy give 1.0, 1.1, 1.2, 1.3 and then
    // stay there. The inner Max keeps a negative maximum from producing negative stacks.
    Tower.FocusStacks = TargetId == Tower.FocusTargetId
                            ? FMath::Min(Tower.FocusStacks + 1, FMath::Max(Modifiers.FocusMaxStacks, 0))
                            : 0;
    Tower.FocusTargetId = TargetId;
    float Factor = static_cast<float>(Tower.FocusStacks) * Modifiers.FocusStep + 1.0f;
    // A ramping tower already gains from hitting on: the focus is damped by its ramp.
    if (Tower.Spec.HasTrait(EBwTrait::Ramp) && Tower.RampBonus > 0.0f)
    {
        // A factor of 1.5 with a ramp bonus of 0.2 becomes 1.25. With a bonus of 1.0 it would fall
        // to 0.75 and is held at 1, so focus never weakens a shot.
        Factor = FMath::Max(Factor / (1.0f + Tower.RampBonus), 1.0f);
    }
    return Factor;
}

float FBwShotContext::BuildChain(TArray<int32>& Chain, const bool bFirstShot, const bool bOverload)
{
    const FBwSimEnemy* const Target = Sim.FindEnemy(Chain.front());
    // A poisoned target carries the chain further and speeds the tower up.
    const float Amplifier = Target ? Target->GetPoisonAmp(Sim.Settings.StatusCurve) : 1.0f;
    // Extra darts leave the haste alone, so the cooldown after the attack follows the first
    // target's poison.
    if (bFirstShot)
    {
        Tower.ChainHaste = Amplifier;
    }
    // Adding 0.5 before the floor rounds to the nearest jump: 3 jumps at an amplifier of 1.2 give
    // 3.6 and so 4. A crit's extra jumps are added on top and are not amplified.
    const int32 Jumps = (bCrit ? CritVariants.ChainExtraJumps : 0) +
                        FMath::FloorToInt32(static_cast<float>(Stats.ChainJumps) * Amplifier + 0.5f);
    if (bOverload)
    {
        // The chain does not jump: its whole falloff series lands on the target.
        float Series = 1.0f;
        float Term = 1.0f;
        // With a falloff of 0.5 and 3 jumps the sum is 1 + 0.5 + 0.25 + 0.125 = 1.875. Without
        // jumps it stays 1.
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
        // The chain serves as its own exclusion list, so no enemy is linked twice. Each search
        // starts from the last link, which lets the chain travel beyond the tower's own range.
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
    // Extra darts share the attack's crit but not its nova flag.
    const uint8 Kind = bFirstShot ? KindFlags : BwShotFlags(bCrit, false);
    if (bFirstShot)
    {
        Scale *= TakeFocusFactor(TargetId);
    }

    // The chain and its points are built in the caller's lists: nothing else writes them during the shot.
    TArray<int32>& Chain = OutHits;
    Chain.clear();
    Chain.push_back(TargetId);
    const bool bChain = Spec.HasTrait(EBwTrait::Chain) != nullptr;
    const bool bOverload =
        bChain && Sim.Rules && Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::Overload);
    const float OverloadSeries = bChain ? BuildChain(Chain, bFirstShot, bOverload) : 1.0f;

    TArray<FVector>& Points = OutPoints;
    Points.clear();
    for (const int32 EnemyId : Chain)
    {
        const FBwSimEnemy* const Enemy = Sim.FindEnemy(EnemyId);
        // A missing enemy still gets a point, because GatherBestHits reads Points by the index of
        // the link.
        Points.push_back(Enemy ? Enemy->Location : FVector::ZeroVector);
    }
    Tower.bActed = true;
    Sim.NoteTowerShown(Tower);
    FBwSimThrowPasses Passes(*this, Scale, Kind, bFirstShot, OverloadSeries, Chain, Points);
    Passes.Report();

    TBwBorrowedList<FBwShotHit> Hits(Scratch.ShotHits);
    GatherBestHits(Scale, Chain, Points, Passes, bOverload, OverloadSeries, *Hits);
    Passes.BeforeDelivery(*Hits);
    Deliver(*Hits);
    Passes.AfterDelivery(*Hits);
}

void FBwShotContext::GatherBestHits(const float Scale, const TArray<int32>& Chain, const TArray<FVector>& Points,
                                    const FBwSimThrowPasses& Passes, const bool bOverload, const float OverloadSeries,
                                    TArray<FBwShotHit>& OutHits)
{
    // The splash is the tower's for every link of the shot: asked once, not once a link.
    FBwShotSplash Splash;
    Splash.bSplash = Tower.Spec.HasTrait(EBwTrait::Splash) != nullptr;
    Splash.bCluster =
        Splash.bSplash && Sim.Rules && Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::ClusterShell);
    // A SplashScatter of 0.5 widens a critical shot's radius from 200 to 300.
    Splash.Radius = Stats.SplashRadius * (bCrit ? 1.0f + CritVariants.SplashScatter : 1.0f);
    const bool bCluster = Splash.bCluster;
    const EBwTrait LeadTrait = Passes.GetLeadTrait();
    const float CritFactor = bCrit ? Stats.CritMultiplier : 1.0f;
    // Only a splash has victims beyond the link itself: a shot without one borrows no list for them.
    std::optional<TBwBorrowedList<FBwClusterShare>> Victims;
    if (Splash.bSplash)
    {
        Victims.emplace(BwCombatScratchOf(Sim).ClusterShares);
    }
    float Falloff = 1.0f;
    for (size_t Index = 0; Index < Chain.size(); ++Index)
    {
        const int32 Link = Chain[Index];
        const float Base = Scale * Stats.Damage * Tower.FireFloorStretch * CritFactor * Falloff;
        // Lowered only after Base is taken, so the first link gets full damage: at a falloff of
        // 0.5 the links get 100, 50 and 25.
        Falloff *= Stats.ChainDamageFalloff;
        bool bJumpCrit = bCrit;
        const float Damage = GetJumpDamage(Index, Scale, Base, bJumpCrit);
        const auto AddVictim = [&](const FBwClusterShare& Victim)
        {
            if (Passes.LeavesOutOfBestHits(Victim.EnemyId))
            {
                return;
            }
            const bool bLink = Victim.EnemyId == Link;
            // A later link standing in an earlier link's blast is offered as Splash there and as
            // Chain on its own turn.
            const EBwTrait Trait = bLink ? (Index == 0 ? LeadTrait : EBwTrait::Chain) : EBwTrait::Splash;
            float Contribution = Damage * (bCluster ? Victim.Share : 1.0f);
            // Only the link takes the whole series; its neighbours in the blast get the plain
            // contribution.
            if (bOverload && bLink)
            {
                Contribution *= OverloadSeries;
            }
            BwAddBestHit(OutHits, Victim.EnemyId, Trait, Contribution, bJumpCrit);
        };
        if (!Victims)
        {
            // The link alone, and a jumped-to link raises the Chain trigger, as GatherVictims has it.
            if (Index >= 1)
            {
                RaiseFusionTrigger(Sim, Tower, BwFusionKind::Chain, Link);
            }
            AddVictim({Link, 1.0f});
            continue;
        }
        GatherVictims(Index, Link, Points[Index], Splash, **Victims);
        for (const FBwClusterShare& Victim : **Victims)
        {
            AddVictim(Victim);
        }
    }
}

float FBwShotContext::GetJumpDamage(const size_t Index, const float Scale, const float Base, bool& bOutJumpCrit)
{
    float Damage = Base;
    if (Index >= 1 && bHasCrit && !bCrit)
    {
        // A tower that did not crit still crits every few jumps.
        ++Tower.ChainJumpCount;
        // The count runs on from shot to shot. With a ChainJumpEvery of 3, the third and sixth
        // counted jumps crit, even if they belong to different attacks. The Max keeps the
        // remainder from dividing by zero.
        bOutJumpCrit = Tower.ChainJumpCount % FMath::Max(CritVariants.ChainJumpEvery, 1) == 0;
        Damage = bOutJumpCrit ? Base * Stats.CritMultiplier : Base;
    }
    if (bOutJumpCrit && Index >= 1 && bArcStrike)
    {
        // Rebuilt from the tower's damage instead of Base, which leaves the falloff out: at 0.5
        // the second jump deals 100 times the crit multiplier, not 25 times. This also holds when
        // the whole attack crits.
        Damage = Scale * Stats.Damage * Tower.FireFloorStretch * Stats.CritMultiplier;
    }
    return Damage;
}

void FBwShotContext::GatherVictims(const size_t Index, const int32 Link, const FVector& Point,
                                   const FBwShotSplash& Splash, TArray<FBwClusterShare>& OutVictims)
{
    const float SplashRadius = Splash.Radius;
    OutVictims.clear();
    if (Splash.bCluster)
    {
        ClusterShell(Sim, Tower, Point, SplashRadius, OutVictims);
    }
    else
    {
        FBwBorrowedIds Around(BwCombatScratchOf(Sim).Ids);
        Sim.FindEnemiesInRadius(Point, SplashRadius, *Around);
        for (const int32 EnemyId : *Around)
        {
            OutVictims.push_back({EnemyId, 1.0f});
        }
    }
    // Raised for everyone in the blast, including enemies that GatherBestHits then leaves out at
    // the passes' request.
    for (const FBwClusterShare& Victim : OutVictims)
    {
        RaiseFusionTrigger(Sim, Tower, BwFusionKind::Splash, Victim.EnemyId);
    }
    if (Index >= 1)
    {
        RaiseFusionTrigger(Sim, Tower, BwFusionKind::Chain, Link);
    }
}

void FBwShotContext::Deliver(const TArray<FBwShotHit>& Hits)
{
    for (const FBwShotHit& Hit : Hits)
    {
        // All amounts were settled before the first hit lands, so a kill early in the list does
        // not change the damage passed for later enemies.
        HitEnemy(Sim, Tower, Hit.EnemyId, Hit.Damage, false, Hit.bCrit, Hit.Trait, EBwDamageKind::Hit, &Hit.Shares);
    }
}
