/*
 * Pins down how a wave's groups turn into forecast icons and how a forecast summary turns into one
 * line of text. The first test builds a wave by hand through a small helper, merges it into chips
 * and compares them, in order, with a table. The second feeds ready-made summaries straight to the
 * text function, so it needs neither wave nor merge.
 */
#include "Hud/BwForecastChips.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwForecastChipsTestPrivate
{
// Returns the group inside the wave, not a copy, so a caller can set a further field such as
// HealthScale in the same statement.
FBwWaveGroup& AddGroup(FBwWave& Wave, UBwEnemyDefinition* Kind, const int32 Count, const bool bBoss = false,
                       const TArray<FName>& Affixes = {}, const TArray<EBwDamageType>& Resists = {})
{
    FBwWaveGroup& Group = Wave.AddGroup();
    Group.Enemy = Kind;
    Group.Count = Count;
    Group.bBoss = bBoss;
    Group.Affixes = Affixes;
    Group.Resists = Resists;
    return Group;
}
} // namespace BwForecastChipsTestPrivate

using namespace BwForecastChipsTestPrivate;

TEST(BwForecastChips, GroupsAlikeInKindBossAffixesAndResistsBecomeOneIcon)
{
    // Strong pointers keep the definitions from being garbage collected while the wave and chips
    // refer to them.
    TStrongObjectPtr<UBwEnemyDefinition> Grunt(NewObject<UBwEnemyDefinition>());
    TStrongObjectPtr<UBwEnemyDefinition> Runner(NewObject<UBwEnemyDefinition>());
    FBwWave Wave;
    Wave.HealthMultiplier = 2.0f;
    AddGroup(Wave, Grunt.Get(), 4).HealthScale = 1.5f;
    AddGroup(Wave, Runner.Get(), 3);
    // Joins the first Grunt group despite Runner standing between them: 4 + 2 = 6. The chip keeps
    // the first group's health, 2.0 * 1.5 = 3.0, and this 9.0 has no effect.
    AddGroup(Wave, Grunt.Get(), 2).HealthScale = 9.0f;
    // A group without an enemy yields no chip, and its 50 is counted nowhere.
    AddGroup(Wave, nullptr, 50);
    AddGroup(Wave, Grunt.Get(), 1, true);
    AddGroup(Wave, Grunt.Get(), 1, true, {FName("Armored")});
    AddGroup(Wave, Grunt.Get(), 1, true, {FName("Armored")}, {EBwDamageType::Fire});
    AddGroup(Wave, Grunt.Get(), 5, true, {FName("Armored")}, {EBwDamageType::Fire});
    TArray<FBwForecastChip> Chips;
    BwMergeForecastGroups(Wave, Chips);
    const struct
    {
        const UBwEnemyDefinition* Kind;
        bool bBoss;
        int32 Count;
        float HealthScale;
        size_t Affixes;
        size_t Resists;
    } Expected[] = {
        {Grunt.Get(), false, 6, 3.0f, 0, 0}, {Runner.Get(), false, 3, 2.0f, 0, 0}, {Grunt.Get(), true, 1, 2.0f, 0, 0},
        {Grunt.Get(), true, 1, 2.0f, 1, 0},  {Grunt.Get(), true, 6, 2.0f, 1, 1},
    };
    // Must stop the test on a mismatch, because the loop indexes Expected by the number of chips.
    ASSERT_EQ(Chips.size(), std::size(Expected));
    for (size_t Index = 0; Index < Chips.size(); ++Index)
    {
        EXPECT_EQ(Chips[Index].EnemyKind.Get(), Expected[Index].Kind) << Index;
        EXPECT_EQ(Chips[Index].bBoss, Expected[Index].bBoss) << Index;
        EXPECT_EQ(Chips[Index].Count, Expected[Index].Count) << Index;
        EXPECT_FLOAT_EQ(Chips[Index].HealthScale, Expected[Index].HealthScale) << "the first group's, " << Index;
        EXPECT_EQ(Chips[Index].Affixes.size(), Expected[Index].Affixes) << Index;
        EXPECT_EQ(Chips[Index].Resists.size(), Expected[Index].Resists) << Index;
    }
}

TEST(BwForecastChips, TheSummaryCountsEnemiesInTheRightWord)
{
    // One takes the singular and zero the plural; 1234.6 rounds to 1,235, while 4.5e12 is
    // shortened to 4.5T.
    const struct
    {
        FBwForecastSummary Summary;
        const char* Line;
    } Cases[] = {
        {{1, 80.0, false}, "Next wave: 1 enemy, 80 health"},
        {{0, 0.0, false}, "Next wave: 0 enemies, 0 health"},
        {{14, 1234.6, true}, "Next wave: 14 enemies, 1,235 health, a boss"},
        {{3, 4.5e12, false}, "Next wave: 3 enemies, 4.5T health"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwForecastSummaryText(Case.Summary).ToStdString(), Case.Line);
    }
}
