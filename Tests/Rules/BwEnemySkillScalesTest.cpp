/*
 * Checks how stored enemy skill scales change an enemy's stats, its wave groups and its frequency.
 * The fixture turns pairs of skill and number into scales and hands out enemy kinds that it keeps
 * alive; a test then fills stats or groups, passes them through the scales and compares the result
 * with worked values. A skill either multiplies, with 1 as neutral, or adds a flat amount, with 0
 * as neutral.
 */
#include "Rules/BwEnemySkillScales.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwWaveTypes.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwEnemySkillScalesTest : public ::testing::Test
{
protected:
    // Switches bHasSkills on, because stored scales leave stats, groups and frequency alone while
    // it is off. The scales go in under an empty kind name.
    static FBwEnemySkillScales MakeScales(const std::initializer_list<std::pair<EBwEnemySkill, float>> Entries)
    {
        FBwEnemySkillScales Scales;
        Scales.bHasSkills = true;
        for (const auto& [Skill, Scale] : Entries)
        {
            Scales.SetScale({Skill, FName()}, Scale);
        }
        return Scales;
    }

    // The returned pointer does not own the definition; the strong pointer in Definitions does and
    // keeps it from being garbage collected. Later calls may grow that array, which moves the
    // strong pointers but not the objects, so pointers handed out earlier stay valid for the whole
    // test.
    UBwEnemyDefinition* MakeDefinition()
    {
        Definitions.emplace_back(NewObject<UBwEnemyDefinition>());
        return Definitions.back().Get();
    }

    static FBwWaveGroup MakeGroup(const int32 Count, UBwEnemyDefinition* const Enemy = nullptr)
    {
        FBwWaveGroup Group;
        Group.Count = Count;
        Group.SpawnInterval = 1.2f;
        Group.Enemy = Enemy;
        return Group;
    }

    // Compares through the struct's reflected properties, so a field added to the stats is covered
    // without a change here.
    static bool SameStats(const FBwEnemyStats& A, const FBwEnemyStats& B)
    {
        return FBwEnemyStats::StaticStruct()->CompareScriptStruct(&A, &B);
    }

    TArray<TStrongObjectPtr<UBwEnemyDefinition>> Definitions;
};

TEST_F(BwEnemySkillScalesTest, WithoutSkillsNothingChanges)
{
    FBwEnemySkillScales Scales = MakeScales({{EBwEnemySkill::Health, 3.0f}, {EBwEnemySkill::Horde, 3.0f}});
    // The scales stay stored and the switch alone turns them off. With it on, health would go from
    // 100 to 300 and the group from 4 to 12 enemies.
    Scales.bHasSkills = false;
    FBwEnemyStats Stats;
    Stats.MaxHealth = 100.0f;
    Stats.bBoss = true;
    const FBwEnemyStats Before = Stats;
    Scales.ApplyToStats(Stats, MakeDefinition());
    EXPECT_TRUE(SameStats(Stats, Before));

    TArray<FBwWaveGroup> Groups = {MakeGroup(4)};
    Scales.ApplyToWaveGroups(Groups);
    EXPECT_EQ(Groups[0].Count, 4);
    EXPECT_FLOAT_EQ(Groups[0].SpawnInterval, 1.2f);
    EXPECT_FLOAT_EQ(Scales.GetFrequencyScale(MakeDefinition()), 1.0f);
}

// A multiplier below 1 counts as 1, a negative flat amount as 0, and NaN as neutral. So health
// stays 100 instead of dropping to 50, and armour stays 2 instead of falling to -1.
TEST_F(BwEnemySkillScalesTest, ScalesOnlyEverStrengthen)
{
    const FBwEnemySkillScales Scales = MakeScales({{EBwEnemySkill::Health, 0.5f},
                                                   {EBwEnemySkill::Armor, -3.0f},
                                                   {EBwEnemySkill::Speed, std::nanf("")},
                                                   {EBwEnemySkill::ThickHide, 0.25f}});
    FBwEnemyStats Stats;
    Stats.MaxHealth = 100.0f;
    Stats.Armor = 2.0f;
    Stats.Speed = 300.0f;
    const FBwEnemyStats Before = Stats;
    Scales.ApplyToStats(Stats, nullptr);
    EXPECT_TRUE(SameStats(Stats, Before));
}

