#include "BwHudRecordingMatch.h"
#include "BwHudTowerLevels.h"
#include "Hud/BwCardLine.h"
#include "Hud/BwNumberTexts.h"
#include "Rules/BwAffordableLevels.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"

#include <gtest/gtest.h>

namespace BwHUDUpgradeCardsTest
{
class HudUpgradeCardsTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        FBwPlayerSettings::Get().bChangeDetails = true;
    }

    // A tower of the first kind that has taken its first way and stands at the level given.
    ABwTowerBase* TowerWithAWayAt(const int32 Level)
    {
        ABwTowerBase* const Tower = BuildTower(0);
        return Tower && BwRaiseTowerTo(*Match, Controller, *Tower, Level) ? Tower : nullptr;
    }

    // A card's lines as one text, the wrapped pieces joined again.
    static FString CardText(const TArray<FBwCardLine>& Lines)
    {
        FString Text;
        for (const FBwCardLine& Line : Lines)
        {
            Text += (Text.IsEmpty() ? "" : " ") + Line.Text;
        }
        return Text;
    }
    FString Resource() const { return BwResourceName(Hud->GetActiveTheme()); }
    const UBwGameRules* Rules() const { return Match->State()->Rules.Get(); }
    FString Name(const ABwTowerBase& Tower) const { return BwGetTowerDisplayName(Tower.Spec, Hud); }
};

TEST_F(HudUpgradeCardsTest, TheCostCardStartsAfterTheQueuedLevelsAndNamesTheCostBeyondThem)
{
    ABwTowerBase* const Tower = TowerWithAWayAt(3);
    ASSERT_NE(Tower, nullptr);
    const FBwTowerSpec& Spec = Tower->Spec;
    const auto Costs = [&](const int64 Gold)
    { return FString::Printf("Costs %s %s", *BwCountText(static_cast<double>(Gold)), *Resource()); };
    struct FCase
    {
        int32 Queued;
        int32 From;
        const char* Saving;
    };
    const FCase Cases[] = {
        {0, 3, nullptr},
        {1, 4, "Saving for it: 1 level already on your list for this tower come first"},
        {2, 5, "Saving for it: 2 levels already on your list for this tower come first"},
    };
    for (const FCase& Case : Cases)
    {
        BeginPrimitives();
        Hud->DrawUpgradeCostCard(*Match->State(), *Tower, -1, nullptr, Case.Queued);
        const FString Text = CardText(Hud->UpgradeCostLines);
        EXPECT_TRUE(Text.StartsWith(FString::Printf("%s%s: %s to %s", *Name(*Tower), *Spec.BranchSuffix(),
                                                    *Spec.LevelLabel(Case.From), *Spec.LevelLabel(Case.From + 1))))
            << Text.ToStdString();
        const FString Next =
            Costs(Case.Queued == 0 ? Tower->GetNextLevelCost(-1) : Spec.GetLevelCost(Case.From, Rules()));
        EXPECT_TRUE(Text.Contains(Next)) << Text.ToStdString();
        EXPECT_EQ(Case.Saving != nullptr, Text.Contains("Saving for it")) << Case.Queued;
        if (Case.Saving)
        {
            EXPECT_TRUE(Text.Contains(Case.Saving)) << Text.ToStdString();
        }
        EXPECT_TRUE(Text.Contains("Effective DPS")) << "a level bought is compared";
    }
}

