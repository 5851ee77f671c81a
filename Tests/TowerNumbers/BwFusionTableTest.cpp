/*
 * Checks the fixed table of fusions and the functions that read it. Rows are looked up by id, and
 * a tower spec is matched against a row's traits, its delivery and the signature numbers of the
 * rules. The last tests cover signatures, the fusions of three or four traits: how far a merge
 * moves toward one, and which traits of a list make one. Several tests switch rules off one after
 * another on the same object, so their order counts.
 */
#include "TowerNumbers/BwFusionTable.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace BwTowerNumbersTest;

TEST(BwFusionTable, HoldsTheSeventyOneRowsInIdOrder)
{
    const std::span<const FBwFusionRow> Table = BwFusionTable();
    // An assertion that ends the test on failure, because the code below indexes rows up to 70
    // without checking.
    ASSERT_EQ(Table.size(), 71u);
    for (size_t Index = 0; Index < Table.size(); ++Index)
    {
        // The id equals the position, so code may use an id as an index into the table, as these
        // tests do.
        EXPECT_EQ(Table[Index].Id, Index);
        // A third trait and the cascade flag from Plaguefire on.
        EXPECT_EQ(Table[Index].bHasTraitC, Index >= 4) << Index;
        EXPECT_EQ(Table[Index].bCascade, Index >= 4) << Index;
        // Row 23 is the single row with four traits.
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
    // The samples include the first and the last row. Flambé keeps its accent in the display name
    // while its cue is spelled without one, so a cue can't be built from the name by dropping
    // spaces.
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
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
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
    // 0x103 is 259, and its low byte is 3, so it finds the same row as id 3.
    ASSERT_NE(BwFusionRow(0x103), nullptr);
    EXPECT_EQ(BwFusionRow(0x103)->Id, 3);
    // 71 is the first id past the table. The low byte of -1 is 255, which is past it as well, so
    // both give null and callers have to check for that.
    EXPECT_EQ(BwFusionRow(71), nullptr);
    EXPECT_EQ(BwFusionRow(-1), nullptr);
    // The AI's plan lines name the fusion so; an id past the table names none rather than another row.
    EXPECT_EQ(BwFusionDisplayName(0x103), "Arc Strike");
    EXPECT_EQ(BwFusionDisplayName(71), "");
}

TEST(BwFusionTable, ASpecMakesAFusionWhenItHoldsItsTraits)
{
    // Holds three of the four traits of row 23. Adding Detonate completes it, although Poison
    // already sits in the tertiary tier: two traits may share a tier.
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
    // The delivery is the one thing that changes, so it alone turns the answer from false to true.
    Summoner.Delivery = EBwDelivery::None;
    EXPECT_TRUE(BwSpecHasFusion(Summoner, BwFusionId::ChainNova));
}

// Holding the traits is not enough here: FusionWorks also asks whether the numbers in force leave
// the fusion any effect. Null rules stand for the defaults.
TEST(BwFusionTable, FusionWorksUnderTheSignatureNumbersInForce)
{
    const auto Rules = MakeRules();
    const FBwTowerSpec ChainNova = MakeSpec({{EBwTrait::Chain, Primary}, {EBwTrait::FrostNova, Secondary}});
    EXPECT_TRUE(FusionWorks(ChainNova, BwFusionId::ChainNova, nullptr));
    EXPECT_TRUE(FusionWorks(ChainNova, BwFusionId::ChainNova, Rules.Get()));
    // A radius of 0 switches the fusion off, though the tower still holds both traits.
    Rules->SignatureFusions.ChainNovaRadius = 0.0f;
    EXPECT_FALSE(FusionWorks(ChainNova, BwFusionId::ChainNova, Rules.Get()));

    // A summoner's nova fusion rides on its summons only where the rules allow it, never without rules.
    FBwTowerSpec Summoner = ChainNova;
    Summoner.Delivery = EBwDelivery::None;
    Summoner.Traits.push_back(MakeTrait(EBwTrait::Summon, Tertiary));
    // The radius must be positive again before the summoner is tested, or the checks below would
    // fail because of the radius and say nothing about the summon rule.
    Rules->SignatureFusions.ChainNovaRadius = 400.0f;
    EXPECT_TRUE(FusionWorks(Summoner, BwFusionId::ChainNova, Rules.Get()));
    // Null rules were fine for the projectile tower above, but a summoner needs rules that say its
    // traits ride along.
    EXPECT_FALSE(FusionWorks(Summoner, BwFusionId::ChainNova, nullptr));
    // Stays off for the rest of the test, which doesn't matter to the towers below, as they don't
    // summon.
    Rules->Merge.bSummonTraitsRide = false;
    EXPECT_FALSE(FusionWorks(Summoner, BwFusionId::ChainNova, Rules.Get()));

    // Cascade signatures follow the cascades switch; Plaguefire its own seconds.
    const FBwTowerSpec Thunder =
        MakeSpec({{EBwTrait::Splash, Primary}, {EBwTrait::Burn, Secondary}, {EBwTrait::Chain, Tertiary}});
    EXPECT_TRUE(FusionWorks(Thunder, 6, Rules.Get()));
    Rules->SignatureFusions.bCascades = false;
    EXPECT_FALSE(FusionWorks(Thunder, 6, Rules.Get()));
    // Cascades are still off at this point, so the first check on this tower shows that Plaguefire
    // doesn't depend on that switch.
    const FBwTowerSpec Plague =
        MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Burn, Secondary}, {EBwTrait::Poison, Tertiary}});
    EXPECT_TRUE(FusionWorks(Plague, BwFusionId::Plaguefire, Rules.Get()));
    Rules->SignatureFusions.PlaguefireSeconds = 0.0f;
    EXPECT_FALSE(FusionWorks(Plague, BwFusionId::Plaguefire, Rules.Get()));
}