// Gives the enemy the abilities that the scales refer to, so that none is skipped. Some scales
// meet in one field: health and boss health multiply, while three armour skills add up.
TEST_F(BwEnemySkillScalesTest, AppliesEveryScaleInOrder)
{
    const FBwEnemySkillScales Scales = MakeScales({
        {EBwEnemySkill::Health, 2.0f},         {EBwEnemySkill::Armor, 3.0f},
        {EBwEnemySkill::ThickHide, 2.0f},      {EBwEnemySkill::Speed, 1.5f},
        {EBwEnemySkill::SlowResistance, 2.0f}, {EBwEnemySkill::FreezeResistance, 4.0f},
        {EBwEnemySkill::GuardCount, 1.0f},     {EBwEnemySkill::WardReach, 1.5f},
        {EBwEnemySkill::ThrowDistance, 2.0f},  {EBwEnemySkill::ThrowRate, 3.0f},
        {EBwEnemySkill::CureCount, 2.0f},      {EBwEnemySkill::SwallowReach, 2.0f},
        {EBwEnemySkill::SwallowCopies, 1.0f},  {EBwEnemySkill::SplitCopies, 2.0f},
        {EBwEnemySkill::BodyLength, 3.0f},     {EBwEnemySkill::HeadArmor, 1.0f},
        {EBwEnemySkill::BossHealth, 3.0f},     {EBwEnemySkill::BossArmor, 5.0f},
        {EBwEnemySkill::BossSummons, 2.0f},
    });
    UBwEnemyDefinition* const Kind = MakeDefinition();
    Kind->SplitsInto = MakeDefinition();
    Kind->SplitCount = 2;
    Kind->Segments.Body = MakeDefinition();
    Kind->Segments.BodyCount = 4;

    FBwEnemyStats Stats;
    Stats.MaxHealth = 100.0f;
    Stats.Armor = 1.0f;
    Stats.Speed = 200.0f;
    Stats.SlowResistance = 0.5f;
    Stats.FreezeResistance = 1.5f;
    Stats.bBoss = true;
    Stats.SummonEnemy = MakeDefinition();
    Stats.SummonCount = 1;
    // The limits and cooldowns of the abilities keep their defaults, so the expected values below
    // depend on those too. MaxGuarded starts at 3, for example, and GuardCount 1 makes it 4.
    Stats.Guard.bGuards = true;
    Stats.Guard.FullDamageAtProgress = 0.4f;
    Stats.Throw.bThrows = true;
    Stats.Cure.bCures = true;
    Stats.Swallow.bSwallows = true;
    Scales.ApplyToStats(Stats, Kind);

    EXPECT_FLOAT_EQ(Stats.MaxHealth, 100.0f * 2.0f * 3.0f);
    // Armour 1 + 3, + 1 for the head, + 5 as a boss.
    EXPECT_FLOAT_EQ(Stats.Armor, 10.0f);
    // ThickHide divides the default fraction: 0.2 / 2 = 0.1.
    EXPECT_FLOAT_EQ(Stats.MinDamageFraction, 0.1f);
    EXPECT_FLOAT_EQ(Stats.Speed, 300.0f);
    // The scale divides what is missing to full resistance: 1 - (1 - 0.5) / 2 = 0.75. Multiplying
    // the resistance itself would already reach 1 here.
    EXPECT_FLOAT_EQ(Stats.SlowResistance, 0.75f);
    // A resistance above 1 counts as 1.
    EXPECT_FLOAT_EQ(Stats.FreezeResistance, 1.0f);
    EXPECT_EQ(Stats.Guard.MaxGuarded, 4);
    EXPECT_FLOAT_EQ(Stats.Guard.FullDamageAtProgress, 0.6f);
    EXPECT_FLOAT_EQ(Stats.Throw.Distance, 1800.0f);
    EXPECT_FLOAT_EQ(Stats.Throw.Cooldown, 2.0f);
    EXPECT_EQ(Stats.Cure.MaxCured, 5);
    EXPECT_FLOAT_EQ(Stats.Swallow.Cooldown, 2.5f);
    EXPECT_FLOAT_EQ(Stats.Swallow.Radius, 800.0f);
    EXPECT_EQ(Stats.Swallow.Copies, 3);
    // Extra copies and segments are recorded apart from the kind's own SplitCount 2 and BodyCount
    // 4, so the stats hold 2 and 3 rather than the sums 4 and 7.
    EXPECT_EQ(Stats.ExtraSplits, 2);
    EXPECT_EQ(Stats.ExtraSegments, 3);
    EXPECT_EQ(Stats.SummonCount, 3);
}

