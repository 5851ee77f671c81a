/*
 * Turns the values stored for the enemies' skill tree into stronger stats for one enemy and
 * bigger, denser groups for a wave. The multiplying and adding helpers read through
 * BwGetEnemySkillValue, whose neutral default stands in for a skill with nothing stored.
 * ApplyToStats runs the body, ability, kind and boss steps in turn on the same stats, so boss
 * bonuses stack on the general ones. Nothing records that scales were applied: a second call on
 * the same stats or groups scales them again.
 */
#include "Rules/BwEnemySkillScales.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwWaveTypes.h"
#include "UObject/Enum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwEnemySkillScalesPrivate
{
constexpr int32 MaxCount = std::numeric_limits<int32>::max();

// Scales are raised before use so that the tree only ever makes enemies stronger; written so that a NaN
// scale counts as neutral.
float GetMultiplier(const FBwEnemySkillScales& Scales, const EBwEnemySkill Skill)
{
    const float Value = BwGetEnemySkillValue(Scales, Skill, FName());
    return Value > 1.0f ? Value : 1.0f;
}

// Negative and NaN values both fail the comparison and add nothing.
float GetAddition(const FBwEnemySkillScales& Scales, const EBwEnemySkill Skill)
{
    const float Value = BwGetEnemySkillValue(Scales, Skill, FName());
    return Value > 0.0f ? Value : 0.0f;
}

// The whole part of an adding scale, with a tolerance so that 1.9999 counts 2. Summed in float on purpose:
// in double 1.9999f + 0.0001 stays below 2.
int32 GetCount(const FBwEnemySkillScales& Scales, const EBwEnemySkill Skill)
{
    const float Count = std::floor(GetAddition(Scales, Skill) + 0.0001f);
    // As a float MaxCount rounds up to 2147483648, so a count below it fits an int32 and the cast
    // can't overflow.
    return Count >= static_cast<float>(MaxCount) ? MaxCount : static_cast<int32>(Count);
}

int32 AddCount(const int32 Value, const int32 Count)
{
    // Summed in 64 bits so that a large total stops at MaxCount instead of wrapping.
    const int64 Sum = static_cast<int64>(Value) + Count;
    return static_cast<int32>(std::min<int64>(Sum, MaxCount));
}

// 1 - (1 - r) / s with r clamped to 0..1: the share that still gets through shrinks by the scale.
float RaiseResistance(const float Resistance, const float Scale)
{
    const float Clamped = std::clamp(Resistance, 0.0f, 1.0f);
    // A resistance of 0.4 at scale 1.5 becomes 1 - 0.6 / 1.5 = 0.6. Scale comes from GetMultiplier
    // and is at least 1, so the result never falls below the clamped start.
    return 1.0f - (1.0f - Clamped) / Scale;
}

// Health, armour, hide, speed and resistances (steps 1 to 6).
void ApplyBodyScales(const FBwEnemySkillScales& Scales, FBwEnemyStats& Stats)
{
    Stats.MaxHealth *= GetMultiplier(Scales, EBwEnemySkill::Health);
    Stats.Armor += GetAddition(Scales, EBwEnemySkill::Armor);
    // Dividing lowers the least share of a hit that armour must let through: 0.2 at scale 1.25
    // becomes 0.16.
    Stats.MinDamageFraction /= GetMultiplier(Scales, EBwEnemySkill::ThickHide);
    Stats.Speed *= GetMultiplier(Scales, EBwEnemySkill::Speed);
    Stats.SlowResistance = RaiseResistance(Stats.SlowResistance, GetMultiplier(Scales, EBwEnemySkill::SlowResistance));
    Stats.FreezeResistance =
        RaiseResistance(Stats.FreezeResistance, GetMultiplier(Scales, EBwEnemySkill::FreezeResistance));
}

// Guarding, throwing, curing and swallowing, each only for an enemy that has the ability (steps 7 to 10).
void ApplyAbilityScales(const FBwEnemySkillScales& Scales, FBwEnemyStats& Stats)
{
    if (Stats.Guard.bGuards)
    {
        Stats.Guard.MaxGuarded = AddCount(Stats.Guard.MaxGuarded, GetCount(Scales, EBwEnemySkill::GuardCount));
        // At 0 or less the guard takes full damage along the whole route, so there is no ward to
        // stretch. Otherwise the reach stops at 1, the route's end: 0.8 at scale 1.5 gives 1, not
        // 1.2.
        if (Stats.Guard.FullDamageAtProgress > 0.0f)
        {
            Stats.Guard.FullDamageAtProgress =
                std::min(1.0f, Stats.Guard.FullDamageAtProgress * GetMultiplier(Scales, EBwEnemySkill::WardReach));
        }
    }
    if (Stats.Throw.bThrows)
    {
        Stats.Throw.Distance *= GetMultiplier(Scales, EBwEnemySkill::ThrowDistance);
        // A higher rate shortens the wait: 6 seconds at scale 1.5 becomes 4.
        Stats.Throw.Cooldown /= GetMultiplier(Scales, EBwEnemySkill::ThrowRate);
    }
    if (Stats.Cure.bCures)
    {
        Stats.Cure.MaxCured = AddCount(Stats.Cure.MaxCured, GetCount(Scales, EBwEnemySkill::CureCount));
    }
    if (Stats.Swallow.bSwallows)
    {
        // One scale serves both numbers: at 1.25 a cooldown of 5 seconds drops to 4 and a radius
        // of 400 grows to 500.
        const float Reach = GetMultiplier(Scales, EBwEnemySkill::SwallowReach);
        Stats.Swallow.Cooldown /= Reach;
        Stats.Swallow.Radius *= Reach;
        Stats.Swallow.Copies = AddCount(Stats.Swallow.Copies, GetCount(Scales, EBwEnemySkill::SwallowCopies));
    }
}

// Splitting and the body, which the kind decides (steps 11 and 12).
void ApplyKindScales(const FBwEnemySkillScales& Scales, FBwEnemyStats& Stats, const UBwEnemyDefinition* Definition)
{
    if (!Definition)
    {
        return;
    }
    // Asks the kind, not Stats.SplitEnemy, so an enemy whose kind doesn't split gains no extra
    // splits here.
    if (Definition->SplitsInto && Definition->SplitCount > 0)
    {
        Stats.ExtraSplits = AddCount(Stats.ExtraSplits, GetCount(Scales, EBwEnemySkill::SplitCopies));
    }
    const FBwEnemySegments& Segments = Definition->Segments;
    const int64 SegmentCount = Segments.CountSegments();
    if (SegmentCount >= 1)
    {
        // A kind with only a tail has no body segment to repeat, yet it still gets the head armour
        // below.
        if (Segments.Body)
        {
            Stats.ExtraSegments = AddCount(Stats.ExtraSegments, GetCount(Scales, EBwEnemySkill::BodyLength));
        }
        Stats.Armor += GetAddition(Scales, EBwEnemySkill::HeadArmor);
    }
}

// The wave's boss (step 13).
void ApplyBossScales(const FBwEnemySkillScales& Scales, FBwEnemyStats& Stats)
{
    if (!Stats.bBoss)
    {
        return;
    }
    // Health was already raised in ApplyBodyScales: 1000 with Health at 1.2 and BossHealth at 1.5
    // ends at 1800.
    Stats.MaxHealth *= GetMultiplier(Scales, EBwEnemySkill::BossHealth);
    Stats.Armor += GetAddition(Scales, EBwEnemySkill::BossArmor);
    if (Stats.SummonEnemy && Stats.SummonCount >= 1)
    {
        Stats.SummonCount = AddCount(Stats.SummonCount, GetCount(Scales, EBwEnemySkill::BossSummons));
    }
}
} // namespace BwEnemySkillScalesPrivate

