#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "TowerNumbers/BwTowerKinds.h"

#include <limits>

// The damage entry: every point of damage an enemy takes goes through ApplyDamage.

namespace BwSimDamagePrivate
{
constexpr uint8 DamagePhase = 28;
constexpr uint8 DamageCounter = 9;

// The report codes of IBwSimEvents::OnEnemyDamaged.
constexpr uint8 ReportPlain = 0;
constexpr uint8 ReportCrit = 1;
constexpr uint8 ReportArmoured = 2;
constexpr uint8 ReportBurn = 3;
constexpr uint8 ReportPoison = 4;
constexpr uint8 ReportSummon = 5;
constexpr uint8 ReportEat = 6;

uint8 ReportCode(const EBwDamageKind Kind, const bool bCrit, const bool bArmoured)
{
    switch (Kind)
    {
    case EBwDamageKind::Hit:
        return bCrit ? ReportCrit : (bArmoured ? ReportArmoured : ReportPlain);
    case EBwDamageKind::Burn:
        return ReportBurn;
    case EBwDamageKind::Poison:
        return ReportPoison;
    case EBwDamageKind::Summon:
        return ReportSummon;
    case EBwDamageKind::Eat:
        return ReportEat;
    default:
        return bCrit ? ReportCrit : ReportPlain;
    }
}

// The trait a kind is booked to when the attack gives no shares.
EBwTrait BookedTrait(const EBwDamageKind Kind, const FBwTowerSpec& Spec)
{
    switch (Kind)
    {
    case EBwDamageKind::Burn:
        return EBwTrait::Burn;
    case EBwDamageKind::Poison:
        return EBwTrait::Poison;
    case EBwDamageKind::Summon:
        return EBwTrait::Summon;
    case EBwDamageKind::Eat:
        return EBwTrait::Eat;
    case EBwDamageKind::Strain:
        return EBwTrait::Pierce;
    case EBwDamageKind::Bleed:
        return EBwTrait::Boomerang;
    default:
        return Spec.GetPrimaryTrait().value_or(EBwTrait::Crit);
    }
}

bool KindTakesShares(const EBwDamageKind Kind)
{
    return Kind == EBwDamageKind::Hit || Kind == EBwDamageKind::Summon || Kind == EBwDamageKind::Confetti;
}

} // namespace BwSimDamagePrivate

void FBwSimTower::AddDamageByKind(const uint8 TraitIndex, const float Amount)
{
    if (DamageByKind.size() <= TraitIndex)
    {
        DamageByKind.resize(static_cast<size_t>(TraitIndex) + 1, 0.0f);
    }
    DamageByKind[TraitIndex] += Amount;
}

float FBwSimState::GetArmorInForce(const FBwSimEnemy& Enemy) const
{
    return Enemy.Stats.Armor - Enemy.LostSegmentArmor - Enemy.TowerSunder + ArmsRaceBonus;
}