// Leaves out what each scale depends on. With no guard, throw, cure, swallow or boss flag set, the
// stats must come out unchanged.
TEST_F(BwEnemySkillScalesTest, AbilityScalesNeedTheAbility)
{
    const FBwEnemySkillScales Scales = MakeScales({{EBwEnemySkill::GuardCount, 2.0f},
                                                   {EBwEnemySkill::ThrowDistance, 2.0f},
                                                   {EBwEnemySkill::CureCount, 2.0f},
                                                   {EBwEnemySkill::SwallowCopies, 2.0f},
                                                   {EBwEnemySkill::SplitCopies, 2.0f},
                                                   {EBwEnemySkill::BodyLength, 2.0f},
                                                   {EBwEnemySkill::HeadArmor, 2.0f},
                                                   {EBwEnemySkill::BossHealth, 2.0f},
                                                   {EBwEnemySkill::BossArmor, 2.0f},
                                                   {EBwEnemySkill::BossSummons, 2.0f}});
    // A kind that splits into nothing, with a body of no segments.
    UBwEnemyDefinition* const Kind = MakeDefinition();
    // A split count alone is not enough: SplitsInto stays null, so SplitCopies adds nothing.
    Kind->SplitCount = 3;
    Kind->Segments.Body = MakeDefinition();
    FBwEnemyStats Stats;
    Stats.MaxHealth = 100.0f;
    // The summoned kind is set, so the missing boss flag is what holds BossSummons back.
    Stats.SummonEnemy = MakeDefinition();
    Stats.SummonCount = 2;
    const FBwEnemyStats Before = Stats;
    Scales.ApplyToStats(Stats, Kind);
    EXPECT_TRUE(SameStats(Stats, Before));

    // A boss that calls nothing in gets no extra summons.
    Stats.bBoss = true;
    Stats.SummonEnemy = nullptr;
    Scales.ApplyToStats(Stats, Kind);
    EXPECT_EQ(Stats.SummonCount, 2);
    EXPECT_FLOAT_EQ(Stats.MaxHealth, 200.0f);
}

TEST_F(BwEnemySkillScalesTest, TailAloneArmoursTheHeadButAddsNoBody)
{
    const FBwEnemySkillScales Scales =
        MakeScales({{EBwEnemySkill::BodyLength, 2.0f}, {EBwEnemySkill::HeadArmor, 4.0f}});
    UBwEnemyDefinition* const Kind = MakeDefinition();
    // HeadArmor is satisfied by a tail, while BodyLength needs a body to lengthen. The armour
    // rises from 0 to 4 although no segment is added.
    Kind->Segments.Tail = MakeDefinition();
    FBwEnemyStats Stats;
    Scales.ApplyToStats(Stats, Kind);
    EXPECT_EQ(Stats.ExtraSegments, 0);
    EXPECT_FLOAT_EQ(Stats.Armor, 4.0f);
}

