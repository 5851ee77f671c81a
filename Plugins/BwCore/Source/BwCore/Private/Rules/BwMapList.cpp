/*
 * Builds the table of playable levels once and answers lookups by key, by level name or by type
 * from it. Lookups that return an entry point into that one shared table, so their results stay
 * valid until the program shuts down and must not be freed. A second, smaller table ties each map
 * type to a key and a default level. Most lookups fall back to the first entry or to Valley
 * instead of failing; BwFindMapByKey is the one that reports a miss, as null.
 */
#include "Rules/BwMapList.h"

#include "Engine/World.h"

namespace BwMapListPrivate
{
FBwMapInfo MakeMap(const char* Key, const EBwMapType Type, const char* Level, const char* NameKey, const char* Name,
                   const char* About, const bool bDaily, const float HealthPerExtraPlayer)
{
    FBwMapInfo Map;
    Map.Key = FName(Key);
    Map.Type = Type;
    Map.Level = Level;
    Map.DisplayName = FText::AsLocalizable("BwMaps", NameKey, Name);
    // The description's text key is derived from the name's: "MapSpiral" gives "MapSpiralAbout".
    // Renaming a NameKey therefore moves both texts.
    Map.Description = FText::AsLocalizable("BwMaps", FString(NameKey) + "About", About);
    Map.bDaily = bDaily;
    Map.HealthPerExtraPlayer = HealthPerExtraPlayer;
    return Map;
}

// Order matters here: the first entry is what BwFindMap and BwFindMapOrFirst fall back to, and
// BwMapsOfType hands entries out in this order.
TArray<FBwMapInfo> MakeMapList()
{
    using enum EBwMapType;
    return {
        MakeMap("Valley", Valley, "/Game/Maps/L_Meadow", "MapValley", "Valley",
                "One route along a valley, towers on the high ground.", true, 0.6f),
        MakeMap("Switchbacks", Valley, "/Game/Maps/L_Switchbacks", "MapSwitchbacks", "Switchbacks",
                "The route zigzags back and forth across the map: a long walk, with high ground between its turns.",
                true, 0.3f),
        MakeMap("Spiral", Valley, "/Game/Maps/L_Spiral", "MapSpiral", "Spiral",
                "The route spirals in to the middle: towers between its rings reach it again and again.", true, 0.1f),
        MakeMap("TwoLanes", Valley, "/Game/Maps/L_TwoLanes", "MapTwoLanes", "Two lanes",
                "Two routes side by side: each wave is split between them, and towers on the high ground between "
                "reach both.",
                false, -1.0f),
        MakeMap("ThreeLanes", Valley, "/Game/Maps/L_ThreeLanes", "MapThreeLanes", "Three lanes",
                "Three routes side by side: each wave is split among them, and a boss brings its whole pack down one.",
                false, -1.0f),
        MakeMap("Chaos", Chaos, "/Game/Maps/L_Chaos", "MapChaos", "Chaos",
                "No path: enemies come from every side for the core at the middle.", true, -1.0f),
        MakeMap("ChaosPit", Chaos, "/Game/Maps/L_ChaosPit", "MapChaosPit", "The Pit",
                "A small arena: they reach the core fast, and there's little room to build.", true, -1.0f),
        MakeMap("ChaosPlains", Chaos, "/Game/Maps/L_ChaosPlains", "MapChaosPlains", "The Plains",
                "A wide arena: a long walk in from every side, and room for a big defence.", true, 0.35f),
        MakeMap("OpenPath", OpenPath, "/Game/Maps/L_OpenPath", "MapOpenPath", "Open path",
                "A wide path you build on: make the maze they walk.", true, 0.25f),
        MakeMap("OpenZigzag", OpenPath, "/Game/Maps/L_OpenZigzag", "MapOpenZigzag", "Zigzag",
                "A narrow path to build on that turns back on itself: short mazes, tight turns.", true, 0.5f),
        MakeMap("OpenField", OpenPath, "/Game/Maps/L_OpenField", "MapOpenField", "The Field",
                "A broad straight field to build on: the maze is all yours.", true, 0.45f),
    };
}

struct FMapTypeRow
{
    EBwMapType Type;
    const char* Key;
    const char* Level;
};

// Each row repeats the key and level of the first map of its type in MakeMapList, so a change to
// one of those belongs in both places. Valley must stay first, as FindTypeRow falls back to row 0.
constexpr FMapTypeRow MapTypeRows[] = {
    {EBwMapType::Valley, "Valley", "/Game/Maps/L_Meadow"},
    {EBwMapType::Chaos, "Chaos", "/Game/Maps/L_Chaos"},
    {EBwMapType::OpenPath, "OpenPath", "/Game/Maps/L_OpenPath"},
};

const FMapTypeRow& FindTypeRow(const EBwMapType Type)
{
    for (const FMapTypeRow& Row : MapTypeRows)
    {
        if (Row.Type == Type)
        {
            return Row;
        }
    }
    return MapTypeRows[0];
}

// The part of a level name or path after its last "/".
FString ShortLevelName(const FString& Level)
{
    // Searching from the end finds the last slash: in "/Game/Maps/L_Chaos" it is at index 10, so
    // chopping 11 characters leaves "L_Chaos". A bare name has no slash and comes back whole.
    const int32 Slash = Level.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    return Slash == INDEX_NONE ? Level : Level.RightChop(Slash + 1);
}
} // namespace BwMapListPrivate

