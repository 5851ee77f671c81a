#include "Reports/BwReportContext.h"
#include "../Match/BwMatchTestWorld.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwSelfTestGuard.h"
#include "TowerNumbers/BwTowerDps.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwReportContextTest
{
// Enemy and tower kinds of the tests' own, kept alive by the rules that list them.
UBwEnemyDefinition* MakeEnemy(UObject* const Outer, const float Health, const float Armor, const int32 Bounty)
{
    UBwEnemyDefinition* const Enemy = NewObject<UBwEnemyDefinition>(Outer);
    Enemy->MaxHealth = Health;
    Enemy->Armor = Armor;
    Enemy->Bounty = Bounty;
    Enemy->MinDamageFraction = 0.25f;
    return Enemy;
}

UBwTowerDefinition* MakeTower(UObject* const Outer, const char* const Name, const TArray<EBwTrait>& Traits)
{
    UBwTowerDefinition* const Tower = NewObject<UBwTowerDefinition>(Outer);
    Tower->Spec.DisplayName = FText::FromString(Name);
    for (const EBwTrait Trait : Traits)
    {
        FBwTowerTrait Held;
        Held.Trait = Trait;
        Held.Tier = Tower->Spec.Traits.empty() ? EBwTraitTier::Primary : EBwTraitTier::Secondary;
        Tower->Spec.Traits.push_back(Held);
    }
    return Tower;
}

FBwWave MakeWave(UBwEnemyDefinition* const Enemy, const int32 Count)
{
    FBwWave Wave;
    FBwWaveGroup Group;
    Group.Enemy = Enemy;
    Group.Count = Count;
    Wave.Groups.push_back(Group);
    return Wave;
}

const UBwTowerDefinition* FindKind(const UBwGameRules& Rules, const char* const Name)
{
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
    {
        if (Definition && Definition->Spec.DisplayName.ToString().Equals(Name))
        {
            return Definition.Get();
        }
    }
    return nullptr;
}
} // namespace BwReportContextTest

using namespace BwReportContextTest;

// The worked walk: 500 gold to start, a first wave of ten enemies of bounty 5 and a clear bonus of 25 ends with 575
// gold; the walk's endless waves are the same under any match seed, and the match keeps its own seed.
TEST(BwReportContext, TheWaveWalkCountsTheGoldAndIgnoresTheMatchSeed)
{
    TArray<FBwWaveTally> Walks[2];
    for (const int32 Seed : {1, 2})
    {
        FBwMatchSetUp SetUp;
        SetUp.Options = FString::Printf("?Seed=%d", Seed);
        SetUp.EditRules = [](UBwGameRules& Rules)
        {
            Rules.StartingGold = 500;
            FBwWave First = MakeWave(MakeEnemy(&Rules, 40.0f, 0.0f, 5), 10);
            First.ClearBonus = 25;
            Rules.Waves[0] = First;
        };
        FBwMatchTestWorld Match(SetUp);
        FBwReportContext Context(*Match.GameMode);
        const int32 MatchSeed = Context.Seed;
        Walks[Seed - 1] = Context.WalkWaves();
        EXPECT_EQ(Context.Seed, MatchSeed);
    }
    ASSERT_EQ(Walks[0].size(), 100u);
    EXPECT_EQ(Walks[0][0].Wave, 1);
    EXPECT_EQ(Walks[0][0].Enemies, 10);
    EXPECT_DOUBLE_EQ(Walks[0][0].Health, 400.0);
    EXPECT_DOUBLE_EQ(Walks[0][0].Gold, 575.0);
    ASSERT_EQ(Walks[1].size(), 100u);
    for (size_t Row = 0; Row < 100; ++Row)
    {
        EXPECT_EQ(Walks[0][Row].Enemies, Walks[1][Row].Enemies) << "wave " << Row + 1;
        EXPECT_DOUBLE_EQ(Walks[0][Row].Health, Walks[1][Row].Health) << "wave " << Row + 1;
        EXPECT_DOUBLE_EQ(Walks[0][Row].Gold, Walks[1][Row].Gold) << "wave " << Row + 1;
        EXPECT_GE(Walks[0][Row].Gold, Row == 0 ? 0.0 : Walks[0][Row - 1].Gold) << "the gold is cumulative";
    }
}