TEST_F(HudUpgradeCardsTest, AMaxPlanShowsItsLevelsItsStopOrThatNotEvenOneIsAffordable)
{
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    const FBwTowerSpec& Spec = Tower->Spec;
    ASSERT_TRUE(Tower->IsChoosingBranch()) << "the first kind chooses its way at its second level";
    struct FCase
    {
        const char* What;
        FBwAffordableLevels Plan;
        FString Line;
        bool bCompared;
    };
    const FString Next = BwCountText(static_cast<double>(Tower->GetNextLevelCost(-1)));
    const FCase Cases[] = {
        {"none affordable",
         {0, 0, false},
         FString::Printf("Max: not even one level yet: the next costs %s %s", *Next, *Resource()),
         false},
        {"one level", {1, 40, false}, FString::Printf("Max: 1 level for 40 %s", *Resource()), true},
        {"stopping at the way point",
         {3, 1200, true},
         FString::Printf("Max: 3 levels for 1,200 %s Stops there: %s chooses its way at %s.", *Resource(),
                         *Name(*Tower), *Spec.LevelLabel(Spec.BranchTier)),
         true},
    };
    for (const FCase& Case : Cases)
    {
        BeginPrimitives();
        Hud->DrawUpgradeCostCard(*Match->State(), *Tower, -1, &Case.Plan, 0);
        const FString Text = CardText(Hud->UpgradeCostLines);
        EXPECT_TRUE(Text.Contains(Case.Line)) << Case.What << ": " << Text.ToStdString();
        EXPECT_EQ(Text.Contains("Effective DPS"), Case.bCompared) << Case.What;
        EXPECT_FALSE(Text.Contains("Costs ", ESearchCase::CaseSensitive)) << Case.What;
    }

    // Without a plan and with the change details off, the button shows the upgrade's tooltip instead.
    FBwPlayerSettings::Get().bChangeDetails = false;
    BeginPrimitives();
    Hud->TooltipTitle.Empty();
    Hud->DrawUpgradeCostCard(*Match->State(), *Tower, 0, nullptr, 0);
    EXPECT_TRUE(Hud->TooltipTitle.StartsWith(Name(*Tower) + Spec.WithBranch(0).BranchSuffix() + ": "))
        << Hud->TooltipTitle.ToStdString();
    EXPECT_FALSE(Drew(CardText(Hud->UpgradeCostLines))) << "no card is drawn";
}

TEST_F(HudUpgradeCardsTest, TheTooltipDescribesTheLevelAfterTheQueuedOnesAndRepeatsNoLine)
{
    ABwTowerBase* const Tower = TowerWithAWayAt(3);
    ASSERT_NE(Tower, nullptr);
    const FBwTowerSpec& Spec = Tower->Spec;
    for (const int32 Queued : {0, 2})
    {
        BeginPrimitives();
        Hud->ShowUpgradeTooltip(*Match->State(), *Tower, -1, Queued);
        EXPECT_EQ(Hud->TooltipTitle, FString::Printf("%s%s: %s", *Name(*Tower), *Spec.BranchSuffix(),
                                                     *Spec.LevelLabel(Tower->Tier + Queued + 1)))
            << Queued;
        EXPECT_FALSE(Hud->TooltipBody.IsEmpty()) << Queued;
    }

    // At the way point: the way's words first, then the changes that they don't already say.
    ABwTowerBase* const Fresh = BuildTower(0);
    ASSERT_NE(Fresh, nullptr);
    for (int32 Way = 0; Way < static_cast<int32>(Fresh->Spec.Branches.size()); ++Way)
    {
        BeginPrimitives();
        Hud->ShowUpgradeTooltip(*Match->State(), *Fresh, Way, 0);
        const FBwTowerSpec After = Fresh->Spec.WithBranch(Way);
        EXPECT_EQ(Hud->TooltipTitle, FString::Printf("%s%s: %s", *Name(*Fresh), *After.BranchSuffix(),
                                                     *After.LevelLabel(Fresh->Tier + 1)));
        TArray<FString> Lines;
        Hud->TooltipBody.ParseIntoArray(Lines, "\n", true);
        ASSERT_FALSE(Lines.empty()) << Way;
        for (size_t Index = 0; Index < Lines.size(); ++Index)
        {
            for (size_t Other = Index + 1; Other < Lines.size(); ++Other)
            {
                EXPECT_FALSE(Lines[Index].Equals(Lines[Other], ESearchCase::IgnoreCase))
                    << "way " << Way << " repeats " << Lines[Index].ToStdString();
            }
        }
    }
}

