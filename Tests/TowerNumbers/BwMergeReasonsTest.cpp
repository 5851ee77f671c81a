/*
 * Checks the lines that explain a merge by comparing a tower's old spec and stats with its new
 * ones. Changes are sorted into gains and losses, traits ahead of figures, and carry their trait
 * or stat beside the text. The tests change a few numbers by hand, without running a merge, so the
 * expected lines follow directly from them. The last test covers the separate line about a tower's
 * weight.
 */
#include "TowerNumbers/BwMergeReasons.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwMergeRules.h"

#include <gtest/gtest.h>

namespace BwMergeReasonsTestPrivate
{
using namespace BwTowerNumbersTest;

// Keeps the order of the changes, so comparing its result checks the sorting as well as the
// wording.
TArray<FString> Texts(const TArray<FBwMergeChange>& Changes)
{
    TArray<FString> Result;
    for (const FBwMergeChange& Change : Changes)
    {
        Result.push_back(Change.Text);
    }
    return Result;
}

TEST(BwMergeReasons, ARoleFigureMovesByAFactorOrAShare)
{
    // A bank only has its range and its support: the range alone moves.
    const FBwTowerSpec Bank = MakeSpec(EBwTrait::Income, EBwDelivery::None);
    struct FCase
    {
        float NewRange;
        const char* Gain;
        const char* Loss;
    };
    // Against the old range of 1000, 2500 is large enough to read as a factor and 1500 as a share.
    // 950 is a fall of 5%, too small for a line, while 800 is 20% down and gets one.
    const FCase Cases[] = {
        {2500.0f, "Range x2.5", nullptr},
        {1500.0f, "Range +50%", nullptr},
        {950.0f, nullptr, nullptr},
        {800.0f, nullptr, "Range -20%"},
    };
    for (const FCase& Case : Cases)
    {
        FBwTowerStats Old = Bank.Stats;
        Old.Range = 1000.0f;
        FBwTowerStats New = Bank.Stats;
        New.Range = Case.NewRange;
        TArray<FBwMergeChange> Gains;
        TArray<FBwMergeChange> Losses;
        CollectMergeReasons(Bank, Old, Bank, New, nullptr, Gains, Losses);
        // A null text means that side must be empty, so a change listed as both gain and loss
        // fails too.
        EXPECT_EQ(Texts(Gains), Case.Gain ? TArray<FString>{Case.Gain} : TArray<FString>{}) << Case.NewRange;
        EXPECT_EQ(Texts(Losses), Case.Loss ? TArray<FString>{Case.Loss} : TArray<FString>{}) << Case.NewRange;
        if (!Gains.empty())
        {
            EXPECT_FALSE(Gains[0].bTrait);
            EXPECT_EQ(Gains[0].Stat, FName("Range"));
        }
    }
}

TEST(BwMergeReasons, TraitsComeFirstAndALostFigureBeforeAShare)
{
    const FBwTowerSpec Shooter = MakeSpec(EBwTrait::Crit);
    TArray<FString> Gains;
    TArray<FString> Losses;
    // The same tower on both sides: no change must give no lines.
    BwExplainMerge(Shooter, Shooter.Stats, Shooter, Shooter.Stats, nullptr, Gains, Losses);
    EXPECT_TRUE(Gains.empty());
    EXPECT_TRUE(Losses.empty());

    FBwTowerStats Silent = Shooter.Stats;
    // Without damage the crowd figure falls to nothing as well, so one edit gives two "gone"
    // lines. They come before the range, which only drops from 800 to 600, or 25%.
    Silent.Damage = 0.0f;
    Silent.Range = 600.0f;
    BwExplainMerge(Shooter, Shooter.Stats, Shooter, Silent, nullptr, Gains, Losses);
    EXPECT_EQ(Losses, (TArray<FString>{"Damage: gone", "Crowd: gone", "Range -25%"}));

    const FBwTowerSpec Merged = MakeSpec({{EBwTrait::Crit, Primary}, {EBwTrait::Splash, Secondary}});
    FBwTowerStats Farther = Shooter.Stats;
    Farther.Range = 1600.0f;
    TArray<FBwMergeChange> GainLines;
    TArray<FBwMergeChange> LossLines;
    // Here the tower with Splash is the old one, so the trait is lost even though the range
    // doubles.
    CollectMergeReasons(Merged, Merged.Stats, Shooter, Farther, nullptr, GainLines, LossLines);
    ASSERT_FALSE(LossLines.empty());
    EXPECT_EQ(LossLines[0].Text, FString("- Splash"));
    EXPECT_TRUE(LossLines[0].bTrait);
    EXPECT_EQ(LossLines[0].Trait, EBwTrait::Splash);
    // The towers swap sides and the arrays are reused. The call before already found the doubled
    // range, so the exact list below also checks that old lines are cleared and not added to.
    CollectMergeReasons(Shooter, Shooter.Stats, Merged, Farther, nullptr, GainLines, LossLines);
    // The splash lands on the crowd (five enemies): the larger rise comes first.
    EXPECT_EQ(Texts(GainLines), (TArray<FString>{"+ Splash", "Crowd x5.0", "Range x2.0"}));
}

TEST(BwMergeReasons, TheWeightLine)
{
    FBwMergeRules Merge;
    // A tower without weight gets no line at all.
    EXPECT_EQ(BwDescribeMergeWeight(0, Merge), FString());
    Merge.WeightPlaceStep = 0.05f;
    // The 1.30 is 1 plus the default bonus of 0.2 plus 2 x 0.05 for the weight. The 10% for places
    // is 2 x the step of 0.05 set above.
    EXPECT_EQ(BwDescribeMergeWeight(2, Merge),
              FString("Weight 2: counts 1.30 when fed into another tower, 1.10 when it leads; its traits rank 10% "
                      "higher for their places"));
}
} // namespace BwMergeReasonsTestPrivate
