/*
 * Maps between towers and the names or traits they are known by. The search by name compares
 * against the same themed display name that the first function builds, so a name is found only
 * under a theme that gives the tower that name. The attack modifier labels are fixed and take no
 * part in theming.
 */
#include "TowerNumbers/BwTowerNames.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwThemeVoice.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"

#include <utility>

FString BwGetTowerDisplayName(const FBwTowerSpec& Spec, const FBwActiveTheme& ActiveTheme)
{
    // The theme's voice renames only towers of generation 0 with an empty recipe; others keep
    // their own DisplayName, as does a tower whose Look has no text in the voice.
    if (ActiveTheme.Voice && Spec.Generation == 0 && Spec.Recipe.empty())
    {
        if (TOptional<FString> Name = BwFindLookText(ActiveTheme.Voice->Towers, Spec.Look))
        {
            return std::move(*Name);
        }
    }
    return Spec.DisplayName.ToString();
}

int32 BwFindTowerNamed(const UBwGameRules* const Rules, const FString& Name, const FBwActiveTheme& ActiveTheme,
                       const TArray<int32>* const Among)
{
    if (!Rules)
    {
        return -1;
    }
    const int32 Count = Among ? static_cast<int32>(Among->size()) : static_cast<int32>(Rules->Towers.size());
    for (int32 Position = 0; Position < Count; ++Position)
    {
        // Among holds indices into Rules->Towers, and the result is such an index too, not a
        // position: with Among {4, 2} and a match on the second entry, 2 is returned. Its order
        // also decides which of two towers with equal names wins.
        const int32 Index = Among ? (*Among)[static_cast<size_t>(Position)] : Position;
        // A stale or negative index in Among is skipped, so it can't read outside the array.
        if (Index < 0 || Index >= static_cast<int32>(Rules->Towers.size()))
        {
            continue;
        }
        const UBwTowerDefinition* const Kind = Rules->Towers[static_cast<size_t>(Index)].Get();
        if (Kind && BwGetTowerDisplayName(Kind->Spec, ActiveTheme).Equals(Name, ESearchCase::IgnoreCase))
        {
            return Index;
        }
    }
    return -1;
}

const UBwTowerDefinition* BwFindTowerOfTrait(const TArray<const UBwTowerDefinition*>& Towers, const FBwSkillNode& Node)
{
    for (const UBwTowerDefinition* const Tower : Towers)
    {
        if (!Tower)
        {
            continue;
        }
        const TOptional<EBwTrait> Primary = Tower->Spec.GetPrimaryTrait();
        // A tower without a primary trait never matches, and the first match in list order wins.
        if (Primary && *Primary == Node.Trait)
        {
            return Tower;
        }
    }
    return nullptr;
}

FString BwAttackModifierName(const EBwAttackModifier Modifier)
{
    switch (Modifier)
    {
    case EBwAttackModifier::FocusFire:
        return "Focus Fire";
    case EBwAttackModifier::ClusterShell:
        return "Cluster Shell";
    case EBwAttackModifier::ColdStacks:
        return "Cold Stacks";
    case EBwAttackModifier::Overcharge:
        return "Overcharge";
    case EBwAttackModifier::Overload:
        return "Overload";
    case EBwAttackModifier::Wildfire:
        return "Wildfire";
    case EBwAttackModifier::Festering:
        return "Festering";
    case EBwAttackModifier::Martyrs:
        return "Martyrs";
    case EBwAttackModifier::Ricochet:
        return "Ricochet";
    case EBwAttackModifier::ProtectionRacket:
        return "Protection Racket";
    case EBwAttackModifier::Feast:
        return "Feast";
    case EBwAttackModifier::TimeFuse:
        return "Time Fuse";
    case EBwAttackModifier::Orbit:
        return "Orbit";
    // A modifier without a case above ends up here and gets an empty name, so a new one needs its
    // own case to show text.
    default:
        return FString();
    }
}