TEST(BwFusionTable, ARowsTraitsAreItsTwoThenItsThirdAndFourth)
{
    using T = EBwTrait;
    // Row 0 yields two traits and row 23 four: the optional third and fourth are added where the
    // row has them, in the order of the row's fields.
    EXPECT_EQ(BwFusionTraits(BwFusionTable()[0]), (TArray<EBwTrait>{T::Chain, T::FrostNova}));
    EXPECT_EQ(BwFusionTraits(BwFusionTable()[23]), (TArray<EBwTrait>{T::Sunder, T::Burn, T::Poison, T::Detonate}));
    // A two-trait fusion is not a signature; Plaguefire, with its third trait, is.
    EXPECT_FALSE(BwIsSignatureRow(BwFusionTable()[BwFusionId::ChainNova]));
    EXPECT_TRUE(BwIsSignatureRow(BwFusionTable()[BwFusionId::Plaguefire]));
}

// A step is the number of a signature's traits held by the merged tower, less the larger number
// held by either part, and at least 0. The last check starts from a best of 2: the merge is worth
// 1 step, so the 2 stays.
TEST(BwFusionTable, ASignatureStepCountsTheRowsTraitsTheMergeAdds)
{
    using T = EBwTrait;
    const TArray<EBwTrait> Plague = {T::Crit, T::Burn, T::Poison};
    const FBwTowerSpec All = MakeSpec({{T::Crit, Primary}, {T::Burn, Secondary}, {T::Poison, Tertiary}});
    const FBwTowerSpec CritBurn = MakeSpec({{T::Crit, Primary}, {T::Burn, Secondary}});
    const FBwTowerSpec PoisonOnly = MakeSpec({{T::Poison, Primary}});
    const FBwTowerSpec Chain = MakeSpec({{T::Chain, Primary}});
    const FBwTowerSpec ChainNova = MakeSpec({{T::Chain, Primary}, {T::FrostNova, Secondary}});
    const FBwTowerSpec FrostNova = MakeSpec({{T::FrostNova, Primary}});
    struct FCase
    {
        // The table points to the specs above instead of copying them, so they have to outlive it.
        const char* What;
        const FBwTowerSpec* Merged;
        const FBwTowerSpec* Leader;
        const FBwTowerSpec* Other;
        TArray<EBwTrait> Wanted;
        int32 Steps;
    };
    // Worked through: 3 − max(2, 1) = 1, and 3 − max(3, 1) = 0. The merge that loses traits would
    // give 1 − 2 = −1, which is raised to 0. With Poison missing from the wanted list, Plaguefire
    // isn't wanted whole and counts nothing, even though the merged tower holds all of it.
    const FCase Cases[] = {
        {"3 held against 2 and 1: one step", &All, &CritBurn, &PoisonOnly, Plague, 1},
        {"the part already held all 3", &All, &All, &PoisonOnly, Plague, 0},
        {"a signature not wanted whole", &All, &CritBurn, &PoisonOnly, {T::Crit, T::Burn}, 0},
        {"a merge that loses a trait counts no less than 0", &PoisonOnly, &CritBurn, &PoisonOnly, Plague, 0},
        {"a two-trait fusion is no signature", &ChainNova, &Chain, &FrostNova, {T::Chain, T::FrostNova}, 0},
        {"nothing wanted", &All, &CritBurn, &PoisonOnly, {}, 0},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwSignatureStepCount(*Case.Merged, *Case.Leader, *Case.Other, Case.Wanted), Case.Steps) << Case.What;
    }

    // The step alone keeps the best it has seen.
    EXPECT_EQ(BwCountTraitsOfParts(Plague, All, CritBurn, PoisonOnly, 2), 2);
}