// Reach multiplies the progress mark and stops at 1: 0.6 x 2 gives 1. GuardCount is added to the
// default of 3 and rounds down, but a hair below a whole number counts as that number: 1.9999 adds
// 2, while 0.9998 adds 0 and 1.5 adds 1. A huge amount ends at the largest int32 instead of
// overflowing.
TEST_F(BwEnemySkillScalesTest, WardReachAndCountsFollowTheirRules)
{
    const struct
    {
        float FullDamageAtProgress;
        float WardReach;
        float GuardCount;
        float ExpectedProgress;
        int32 ExpectedGuarded;
    } Cases[] = {
        {0.0f, 2.0f, 0.0f, 0.0f, 3}, {0.6f, 2.0f, 0.0f, 1.0f, 3},    {0.2f, 2.0f, 1.9999f, 0.4f, 5},
        {0.2f, 1.0f, 1.5f, 0.2f, 4}, {0.2f, 1.0f, 0.9998f, 0.2f, 3}, {0.2f, 1.0f, 1e20f, 0.2f, 2147483647},
    };
    for (const auto& Case : Cases)
    {
        const FBwEnemySkillScales Scales =
            MakeScales({{EBwEnemySkill::WardReach, Case.WardReach}, {EBwEnemySkill::GuardCount, Case.GuardCount}});
        FBwEnemyStats Stats;
        Stats.Guard.bGuards = true;
        Stats.Guard.FullDamageAtProgress = Case.FullDamageAtProgress;
        Scales.ApplyToStats(Stats, nullptr);
        EXPECT_FLOAT_EQ(Stats.Guard.FullDamageAtProgress, Case.ExpectedProgress) << Case.GuardCount;
        EXPECT_EQ(Stats.Guard.MaxGuarded, Case.ExpectedGuarded) << Case.GuardCount;
    }
}

TEST_F(BwEnemySkillScalesTest, HordeAndPackedChangeOrdinaryGroups)
{
    UBwEnemyDefinition* const BossKind = MakeDefinition();
    BossKind->bIsBoss = true;
    const struct
    {
        float Horde;
        int32 Count;
        int32 ExpectedCount;
    } Cases[] = {{1.4f, 1, 1}, {1.5f, 1, 2}, {0.5f, 4, 4}, {2.0f, 0, 1}, {1.25f, 6, 8}, {1e12f, 5, 2147483647}};
    for (const auto& Case : Cases)
    {
        const FBwEnemySkillScales Scales =
            MakeScales({{EBwEnemySkill::Horde, Case.Horde}, {EBwEnemySkill::Packed, 2.0f}});
        FBwWaveGroup BossGroup = MakeGroup(3);
        // A group counts as a boss group through its own flag or through its kind's bIsBoss; the
        // two groups after the ordinary one cover one way each.
        BossGroup.bBoss = true;
        TArray<FBwWaveGroup> Groups = {MakeGroup(Case.Count), BossGroup, MakeGroup(3, BossKind)};
        Scales.ApplyToWaveGroups(Groups);
        EXPECT_EQ(Groups[0].Count, Case.ExpectedCount) << Case.Horde << " x " << Case.Count;
        // Packed divides the interval, 1.2 / 2, whatever Horde does to the count.
        EXPECT_FLOAT_EQ(Groups[0].SpawnInterval, 0.6f);
        for (size_t Index = 1; Index < Groups.size(); ++Index)
        {
            EXPECT_EQ(Groups[Index].Count, 3) << Index;
            EXPECT_FLOAT_EQ(Groups[Index].SpawnInterval, 1.2f) << Index;
        }
    }
}

