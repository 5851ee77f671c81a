/*
 * Turns a tower spec's state into the level and branch texts, and tells whether its own mastery is
 * reached.
 */
#include "Rules/BwTowerSpec.h"

#include <algorithm>

FString FBwTowerSpec::LevelLabel(const int32 Tier) const
{
    if (ValueLevels > 0.0f)
    {
        // A merged tower's worth counts as levels of its own.
        return FString::Printf("Lv %d", GetShownLevel(Tier));
    }
    static const char* const Numerals[] = {"I", "II", "III", "IV", "V"};
    const int32 Tiers = static_cast<int32>(Upgrades.size()) + 1;
    // With two upgrades there are three tiers: tiers 0 and 1 read "I", tier 3 reads "III" and tier
    // 4 "Lv 4". The limit of 5 keeps the index inside Numerals.
    if (Tiers > 1 && Tier <= Tiers && Tier >= 0 && Tier <= 5)
    {
        return Numerals[std::max(Tier, 1) - 1];
    }
    return FString::Printf("Lv %d", Tier);
}

FString FBwTowerSpec::BranchSuffix() const
{
    if (ChosenBranch < 0 || ChosenBranch >= static_cast<int32>(Branches.size()))
    {
        return FString();
    }
    return " (" + Branches[ChosenBranch].Name.ToString() + ")";
}

bool FBwTowerSpec::HasMasteryAt(const int32 Level) const
{
    return !Mastery.SkillNode.IsNone() && !Mastery.Modifiers.empty() && Level >= Mastery.Level;
}
