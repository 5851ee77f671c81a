/*
 * Checks the table of maps and the lookups into it by key, level name and map type. The first row,
 * Valley, doubles as the fallback for unknown input in most lookups, so its place in the list
 * matters as much as its contents.
 */
#include "Rules/BwMapList.h"

#include <gtest/gtest.h>

TEST(BwMapList, TheListHoldsElevenMapsWithTheValleyFirstOnTheMeadow)
{
    const std::span<const FBwMapInfo> List = BwMapList();
    // An ASSERT, because the first row is read right after it.
    ASSERT_EQ(List.size(), 11u);
    EXPECT_EQ(List[0].Key, FName("Valley"));
    EXPECT_EQ(List[0].Level, "/Game/Maps/L_Meadow");
    EXPECT_EQ(List[0].DisplayName.ToString(), "Valley");
    EXPECT_EQ(List[0].HealthPerExtraPlayer, 0.6f);
    size_t Daily = 0;
    for (const FBwMapInfo& Map : List)
    {
        Daily += Map.bDaily ? 1 : 0;
    }
    EXPECT_EQ(Daily, 9u);
}

TEST(BwMapList, LevelsAreFoundByTheirShortNameWithoutCaseAndBehindAPrefix)
{
    // The key cannot be had by cutting "L_" off the level name: L_Meadow belongs to the key
    // Valley.
    const struct
    {
        const char* Level;
        const char* Key;
    } Cases[] = {
        {"/Game/Maps/L_Spiral", "Spiral"},
        {"L_Spiral", "Spiral"},
        {"l_spiral", "Spiral"},
        {"UEDPIE_0_L_Spiral", "Spiral"},
        {"/Game/Maps/L_Meadow", "Valley"},
        {"L_Meadow", "Valley"},
    };
    for (const auto& Case : Cases)
    {
        const FBwMapInfo* const Map = BwFindMapByKey(Case.Level);
        ASSERT_NE(Map, nullptr) << Case.Level;
        EXPECT_EQ(Map->Key, FName(Case.Key)) << Case.Level;
    }
    // This lookup reports an unknown level as null, while the next two return the first row and
    // can be dereferenced directly.
    EXPECT_EQ(BwFindMapByKey("/Game/Maps/L_Nowhere"), nullptr);
    EXPECT_EQ(BwFindMapOrFirst("/Game/Maps/L_Nowhere")->Key, FName("Valley"));
    EXPECT_EQ(BwFindMap(FName("NoSuchKey"))->Key, FName("Valley"));
    EXPECT_EQ(BwFindMap(FName("ChaosPit"))->DisplayName.ToString(), "The Pit");
}

TEST(BwMapList, MapTypesHaveTheirRowsAndUnknownOnesTheFirst)
{
    // Levels and types are not one to one: L_OpenField has the type OpenPath, whose own asset is
    // L_OpenPath.
    EXPECT_EQ(BwMapTypeOfMap("/Game/Maps/L_OpenField"), EBwMapType::OpenPath);
    EXPECT_EQ(BwMapTypeOfMap("/Game/Maps/L_Nowhere"), EBwMapType::Valley);
    EXPECT_EQ(BwMapKey(EBwMapType::Chaos), FName("Chaos"));
    EXPECT_EQ(BwMapAssetPath(EBwMapType::OpenPath), "/Game/Maps/L_OpenPath");
    // Number 9 lies outside the enumeration's three values and stands for a corrupt or foreign
    // number.
    EXPECT_EQ(BwMapAssetPath(static_cast<EBwMapType>(9)), "/Game/Maps/L_Meadow");
    EXPECT_EQ(BwMapTypeFromKey(FName("OpenPath")), EBwMapType::OpenPath);
    EXPECT_EQ(BwMapTypeFromKey(FName("Swamp")), EBwMapType::Valley);
    EXPECT_EQ(BwMapDisplayName(EBwMapType::OpenPath).ToString(), "Open path");
    EXPECT_EQ(BwMapDisplayName(static_cast<EBwMapType>(9)).ToString(), "Valley");
}