TEST_F(BwEnemySkillScalesTest, FrequencyIsPerEnemyKind)
{
    // Built by hand because MakeScales stores under an empty name, while Frequency is looked up by
    // the kind's VisualId.
    FBwEnemySkillScales Scales;
    Scales.bHasSkills = true;
    Scales.SetScale({EBwEnemySkill::Frequency, FName("Beetle")}, 1.5f);
    Scales.SetScale({EBwEnemySkill::Frequency, FName("Moth")}, 0.5f);
    UBwEnemyDefinition* const Beetle = MakeDefinition();
    Beetle->VisualId = FName("Beetle");
    UBwEnemyDefinition* const Moth = MakeDefinition();
    Moth->VisualId = FName("Moth");
    UBwEnemyDefinition* const Slug = MakeDefinition();
    Slug->VisualId = FName("Slug");
    EXPECT_FLOAT_EQ(Scales.GetFrequencyScale(Beetle), 1.5f);
    // 0.5 is stored for this kind but counts as 1, the same as having no entry.
    EXPECT_FLOAT_EQ(Scales.GetFrequencyScale(Moth), 1.0f);
    EXPECT_FLOAT_EQ(Scales.GetFrequencyScale(Slug), 1.0f);
    EXPECT_FLOAT_EQ(Scales.GetFrequencyScale(nullptr), 1.0f);
}

TEST_F(BwEnemySkillScalesTest, ScalesKeepTheOrderTheyWereFirstStored)
{
    FBwEnemySkillScales Scales;
    Scales.SetScale({EBwEnemySkill::Speed, FName()}, 1.1f);
    Scales.SetScale({EBwEnemySkill::Armor, FName()}, 2.0f);
    // A second value for the same skill and kind replaces the first in its place, so Speed keeps
    // index 0 and takes 1.3.
    Scales.SetScale({EBwEnemySkill::Speed, FName()}, 1.3f);
    ASSERT_EQ(Scales.Scales.size(), 2u);
    EXPECT_EQ(Scales.Scales[0].first.Skill, EBwEnemySkill::Speed);
    EXPECT_FLOAT_EQ(Scales.Scales[0].second, 1.3f);
    EXPECT_EQ(Scales.Scales[1].first.Skill, EBwEnemySkill::Armor);

    // Missing skills read as neutral: 0 for those that add, 1 for those that multiply; the kind counts only
    // for Frequency.
    EXPECT_FLOAT_EQ(BwGetEnemySkillValue(Scales, EBwEnemySkill::Speed, FName("Beetle")), 1.3f);
    EXPECT_FLOAT_EQ(BwGetEnemySkillValue(Scales, EBwEnemySkill::BossSummons, FName()), 0.0f);
    EXPECT_FLOAT_EQ(BwGetEnemySkillValue(Scales, EBwEnemySkill::Health, FName()), 1.0f);
    EXPECT_FLOAT_EQ(BwGetEnemySkillValue(Scales, EBwEnemySkill::Frequency, FName("Beetle")), 1.0f);
}

// Compares the rule with the list for each value from 0 to BossSummons. A skill placed after
// BossSummons would not be visited, so the end of the loop has to move with the enum.
TEST(BwEnemySkillScales, NineEnemySkillsAddAFlatAmount)
{
    const EBwEnemySkill Flat[] = {EBwEnemySkill::Armor,         EBwEnemySkill::GuardCount,  EBwEnemySkill::CureCount,
                                  EBwEnemySkill::SwallowCopies, EBwEnemySkill::SplitCopies, EBwEnemySkill::BodyLength,
                                  EBwEnemySkill::HeadArmor,     EBwEnemySkill::BossArmor,   EBwEnemySkill::BossSummons};
    int32 FlatCount = 0;
    for (int32 Value = 0; Value <= static_cast<int32>(EBwEnemySkill::BossSummons); ++Value)
    {
        const EBwEnemySkill Skill = static_cast<EBwEnemySkill>(Value);
        const bool bListed = std::find(std::begin(Flat), std::end(Flat), Skill) != std::end(Flat);
        EXPECT_EQ(BwEnemySkillHasFlatBonus(Skill), bListed) << Value;
        FlatCount += bListed ? 1 : 0;
    }
    // Confirms that the loop met each listed skill; one with a value above BossSummons would leave
    // the count short.
    EXPECT_EQ(FlatCount, 9);
}
