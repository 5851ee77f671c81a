#include "Sim/Hits/BwSimDamage.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Enemies/BwSimEnemies.h"
#include "Sim/Fusions/BwSimFusions.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"

#include <limits>

// The damage entry: every point of damage an enemy takes goes through ApplyDamage.

namespace BwSimDamagePrivate
{

EBwDamageReport ReportCode(const EBwDamageKind Kind, const bool bCrit, const bool bArmoured)
{
    switch (Kind)
    {
    case EBwDamageKind::Hit:
        return bCrit ? EBwDamageReport::Crit : (bArmoured ? EBwDamageReport::Armoured : EBwDamageReport::Plain);
    case EBwDamageKind::Burn:
        return EBwDamageReport::Burn;
    case EBwDamageKind::Poison:
        return EBwDamageReport::Poison;
    case EBwDamageKind::Summon:
        return EBwDamageReport::Summon;
    case EBwDamageKind::Eat:
        return EBwDamageReport::Eat;
    default:
        return bCrit ? EBwDamageReport::Crit : EBwDamageReport::Plain;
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

// Guard share: an unbroken guardian takes its share of a hit first. False when nothing is left for the enemy
// itself; InOutAmount becomes what is left, OutTaken what the guardian took.
bool TakeGuardianShare(FBwSimState& State, const FBwSimEnemy& Enemy, const int32 SourceTowerId, const bool bCrit,
                       float& InOutAmount, float& OutTaken)
{
    FBwSimEnemy* const Guardian = !Enemy.bGooed && Enemy.GuardianId != 0 ? State.FindEnemy(Enemy.GuardianId) : nullptr;
    if (!Guardian || !Guardian->IsAlive())
    {
        return true;
    }
    const float Amount = InOutAmount;
    const float Share = Guardian->Stats.Guard.Share;
    OutTaken = State.ApplyDamage(Guardian->Id, Share * Amount, EBwDamageKind::Hit, SourceTowerId, bCrit);
    InOutAmount = (1.0f - Share) * Amount;
    return InOutAmount > 0.0f && FBwSimState::IsEnemyHittable(Enemy);
}

// Armour: what stands of it after the tower's pierce (all of it ignored on a crit) takes its part of the hit,
// never more than leaves the enemy's least share; then the burn amplifier. Whether armour stood.
float GetDamageThroughArmour(const FBwSimState& State, const FBwSimEnemy& Enemy, const FBwSimTower* const Tower,
                             const float Amount, const bool bCrit, bool& bOutArmoured)
{
    const float Armor = GetArmorInForce(State, Enemy);
    float Pierce = 0.0f;
    if (Tower && Tower->Spec.HasTrait(EBwTrait::ArmorPierce))
    {
        Pierce = bCrit ? std::numeric_limits<float>::max() : Tower->GetStats(State.Rules).ArmorPierce;
    }
    const float Standing = Armor > 0.0f ? FMath::Max(Armor - Pierce, 0.0f) : Armor;
    bOutArmoured = Armor > 0.0f && Standing > 0.0f;
    const float BurnAmp = Enemy.Burn.GetAmp(State.Settings.StatusCurve);
    return FMath::Max(Amount * Enemy.Stats.MinDamageFraction, Amount - Standing) * BurnAmp;
}

// Bonus, guard by progress and resistance: a mark or rend makes the enemy take more, a guard that counts by
// progress less, and the kind's damage type is resisted.
float GetDamageTaken(const FBwSimState& State, const FBwSimEnemy& Enemy, const EBwDamageKind Kind, float Damage)
{
    const float MarkBonus = State.SimTime < Enemy.MarkEndTime ? Enemy.MarkBonus : 0.0f;
    const float RendBonus = State.SimTime < Enemy.RendEndTime ? Enemy.RendBonus : 0.0f;
    Damage *= 1.0f + FMath::Max(MarkBonus, RendBonus);
    if (Enemy.HasTrait(BwEnemyTrait::ProgressGuard))
    {
        Damage *= Enemy.Stats.Guard.GetDamageTakenShare(State.GetEnemyWayFraction(Enemy));
    }
    if (const TOptional<EBwDamageType> Type = BwDamageTypeOfHit(Kind, State.CreditKindOverride))
    {
        Damage *= Enemy.Stats.GetResistFactor(*Type);
    }
    return Damage;
}

// Shield: it takes the damage first (confetti goes past it), and every hit pushes its refill back. What was
// dealt.
float TakeFromShieldAndHealth(const FBwSimState& State, FBwSimEnemy& Enemy, const EBwDamageKind Kind,
                              const float Damage)
{
    const bool bConfetti = Kind == EBwDamageKind::Confetti;
    float Dealt = 0.0f;
    if (Enemy.Shield > 0.0f && !bConfetti)
    {
        const float Whole = Enemy.Health + Enemy.Shield;
        Dealt = FMath::Min(Damage, Whole);
        if (Damage >= Whole)
        {
            Enemy.Health = 0.0f;
            Enemy.Shield = 0.0f;
        }
        else
        {
            const float OnShield = FMath::Min(Enemy.Shield, Dealt);
            Enemy.Shield -= OnShield;
            Enemy.Health -= Dealt - OnShield;
        }
    }
    else
    {
        Dealt = FMath::Min(Enemy.Health, Damage);
        Enemy.Health -= Dealt;
    }
    if (Enemy.Stats.ShieldMax > 0.0f && !bConfetti)
    {
        Enemy.ShieldRefillTime = State.SimTime + Enemy.Stats.ShieldRefillSeconds;
    }
    return Dealt;
}

// Tally: the tower books what was dealt under the kind's trait, or split by the damage kind shares the attack
// set, or wholly to Detonate inside a detonation.
void BookToTower(FBwSimState& State, FBwSimTower& Tower, const EBwDamageKind Kind, const float Dealt)
{
    State.NoteTowerShown(Tower);
    if (State.bDetonating)
    {
        Tower.AddDamageByKind(static_cast<uint8>(EBwTrait::Detonate), Dealt);
    }
    else if (KindTakesShares(Kind) && !State.DamageKindShares.IsEmpty())
    {
        for (int32 Index = 0; Index < State.DamageKindShares.Num(); ++Index)
        {
            Tower.AddDamageByKind(State.DamageKindShares[Index].Kind, Dealt * State.DamageKindShares[Index].Share);
        }
    }
    else
    {
        Tower.AddDamageByKind(static_cast<uint8>(BookedTrait(Kind, Tower.Spec)), Dealt);
    }
}

// An enemy with health left may release its threshold summons; one without is rescued by a swallower, gets
// its second wind, or dies: a kill of the tower, and inside a cascade a trigger of its Income fusion.
void AfterDamage(FBwSimState& State, FBwSimEnemy& Enemy, FBwSimTower* const Tower, const EBwDamageKind Kind,
                 const bool bCrit)
{
    if (Enemy.Health > 0.0f)
    {
        SpawnThresholdSummons(State.Events, Enemy);
        return;
    }
    if (Kind != EBwDamageKind::Eat && Enemy.HolderTowerId == 0 && TrySwallowDying(State, Enemy, State.SimTime))
    {
        return;
    }
    if (Enemy.Stats.SecondWindShare > 0.0f && !Enemy.bSecondWindUsed)
    {
        Enemy.bSecondWindUsed = true;
        Enemy.Health = FMath::Clamp(Enemy.Stats.SecondWindShare, 0.0f, 1.0f) * Enemy.Stats.MaxHealth;
        return;
    }
    Enemy.bKilledByCrit = bCrit;
    Enemy.KillerTowerId = Tower ? Tower->Id : 0;
    if (Tower && Tower->Kills < std::numeric_limits<int64>::max())
    {
        ++Tower->Kills;
        State.NoteTowerShown(*Tower);
    }
    const int32 EnemyId = Enemy.Id;
    HandleEnemyDeath(State, Enemy);
    if (State.bRunningCascades && Tower)
    {
        RaiseFusionTrigger(State, *Tower, BwFusionKind::Income, EnemyId);
    }
}
// The hit itself, on an enemy that can take it, from the tower given or, without one, named by its id (0 for none):
// guard share, armour, bonuses and resistance, shield and health, the tally, the report and what follows. Apart
// from the entry, so that a refused call needs no stack frame.
float DamageEnemy(FBwSimState& State, FBwSimEnemy& Target, float Amount, EBwDamageKind Kind, int32 SourceTowerId,
                  FBwSimTower* Tower, bool bCrit);
} // namespace BwSimDamagePrivate

void FBwSimTower::AddDamageByKind(const uint8 TraitIndex, const float Amount)
{
    if (DamageByKind.size() <= TraitIndex)
    {
        DamageByKind.resize(static_cast<size_t>(TraitIndex) + 1, 0.0f);
    }
    DamageByKind[TraitIndex] += Amount;
}

float GetArmorInForce(const FBwSimState& State, const FBwSimEnemy& Enemy)
{
    return Enemy.Stats.Armor - Enemy.LostSegmentArmor - Enemy.TowerSunder + State.ArmsRaceBonus;
}

namespace BwSimDamagePrivate
{
// The entry's count and its refusals, before any work: an enemy out of reach, no damage, or an immortal board.
inline bool IsRefused(const FBwSimState& State, const FBwSimEnemy* const Enemy, const float Amount)
{
    BwFrameProfile::AddCount(EBwFrameCounter::DamageCalls, 1);
    return !Enemy || !FBwSimState::IsEnemyHittable(*Enemy) || BwIsDamageRefused(State, Amount);
}

// The enemy's record, named by id or given (null when there is none).
inline FBwSimEnemy* RecordOf(FBwSimState& State, const int32 EnemyId)
{
    return State.FindEnemy(EnemyId);
}
inline FBwSimEnemy* RecordOf(FBwSimState& /*State*/, FBwSimEnemy* const Enemy)
{
    return Enemy;
}

// The entry's count, refusals and hit, for the enemy named by id or by record and the tower given or, without one,
// named by its id (0 for none).
template <class TEnemy>
inline float DamageEntry(FBwSimState& State, const TEnemy EnemyRef, const float Amount, const EBwDamageKind Kind,
                         const int32 SourceTowerId, FBwSimTower* const Tower, const bool bCrit)
{
    FBwSimEnemy* const Enemy = RecordOf(State, EnemyRef);
    if (IsRefused(State, Enemy, Amount))
    {
        return 0.0f;
    }
    return DamageEnemy(State, *Enemy, Amount, Kind, SourceTowerId, Tower, bCrit);
}

// The same under the deep profile's phase timer, apart so that the untimed entry needs no stack frame.
template <class TEnemy>
[[gnu::noinline]] float TimedDamageEntry(FBwSimState& State, const TEnemy EnemyRef, const float Amount,
                                         const EBwDamageKind Kind, const int32 SourceTowerId, FBwSimTower* const Tower,
                                         const bool bCrit)
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepDamage);
    return DamageEntry(State, EnemyRef, Amount, Kind, SourceTowerId, Tower, bCrit);
}

// Every hit and tick comes here: the phase timer runs only while deep profiling is on, as it times nothing when off.
template <class TEnemy>
inline float EnterDamage(FBwSimState& State, const TEnemy EnemyRef, const float Amount, const EBwDamageKind Kind,
                         const int32 SourceTowerId, FBwSimTower* const Tower, const bool bCrit)
{
    if (BwFrameProfile::IsOn()) [[unlikely]]
    {
        return TimedDamageEntry(State, EnemyRef, Amount, Kind, SourceTowerId, Tower, bCrit);
    }
    return DamageEntry(State, EnemyRef, Amount, Kind, SourceTowerId, Tower, bCrit);
}
} // namespace BwSimDamagePrivate

