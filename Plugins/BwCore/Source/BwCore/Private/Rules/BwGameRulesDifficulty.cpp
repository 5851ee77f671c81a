#include "Rules/BwGameRules.h"

#include <algorithm>

// The rules' side of the difficulties: their order, how they compare and the skill points they stand for.

namespace BwGameRulesDifficultyPrivate
{
// The most skill points a custom difficulty stands for.
constexpr int32 MaxCustomSkillPoints = 10000;
} // namespace BwGameRulesDifficultyPrivate

int32 UBwGameRules::GetPresetOrder(const FString& Name) const
{
    const int32 Own = BwIndexOfPresetByName(DifficultyPresets, Name);
    if (Own >= 0)
    {
        return Own;
    }
    const int32 High = BwIndexOfPresetByName(BwHighDifficultyPresets(), Name);
    return High >= 0 ? static_cast<int32>(DifficultyPresets.size()) + High : -1;
}

bool UBwGameRules::ComparePresets(const FString& A, const FString& B) const
{
    const int32 PlaceA = GetPresetOrder(A);
    const int32 PlaceB = GetPresetOrder(B);
    return PlaceA >= 0 && PlaceB >= 0 && PlaceA >= PlaceB;
}

bool UBwGameRules::IsDifficultyAtLeast(const FString& Name, const FBwDifficulty& Values, const FString& Other) const
{
    const FBwDifficultyPreset* const OtherPreset = FindDifficultyPreset(Other);
    if (!OtherPreset)
    {
        return false;
    }
    const int32 Place = GetPresetOrder(Name);
    if (Place < 0)
    {
        return BwDifficultyScoreMultiplier(Values, DifficultyScoreWeights) >=
               BwDifficultyScoreMultiplier(OtherPreset->Difficulty, DifficultyScoreWeights);
    }
    return Place >= GetPresetOrder(Other);
}

const FBwDifficultyPreset* UBwGameRules::FindRetiredPreset(const FString& Name) const
{
    return BwFindPresetByName(DifficultyPresets, Name) ? nullptr : BwFindPresetByName(BwHighDifficultyPresets(), Name);
}

int32 UBwGameRules::GetDifficultySkillPoints(const FString& Name, const FBwDifficulty& Values,
                                             const int32 SkillLevel) const
{
    if (const FBwDifficultyPreset* const Preset = FindDifficultyPreset(Name))
    {
        return Preset->SkillPoints;
    }
    if (Name != "Custom")
    {
        return 0;
    }
    // Only the rules' own presets: custom values never pass for one of the higher built-in presets.
    if (const FBwDifficultyPreset* const Same = BwFindPresetByValues(DifficultyPresets, Values))
    {
        return Same->SkillPoints;
    }
    return std::clamp(SkillLevel, 0, BwGameRulesDifficultyPrivate::MaxCustomSkillPoints);
}
