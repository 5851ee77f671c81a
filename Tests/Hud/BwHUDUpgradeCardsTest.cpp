/*
 * Checks what the HUD says about upgrading towers: the cost card and tooltip for one tower, the
 * card for several at once, the comparison of old and new numbers, and the break-even sentence.
 * The fixture builds towers in a recorded match, and the tests call the HUD's methods directly
 * with chosen plans and queue lengths. Cards are left on the HUD as wrapped lines, which the tests
 * join into one text before comparing. BeginPrimitives has to come before the drawing. Expected
 * names and costs are mostly taken from the match's own rules and theme, not written out.
 */
#include "BwHudRecordingMatch.h"
#include "BwHudTowerLevels.h"
#include "Hud/BwCardLine.h"
#include "Hud/BwDpsTexts.h"
#include "Hud/BwNumberTexts.h"
#include "Rules/BwAffordableLevels.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemedNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwHUDUpgradeCardsTest
{
class HudUpgradeCardsTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        // The cost and upgrade-all cards depend on this switch. The tests that turn it off do so
        // in their last step, and the next SetUp turns it on again.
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
            // The space goes in front of a piece but not before the first, so "Max: 3 levels" and
            // "for 1,200" become "Max: 3 levels for 1,200". Phrases can then be searched for
            // without knowing where the card wrapped them.
            Text += (Text.IsEmpty() ? "" : " ") + Line.Text;
        }
        return Text;
    }
    FString Resource() const { return BwResourceName(Hud->GetActiveTheme()); }
    const UBwGameRules* Rules() const { return Match->State()->Rules.Get(); }
    FString Name(const ABwTowerBase& Tower) const { return BwGetTowerDisplayName(Tower.Spec, Hud); }
};

// The card has to describe the level beyond the queued ones, not the tower's next one: with the
// tower at 3 and 2 levels queued it reads from 5 to 6.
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
        // With nothing queued the tower itself names its next cost. Beyond the queue the cost has
        // to come from the spec for level From, so 2 queued levels ask for GetLevelCost(5).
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

// The plans are handed in ready-made and needn't match real prices: the card has to print the
// plan's own numbers, such as {3, 1200, true} as 3 levels for 1,200 with the note that it stops at
// the way point.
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
        // Case matters here: the first plan's line contains "the next costs", which would match if
        // the search ignored case. The capitalised form opens the plain cost sentence, which a Max
        // line replaces.
        EXPECT_FALSE(Text.Contains("Costs ", ESearchCase::CaseSensitive)) << Case.What;
    }

    // Without a plan and with the change details off, the button shows the upgrade's tooltip instead.
    FBwPlayerSettings::Get().bChangeDetails = false;
    BeginPrimitives();
    // The title is emptied first, so the check below can't pass on one left by an earlier call.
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
        // The tooltip names the one level reached after the queue: from tier 3 that is 4 with
        // nothing queued and 6 with 2 queued.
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
        // The last argument drops empty lines, so blank separators in the body can't count as
        // repeated lines.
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
        // Holds one index into Towers per level, so a tower raised twice appears twice: {0, 1, 0}
        // is two levels of First and one of Second, 3 levels across 2 towers. In {0, 2, 7}, 2 is
        // the bare tower and 7 lies past the end of the three, which leaves 1 level.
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
    // The same plan with bMax set draws its card even with the details off, which shows that the
    // switch hides the plain card and not the Max one.
    Hud->DrawUpgradeAllCard(*Match->State(), Towers, {0}, 40, true, -1);
    EXPECT_FALSE(DrewStarting("Max: 1 level").IsEmpty());
}

