/*
 * Changes a wave in place for twists and pacts, and draws the damage types its groups resist. Both
 * scalings round counts through the same function, so neither can empty a group; the pact scaling
 * passes over boss groups, while the twist scales every group. The resist rolls depend only on
 * seed, wave and group index, so the same inputs give the same resists whatever was rolled before.
 */
#include "Rules/BwWaveTypes.h"

#include "Hash/TypeHash.h"
#include "Math/MathUtility.h"
#include "Math/RandomStream.h"
#include "Rules/BwEnemyDefinition.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace BwWaveTypesPrivate
{
// Waves and pacts never push health past this, so products stay finite.
constexpr double MaxWaveHealth = 1e30;
// Mixed into the seed of the resist rolls, so they draw apart from the waves' other rolls.
constexpr uint32 ResistSalt = 108461;
// The rolls index into this list, so its order is part of what a seed gives: reordering or
// extending it changes the resists of existing seeds.
constexpr EBwDamageType ResistableTypes[] = {
    EBwDamageType::Physical, EBwDamageType::Blast,  EBwDamageType::Lightning, EBwDamageType::Fire,
    EBwDamageType::Frost,    EBwDamageType::Poison, EBwDamageType::Summon,
};
} // namespace BwWaveTypesPrivate

int32 BwScaleGroupCount(const int32 Count, const double Multiplier)
{
    // Adding 0.5 before the floor rounds halves up: 5 at 1.5 is 7.5 and gives 8.
    const double Scaled = std::floor(static_cast<double>(Count) * Multiplier + 0.5);
    // Written so that NaN keeps the one enemy.
    if (!(Scaled >= 1.0))
    {
        return 1;
    }
    return FMath::TruncToInt32(Scaled);
}

bool FBwWaveGroup::IsBossGroup() const
{
    return bBoss || (Enemy && Enemy->bIsBoss);
}

bool FBwWave::HasBoss() const
{
    return std::any_of(Groups.begin(), Groups.end(), [](const FBwWaveGroup& Group) { return Group.IsBossGroup(); });
}

FBwWaveGroup& FBwWave::AddGroup()
{
    return Groups.emplace_back();
}

void FBwWave::ApplyPactScales(const FBwPactScales& Scales)
{
    using namespace BwWaveTypesPrivate;
    if (Scales.CountMultiplier == 1.0f && Scales.HealthMultiplier == 1.0f && Scales.SpeedMultiplier == 1.0f &&
        Scales.ArmorAdd == 0.0f)
    {
        return;
    }
    int64 OldTotal = 0;
    int64 NewTotal = 0;
    for (FBwWaveGroup& Group : Groups)
    {
        if (Group.IsBossGroup())
        {
            continue;
        }
        OldTotal += Group.Count;
        Group.Count = BwScaleGroupCount(Group.Count, Scales.CountMultiplier);
        NewTotal += Group.Count;
    }
    // Multiplied and capped in double, so a product too large for a float is cut to the limit
    // before it is narrowed.
    HealthMultiplier = static_cast<float>(
        std::min(static_cast<double>(HealthMultiplier) * static_cast<double>(Scales.HealthMultiplier), MaxWaveHealth));
    // Both sums stay 0 when every group is a boss group; the test keeps that case from dividing by
    // zero.
    if (OldTotal > 0 && NewTotal > 0)
    {
        // Taken from the rounded counts, not from the multiplier: 3 enemies at 1.5 become 5, so
        // each is worth 3/5 of before and the total holds.
        const double Keep = static_cast<double>(OldTotal) / static_cast<double>(NewTotal);
        BountyMultiplier = static_cast<float>(static_cast<double>(BountyMultiplier) * Keep);
        KillScoreMultiplier = static_cast<float>(static_cast<double>(KillScoreMultiplier) * Keep);
    }
}

float FBwWaveTwist::ApplyToWave(FBwWave& Wave) const
{
    for (FBwWaveGroup& Group : Wave.Groups)
    {
        Group.Count = BwScaleGroupCount(Group.Count, CountMultiplier);
        Group.SpawnInterval *= SpawnIntervalMultiplier;
    }
    Wave.HealthMultiplier *= HealthMultiplier;
    Wave.BountyMultiplier *= BountyMultiplier;
    return Wave.HealthMultiplier;
}

int32 BwWaveResistCount(const int32 Wave)
{
    return 1 + (Wave > 24 ? 1 : 0) + (Wave > 59 ? 1 : 0);
}

TArray<EBwDamageType> BwRollGroupResists(const int32 Seed, const int32 Wave, const int32 GroupIndex)
{
    using namespace BwWaveTypesPrivate;
    const int32 Count = BwWaveResistCount(Wave);
    // Waves below 1 roll as wave 1.
    const uint32 ByWave = HashCombine(static_cast<uint32>(Seed), static_cast<uint32>(std::max(Wave, 1)));
    const uint32 Mixed = HashCombine(HashCombine(ByWave, static_cast<uint32>(GroupIndex)), ResistSalt);
    const FRandomStream Stream(static_cast<int32>(Mixed));
    TArray<EBwDamageType> Candidates(std::begin(ResistableTypes), std::end(ResistableTypes));
    TArray<EBwDamageType> Resists;
    for (int32 Pick = 0; Pick < Count; ++Pick)
    {
        const int32 Index = Stream.RandHelper(static_cast<int32>(Candidates.size()));
        Resists.push_back(Candidates[static_cast<size_t>(Index)]);
        // Removing the pick keeps the types distinct. At most three of the seven are drawn, so the
        // candidates never run out.
        Candidates.erase(Candidates.begin() + Index);
    }
    return Resists;
}

void BwRollWaveResists(TArray<FBwWaveGroup>& Groups, const int32 Wave, const int32 Seed)
{
    for (size_t Index = 0; Index < Groups.size(); ++Index)
    {
        // The index feeds the roll, so groups must be in their final order before this runs.
        Groups[Index].Resists = BwRollGroupResists(Seed, Wave, static_cast<int32>(Index));
    }
}
