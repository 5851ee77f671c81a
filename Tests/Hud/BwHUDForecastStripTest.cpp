/*
 * Writes a forecast straight into the game state, draws a frame and checks the strip's texts,
 * click areas and the layout values it leaves on the HUD. SetForecast builds the waves, with
 * KindNumber supplying enemy kinds beyond the first, and Icons picks the icons out of the HUD's
 * click areas. A frame must be drawn after a change of the forecast before areas, chips or
 * ForecastBottom are read. Expected distances are multiplied by the HUD's UIScale, so they hold at
 * other scales too.
 */
#include "BwHudRecordingMatch.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"

#include <gtest/gtest.h>

namespace BwHUDForecastStripTest
{
// The strip of a match on the recording canvas, over a forecast the test writes.
class HudForecastStripTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Grunt = Match->State()->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use Grunt
        // without checking it.
        ASSERT_NE(Grunt, nullptr);
    }
    // Waves from 2 on, each of Kinds groups of Count each (a new kind object per group past the first).
    void SetForecast(const int32 Waves, const int32 Kinds, const int32 Count)
    {
        TArray<FBwForecastWave> Forecast;
        for (int32 Wave = 0; Wave < Waves; ++Wave)
        {
            FBwForecastWave& Entry = Forecast.emplace_back();
            // SetForecast(3, 1, 6) gives waves 2, 3 and 4, and Forecast[0] is wave 2.
            Entry.WaveNumber = Wave + 2;
            for (int32 Kind = 0; Kind < Kinds; ++Kind)
            {
                FBwWaveGroup& Group = Entry.Wave.AddGroup();
                Group.Enemy = Kind == 0 ? Grunt : KindNumber(Kind);
                Group.Count = Count;
            }
        }
        Match->State()->Forecast = Forecast;
    }
    UBwEnemyDefinition* KindNumber(const int32 Number)
    {
        // Number counts from 1, and number 1 is Others[0]. Duplicates are made on demand and kept,
        // so the same number gives the same object throughout a test.
        while (static_cast<int32>(Others.size()) < Number)
        {
            Others.emplace_back(DuplicateObject(Grunt, nullptr));
        }
        return Others[Number - 1].Get();
    }
    // The pointers lead into Hud->ClickAreas and are good only until that list changes, so ask
    // again after each frame.
    TArray<const FBwClickArea*> Icons() const
    {
        TArray<const FBwClickArea*> Found;
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            // The icons carry ToggleWaves, while the strip as a whole has its own action,
            // ToggleWavesToo.
            if (Area.Action == static_cast<uint8>(EBwHudAction::ToggleWaves))
            {
                Found.push_back(&Area);
            }
        }
        return Found;
    }

    UBwEnemyDefinition* Grunt = nullptr;
    TArray<TStrongObjectPtr<UBwEnemyDefinition>> Others;
};

TEST_F(HudForecastStripTest, ChipsLabelTheirWavesAndEveryChipTakesTheRowsOfTheFullestWave)
{
    SetForecast(3, 1, 6);
    Frame();
    EXPECT_TRUE(Drew("Next 2"));
    EXPECT_TRUE(Drew("3"));
    EXPECT_TRUE(Drew("4"));
    EXPECT_EQ(Icons().size(), 3u);
    EXPECT_EQ(Hud->ForecastChips.size(), 3u);
    const float OneRow = Hud->ForecastBottom;

    // Seven kinds in the first wave: four rows of icons.
    SetForecast(3, 1, 6);
    for (int32 Kind = 1; Kind < 7; ++Kind)
    {
        FBwWaveGroup& Group = Match->State()->Forecast[0].Wave.AddGroup();
        Group.Enemy = KindNumber(Kind);
    }
    Frame();
    // Seven icons in the first wave and one in each of the other two make nine.
    EXPECT_EQ(Icons().size(), 9u);
    const FBox2D& First = Icons()[0]->Box;
    const float IconStep = static_cast<float>(First.Max.Y - First.Min.Y) + 4.0f * Hud->UIScale;
    // Seven icons at two to a row need four rows, three more than before, so the bottom moves down
    // by three icon heights with their gaps.
    EXPECT_NEAR(Hud->ForecastBottom - OneRow, 3.0f * IconStep, 0.01f);
}

