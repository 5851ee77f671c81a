#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "TowerNumbers/BwStatusCurve.h"

// A burn or a poison on an enemy: stacks of damage over time that one tower put there. The enemy carries one of
// each; ticking, stacking in, sharing and bursting work the same on both.
struct FBwDamageOverTime
{
    int32 Stacks = 0;
    // Per stack and second.
    float DamagePerSecond = 0.0f;
    // How much more the enemy takes of what the status amplifies, per stack, before the status curve.
    float AmpPerStack = 0.0f;
    double EndTime = 0.0;
    // Ticks counted toward the tower's critical ticks.
    int32 Ticks = 0;
    // The tower it counts for.
    int32 TowerId = 0;

    // It has stacks and time left at Now.
    bool IsRunning(double Now) const { return Stacks > 0 && EndTime > Now; }
    // 1 + the status curve of Stacks × AmpPerStack.
    float GetAmp(const FBwStatusCurve& Curve) const;
    // Whether GetAmp bends Stacks × AmpPerStack on the curve (above 0); else GetUnbentAmp is its answer, the same
    // sum without the curve's call.
    bool AmpBends() const { return static_cast<float>(Stacks) * AmpPerStack > 0.0f; }
    float GetUnbentAmp() const
    {
        const float Value = static_cast<float>(Stacks) * AmpPerStack;
        return 1.0f + (Value < 0.0f ? 0.0f : Value);
    }

    // Stacks a dose in: the first one sets the rate and the amplification, a later one keeps the larger of each;
    // Added stacks (at least 1) up to Cap (at least 1), counting for the tower, ending at EndTime (a new dose
    // replaces the end, it does not keep the later one). Returns the stacks it had before.
    int32 AddDose(float InDamagePerSecond, float InAmpPerStack, int32 Added, int32 Cap, int32 SourceTowerId,
                  double InEndTime);
    // Takes on another enemy's running status for the tower: a fresh one as it is, else the larger rate,
    // amplification, stacks and end of the two. Whether From was running.
    bool ShareFrom(const FBwDamageOverTime& From, int32 SourceTowerId, double Now);

    // Its time ran out: no stacks, amplification or ticks; the rate, the end and the tower stay until the next one.
    void Expire();
    // Cured or burst: as Expire, and the end is cleared too.
    void Remove();
};

// Inline: a hit that burns or poisons stacks a dose in, and reads the amplifiers, once per enemy it reaches.
inline float FBwDamageOverTime::GetAmp(const FBwStatusCurve& Curve) const
{
    // Nothing to bend at or below 0 (every hit asks, and most enemies carry no stacks): the curve's own
    // answer there, without the call.
    const float Value = static_cast<float>(Stacks) * AmpPerStack;
    if (Value > 0.0f) [[unlikely]]
    {
        return 1.0f + BwApplyStatusCurve(Value, Curve);
    }
    // A negative counts as 0; a zero of either sign or a NaN goes in as it is, as the curve gives them back.
    return Value < 0.0f ? 1.0f : 1.0f + Value;
}

inline int32 FBwDamageOverTime::AddDose(const float InDamagePerSecond, const float InAmpPerStack, const int32 Added,
                                        const int32 Cap, const int32 SourceTowerId, const double InEndTime)
{
    const int32 OldStacks = Stacks;
    // A fresh status takes the dose's numbers, a running one the larger of each as FMath::Max picks them (the dose's
    // where either is a NaN). Stored only when they change: a crowd's doses mostly bring what its burns carry.
    const bool bFresh = OldStacks <= 0;
    if (bFresh || !(DamagePerSecond >= InDamagePerSecond))
    {
        DamagePerSecond = InDamagePerSecond;
    }
    if (bFresh || !(AmpPerStack >= InAmpPerStack))
    {
        AmpPerStack = InAmpPerStack;
    }
    Stacks = FMath::Min(OldStacks + FMath::Max(Added, 1), FMath::Max(Cap, 1));
    TowerId = SourceTowerId;
    EndTime = InEndTime;
    return OldStacks;
}
