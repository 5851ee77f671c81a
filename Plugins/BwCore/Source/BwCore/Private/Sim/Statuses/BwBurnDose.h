#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"

// The burn dose, made and stacked into an enemy's record inline for the hits that stack one into every victim of a
// run.

// The share of a full burn's or poison's stacks past the cap that burst at once.
inline constexpr float BwCombustShare = 0.2f;

// Whether taming is on and its cap lies below the stacks.
inline bool BwTamedCapsStacks(const UBwGameRules* const Rules, const int32 Stacks)
{
    return Rules && Rules->Tamed.bOn && Rules->Tamed.StatusStackCap > 0 && Rules->Tamed.StatusStackCap < Stacks;
}
// The stack cap of a tamed game; the call only where BwTamedCapsStacks says, as every burn and poison dose asks.
inline int32 BwCapTamedStacks(const UBwGameRules* const Rules, const int32 Stacks, float& InOutAmount)
{
    return BwTamedCapsStacks(Rules, Stacks) ? BwCapStatusStacks(Rules, Stacks, InOutAmount) : Stacks;
}

inline bool BwBurnPoisonCombusts(const UBwGameRules* const Rules)
{
    return Rules && Rules->bBurnPoisonCombust;
}

// The dose of these numbers after the tamed cap, with the rules' answer on combustion. bPlain: the caller found
// BwBurnDosePlain, and the cap is not asked.
template <bool bPlain = false>
inline FBwBurnDose BwMakeBurnDose(const FBwSimState& State, float DamagePerSecond, const float Seconds, int32 MaxStacks,
                                  const float AmpPerStack, const int32 SourceTowerId, const int32 StacksPerHit,
                                  const bool bOverflowMayCombust, const bool bRaw)
{
    const bool bDoses = DamagePerSecond > 0.0f;
    if (bDoses && !bRaw && !bPlain)
    {
        MaxStacks = BwCapTamedStacks(State.Rules, MaxStacks, DamagePerSecond);
    }
    return {DamagePerSecond,
            Seconds,
            MaxStacks,
            AmpPerStack,
            SourceTowerId,
            StacksPerHit,
            bDoses,
            bOverflowMayCombust && BwBurnPoisonCombusts(State.Rules),
            bRaw};
}

// How much longer a gooed enemy keeps a new burn or poison: 1 + the rules' GooSealShare.
float BwGooSealFactor(const UBwGameRules* Rules);

// Whether a dose of that stack cap, made and stacked into the enemy, makes no call before its end: no tamed cap, no
// poison amplifier to bend, no goo to seal. True for nearly every dose; a caller that doses one enemy at a time then
// takes the dose's plain form (bPlain), which saves no registers for calls it won't make.
inline bool BwBurnDosePlain(const FBwSimState& State, const FBwSimEnemy& Enemy, const int32 MaxStacks)
{
    return !BwTamedCapsStacks(State.Rules, MaxStacks) && !Enemy.Poison.AmpBends() && !Enemy.bGooed;
}

// BwStackBurnDose on an enemy the caller found alive, for a strike run that asks once for its dose and its damage.
template <bool bPlain = false>
[[gnu::always_inline]] inline bool BwStackBurnDoseOnLiving(const FBwSimState& State, FBwSimEnemy& Enemy,
                                                           const FBwBurnDose& Dose, float& OutBurst)
{
    OutBurst = 0.0f;
    if (!Dose.bDoses)
    {
        return true;
    }
    const float Amplifier = Dose.bRaw ? 1.0f
                            : bPlain  ? Enemy.Poison.GetUnbentAmp()
                                      : Enemy.GetPoisonAmp(State.Settings.StatusCurve);
    // The seal multiplies only where there is goo: a product with 1 is the same float, and most victims skip it.
    float Lasts = Amplifier * Dose.Seconds;
    if (!bPlain && Enemy.bGooed)
    {
        Lasts *= BwGooSealFactor(State.Rules);
    }
    const int32 OldStacks = Enemy.Burn.AddDose(Amplifier * Dose.DamagePerSecond, Dose.AmpPerStack, Dose.StacksPerHit,
                                               Dose.MaxStacks, Dose.SourceTowerId, State.SimTime + Lasts);
    Enemy.StatusFlags |= BwStatusBit::Burn;
    // The stacks past the cap combust. The dose's answer first: it is the same for every victim of a run, where
    // whether this one's burn is full is not.
    if (Dose.bMayCombust)
    {
        const int32 Overflow = OldStacks - FMath::Max(Dose.MaxStacks, 1) + FMath::Max(Dose.StacksPerHit, 1);
        if (Overflow > 0)
        {
            OutBurst =
                static_cast<float>(Overflow) * Enemy.Burn.DamagePerSecond * Dose.Seconds * Amplifier * BwCombustShare;
        }
    }
    return OldStacks > 0 && OutBurst <= 0.0f;
}

// ApplyBurnToHeld in two parts, for a caller that must put things back before anything but the record changes: the
// dose into the record alone, true when it stopped there; else BwBurnTakesHold with OutBurst is to run next (a fresh
// burn's trigger, and a combustion burst when OutBurst is above 0). Always inline: a strike run's loop doses every
// victim, and the compiler may leave a loop that grew without it.
template <bool bPlain = false>
[[gnu::always_inline]] inline bool BwStackBurnDose(const FBwSimState& State, FBwSimEnemy& Enemy,
                                                   const FBwBurnDose& Dose, float& OutBurst)
{
    OutBurst = 0.0f;
    // IsAlive with one branch rather than three: every victim of a run asks, and nearly all are alive.
    if (!Dose.bDoses || !BwIsAliveUnbranched(Enemy))
    {
        return true;
    }
    return BwStackBurnDoseOnLiving<bPlain>(State, Enemy, Dose, OutBurst);
}

// ApplyBurnToHeld inline: the dose into the record, then BwBurnTakesHold where it did not stop there; whether it
// stopped at the record. For the hits and effects that dose one enemy at a time, where the call's arguments and saved
// registers cost about a third of the dose.
template <bool bPlain = false>
[[gnu::always_inline]] inline bool BwApplyBurnDose(FBwSimState& State, FBwSimEnemy& Enemy, const int32 EnemyId,
                                                   const FBwBurnDose& Dose)
{
    float Burst = 0.0f;
    if (BwStackBurnDose<bPlain>(State, Enemy, Dose, Burst))
    {
        return true;
    }
    BwBurnTakesHold(State, EnemyId, Dose.SourceTowerId, Burst);
    return false;
}