// The entries by id and on a record stay calls: inlined into the enemy step's ticks, they grow them past what the
// compiler inlines further, which costs more than the call. The held entry, the hits' own, is left to be inlined.
[[gnu::noinline]] float FBwSimState::ApplyDamage(const int32 EnemyId, const float Amount, const EBwDamageKind Kind,
                                                 const int32 SourceTowerId, const bool bCrit)
{
    return BwSimDamagePrivate::EnterDamage(*this, EnemyId, Amount, Kind, SourceTowerId, nullptr, bCrit);
}

[[gnu::noinline]] float FBwSimState::ApplyDamageTo(FBwSimEnemy& Enemy, const float Amount, const EBwDamageKind Kind,
                                                   FBwSimTower* const SourceTower, const bool bCrit)
{
    return BwSimDamagePrivate::EnterDamage(*this, &Enemy, Amount, Kind, 0, SourceTower, bCrit);
}

float ApplyDamageToHeld(FBwSimState& State, FBwSimEnemy& Enemy, const float Amount, const EBwDamageKind Kind,
                        const int32 SourceTowerId, const bool bCrit)
{
    return BwSimDamagePrivate::EnterDamage(State, &Enemy, Amount, Kind, SourceTowerId, nullptr, bCrit);
}

float BwDamageEnemyInPlay(FBwSimState& State, FBwSimEnemy& Enemy, const float Amount, const EBwDamageKind Kind,
                          FBwSimTower* const SourceTower, const bool bCrit)
{
    return BwSimDamagePrivate::DamageEnemy(State, Enemy, Amount, Kind, 0, SourceTower, bCrit);
}