float FBwSimState::ApplyDamage(const int32 EnemyId, const float Amount, const EBwDamageKind Kind,
                               const int32 SourceTowerId, const bool bCrit)
{
    using namespace BwSimDamagePrivate;
    const FBwScopedPhaseTimer Timer(DamagePhase);
    BwFrameProfile::AddCount(DamageCounter, 1);

    FBwSimEnemy* const Enemy = FindEnemy(EnemyId);
    if (!Enemy || !IsEnemyHittable(*Enemy) || !(Amount > 0.0f) || bImmortalEnemies)
    {
        return 0.0f;
    }
    FBwSimTower* const Tower = SourceTowerId != 0 ? FindTower(SourceTowerId) : nullptr;

    float Damage = Amount;
    float TakenByGuardian = 0.0f;
    bool bArmoured = false;
    if (Kind == EBwDamageKind::Hit)
    {
        FBwSimEnemy* const Guardian = !Enemy->bGooed && Enemy->GuardianId != 0 ? FindEnemy(Enemy->GuardianId) : nullptr;
        if (Guardian && Guardian->IsAlive())
        {
            const float Share = Guardian->Stats.Guard.Share;
            TakenByGuardian = ApplyDamage(Guardian->Id, Share * Amount, EBwDamageKind::Hit, SourceTowerId, bCrit);
            Damage = (1.0f - Share) * Amount;
            if (!(Damage > 0.0f) || !IsEnemyHittable(*Enemy))
            {
                return TakenByGuardian;
            }
        }

        const float Armor = GetArmorInForce(*Enemy);
        float Pierce = 0.0f;
        if (Tower && Tower->Spec.HasTrait(EBwTrait::ArmorPierce))
        {
            Pierce = bCrit ? std::numeric_limits<float>::max() : Tower->GetStats(Rules).ArmorPierce;
        }
        const float Standing = Armor > 0.0f ? FMath::Max(Armor - Pierce, 0.0f) : Armor;
        bArmoured = Armor > 0.0f && Standing > 0.0f;
        const float BurnAmp = 1.0f + BwApplyStatusCurve(static_cast<float>(Enemy->BurnStacks) * Enemy->BurnAmpPerStack,
                                                        BwGetStatusCurveTrial());
        Damage = FMath::Max(Damage * Enemy->Stats.MinDamageFraction, Damage - Standing) * BurnAmp;
    }

    const float MarkBonus = SimTime < Enemy->MarkEndTime ? Enemy->MarkBonus : 0.0f;
    const float RendBonus = SimTime < Enemy->RendEndTime ? Enemy->RendBonus : 0.0f;
    Damage *= 1.0f + FMath::Max(MarkBonus, RendBonus);
    if (Enemy->Stats.Guard.FullDamageAtProgress > 0.0f)
    {
        Damage *= Enemy->Stats.Guard.GetDamageTakenShare(GetEnemyWayFraction(*Enemy));
    }
    if (const TOptional<EBwDamageType> Type = BwDamageTypeOfHit(Kind, CreditKindOverride))
    {
        Damage *= Enemy->Stats.GetResistFactor(*Type);
    }

    const bool bConfetti = Kind == EBwDamageKind::Confetti;
    float Dealt = 0.0f;
    if (Enemy->Shield > 0.0f && !bConfetti)
    {
        const float Whole = Enemy->Health + Enemy->Shield;
        Dealt = FMath::Min(Damage, Whole);
        if (Damage >= Whole)
        {
            Enemy->Health = 0.0f;
            Enemy->Shield = 0.0f;
        }
        else
        {
            const float OnShield = FMath::Min(Enemy->Shield, Dealt);
            Enemy->Shield -= OnShield;
            Enemy->Health -= Dealt - OnShield;
        }
    }
    else
    {
        Dealt = FMath::Min(Enemy->Health, Damage);
        Enemy->Health -= Dealt;
    }
    if (Enemy->Stats.ShieldMax > 0.0f && !bConfetti)
    {
        // Every hit pushes the refill back.
        Enemy->ShieldRefillTime = SimTime + Enemy->Stats.ShieldRefillSeconds;
    }

    if (Tower)
    {
        if (bDetonating)
        {
            Tower->AddDamageByKind(static_cast<uint8>(EBwTrait::Detonate), Dealt);
        }
        else if (KindTakesShares(Kind) && !DamageKindShares.IsEmpty())
        {
            for (int32 Index = 0; Index < DamageKindShares.Num(); ++Index)
            {
                Tower->AddDamageByKind(DamageKindShares[Index].Kind, Dealt * DamageKindShares[Index].Share);
            }
        }
        else
        {
            Tower->AddDamageByKind(static_cast<uint8>(BookedTrait(Kind, Tower->Spec)), Dealt);
        }
    }
    if (Events && !bConfetti)
    {
        Events->OnEnemyDamaged(*Enemy, Tower ? SourceTowerId : 0, Dealt, ReportCode(Kind, bCrit, bArmoured));
    }

    if (Enemy->Health > 0.0f)
    {
        SpawnThresholdSummons(Events, *Enemy);
        return Dealt + TakenByGuardian;
    }
    if (Kind != EBwDamageKind::Eat && Enemy->HolderTowerId == 0 && TrySwallowDying(*Enemy, SimTime))
    {
        return Dealt + TakenByGuardian;
    }
    if (Enemy->Stats.SecondWindShare > 0.0f && !Enemy->bSecondWindUsed)
    {
        Enemy->bSecondWindUsed = true;
        Enemy->Health = FMath::Clamp(Enemy->Stats.SecondWindShare, 0.0f, 1.0f) * Enemy->Stats.MaxHealth;
        return Dealt + TakenByGuardian;
    }
    Enemy->bKilledByCrit = bCrit;
    Enemy->KillerTowerId = Tower ? Tower->Id : 0;
    if (Tower && Tower->Kills < std::numeric_limits<int64>::max())
    {
        ++Tower->Kills;
    }
    HandleEnemyDeath(*Enemy);
    // A kill from a cascade's burst feeds the tower's Income fusion.
    if (bRunningCascades && Tower)
    {
        RaiseFusionTrigger(*Tower, BwFusionKind::Income, EnemyId);
    }
    return Dealt + TakenByGuardian;
}
