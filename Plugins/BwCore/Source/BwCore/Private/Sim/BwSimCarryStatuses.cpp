/*
 * Passes the statuses still running on one enemy to another, with the given tower as the source of
 * the burn, poison and bleed. Each status is handled on its own and handed over with the time it
 * has left, not a fresh duration. The receiver must be alive, but the giver only has to be found.
 */
#include "Math/MathUtility.h"
#include "Sim/BwSimState.h"

#include <algorithm>

namespace BwSimCarryStatusesPrivate
{
// Timed slows carried as one never take more than this share of speed.
constexpr float MaxCarriedTimedSlow = 0.9f;
} // namespace BwSimCarryStatusesPrivate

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
    // The stack counts are taken before the first Apply call, so the steps below compare with what
    // the receiver had beforehand.
    const int32 ReceiverBurnStacks = Receiver->BurnStacks;
    const int32 ReceiverPoisonStacks = Receiver->PoisonStacks;
    const double Now = SimTime;
    const int32 TowerId = SourceTower.Id;
    if (Carried.BurnStacks > 0 && Carried.BurnEndTime > Now)
    {
        ApplyBurn(ReceiverId, Carried.BurnDamagePerSecond, static_cast<float>(Carried.BurnEndTime - Now),
                  FMath::Max(ReceiverBurnStacks, Carried.BurnStacks), Carried.BurnAmpPerStack, TowerId,
                  Carried.BurnStacks, false, true);
    }
    if (Carried.PoisonStacks > 0 && Carried.PoisonEndTime > Now)
    {
        // Makes one call for each stack the receiver is short of: with 2 against the giver's 5
        // there are three calls, with 5 or more none.
        for (int32 Stack = ReceiverPoisonStacks; Stack < Carried.PoisonStacks; ++Stack)
        {
            ApplyPoison(ReceiverId, Carried.PoisonDamagePerSecond, static_cast<float>(Carried.PoisonEndTime - Now),
                        Carried.PoisonStacks, Carried.PoisonAmpPerStack, TowerId, 1);
        }
    }
    if (Carried.bSlowed && Carried.SlowEndTime > Now)
    {
        ApplySlow(ReceiverId, Carried.SlowMultiplier, static_cast<float>(Carried.SlowEndTime - Now), true);
    }
    // The timed slows are merged into one: their amounts add up to at most the cap, and the latest
    // end time counts. Amounts of 0.5 and 0.6 are carried as 0.9.
    float TimedStrength = 0.0f;
    double TimedEnd = Now;
    for (const FBwTimedSlow& Slow : Carried.TimedSlows)
    {
        TimedStrength += Slow.Amount;
        TimedEnd = std::max(TimedEnd, Slow.EndTime);
    }
    if (TimedStrength > 0.0f && TimedEnd > Now)
    {
        AddTimedSlow(ReceiverId, FMath::Min(TimedStrength, BwSimCarryStatusesPrivate::MaxCarriedTimedSlow),
                     static_cast<float>(TimedEnd - Now), true);
    }
    if (Carried.BleedPerMetre > 0.0f && Carried.BleedEndTime > Now)
    {
        ApplyBleed(ReceiverId, Carried.BleedPerMetre, static_cast<float>(Carried.BleedEndTime - Now), TowerId);
    }
}
