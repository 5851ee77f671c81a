#include "Hud/BwTowerTexts.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTraitTexts.h"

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
    if (Spec.Generation != 0 || Themed.IsEmpty() || Themed.Equals(Own, ESearchCase::IgnoreCase))
    {
        return Themed;
    }
    return FString::Printf("%s (%s)", *Themed, *Own);
}

FString BwPrimaryTraitKindName(const UBwGameRules* Rules, const EBwTrait Trait)
{
    if (Rules)
    {
        for (const UBwTowerDefinition* const Definition : Rules->Towers)
        {
            if (Definition && Definition->Spec.GetPrimaryTrait() == Trait)
            {
                return Definition->Spec.DisplayName.ToString();
            }
        }
    }
    return BwTraitDisplayName(Trait);
}

FString BwTraitPartName(const UBwGameRules* Rules, const EBwTrait Trait)
{
    if (Rules)
    {
        for (const UBwTowerDefinition* const Definition : Rules->Towers)
        {
            if (Definition && Definition->Spec.GetPrimaryTrait() == Trait)
            {
                return Definition->Spec.DisplayName.ToString();
            }
        }
        for (const UBwTowerDefinition* const Definition : Rules->Towers)
        {
            if (Definition && Definition->Spec.HasTrait(Trait))
            {
                return Definition->Spec.DisplayName.ToString();
            }
        }
    }
    return BwTraitDisplayName(Trait);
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