void FBwEnemySkillScales::ApplyToStats(FBwEnemyStats& Stats, const UBwEnemyDefinition* const Definition) const
{
    using namespace BwEnemySkillScalesPrivate;
    // Neutral scales alone would not leave the stats untouched, since RaiseResistance clamps a
    // resistance to 0..1 even at scale 1.
    if (!bHasSkills)
    {
        return;
    }
    ApplyBodyScales(*this, Stats);
    ApplyAbilityScales(*this, Stats);
    ApplyKindScales(*this, Stats, Definition);
    ApplyBossScales(*this, Stats);
}

void FBwEnemySkillScales::ApplyToWaveGroups(TArray<FBwWaveGroup>& Groups) const
{
    using namespace BwEnemySkillScalesPrivate;
    if (!bHasSkills)
    {
        return;
    }
    const float Horde = GetMultiplier(*this, EBwEnemySkill::Horde);
    const float Packed = GetMultiplier(*this, EBwEnemySkill::Packed);
    for (FBwWaveGroup& Group : Groups)
    {
        if (Group.IsBossGroup())
        {
            continue;
        }
        Group.SpawnInterval /= Packed;
        // Rounds halves up, so 7 enemies at scale 1.5 make 11. Double holds every int32 exactly,
        // which float does not, and the clamp keeps the cast in range with at least one enemy in
        // the group.
        const double Count = std::floor(static_cast<double>(Group.Count) * Horde + 0.5);
        Group.Count = static_cast<int32>(std::clamp<double>(Count, 1.0, MaxCount));
    }
}

