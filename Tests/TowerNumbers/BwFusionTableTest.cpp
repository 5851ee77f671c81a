#include "TowerNumbers/BwFusionTable.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

using namespace BwTowerNumbersTest;

TEST(BwFusionTable, HoldsTheSeventyOneRowsInIdOrder)
{
    const std::span<const FBwFusionRow> Table = BwFusionTable();
    ASSERT_EQ(Table.size(), 71u);
    for (size_t Index = 0; Index < Table.size(); ++Index)
    {
        EXPECT_EQ(Table[Index].Id, Index);
        // A third trait and the cascade flag from Plaguefire on.
        EXPECT_EQ(Table[Index].bHasTraitC, Index >= 4) << Index;
        EXPECT_EQ(Table[Index].bCascade, Index >= 4) << Index;
        EXPECT_EQ(Table[Index].bHasTraitD, Index == 23) << Index;
    }
    struct FCase
    {
        int32 Id;
        const char* Name;
        const char* Cue;
        EBwTrait A;
        EBwTrait B;
        bool bNova;
    };
    const FCase Cases[] = {
        {0, "Chain Nova", "Fusion.ChainNova", EBwTrait::Chain, EBwTrait::FrostNova, true},
        {1, "Thermal Shock", "Fusion.ThermalShock", EBwTrait::Burn, EBwTrait::FrostNova, false},
        {3, "Arc Strike", "Fusion.ArcStrike", EBwTrait::Crit, EBwTrait::Chain, true},
        {50, "Flambé", "Fusion.Flambe", EBwTrait::Eat, EBwTrait::Burn, false},
        {70, "Gangrene", "Fusion.Gangrene", EBwTrait::Boomerang, EBwTrait::Poison, false},
    };
    for (const FCase& Case : Cases)
    {
        const FBwFusionRow& Row = Table[static_cast<size_t>(Case.Id)];
        EXPECT_EQ(Row.DisplayName.ToString(), Case.Name);
        EXPECT_STREQ(*Row.SoundCue, Case.Cue);
        EXPECT_EQ(Row.TraitA, Case.A);
        EXPECT_EQ(Row.TraitB, Case.B);
        EXPECT_EQ(Row.bNova, Case.bNova);
    }
    EXPECT_EQ(Table[23].TraitD, EBwTrait::Detonate);
    EXPECT_EQ(Table[4].TraitC, EBwTrait::Poison);
}

TEST(BwFusionTable, RowsAreFoundByTheLowByteOfTheirId)
{
    ASSERT_NE(BwFusionRow(0x103), nullptr);
    EXPECT_EQ(BwFusionRow(0x103)->Id, 3);
    EXPECT_EQ(BwFusionRow(71), nullptr);
    EXPECT_EQ(BwFusionRow(-1), nullptr);
}

TEST(BwFusionTable, ASpecMakesAFusionWhenItHoldsItsTraits)
{
    const FBwTowerSpec NoDetonate =
        MakeSpec({{EBwTrait::Sunder, Primary}, {EBwTrait::Burn, Secondary}, {EBwTrait::Poison, Tertiary}});
    EXPECT_FALSE(BwSpecHasFusion(NoDetonate, 23));
    FBwTowerSpec Pyre = NoDetonate;
    Pyre.Traits.push_back(MakeTrait(EBwTrait::Detonate, Tertiary));
    EXPECT_TRUE(BwSpecHasFusion(Pyre, 23));

    // A nova fusion needs a projectile tower or a summoner without a delivery.
    const FBwTowerSpec PulseSummoner =
        MakeSpec({{EBwTrait::Chain, Primary}, {EBwTrait::FrostNova, Secondary}, {EBwTrait::Summon, Tertiary}},
                 EBwDelivery::Pulse);
    EXPECT_FALSE(BwSpecHasFusion(PulseSummoner, BwFusionId::ChainNova));
    FBwTowerSpec Summoner = PulseSummoner;
    Summoner.Delivery = EBwDelivery::None;
    EXPECT_TRUE(BwSpecHasFusion(Summoner, BwFusionId::ChainNova));
}

TEST(BwFusionTable, FusionWorksUnderTheSignatureNumbersInForce)
{
    const auto Rules = MakeRules();
    const FBwTowerSpec ChainNova = MakeSpec({{EBwTrait::Chain, Primary}, {EBwTrait::FrostNova, Secondary}});
    EXPECT_TRUE(FusionWorks(ChainNova, BwFusionId::ChainNova, nullptr));
    EXPECT_TRUE(FusionWorks(ChainNova, BwFusionId::ChainNova, Rules.Get()));
    Rules->SignatureFusions.ChainNovaRadius = 0.0f;
    EXPECT_FALSE(FusionWorks(ChainNova, BwFusionId::ChainNova, Rules.Get()));

    // A summoner's nova fusion rides on its summons only where the rules allow it, never without rules.
    FBwTowerSpec Summoner = ChainNova;
    Summoner.Delivery = EBwDelivery::None;
    Summoner.Traits.push_back(MakeTrait(EBwTrait::Summon, Tertiary));
    Rules->SignatureFusions.ChainNovaRadius = 400.0f;
    EXPECT_TRUE(FusionWorks(Summoner, BwFusionId::ChainNova, Rules.Get()));
    EXPECT_FALSE(FusionWorks(Summoner, BwFusionId::ChainNova, nullptr));
    Rules->Merge.bSummonTraitsRide = false;
    EXPECT_FALSE(FusionWorks(Summoner, BwFusionId::ChainNova, Rules.Get()));

    // Cascade signatures follow the cascades switch; Plaguefire its own seconds.
    const FBwTowerSpec Thunder =
        MakeSpec({{EBwTrait::Splash, Primary}, {EBwTrait::Burn, Secondary}, {EBwTrait::Chain, Tertiary}});
    EXPECT_TRUE(FusionWorks(Thunder, 6, Rules.Get()));
    Rules->SignatureFusions.bCascades = false;
    EXPECT_FALSE(FusionWorks(Thunder, 6, Rules.Get()));
    const FBwTowerSpec Plague =
        MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Burn, Secondary}, {EBwTrait::Poison, Tertiary}});
    EXPECT_TRUE(FusionWorks(Plague, BwFusionId::Plaguefire, Rules.Get()));
    Rules->SignatureFusions.PlaguefireSeconds = 0.0f;
    EXPECT_FALSE(FusionWorks(Plague, BwFusionId::Plaguefire, Rules.Get()));
}