// The mix weighs each enemy kind by count times health over authored waves 11 to 20, a kind met twice once; a
// wave's health multiplier and a group's health scale play no part.
TEST(BwReportContext, TheMixWeighsEachKindByItsHealthOverWavesElevenToTwenty)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = [](UBwGameRules& Rules)
    {
        UBwEnemyDefinition* const Grunt = MakeEnemy(&Rules, 50.0f, 0.0f, 1);
        UBwEnemyDefinition* const Tank = MakeEnemy(&Rules, 300.0f, 10.0f, 1);
        Rules.Waves.assign(20, MakeWave(Grunt, 1));
        Rules.Waves[10] = MakeWave(Grunt, 2);
        Rules.Waves[10].HealthMultiplier = 9.0f;
        Rules.Waves[11] = MakeWave(Grunt, 2);
        FBwWaveGroup Heavy;
        Heavy.Enemy = Tank;
        Heavy.Count = 1;
        Heavy.HealthScale = 4.0f;
        Rules.Waves[11].Groups.push_back(Heavy);
        Rules.Waves[11].Groups.push_back(FBwWaveGroup());
        for (int32 Wave = 12; Wave < 20; ++Wave)
        {
            Rules.Waves[Wave] = FBwWave();
        }
    };
    FBwMatchTestWorld Match(SetUp);
    FBwReportContext Context(*Match.GameMode);
    const UBwTowerDefinition* const Marksman = FindKind(*Context.GetRules(), "Marksman");
    ASSERT_NE(Marksman, nullptr);
    const FBwLevelledTower Tower = Context.MakeLevelled(*Marksman, 3, 1);
    EXPECT_GT(Context.MixDps(Tower.Spec, Tower.Stats), 0.0f);
    // Grunts 2 x 50 twice, the Tank 1 x 300: 200 against 300.
    ASSERT_EQ(Context.Mix.size(), 2u);
    EXPECT_FLOAT_EQ(Context.Mix[0].Share, 0.4f);
    EXPECT_FLOAT_EQ(Context.Mix[0].Armor, 0.0f);
    EXPECT_FLOAT_EQ(Context.Mix[1].Share, 0.6f);
    EXPECT_FLOAT_EQ(Context.Mix[1].Armor, 10.0f);
    EXPECT_FLOAT_EQ(Context.Mix[1].MinDamageFraction, 0.25f);
}

// One kind alone in waves 11 to 20: the standard measure is the mean of its one-enemy and bunch figures against it;
// no enemy there: every tower measures 0.
TEST(BwReportContext, TheStandardMeasureAgainstOneKindIsTheMeanOfOneAndABunch)
{
    for (const bool bEnemies : {true, false})
    {
        FBwMatchSetUp SetUp;
        SetUp.EditRules = [bEnemies](UBwGameRules& Rules)
        { Rules.Waves.assign(20, bEnemies ? MakeWave(MakeEnemy(&Rules, 80.0f, 5.0f, 1), 3) : FBwWave()); };
        FBwMatchTestWorld Match(SetUp);
        FBwReportContext Context(*Match.GameMode);
        const UBwTowerDefinition* const Blaze = FindKind(*Context.GetRules(), "Blaze");
        ASSERT_NE(Blaze, nullptr);
        const FBwLevelledTower Tower = Context.MakeLevelled(*Blaze, 6, 1);
        const float Measured = Context.MixDps(Tower.Spec, Tower.Stats);
        if (!bEnemies)
        {
            EXPECT_EQ(Measured, 0.0f);
            EXPECT_TRUE(Context.Mix.empty());
            continue;
        }
        const FBwTowerDps Dps =
            BwTowerDps(Tower.Spec, Tower.Stats, {5.0f, 0.25f, 0.0f, 1.0f}, 1.0f, Context.GetRules());
        ASSERT_EQ(Context.Mix.size(), 1u);
        EXPECT_FLOAT_EQ(Context.Mix[0].Share, 1.0f);
        EXPECT_FLOAT_EQ(Measured, (Dps.Single + Dps.Group) / 2.0f);
    }
}