namespace BwSimDamagePrivate
{
[[gnu::noinline]] float DamageEnemy(FBwSimState& State, FBwSimEnemy& Target, const float Amount,
                                    const EBwDamageKind Kind, int32 SourceTowerId, FBwSimTower* Tower, const bool bCrit)
{
    if (Tower)
    {
        SourceTowerId = Tower->Id;
    }
    else if (SourceTowerId != 0)
    {
        Tower = State.FindTower(SourceTowerId);
    }
    FBwSimEnemy* const Enemy = &Target;
    float Damage = Amount;
    float TakenByGuardian = 0.0f;
    bool bArmoured = false;
    if (Kind == EBwDamageKind::Hit)
    {
        if (!TakeGuardianShare(State, *Enemy, SourceTowerId, bCrit, Damage, TakenByGuardian))
        {
            return TakenByGuardian;
        }
        Damage = GetDamageThroughArmour(State, *Enemy, Tower, Damage, bCrit, bArmoured);
    }
    Damage = GetDamageTaken(State, *Enemy, Kind, Damage);
    const float Dealt = TakeFromShieldAndHealth(State, *Enemy, Kind, Damage);
    if (Tower)
    {
        BookToTower(State, *Tower, Kind, Dealt);
    }
    if (State.Events && Kind != EBwDamageKind::Confetti)
    {
        State.Events->OnEnemyDamaged(*Enemy, Tower ? SourceTowerId : 0, Dealt,
                                     static_cast<uint8>(ReportCode(Kind, bCrit, bArmoured)));
    }
    AfterDamage(State, *Enemy, Tower, Kind, bCrit);
    return Dealt + TakenByGuardian;
}
} // namespace BwSimDamagePrivate