std::span<const FBwMapInfo> BwMapList()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together. Being const, the array never reallocates, which keeps the handed-out spans and
    // pointers valid.
    static const TArray<FBwMapInfo> List = BwMapListPrivate::MakeMapList();
    return List;
}

const FBwMapInfo* BwFindMap(const FName Key)
{
    const std::span<const FBwMapInfo> List = BwMapList();
    for (const FBwMapInfo& Map : List)
    {
        if (Map.Key == Key)
        {
            return &Map;
        }
    }
    return &List.front();
}

std::span<const EBwMapType> BwAllMapTypes()
{
    static constexpr EBwMapType Types[] = {EBwMapType::Valley, EBwMapType::Chaos, EBwMapType::OpenPath};
    return Types;
}

TArray<const FBwMapInfo*> BwMapsOfType(const EBwMapType Type)
{
    TArray<const FBwMapInfo*> Maps;
    for (const FBwMapInfo& Map : BwMapList())
    {
        if (Map.Type == Type)
        {
            Maps.push_back(&Map);
        }
    }
    return Maps;
}

const FBwMapInfo* BwFindMapByKey(const FString& Level)
{
    const FString Given = BwMapListPrivate::ShortLevelName(Level);
    for (const FBwMapInfo& Map : BwMapList())
    {
        const FString Own = BwMapListPrivate::ShortLevelName(Map.Level);
        // The suffix test accepts names with something put before them, such as
        // "UEDPIE_0_L_Meadow" for "L_Meadow". The "_" and the match up to the end keep similar
        // names apart: "L_ChaosPit" doesn't match "L_Chaos".
        if (Given.Equals(Own, ESearchCase::IgnoreCase) || Given.EndsWith("_" + Own, ESearchCase::IgnoreCase))
        {
            return &Map;
        }
    }
    return nullptr;
}

const FBwMapInfo* BwFindMapOrFirst(const FString& Level)
{
    const FBwMapInfo* const Found = BwFindMapByKey(Level);
    return Found ? Found : &BwMapList().front();
}

EBwMapType BwMapTypeOfMap(const FString& Level)
{
    // The dereference needs no check because BwFindMapOrFirst falls back to the first entry. An
    // unknown or empty level name thus counts as Valley.
    return BwFindMapOrFirst(Level)->Type;
}

FString BwLevelName(const UWorld* World)
{
    // A null world gives an empty string, which BwFindMapByKey matches to no map.
    return World ? UWorld::RemovePIEPrefix(World->GetMapPath()) : FString();
}

FName BwMapKey(const EBwMapType Type)
{
    return FName(BwMapListPrivate::FindTypeRow(Type).Key);
}

FString BwMapAssetPath(const EBwMapType Type)
{
    return BwMapListPrivate::FindTypeRow(Type).Level;
}

// The reverse of BwMapKey. An unknown key also gives Valley, so a caller can't tell it from a real
// "Valley" key.
EBwMapType BwMapTypeFromKey(const FName Key)
{
    for (const BwMapListPrivate::FMapTypeRow& Row : BwMapListPrivate::MapTypeRows)
    {
        if (Key == FName(Row.Key))
        {
            return Row.Type;
        }
    }
    return EBwMapType::Valley;
}

// These names belong to the types, not to the levels: their text keys lack the "Map" prefix, so
// "Chaos" here and the level's "MapChaos" can be translated separately.
FText BwMapDisplayName(const EBwMapType Type)
{
    switch (Type)
    {
    case EBwMapType::Chaos:
        return FText::AsLocalizable("BwMaps", "Chaos", "Chaos");
    case EBwMapType::OpenPath:
        return FText::AsLocalizable("BwMaps", "OpenPath", "Open path");
    default:
        return FText::AsLocalizable("BwMaps", "Valley", "Valley");
    }
}