TEST_F(HudForecastStripTest, WithoutRoomBetweenTheCellsTheStripStandsUnderTheTopBarBesideTheTowerWindow)
{
    SetForecast(8, 1, 6);
    Frame();
    const float S = Hud->UIScale;
    // This is the condition for the layout under test: less than five widths of 40 units fit
    // between the cells. With more room the checks below would not apply.
    ASSERT_LT((Hud->ScoreCellLeft - Hud->TopBarCellsRight - 44.0f * S) / (40.0f * S), 5.0f)
        << "a 720p screen leaves too little room between the cells";
    const FBwClickArea* const Strip = FindArea(EBwHudAction::ToggleWavesToo);
    ASSERT_NE(Strip, nullptr);
    EXPECT_NEAR(Strip->Box.Min.Y, 8.0f * S + Hud->TopBarBottom, 0.01f);
    // The tower window's left edge is the limit when it is above zero; otherwise the limit is
    // reckoned from the right edge of the 1280-pixel screen.
    const float Right = (Hud->TowerWindowLeft > 0.0f ? Hud->TowerWindowLeft : 1280.0f - 264.0f * S) - 16.0f * S;
    EXPECT_LE(Strip->Box.Max.X, Right + 0.01f);
    // The smaller bound counts: if the left controls come closer than 40 units to the right limit,
    // the strip may begin further left than they would allow.
    EXPECT_GE(Strip->Box.Min.X, std::min(16.0f * S + Hud->LeftControlsRight, Right - 40.0f * S) - 0.01f);
}

TEST_F(HudForecastStripTest, ARightClickOnAnIconOpensItsKindsCardAndALeftClickTheNextWaves)
{
    SetForecast(2, 1, 6);
    // The second wave gets a count other than the first wave's 6, so the card's count of 1 and
    // wave 3 can only come from the second chip.
    Match->State()->Forecast[1].Wave.Groups[0].Count = 1;
    Frame();
    ASSERT_EQ(Icons().size(), 2u);
    const FVector2D Second = Icons()[1]->Box.GetCenter();
    EXPECT_TRUE(Hud->HandleSecondaryClick(Second));
    EXPECT_EQ(Controller->CardEnemyKind.Get(), Grunt);
    EXPECT_EQ(Controller->CardWave, 3);
    EXPECT_EQ(Controller->CardGroupCount, 1);
    EXPECT_FALSE(Controller->bCardBoss);

    const bool bWaves = Hud->bShowWaves;
    EXPECT_TRUE(Hud->HandleClick(Second));
    EXPECT_NE(Hud->bShowWaves, bWaves);

    // A kind that is gone: the right click does nothing.
    Controller->ResetPickState();
    // No frame is drawn between this and the click, so the click meets the chip as changed here.
    // It still counts as handled, but opens no card.
    Hud->ForecastChips[1].EnemyKind.Reset();
    EXPECT_TRUE(Hud->HandleSecondaryClick(Second));
    EXPECT_FALSE(Controller->IsCardShown());
}

TEST_F(HudForecastStripTest, TheMouseOnAnIconShowsItsTooltipUnlessClicksAreBlocked)
{
    // A single enemy per wave brings out the singular wording: "1 enemy" in the summary and no
    // "each" in the tooltip.
    SetForecast(2, 1, 1);
    Frame();
    ASSERT_FALSE(DrewStarting("Next wave: 1 enemy, ").IsEmpty());
    const FVector2D Icon = Icons()[0]->Box.GetCenter();
    Controller->ForcedCursorScreenPoint = Icon;
    Frame();
    const FString Tip = DrewStarting("Wave 2: ");
    EXPECT_FALSE(Tip.IsEmpty());
    EXPECT_EQ(Tip.ToStdString().find(" each"), std::string::npos) << "one enemy: " << Tip.ToStdString();
    // The tooltip takes the place of the summary line; the two don't show together.
    EXPECT_TRUE(DrewStarting("Next wave: ").IsEmpty());

    // The mouse stays on the icon, so the open options alone take the tooltip away and bring the
    // summary back.
    Controller->bOptionsOpen = true;
    Frame();
    EXPECT_TRUE(DrewStarting("Wave 2: ").IsEmpty());
    EXPECT_FALSE(DrewStarting("Next wave: ").IsEmpty());
    Controller->bOptionsOpen = false;
    Controller->ForcedCursorScreenPoint.reset();
}

TEST_F(HudForecastStripTest, NoStripWithoutAForecastOrOnceTheMatchIsOver)
{
    SetForecast(2, 1, 6);
    // The forecast is still filled, so the strip can only be missing because the match is won.
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Won, 10);
    Frame();
    EXPECT_TRUE(Hud->ForecastChips.empty());
    // Without a strip ForecastBottom still gets a value, 24 scaled units, and doesn't keep the one
    // of an earlier frame.
    EXPECT_FLOAT_EQ(Hud->ForecastBottom, 24.0f * Hud->UIScale);
    // Back in a running phase, the empty forecast is the only reason left for there being no
    // strip.
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 1);
    Match->State()->Forecast.clear();
    Frame();
    EXPECT_EQ(FindArea(EBwHudAction::ToggleWavesToo), nullptr);
}
} // namespace BwHUDForecastStripTest
