#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Statuses/BwSimStatuses.h"

class UBwGameRules;

// The burn dose into an enemy's record, inline for the hits that stack one into every victim of a run.

// The share of a full burn's or poison's stacks past the cap that burst at once.
inline constexpr float BwCombustShare = 0.2f;

// How much longer a gooed enemy keeps a new burn or poison: 1 + the rules' GooSealShare.
float BwGooSealFactor(const UBwGameRules* Rules);

// ApplyBurnToHeld in two parts, for a caller that must put things back before anything but the record changes: the
// dose into the record alone, true when it stopped there; else BwBurnTakesHold with OutBurst is to run next (a fresh
// burn's trigger, and a combustion burst when OutBurst is above 0).
inline bool BwStackBurnDose(const FBwSimState& State, FBwSimEnemy& Enemy, const FBwBurnDose& Dose, float& OutBurst)
{
    OutBurst = 0.0f;
    if (!Dose.bDoses || !Enemy.IsAlive())
    {
        return true;
    }
    const float Amplifier = Dose.bRaw ? 1.0f : Enemy.GetPoisonAmp(State.Settings.StatusCurve);
    const float Seal = Enemy.bGooed ? BwGooSealFactor(State.Rules) : 1.0f;
    const int32 OldStacks =
        Enemy.Burn.AddDose(Amplifier * Dose.DamagePerSecond, Dose.AmpPerStack, Dose.StacksPerHit, Dose.MaxStacks,
                           Dose.SourceTowerId, State.SimTime + Amplifier * Dose.Seconds * Seal);
    Enemy.StatusFlags |= BwStatusBit::Burn;
    // The stacks past the cap combust.
    const int32 Overflow = OldStacks - FMath::Max(Dose.MaxStacks, 1) + FMath::Max(Dose.StacksPerHit, 1);
    if (Overflow > 0 && Dose.bMayCombust)
    {
        OutBurst =
            static_cast<float>(Overflow) * Enemy.Burn.DamagePerSecond * Dose.Seconds * Amplifier * BwCombustShare;
    }
    return OldStacks > 0 && OutBurst <= 0.0f;
}
