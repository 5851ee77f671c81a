/*
 * Builds the short names the HUD shows for towers, traits and tiers, asking the theme for a
 * tower's name where there is a tower and falling back to plainer words. Both functions that name
 * a trait by its tower kind run one search over the rules and differ only in a flag: whether a
 * kind that merely has the trait will do. Nothing is kept between calls.
 */
#include "Hud/BwTowerTexts.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Text/Utf8.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <string_view>

FString BwTraitTierName(const EBwTraitTier Tier)
{
    switch (Tier)
    {
    case EBwTraitTier::Primary:
        return "Primary";
    case EBwTraitTier::Secondary:
        return "Secondary";
    case EBwTraitTier::Tertiary:
        return "Tertiary";
    }
    return FString();
}

FString BwTowerNameWithDefault(const FBwTowerSpec& Spec, const UObject* WorldContextObject)
{
    const FString Themed = BwGetTowerDisplayName(Spec, WorldContextObject);
    const FString Own = Spec.DisplayName.ToString();
    // A theme name that differs only in case counts as the same: "CANNON" over "Cannon" stays one
    // name, while "Mortar" over "Cannon" becomes "Mortar (Cannon)".
    if (Spec.Generation != 0 || Themed.IsEmpty() || Themed.Equals(Own, ESearchCase::IgnoreCase))
    {
        return Themed;
    }
    return FString::Printf("%s (%s)", *Themed, *Own);
}

namespace BwTowerTextsPrivate
{
// The name of the rules' first tower kind that leads with the trait, or with bAnyTier failing that the first that
// has it at all; else the trait's word.
FString TraitKindName(const UBwGameRules* const Rules, const EBwTrait Trait, const bool bAnyTier)
{
    if (!Rules)
    {
        return BwTraitDisplayName(Trait);
    }
    const auto Find = [Rules](const auto& Matches) -> const UBwTowerDefinition*
    {
        // The order of the rules' list decides between several matching kinds, and null entries
        // are passed over.
        for (const UBwTowerDefinition* const Definition : Rules->Towers)
        {
            if (Definition && Matches(Definition->Spec))
            {
                return Definition;
            }
        }
        return nullptr;
    };
    const UBwTowerDefinition* Kind =
        Find([Trait](const FBwTowerSpec& Spec) { return Spec.GetPrimaryTrait() == Trait; });
    // The second search starts only after the first has gone through the whole list, so a late
    // kind that leads with the trait still beats an early one that only has it.
    if (!Kind && bAnyTier)
    {
        Kind = Find([Trait](const FBwTowerSpec& Spec) { return Spec.HasTrait(Trait); });
    }
    return Kind ? BwGetTowerDisplayName(Kind->Spec) : BwTraitDisplayName(Trait);
}
} // namespace BwTowerTextsPrivate

FString BwPrimaryTraitKindName(const UBwGameRules* const Rules, const EBwTrait Trait)
{
    return BwTowerTextsPrivate::TraitKindName(Rules, Trait, false);
}

FString BwTraitPartName(const UBwGameRules* const Rules, const EBwTrait Trait)
{
    return BwTowerTextsPrivate::TraitKindName(Rules, Trait, true);
}

FString BwFirstLetter(const FString& Name)
{
    const std::string& Bytes = Name.ToStdString();
    size_t End = 0;
    uint32 Codepoint = 0;
    // DecodeNext moves End past the character it reads, so End becomes that character's length in
    // bytes: 1 for "A", 2 for "é".
    FUtf8::DecodeNext(Bytes, End, Codepoint);
    return FString(std::string_view(Bytes).substr(0, End));
}

TArray<FString> BwFilterEqualTexts(const TArray<FString>& Texts, const FString& Text)
{
    TArray<FString> Equal;
    for (const FString& Each : Texts)
    {
        if (Each.Equals(Text, ESearchCase::IgnoreCase))
        {
            Equal.push_back(Each);
        }
    }
    return Equal;
}