// Each lead trait maps to the first tower of the list that has it, at any tier; a tower with Burn and Poison
// maps both when it is the first with each; a trait no tower has is absent.
TEST(BwReportContext, EachKindIsTheFirstTowerWithItsLeadTrait)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = [](UBwGameRules& Rules)
    {
        Rules.Towers = {nullptr, MakeTower(&Rules, "Smoulder", {EBwTrait::Burn, EBwTrait::Poison}),
                        MakeTower(&Rules, "Blaze", {EBwTrait::Burn}),
                        MakeTower(&Rules, "Marksman", {EBwTrait::Splash, EBwTrait::Crit})};
    };
    FBwMatchTestWorld Match(SetUp);
    const FBwReportContext Context(*Match.GameMode);
    const TMap<EBwTrait, const UBwTowerDefinition*> Kinds = Context.MapKindTowers();
    const auto NameOf = [&Kinds](const EBwTrait Trait)
    {
        const auto Found = Kinds.find(Trait);
        return Found == Kinds.end() ? std::string("none") : Found->second->Spec.DisplayName.ToString().ToStdString();
    };
    EXPECT_EQ(NameOf(EBwTrait::Burn), "Smoulder");
    EXPECT_EQ(NameOf(EBwTrait::Poison), "Smoulder");
    EXPECT_EQ(NameOf(EBwTrait::Crit), "Marksman");
    EXPECT_EQ(NameOf(EBwTrait::Splash), "Marksman");
    EXPECT_EQ(NameOf(EBwTrait::Income), "none");
    EXPECT_EQ(Kinds.size(), 4u);
}

// One part merged in turn is that part levelled; three copies at level 10 stand at level 1 and cost three times
// one's cost to level 10.
TEST(BwReportContext, MergingInTurnAddsThePartsGold)
{
    FBwMatchTestWorld Match;
    const FBwReportContext Context(*Match.GameMode);
    const UBwTowerDefinition* const Poison = FindKind(*Context.GetRules(), "Poison");
    ASSERT_NE(Poison, nullptr);
    const FBwLevelledTower One = Context.MergeInTurn({Poison}, 4);
    EXPECT_EQ(One.Level, 4);
    EXPECT_EQ(One.Cost, Poison->Spec.GetCostToTier(4, Context.GetRules()));
    const FBwLevelledTower Three = Context.MergeInTurn({Poison, Poison, Poison}, 10);
    EXPECT_EQ(Three.Level, 1);
    EXPECT_EQ(Three.Cost, 3 * Poison->Spec.GetCostToTier(10, Context.GetRules()));
    EXPECT_GT(Three.Spec.Generation, Poison->Spec.Generation);
}

// A report reads and bends a copy of the match's rules: the rules the match plays are untouched, and the match is
// as the guard found it after every report.
TEST(BwReportContext, TheReportsBendACopyOfTheRulesAndLeaveTheMatchAsItWas)
{
    FBwMatchTestWorld Match;
    ABwGameMode& GameMode = *Match.GameMode;
    const float CostGrowth = GameMode.LoadedRules->Levels.CostGrowth;
    {
        FBwReportContext Context(GameMode);
        ASSERT_NE(Context.GetRules(), nullptr);
        EXPECT_NE(Context.GetRules(), GameMode.LoadedRules.Get());
        Context.GetRules()->Levels.CostGrowth = 9.0f;
        EXPECT_EQ(GameMode.LoadedRules->Levels.CostGrowth, CostGrowth);
    }
    const std::pair<const char*, bool (FBwReportContext::*)()> Reports[] = {
        {"MergeStandard", &FBwReportContext::MergeStandard},
        {"LevelStandard", &FBwReportContext::LevelStandard},
        {"MergeGain", &FBwReportContext::MergeGain},
        {"MergeValueReport", &FBwReportContext::MergeValueReport},
        {"SignatureReport", &FBwReportContext::SignatureReport},
        {"BankReport", &FBwReportContext::BankReport},
        {"CascadeExplorer", &FBwReportContext::CascadeExplorer},
        {"FrostReport", &FBwReportContext::FrostReport},
        {"ChillReport", &FBwReportContext::ChillReport},
        {"GourmandWeb", &FBwReportContext::GourmandWeb},
        {"UpgradeVsMerge", &FBwReportContext::UpgradeVsMerge}};
    for (const auto& [Name, Body] : Reports)
    {
        const FBwMatchSnapshot Before = BwTakeMatchSnapshot(GameMode);
        FBwReportContext Context(GameMode);
        EXPECT_TRUE((Context.*Body)()) << Name;
        EXPECT_EQ(Context.GetRules()->Levels.CostGrowth, CostGrowth) << Name;
        EXPECT_EQ(FString::Join(BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode)), "; ").ToStdString(), "")
            << Name;
    }
}