float FBwEnemySkillScales::GetFrequencyScale(const UBwEnemyDefinition* const Definition) const
{
    if (!Definition || !bHasSkills)
    {
        return 1.0f;
    }
    const float* const Scale = FindScale({EBwEnemySkill::Frequency, Definition->VisualId});
    // A scale that is absent, NaN or below 1 counts as 1.
    return Scale && *Scale > 1.0f ? *Scale : 1.0f;
}

// The pointer leads into Scales, so don't hold it across a SetScale call: appending a new key may
// move the storage.
const float* FBwEnemySkillScales::FindScale(const FBwEnemySkillKey& Key) const
{
    for (const auto& [StoredKey, Scale] : Scales)
    {
        if (StoredKey == Key)
        {
            return &Scale;
        }
    }
    return nullptr;
}

// Replacing in place keeps each key unique, which FindScale relies on when it stops at the first
// match.
void FBwEnemySkillScales::SetScale(const FBwEnemySkillKey& Key, const float Scale)
{
    for (auto& [StoredKey, StoredScale] : Scales)
    {
        if (StoredKey == Key)
        {
            StoredScale = Scale;
            return;
        }
    }
    Scales.emplace_back(Key, Scale);
}

// This list also picks the neutral value in BwGetEnemySkillValue. An adding skill left out of it
// would default to 1, and GetAddition would hand that out as a real bonus.
bool BwEnemySkillHasFlatBonus(const EBwEnemySkill Skill)
{
    switch (Skill)
    {
    case EBwEnemySkill::Armor:
    case EBwEnemySkill::GuardCount:
    case EBwEnemySkill::CureCount:
    case EBwEnemySkill::SwallowCopies:
    case EBwEnemySkill::SplitCopies:
    case EBwEnemySkill::BodyLength:
    case EBwEnemySkill::HeadArmor:
    case EBwEnemySkill::BossArmor:
    case EBwEnemySkill::BossSummons:
        return true;
    default:
        return false;
    }
}

float BwGetEnemySkillValue(const FBwEnemySkillScales& Scales, const EBwEnemySkill Skill, const FName Kind)
{
    // Keys match on both fields, so a kind passed along with any skill but Frequency is dropped,
    // or the lookup would miss the entry.
    const FName KeyKind = Skill == EBwEnemySkill::Frequency ? Kind : FName();
    const float* const Scale = Scales.FindScale({Skill, KeyKind});
    if (Scale)
    {
        return *Scale;
    }
    return BwEnemySkillHasFlatBonus(Skill) ? 0.0f : 1.0f;
}

FString BwDescribeEnemySkillScales(const FBwEnemySkillScales& Scales)
{
    TArray<FString> Pieces;
    for (const auto& [Key, Value] : Scales.Scales)
    {
        const bool bAdded = BwEnemySkillHasFlatBonus(Key.Skill);
        // Tests the stored value, not the applied one: a multiplier of 0.9 is still listed, though
        // GetMultiplier treats it as 1.
        if (bAdded ? !(Value > 0.0f) : std::fabs(Value - 1.0f) <= 1e-8f)
        {
            continue;
        }
        FString Name = StaticEnum<EBwEnemySkill>()->GetNameStringByValue(static_cast<int64>(Key.Skill));
        if (!Key.Kind.IsNone())
        {
            Name = FString::Printf("%s %s", *Name, *Key.Kind.ToString());
        }
        // Added values print with two significant digits, so 3 shows as +3 and 120 as +1.2e+02.
        Pieces.push_back(bAdded ? FString::Printf("%s +%.2g", *Name, static_cast<double>(Value))
                                : FString::Printf("%s x%.2f", *Name, static_cast<double>(Value)));
    }
    return Pieces.empty() ? FString("untrained") : FString::Join(Pieces, ", ");
}
