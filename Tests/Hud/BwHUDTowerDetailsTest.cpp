#include "BwHudRecordingMatch.h"
#include "Hud/BwTowerWindowRows.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwHUDTowerDetailsTest
{
class HudTowerDetailsTest : public FBwHudRecordingMatch
{
protected:
    // The open tower's details as the last frame built them: header lines, then each row's label, value and lines.
    FString DetailsText() const
    {
        const FBwTowerDetails& Details = Hud->TowerDetailsScratch;
        FString Text;
        for (const FBwTowerWindowLine& Line : Details.HeaderLines)
        {
            Text += Line.Text + "|";
        }
        for (const FBwTowerWindowRow& Row : Details.Rows)
        {
            Text += "#" + Row.Label + "=" + Row.Value + ":" + FString::Join(Row.Lines, "|");
        }
        return Text + FString::Printf("#roles %d", static_cast<int32>(Details.Roles.size()));
    }

    // A change to what the details show, by name.
    struct FChange
    {
        const char* What;
        std::function<void()> Change;
    };
    // Each change must show in the next frame's kept details, or the window would go on showing the tower as it was.
    void ExpectEachChangeShows(const TArray<FChange>& Changes)
    {
        for (const FChange& Case : Changes)
        {
            Frame();
            Frame();
            const FString Before = DetailsText();
            Case.Change();
            Frame();
            EXPECT_NE(DetailsText(), Before) << Case.What;
        }
    }
};

TEST_F(HudTowerDetailsTest, KeptDetailsAreMadeAgainWhenWhatTheyShowChanges)
{
    // The details are kept between frames.
    ABwTowerBase* const Tower = BuildTower(0);
    ASSERT_NE(Tower, nullptr);
    Controller->SelectTowers({Tower}, false);
    // The first frame opens the tower in the view the player keeps (its graph); the numbers are what is read.
    Frame();
    Hud->bGraphView = false;
    ExpectEachChangeShows({
        {"gold earned", [&] { Tower->GoldEarned += 1234; }},
        {"damage dealt", [&] { Tower->DamageByKind.assign(Tower->DamageByKind.size() + 1, 5000.0f); }},
        {"the DPS row unfolded", [&] { Hud->bTowerWindowDpsOpen = !Hud->bTowerWindowDpsOpen; }},
        {"a trait row unfolded", [&] { Hud->TowerWindowOpenRow = static_cast<int32>(EBwTrait::Crit); }},
        {"a fusion group unfolded", [&] { Hud->TowerWindowOpenGroups.insert(2); }},
        {"a level more", [&] { Tower->Tier += 1; }},
        {"graph view", [&] { Hud->bGraphView = true; }},
        {"numbers view again", [&] { Hud->bGraphView = false; }},
    });

    // A change of text scale wraps the lines again: the same rows, the header no longer on one line of the old
    // width's measure.
    Hud->bTowerWindowDpsOpen = true;
    Frame();
    const int32 LinesBefore = static_cast<int32>(Hud->TowerDetailsScratch.Rows.front().Lines.size());
    FBwPlayerSettings::Get().TextScale = 2.0f;
    Frame();
    EXPECT_GT(static_cast<int32>(Hud->TowerDetailsScratch.Rows.front().Lines.size()), LinesBefore)
        << "double text wraps the DPS row's explanation into more lines";
}
TEST_F(HudTowerDetailsTest, AnIncomeTowersBreakEvenLineFollowsTheWave)
{
    // On a joiner the wave moves on by replication alone: the kept details must see it.
    const UBwGameRules* const Rules = Match->State()->Rules.Get();
    int32 Kind = -1;
    for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()) && Kind < 0; ++Index)
    {
        if (Rules->Towers[Index] && Rules->Towers[Index]->Spec.HasTrait(EBwTrait::Income))
        {
            Kind = Index;
        }
    }
    ASSERT_GE(Kind, 0) << "the shipped rules have an income tower";
    // The bank is built in endless games only; the match then reads as a long one of set length.
    ABwGameState* const State = Match->State();
    State->bEndless = true;
    ABwTowerBase* const Tower = BuildTower(Kind);
    ASSERT_NE(Tower, nullptr);
    State->bEndless = false;
    State->NumWaves = 100;
    Controller->SelectTowers({Tower}, false);
    Frame();
    Hud->bGraphView = false;
    Hud->bTowerWindowDpsOpen = true;
    ExpectEachChangeShows({
        {"the next wave", [&] { State->WaveNumber += 1; }},
        {"a match too short for it", [&] { State->NumWaves = 1; }},
        {"an endless one", [&] { State->bEndless = true; }},
        {"shared income", [&] { State->GoldMode = EBwGoldMode::SharedIncome; }},
    });
}
TEST_F(HudTowerDetailsTest, WrappedHeaderLinesKeepTheirLeadingBlanksColourAndFace)
{
    BeginPrimitives();
    const FLinearColor Gold(1.0f, 0.85f, 0.3f, 1.0f);
    const FLinearColor Blue(0.3f, 0.5f, 1.0f, 1.0f);
    const FString Long = "one two three four five six seven eight nine ten eleven twelve";
    const float Width = Hud->MeasureLabel("one two three four five", 0.95f, 0) + 1.0f;
    const TArray<FBwTowerWindowLine> Wrapped =
        Hud->WrapLines({{Long, Gold, 1.0f, false, 3}, {"  " + Long, Blue, 1.0f, true, 4}}, Width, Width);
    TArray<FString> Plain;
    TArray<FString> Indented;
    for (const FBwTowerWindowLine& Line : Wrapped)
    {
        (Line.Tag == 3 ? Plain : Indented).push_back(Line.Text);
        EXPECT_EQ(Line.Color, Line.Tag == 3 ? Gold : Blue);
        EXPECT_EQ(Line.bBold, Line.Tag == 4);
        EXPECT_FLOAT_EQ(Line.Scale, 1.0f);
        EXPECT_LE(Hud->MeasureLabel(Line.Text, 0.95f, 0), Width) << *Line.Text;
    }
    ASSERT_GE(Plain.size(), 3u);
    EXPECT_EQ(Plain.front(), "one two three four five");
    ASSERT_GE(Indented.size(), Plain.size()) << "a bold line wraps to 0.94 of the width less its blanks";
    for (const FString& Line : Indented)
    {
        EXPECT_TRUE(Line.StartsWith("  ") && Line[2] != ' ') << "every piece keeps the two blanks: " << *Line;
    }
    // The first line takes the first width, the others the later one.
    const TArray<FBwTowerWindowLine> Two =
        Hud->WrapLines({{"one two three", Gold, 1.0f, false, 0}, {"one two three", Gold, 1.0f, false, 1}},
                       Hud->MeasureLabel("one", 0.95f, 0) + 1.0f, 10000.0f);
    ASSERT_EQ(Two.size(), 4u);
    EXPECT_EQ(Two[3].Text, "one two three");
}
} // namespace BwHUDTowerDetailsTest
