#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

struct FBwLevelledTower;
struct FBwLevelRules;
struct FBwMergeRules;
struct FBwNamingRules;
struct FBwTowerSpec;

// A map of the game's list of maps, as the records read it.
struct FBwRecordMap
{
    FName Key;
    EBwMapType Type = EBwMapType::Valley;
    // The level's package path ("/Game/Maps/L_Meadow").
    FString Level;
    FText DisplayName;
};

// What the records read of the game's lists and readers that live with other parts of the game: the list of
// maps (with the interface helpers), the mutator catalogue (with the players' code), the skill-level reader
// (with the match flow) and the merge of two towers (with the tower numbers). The part that owns each installs
// it at start-up. Until then the records see a game with no maps, no mutators and no merges, and read every
// skill level as 0.
struct FBwRecordHooks
{
    // The game's list of maps, in its fixed order.
    TFunction<TArray<FBwRecordMap>()> MapList;
    // The key of the map that plays a level (by its name or path, ignoring case, a prefix before "_" allowed);
    // the first map's when none does.
    TFunction<FName(const FString& LevelName)> FindMapOrFirst;
    // The key of a map type's own map in the type table ("Valley", "Chaos", "OpenPath").
    TFunction<FName(EBwMapType)> MapKey;
    // The type of the map whose type-table key this is (Valley for any other name).
    TFunction<EBwMapType(FName)> MapTypeFromKey;
    // A map type's display name.
    TFunction<FText(EBwMapType)> MapDisplayName;
    // The canonical list of the mutators that a comma-separated text names: catalogue ids only, each once, no
    // two that exclude each other, in catalogue order.
    TFunction<TArray<FName>(const FString&)> ParseMutators;
    // Whether a name is one of the retired mutator ids a run code may still carry outside the catalogue.
    TFunction<bool(const FString&)> IsCoreMutatorName;
    // A skill level from its text: 0 when empty, not a number or below 1; at most 10,000.
    TFunction<int32(const FString&)> ParseSkillLevel;
    // The spec that merging the feeder into the leader makes, under the merge rules, the theme's naming (or
    // none) and the level rules (or none).
    TFunction<FBwTowerSpec(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder, const FBwMergeRules&,
                           const FBwNamingRules*, const FBwLevelRules*)>
        MergeTowerSpecs;
};

FBwRecordHooks& BwRecordHooks();

// The hooks' answers, with the empty answer while a hook is missing.
TArray<FBwRecordMap> BwRecordMapList();
// The list's map whose key equals the name, ignoring case; null when none does.
const FBwRecordMap* BwFindRecordMap(const TArray<FBwRecordMap>& Maps, const FString& Name);
FName BwRecordFindMapOrFirst(const FString& LevelName);
FName BwRecordMapKey(EBwMapType Type);
EBwMapType BwRecordMapTypeFromKey(FName Key);
FText BwRecordMapDisplayName(EBwMapType Type);
TArray<FName> BwRecordParseMutators(const FString& Text);
bool BwRecordIsCoreMutatorName(const FString& Text);
int32 BwRecordParseSkillLevel(const FString& Text);