TEST(BwFusionTable, SignatureTraitsWithinAreThoseOfTheSignaturesTheListMakes)
{
    using T = EBwTrait;
    EXPECT_EQ(BwSignatureTraitsWithin({T::Crit, T::Burn, T::Poison}), (TArray<EBwTrait>{T::Crit, T::Burn, T::Poison}));
    // Order of the list given doesn't matter: the rows' order does.
    EXPECT_EQ(BwSignatureTraitsWithin({T::Poison, T::Burn, T::Crit}), (TArray<EBwTrait>{T::Crit, T::Burn, T::Poison}));
    // Two of the three traits give nothing: a signature counts when the list covers its whole row.
    EXPECT_TRUE(BwSignatureTraitsWithin({T::Crit, T::Burn}).empty());
    EXPECT_TRUE(BwSignatureTraitsWithin({T::Chain, T::FrostNova}).empty()) << "two-trait fusions are no signatures";

    // Collecting adds to what is there, each trait once.
    TArray<EBwTrait> Out = {T::Burn};
    // Burn keeps its place at the front and isn't added again; Crit and Poison follow in the row's
    // order.
    BwCollectSignatureRecipes({T::Crit, T::Burn, T::Poison}, Out);
    EXPECT_EQ(Out, (TArray<EBwTrait>{T::Burn, T::Crit, T::Poison}));

    // Row 23 needs a fourth trait: Sunder, Burn and Poison alone don't make it.
    const TArray<EBwTrait> Pyre = BwSignatureTraitsWithin({T::Sunder, T::Burn, T::Poison, T::Detonate});
    // Looks for Detonate alone instead of comparing the whole list, so the check doesn't depend on
    // which other rows these traits may complete.
    EXPECT_NE(std::find(Pyre.begin(), Pyre.end(), T::Detonate), Pyre.end());
    const TArray<EBwTrait> NoPyre = BwSignatureTraitsWithin({T::Sunder, T::Burn, T::Poison});
    EXPECT_EQ(std::find(NoPyre.begin(), NoPyre.end(), T::Detonate), NoPyre.end());
}
