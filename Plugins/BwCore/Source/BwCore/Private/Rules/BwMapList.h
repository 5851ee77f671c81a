#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

#include <span>

class UWorld;

// One level that can be played, with its stable key.
struct FBwMapInfo
{
    FName Key;
    EBwMapType Type = EBwMapType::Valley;
    // The level's package path.
    FString Level;
    FText DisplayName;
    FText Description;
    // The daily run may pick it.
    bool bDaily = false;
    // Enemy health added per extra player on this map; -1: the rules' own applies.
    float HealthPerExtraPlayer = -1.0f;
};

// The game's maps in their fixed order, made once on first use.
std::span<const FBwMapInfo> BwMapList();
// The three map types, Valley, Chaos and OpenPath, in that order.
std::span<const EBwMapType> BwAllMapTypes();
// The entries of the type, in the list's order.
TArray<const FBwMapInfo*> BwMapsOfType(EBwMapType Type);
// The entry of that key; the first entry when none has it. Never null.
const FBwMapInfo* BwFindMap(FName Key);
// The first entry whose level matches a level name or path (the part after the last "/", ignoring case, or
// that part ending in "_" and the entry's part); null when none does.
const FBwMapInfo* BwFindMapByKey(const FString& Level);
// BwFindMapByKey, or the first entry.
const FBwMapInfo* BwFindMapOrFirst(const FString& Level);
EBwMapType BwMapTypeOfMap(const FString& Level);
// The world's package name without the play-in-editor prefix.
FString BwLevelName(const UWorld* World);
// The map type's key ("Valley", "Chaos", "OpenPath"), level path and name; the first row for an unknown type.
FName BwMapKey(EBwMapType Type);
FString BwMapAssetPath(EBwMapType Type);
EBwMapType BwMapTypeFromKey(FName Key);
FText BwMapDisplayName(EBwMapType Type);
