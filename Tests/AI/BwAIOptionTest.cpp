/*
 * Checks how the AI weighs its options, on short hand-made lists and without a game world. A list
 * is sorted by worth first, then BwChooseSaveOrAct picks the best option and the affordable one
 * and says whether to save. That choice holds positions in the list, so the list must stay in the
 * same order while BwDefenceCheckApplies reads both. Capping by feeding is a separate step that
 * lowers values in place.
 */
#include "AI/BwAIOption.h"

#include <gtest/gtest.h>

namespace BwAIOptionTestPrivate
{
FBwAIOption MakeOption(const float Value, const int64 Cost, const char* const Description)
{
    FBwAIOption Option;
    Option.Value = Value;
    Option.Cost = Cost;
    Option.Description = Description;
    return Option;
}
} // namespace BwAIOptionTestPrivate

using namespace BwAIOptionTestPrivate;

TEST(BwAIOptionTest, TheSaveGateSavesForTheBestUnlessSomethingAffordableComesClose)
{
    struct FCase
    {
        float Affordable;
        int64 Gold;
        bool bSave;
    };
    // The best is worth 10 at 500 gold; 300 spendable.
    const FCase Cases[] = {
        {7.9f, 300, true},
        {8.0f, 300, false},
        // Enough gold for the best: no saving, whatever else there is.
        {1.0f, 500, false},
        // Nothing affordable at all.
        {0.0f, 300, true},
    };
    // The Railgun costs 500 and the Frost 200, so at 300 gold the Frost alone can be bought.
    // Against a best worth 10, a Frost worth 7.9 is passed over in favour of saving, and one worth
    // 8.0 is bought.
    for (const FCase& Case : Cases)
    {
        TArray<FBwAIOption> Options = {MakeOption(10.0f, 500, "build a Railgun"),
                                       MakeOption(Case.Affordable, 200, "build a Frost")};
        BwSortAIOptions(Options);
        const FBwSaveChoice Choice = BwChooseSaveOrAct(Options, Case.Gold);
        EXPECT_EQ(Choice.bSave, Case.bSave) << Case.Affordable << " at " << Case.Gold;
        EXPECT_EQ(Choice.Best, 0);
        // At 500 gold the best is affordable itself, so both positions are 0. At 300 it is the
        // Frost in place 1, or -1 when the Frost is worth nothing, even though its price could be
        // paid.
        EXPECT_EQ(Choice.Affordable, Case.Affordable > 0.0f ? (Case.Gold >= 500 ? 0 : 1) : -1);
    }
}

TEST(BwAIOptionTest, AShortDefenceStopsSavingOnlyWhenSomethingAffordableCanBeBoughtInstead)
{
    struct FCase
    {
        const char* What;
        float Affordable;
        bool bSignatureStep;
        int64 Gold;
        bool bFunded;
        bool bApplies;
    };
    // The best is worth 10 at 500 gold.
    const FCase Cases[] = {
        {"a cheaper tower to build instead", 5.0f, false, 300, true, true},
        {"a cheaper tower, unfunded", 5.0f, false, 300, false, true},
        // A seat holding less than any price: turned away from saving, it would show its funding teammates no
        // target, and its gold would wait for good.
        {"nothing affordable", 5.0f, false, 150, true, false},
        {"nothing else worth anything", 0.0f, false, 300, true, false},
        // Without funding, saving or not comes to the same gold.
        {"nothing affordable, unfunded", 5.0f, false, 150, false, true},
        {"a step toward the signature tower", 5.0f, true, 300, true, false},
        {"no saving wanted", 5.0f, false, 500, true, false},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FBwAIOption> Options = {MakeOption(10.0f, 500, "build a Railgun"),
                                       MakeOption(Case.Affordable, 200, "build a Frost")};
        // Marks the Railgun, which is still first as written; at 10 against 5 or 0 it stays first
        // after the sort.
        Options[0].bSignatureStep = Case.bSignatureStep;
        BwSortAIOptions(Options);
        // Worth 5 against 10, the Frost is too weak to stop the saving at 300 gold. At 150 gold
        // neither can be paid, so Affordable is -1.
        const FBwSaveChoice Choice = BwChooseSaveOrAct(Options, Case.Gold);
        EXPECT_EQ(BwDefenceCheckApplies(Options, Choice, Case.bFunded), Case.bApplies) << Case.What;
    }
}

TEST(BwAIOptionTest, NoOptionWorthAnythingIsNoBestOption)
{
    // Both prices are within the 100 gold, so it is the worth alone that rules them out: zero
    // counts as little as a negative value.
    const TArray<FBwAIOption> Options = {MakeOption(0.0f, 10, "a"), MakeOption(-1.0f, 5, "b")};
    const FBwSaveChoice Choice = BwChooseSaveOrAct(Options, 100);
    EXPECT_EQ(Choice.Best, -1);
    EXPECT_EQ(Choice.Affordable, -1);
    EXPECT_FALSE(Choice.bSave);
}

TEST(BwAIOptionTest, EqualValuesGoByTheirDescriptionsIgnoringCase)
{
    // The Zed leads by value. The other three tie at 1, and a comparison that minds case would put
    // "Build a Marksman" before "build a frost", because capitals sort before small letters.
    TArray<FBwAIOption> Options = {MakeOption(1.0f, 1, "upgrade its Frost"), MakeOption(2.0f, 1, "build a Zed"),
                                   MakeOption(1.0f, 1, "Build a Marksman"), MakeOption(1.0f, 1, "build a frost")};
    BwSortAIOptions(Options);
    EXPECT_EQ(Options[0].Description, "build a Zed");
    EXPECT_EQ(Options[1].Description, "build a frost");
    EXPECT_EQ(Options[2].Description, "Build a Marksman");
    EXPECT_EQ(Options[3].Description, "upgrade its Frost");
}

TEST(BwAIOptionTest, UpgradesYieldToTheBestFeedingOption)
{
    TArray<FBwAIOption> Options = {MakeOption(12.0f, 300, "upgrade"), MakeOption(10.0f, 200, "feed"),
                                   MakeOption(12.0f, 100, "upgrade the signature tower"),
                                   MakeOption(12.0f, 300, "build")};
    Options[0].bCappedByFeeding = true;
    Options[1].bFeeding = true;
    Options[2].bCappedByFeeding = true;
    Options[2].bSignatureTower = true;
    // The feeding option is worth 10, so a capped upgrade drops from 12 to 9.9, just below it, and
    // would be sorted behind it. The plain build carries no cap flag and keeps its 12.
    BwCapByFeeding(Options);
    EXPECT_FLOAT_EQ(Options[0].Value, 9.9f);
    // A signature tower's level that costs less than the feeding keeps its worth.
    EXPECT_FLOAT_EQ(Options[2].Value, 12.0f);
    EXPECT_FLOAT_EQ(Options[3].Value, 12.0f);
    // Now dearer than the feeding at 200, the signature tower's level loses its exemption and is
    // capped like the other upgrade.
    Options[2].Cost = 250;
    Options[2].Value = 12.0f;
    BwCapByFeeding(Options);
    EXPECT_FLOAT_EQ(Options[2].Value, 9.9f);
}
