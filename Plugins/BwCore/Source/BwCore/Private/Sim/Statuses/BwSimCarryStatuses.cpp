/*
 * Puts the statuses running on one enemy onto another through the state's own Apply calls, so that
 * each lands with the flags and triggers of a direct hit. Burn and slows go in raw, since the
 * giver's numbers were settled when they landed there. End times are turned into the seconds left
 * from now.
 */
#include "Math/MathUtility.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>

void FBwSimState::CarryStatuses(const FBwSimTower& SourceTower, const int32 GiverId, const int32 ReceiverId)
{
    const FBwSimEnemy* const Giver = FindEnemy(GiverId);
    const FBwSimEnemy* const Receiver = FindEnemy(ReceiverId);
    if (!Giver || !Receiver || !Receiver->IsAlive())
    {
        return;
    }
    // What is carried is read from a copy, so nothing done to the receiver shows in it (also when both are one).
    const FBwSimEnemy Carried = *Giver;
    const int32 ReceiverBurnStacks = Receiver->Burn.Stacks;
    const int32 ReceiverPoisonStacks = Receiver->Poison.Stacks;
    const double Now = SimTime;
    const int32 TowerId = SourceTower.Id;
    if (Carried.Burn.IsRunning(Now))
    {
        // The giver's stacks are the dose, and the larger count of the two is the cap: 3 onto 2
        // ends at 3, and 3 onto 5 stays at 5. The overflow may not combust here.
        ApplyBurn(ReceiverId, Carried.Burn.DamagePerSecond, static_cast<float>(Carried.Burn.EndTime - Now),
                  FMath::Max(ReceiverBurnStacks, Carried.Burn.Stacks), Carried.Burn.AmpPerStack, TowerId,
                  Carried.Burn.Stacks, false, true);
    }
    if (Carried.Poison.IsRunning(Now))
    {
        // One stack per call: 2 against 5 makes three calls. A receiver with as many stacks or
        // more gets none, and keeps its own end.
        for (int32 Stack = ReceiverPoisonStacks; Stack < Carried.Poison.Stacks; ++Stack)
        {
            ApplyPoison(ReceiverId, Carried.Poison.DamagePerSecond, static_cast<float>(Carried.Poison.EndTime - Now),
                        Carried.Poison.Stacks, Carried.Poison.AmpPerStack, TowerId, 1);
        }
    }
    if (Carried.bSlowed && Carried.SlowEndTime > Now)
    {
        ApplySlow(ReceiverId, Carried.SlowMultiplier, static_cast<float>(Carried.SlowEndTime - Now), true);
    }
    float TimedStrength = 0.0f;
    double TimedEnd = Now;
    for (const FBwTimedSlow& Slow : Carried.TimedSlows)
    {
        TimedStrength += Slow.Amount;
        TimedEnd = std::max(TimedEnd, Slow.EndTime);
    }
    if (TimedStrength > 0.0f && TimedEnd > Now)
    {
        AddTimedSlow(ReceiverId, FMath::Min(TimedStrength, BwMaxSlowShare), static_cast<float>(TimedEnd - Now), true);
    }
    if (Carried.BleedPerMetre > 0.0f && Carried.BleedEndTime > Now)
    {
        ApplyBleed(ReceiverId, Carried.BleedPerMetre, static_cast<float>(Carried.BleedEndTime - Now), TowerId);
    }
}
