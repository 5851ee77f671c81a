#pragma once

#include "Containers/Containers.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

class UBwGameRules;
class UObject;
struct FBwTowerSpec;

// The small texts that name towers and their parts in the HUD's windows.

// A trait tier's name: "Primary", "Secondary", "Tertiary"; empty for any other value.
FString BwTraitTierName(EBwTraitTier Tier);
// A tower's listed name: the theme's name, and for an unmerged tower whose theme name differs from its own
// "%s (%s)" with both.
FString BwTowerNameWithDefault(const FBwTowerSpec& Spec, const UObject* WorldContextObject);
// The name of the tower kind whose primary trait the trait is (the rules' first such kind), else its trait word.
FString BwPrimaryTraitKindName(const UBwGameRules* Rules, EBwTrait Trait);
// The tower kind a trait comes from: the first kind whose primary trait it is, else the first that has it, else
// the trait's word.
FString BwTraitPartName(const UBwGameRules* Rules, EBwTrait Trait);
// A name's first letter for an icon that has no picture: the whole first character, however many bytes it takes
// (empty for an empty name).
FString BwFirstLetter(const FString& Name);
// The texts of the list equal to Text, ignoring case, in the list's order.
TArray<FString> BwFilterEqualTexts(const TArray<FString>& Texts, const FString& Text);
// The number of targeting modes, and a mode's shown name (its reflected display name; empty for no mode) and what
// it makes a tower aim at.
int32 BwTargetingModeCount();
const FString& BwTargetingModeName(EBwTargetingMode Mode);
FString BwTargetingModeAbout(EBwTargetingMode Mode);