// UpgradeAllKey stands for the inputs that the kept lines were made from. The test draws the same
// card repeatedly and watches the key: equal for equal inputs, different once the tower's level or
// the text scale changes.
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
        // The next change is measured against the key just seen and not the first, so it has to
        // alter the key by itself.
        Last = Now;
    }
}
TEST_F(HudUpgradeCardsTest, TheComparisonMarksNewChangedAndGoneNumbersAndCountsTheSame)
{
    BeginPrimitives();
    const FLinearColor Better(0.3f, 0.9f, 0.3f, 1.0f);
    const FLinearColor Worse(1.0f, 0.55f, 0.35f, 1.0f);
    // A crit shooter becomes a splash shooter that hits twice as hard and reaches less far.
    FBwTowerSpec Before = Rules()->Towers[0]->Spec;
    FBwTowerTrait Crit;
    Crit.Trait = EBwTrait::Crit;
    // The traits are replaced by a single one, so the rows for a lost Crit and a new Splash can't
    // be mixed with traits the first tower kind brings along.
    Before.Traits.assign(1, Crit);
    FBwTowerSpec After = Before;
    After.Traits.front().Trait = EBwTrait::Splash;
    FBwTowerStats StatsAfter = Before.Stats;
    StatsAfter.Damage *= 2.0f;
    StatsAfter.Range -= 100.0f;
    TArray<FBwCardLine> Lines;
    Hud->AddComparisonLines(Lines, Rules(), Before, Before.Stats, After, StatsAfter, {true, 1.0f});
    // The lambda sees Lines by reference and searches its present content. It returns a pointer
    // into that array, or null when no line starts with the prefix, so a result mustn't be used
    // after Lines is cleared or refilled.
    const auto Starting = [&Lines](const FString& Prefix)
    {
        const auto Found = std::find_if(Lines.begin(), Lines.end(),
                                        [&Prefix](const FBwCardLine& Line) { return Line.Text.StartsWith(Prefix); });
        return Found != Lines.end() ? &*Found : nullptr;
    };
    const FBwCardLine* const Dps = Starting("Effective DPS ");
    ASSERT_NE(Dps, nullptr);
    EXPECT_EQ(Dps, &Lines.front());
    EXPECT_FLOAT_EQ(Dps->Scale, 1.1f);
    // The gap follows the UI scale: at a scale of 1.5 the 6 units would become 9.
    EXPECT_FLOAT_EQ(Dps->GapAbove, 6.0f * Hud->UIScale);
    EXPECT_TRUE(Dps->Colour.Equals(Better)) << "twice the damage";
    struct FCase
    {
        FString Prefix;
        FString Ending;
        FLinearColor Colour;
    };
    // One row per kind of change: a better number, a worse one, a new trait, a lost trait, and the
    // count of numbers left alone. Damage and range move while the attack rate stays, so the count
    // is 1 and takes the singular.
    const FCase Cases[] = {
        {"Damage per hit: ", "", Better},
        {"Range: ", " (cm)", Worse},
        {"Splash ", " (new)", Better},
        {"Crit", " -> gone", Worse},
        {"(1 other number the same)", "", Hud->MutedTextColor},
    };
    for (const FCase& Case : Cases)
    {
        const FBwCardLine* const Line = Starting(Case.Prefix);
        ASSERT_NE(Line, nullptr) << Case.Prefix.ToStdString() << " in " << CardText(Lines).ToStdString();
        EXPECT_TRUE(Case.Ending.IsEmpty() || Line->Text.EndsWith(Case.Ending)) << Line->Text.ToStdString();
        EXPECT_TRUE(Line->Colour.Equals(Case.Colour)) << Line->Text.ToStdString();
        EXPECT_FLOAT_EQ(Line->GapAbove, 0.0f);
    }
    EXPECT_TRUE(Starting("Damage per hit: ")->Text.Contains(" -> "));
    EXPECT_EQ(Starting("Attacks a second"), nullptr) << "a number that stays is only counted";

    // Without the rows only the damage line; towers that neither deliver, summon nor eat get only the rows.
    Lines.clear();
    Hud->AddComparisonLines(Lines, Rules(), Before, Before.Stats, After, StatsAfter, {false, 1.0f});
    ASSERT_FALSE(Lines.empty());
    EXPECT_TRUE(
        std::all_of(Lines.begin(), Lines.end(), [](const FBwCardLine& Line) { return Line.ParagraphStart == 0; }))
        << "one paragraph";
    // A tower without delivery whose single trait is an aura has no damage line to show. Compared
    // with itself no number changes, so the list closes with the count of equal numbers.
    FBwTowerSpec Still = Before;
    Still.Delivery = EBwDelivery::None;
    Still.Traits.front().Trait = EBwTrait::Aura;
    Lines.clear();
    Hud->AddComparisonLines(Lines, Rules(), Still, Still.Stats, Still, Still.Stats, {true, 1.0f});
    ASSERT_FALSE(Lines.empty());
    EXPECT_EQ(Starting("Effective DPS "), nullptr);
    EXPECT_TRUE(Lines.back().Text.StartsWith("(")) << CardText(Lines).ToStdString();
    EXPECT_TRUE(Lines.back().Text.EndsWith(" other numbers the same)")) << "more than one: the plural";
}

// The sentences are tried at their borders: paying back exactly what was invested is already
// profit (+0), 210 of 150 gives +60, and breaking even on wave 8 fails with 7 waves, holds with 8,
// and holds with 7 when the game is endless.
TEST_F(HudUpgradeCardsTest, TheBreakEvenTextTellsProfitNeverThisGameOrTheWave)
{
    ABwGameState& State = *Match->State();
    FBwTowerStats Stats;
    Stats.IncomePerWave = 30;
    Stats.IncomeDelayWaves = 1;
    FBwTowerStats Idle = Stats;
    Idle.IncomePerWave = 0;
    struct FCase
    {
        const FBwTowerStats* Stats;
        int64 Paid;
        int32 NumWaves;
        bool bEndless;
        EBwGoldMode Mode;
        const char* Expected;
        bool bPaidBack;
    };
    // Wave 4, 150 invested: five payouts of 30 to go after a wave's delay end on wave 8.
    const FCase Cases[] = {
        {&Stats, 150, 20, false, EBwGoldMode::Shared, "Profit: +0 (paid 150 of 150 invested)", true},
        {&Stats, 210, 20, false, EBwGoldMode::SharedIncome,
         "Profit: +60 (paid 210 of 150 invested)  (shared income splits its payouts)", true},
        {&Idle, 0, 20, false, EBwGoldMode::Shared, "Never pays out", false},
        {&Stats, 0, 7, false, EBwGoldMode::Shared, "Won't break even this game (it would on wave 8)", false},
        {&Stats, 0, 8, false, EBwGoldMode::Shared, "Breaks even: wave 8 (paid 0 of 150 invested)", false},
        {&Stats, 0, 7, true, EBwGoldMode::SharedIncome,
         "Breaks even: wave 8 (paid 0 of 150 invested)  (shared income splits its payouts)", false},
    };
    State.WaveNumber = 4;
    for (const FCase& Case : Cases)
    {
        State.NumWaves = Case.NumWaves;
        State.bEndless = Case.bEndless;
        State.GoldMode = Case.Mode;
        // The flag starts as the opposite of what is expected, so the check fails if the call
        // leaves it untouched.
        bool bPaidBack = !Case.bPaidBack;
        EXPECT_EQ(BwBreakEvenText(State, *Case.Stats, 150, Case.Paid, 0, &bPaidBack).ToStdString(), Case.Expected);
        EXPECT_EQ(bPaidBack, Case.bPaidBack) << Case.Expected;
    }
    EXPECT_EQ(BwBreakEvenText(State, Idle, 150, 0, 0).ToStdString(), "Never pays out") << "no flag asked for";
}
} // namespace BwHUDUpgradeCardsTest