TEST_F(HudUpgradeCardsTest, TheUpgradeAllCardCountsLevelsAndTowersWithTraitsOnly)
{
    ABwTowerBase* const First = TowerWithAWayAt(2);
    ABwTowerBase* const Second = TowerWithAWayAt(2);
    ABwTowerBase* const Bare = BuildTower(0);
    ASSERT_TRUE(First && Second && Bare);
    // A tower whose spec hasn't come yet counts for nothing.
    Bare->Spec.Traits.clear();
    const TArray<ABwTowerBase*> Towers = {First, Second, Bare};
    struct FCase
    {
        const char* What;
        TArray<int32> Plan;
        int64 Cost;
        bool bMax;
        int32 Way;
        FString Line;
    };
    const FString Way = First->Spec.Branches[0].Name.ToString();
    const FCase Cases[] = {
        {"one level of one tower", {0}, 40, false, -1, "Upgrade all: 1 level across 1 tower for 40 "},
        {"three levels of two", {0, 1, 0}, 90, true, -1, "Max: 3 levels across 2 towers for 90 "},
        {"the bare tower and one beyond the list left out",
         {0, 2, 7},
         40,
         false,
         -1,
         "Upgrade all: 1 level across 1 tower for 40 "},
        {"a way", {0, 1}, 80, false, 0, Way + " way: 2 levels across 2 towers for 80 "},
        {"a way's max", {0, 1}, 80, true, 0, Way + " way, Max: 2 levels across 2 towers for 80 "},
    };
    for (const FCase& Case : Cases)
    {
        BeginPrimitives();
        Hud->DrawUpgradeAllCard(*Match->State(), Towers, Case.Plan, Case.Cost, Case.bMax, Case.Way);
        const FString Text = CardText(Hud->UpgradeAllLines);
        EXPECT_TRUE(Text.StartsWith(Case.Line + Resource())) << Case.What << ": " << Text.ToStdString();
        EXPECT_TRUE(Text.Contains("Their effective DPS together")) << Case.What;
    }

    // Without a max plan and with the change details off there is no card.
    FBwPlayerSettings::Get().bChangeDetails = false;
    BeginPrimitives();
    Hud->DrawUpgradeAllCard(*Match->State(), Towers, {0}, 40, false, -1);
    EXPECT_FALSE(DrewStarting("Upgrade all").Len() > 0);
    BeginPrimitives();
    Hud->DrawUpgradeAllCard(*Match->State(), Towers, {0}, 40, true, -1);
    EXPECT_FALSE(DrewStarting("Max: 1 level").IsEmpty());
}

TEST_F(HudUpgradeCardsTest, TheUpgradeAllCardIsMadeAgainWhenWhatItShowsChanges)
{
    ABwTowerBase* const Tower = TowerWithAWayAt(2);
    ASSERT_NE(Tower, nullptr);
    const TArray<ABwTowerBase*> Towers = {Tower};
    const auto Key = [&]()
    {
        BeginPrimitives();
        Hud->DrawUpgradeAllCard(*Match->State(), Towers, {0}, 40, false, -1);
        return Hud->UpgradeAllKey;
    };
    const uint32 Kept = Key();
    EXPECT_EQ(Key(), Kept) << "the same inputs keep the lines";
    struct FChange
    {
        const char* What;
        TFunction<void()> Change;
    };
    const FChange Changes[] = {
        {"a level more", [&] { ASSERT_TRUE(Match->GameMode->TryUpgradeTower(Controller, Tower, -1).IsEmpty()); }},
        {"the text scale", [&] { FBwPlayerSettings::Get().TextScale = 1.5f; }},
    };
    uint32 Last = Kept;
    for (const FChange& Case : Changes)
    {
        Case.Change();
        Match->TickFrames(1);
        const uint32 Now = Key();
        EXPECT_NE(Now, Last) << Case.What;
        Last = Now;
    }
}
} // namespace BwHUDUpgradeCardsTest
