#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

class ABwPlayerState;
class ABwTowerBase;
class UBwEnemyDefinition;
class UBwGameRules;
class UObject;
struct FBwTowerSpec;
struct FBwTraining;

// The small texts of the tower card and its sibling cards.

// One entry of a card's group part (signatures, fusions, crit and frost nova fusions): its title line, the name
// the part's header lists, its colour and the lines that unfold under it.
struct FBwCardGroupEntry
{
    FString Title;
    FString Name;
    FLinearColor Colour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    TArray<FString> Lines;
};

// The theme's lore of an unmerged tower's look, trimmed; empty without a theme, an entry or for a merged tower.
FString BwThemeTowerLore(const FBwTowerSpec& Spec, const UObject* WorldContextObject);
// The theme's lore of an enemy kind, trimmed; empty when there is none.
FString BwThemeEnemyLore(const UBwEnemyDefinition& Definition, const UObject* WorldContextObject);
// "Title: line" texts as entries: the title before the first ": ", its name after the first " + " of the title,
// the rest (when there is any) its one line.
TArray<FBwCardGroupEntry> BwSplitVariantEntries(const TArray<FString>& Texts, const FLinearColor& Colour);
// One line per attack modifier of the training: "%s%s: %s" with " (idle)" where it doesn't act on the spec.
TArray<FString> BwDescribeAttackModifiers(const FBwTowerSpec& Spec, const FBwTraining& Training,
                                          const UBwGameRules* Rules);
// An English place: "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "111th".
FString BwPlaceText(int32 Place);
// The tower's place among its builder's towers by damage and its share of the team's damage; empty while no tower
// has dealt any.
FString BwTowerShareOfTeam(const UObject* WorldContextObject, const ABwTowerBase& Tower, const ABwPlayerState* Local);
