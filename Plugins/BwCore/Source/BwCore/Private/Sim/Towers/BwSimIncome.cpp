/*
 * Works out what a tower earns for a wave and keeps the running totals on its record.
 * PayTowerIncome counts the wave first, since both the delay and the crit roll depend on that
 * count, and returns the gold to its caller. An id without a tower changes nothing.
 */
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Math/RandomStream.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Sim/Hits/BwCombatRules.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"

#include <limits>

// A tower's income at a wave's end, and the tallies a new tower takes over from an old one.

namespace BwSimIncomePrivate
{
// The roll of a tower's income crit: seeded by where it stands and the waves it has stood, so that the same
// tower in the same place at the same wave rolls the same.
float GetIncomeRoll(const FBwSimTower& Tower)
{
    // Three doubles in a row have no padding, so the checksum covers the coordinates alone.
    const double Place[3] = {Tower.Location.X, Tower.Location.Y, Tower.Location.Z};
    const uint32 PlaceCrc = FCrc::MemCrc32(Place, sizeof(Place), 0);
    const uint32 Seed = HashCombine(PlaceCrc, static_cast<uint32>(Tower.WavesStood));
    const FRandomStream Stream(static_cast<int32>(Seed));
    return Stream.GetFraction();
}

bool PaysNoIncome(const UBwGameRules* const Rules, const FBwSimTower& Tower, const FBwTowerStats& Stats)
{
    // Under this modifier a tower without a positive gold share earns nothing, even with the
    // Income trait. The negated test also catches a share that is not a number.
    if (Rules && Tower.Training.HasAttackModifier(Tower.Spec, EBwAttackModifier::ProtectionRacket) &&
        !(Stats.IncomeGoldShare > 0.0f))
    {
        return true;
    }
    // With a delay of 2 waves, a tower that starts at 0 gets nothing at its first wave's end and
    // is paid from the second.
    return !Tower.Spec.HasTrait(EBwTrait::Income) || Tower.WavesStood < Stats.IncomeDelayWaves ||
           Stats.IncomePerWave <= 0;
}

void AddTakenOverTally(int64& Tally, const int64 Amount)
{
    // Negative amounts are passed over, so a tally never goes down.
    if (Amount > 0)
    {
        Tally = BwSaturatingAdd(Tally, Amount);
    }
}
} // namespace BwSimIncomePrivate

int64 FBwSimState::PayTowerIncome(const int32 TowerId)
{
    using namespace BwSimIncomePrivate;
    FBwSimTower* const Tower = FindTower(TowerId);
    if (!Tower || Tower->Spec.Traits.empty())
    {
        return 0;
    }
    // Waves count even for a tower that pays nothing, and the count stops at its maximum instead
    // of overflowing.
    if (Tower->WavesStood < std::numeric_limits<int32>::max())
    {
        ++Tower->WavesStood;
        NoteTowerShown(*Tower);
    }
    const FBwTowerStats& Stats = Tower->GetStats(Rules);
    if (PaysNoIncome(Rules, *Tower, Stats))
    {
        return 0;
    }

    int64 Gold = Stats.IncomePerWave;
    bool bCrit = false;
    if (Tower->Spec.HasTrait(EBwTrait::Crit))
    {
        const float Chance =
            Tower->Spec.GetTraitStrength(EBwTrait::Crit, Rules) * BwGetCritVariants(Rules).IncomeChance;
        // The roll is at least 0 and below 1, so a chance of 0 never crits and a chance of 1
        // always does.
        bCrit = GetIncomeRoll(*Tower) < Chance;
        if (bCrit)
        {
            Gold = BwRoundToInt64(static_cast<double>(Gold) * static_cast<double>(Stats.CritMultiplier));
        }
    }
    if (Events)
    {
        // Listeners are called before IncomePaid grows, so the total they see lacks this payment.
        Events->OnTowerIncome(*Tower, Gold, bCrit);
    }
    Tower->IncomePaid = BwSaturatingAdd(Tower->IncomePaid, Gold);
    NoteTowerShown(*Tower);
    return Gold;
}

void FBwSimState::AddTowerTallies(const int32 TowerId, const int64 Slows, const int64 Freezes, const int64 Kills)
{
    using namespace BwSimIncomePrivate;
    FBwSimTower* const Tower = FindTower(TowerId);
    if (!Tower)
    {
        return;
    }
    AddTakenOverTally(Tower->Slows, Slows);
    AddTakenOverTally(Tower->Freezes, Freezes);
    AddTakenOverTally(Tower->Kills, Kills);
    NoteTowerShown(*Tower);
}

void FBwSimState::AddTowerDamageByKind(const int32 TowerId, const uint8 TraitIndex, const float Amount)
{
    FBwSimTower* const Tower = FindTower(TowerId);
    // The comparison also turns away an amount that is not a number, which would spoil the sum for
    // good.
    if (Tower && Amount > 0.0f)
    {
        Tower->AddDamageByKind(TraitIndex, Amount);
        NoteTowerShown(*Tower);
    }
}
