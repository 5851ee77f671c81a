// The next-waves window on the recording canvas: its blocks' headers, summaries and enemy lines, merging, the
// resist share, a click on a line opening the card, closing, and its height against the free room.
#include "BwHudRecordingMatch.h"

#include "Hud/BwWaveForecastTexts.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwEnemyDescriptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace BwHUDWaveForecastTest
{
// Makes forecasts out of a single enemy kind, so groups differ only in count, resists and boss
// flag, which is what merging depends on. A test fills a local forecast, assigns it to the game
// state, calls Frame(), and then reads the window back from the recorded texts, click areas and
// window rects.
class HudWaveForecastTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Grunt = Match->State()->Rules->Endless.FindEnemyByVisualId(FName("Grunt"));
        // A failed assert in the set-up makes gtest skip the test body, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(Grunt, nullptr);
        // The window needs a running match as well as its flag: the same flag in the Lost phase
        // draws nothing, as a later test shows.
        Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 1);
        Hud->bShowWaves = true;
    }
    FBwWaveGroup& AddGroup(FBwForecastWave& Entry, const int32 Count, const TArray<EBwDamageType>& Resists = {},
                           const bool bBoss = false)
    {
        FBwWaveGroup& Group = Entry.Wave.AddGroup();
        Group.Enemy = Grunt;
        Group.Count = Count;
        Group.Resists = Resists;
        Group.bBoss = bBoss;
        return Group;
    }
    // The reference points into the array, and adding another wave may move the entries. Add all
    // groups of one wave before asking for the next.
    FBwForecastWave& AddWave(TArray<FBwForecastWave>& Forecast, const int32 Number)
    {
        FBwForecastWave& Entry = Forecast.emplace_back();
        Entry.WaveNumber = Number;
        return Entry;
    }
    // The pointers lead into the HUD's own click areas and go stale when a frame rebuilds them, so
    // call this again after each Frame(). The order is that of the areas, which lets a test pick a
    // row by its index.
    TArray<const FBwClickArea*> Rows() const
    {
        TArray<const FBwClickArea*> Found;
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            if (Area.Action == static_cast<uint8>(EBwHudAction::OpenEnemyCard))
            {
                Found.push_back(&Area);
            }
        }
        return Found;
    }
    // Equal texts are folded into one, so two rows with the same words would count once here,
    // while Rows() would still find both.
    TArray<FString> TextsStarting(const FString& Prefix) const
    {
        TArray<FString> Found;
        for (const FString& Text : Texts())
        {
            // A label with a shadow is drawn twice.
            if (Text.StartsWith(Prefix, ESearchCase::CaseSensitive) &&
                std::find(Found.begin(), Found.end(), Text) == Found.end())
            {
                Found.push_back(Text);
            }
        }
        return Found;
    }
    // Null means the latest frame laid out no such window, which is how the tests see that it is
    // closed.
    const FBwWindowRect* WavesWindow() const
    {
        for (const FBwWindowRect& Rect : Hud->WindowRects)
        {
            if (Rect.Key == FName("Waves"))
            {
                return &Rect;
            }
        }
        return nullptr;
    }
    // Asks for the title in the voice of the HUD's active theme, so the expected line starts do
    // not depend on one theme's wording.
    FString GruntName() const { return BwGetEnemyTitle(*Grunt, false, false, BwGetActiveThemeVoice(Hud)); }

    UBwEnemyDefinition* Grunt = nullptr;
};

TEST_F(HudWaveForecastTest, EachWaveHasItsHeaderSummaryAndALinePerKindWithTheCountFormAboveOne)
{
    TArray<FBwForecastWave> Forecast;
    AddGroup(AddWave(Forecast, 2), 1);
    FBwForecastWave& Third = AddWave(Forecast, 3);
    AddGroup(Third, 6);
    AddGroup(Third, 6);
    // The boss flag keeps this group on a line of its own, yet it counts in the wave's total: 6 +
    // 6 + 1 gives the 13 enemies of the summary.
    AddGroup(Third, 1, {}, true);
    Match->State()->Forecast = Forecast;
    Frame();

    EXPECT_TRUE(Drew("The next 2 waves"));
    EXPECT_TRUE(Drew("Next: wave 2"));
    EXPECT_TRUE(Drew("Wave 3, a boss"));
    EXPECT_EQ(TextsStarting("1 enemy, ").size(), 1u);
    EXPECT_EQ(TextsStarting("13 enemies, ").size(), 1u);
    EXPECT_FALSE(TextsStarting("Click an enemy for its card.").empty());

    // Wave 2's single grunt: no count, no "each"; wave 3's two groups of six as one line of twelve.
    const TArray<FString> Single = TextsStarting(GruntName() + ", ");
    ASSERT_FALSE(Single.empty());
    EXPECT_FALSE(Single[0].Contains("each")) << *Single[0];
    EXPECT_TRUE(Single[0].Contains(" health, speed ")) << *Single[0];
    const TArray<FString> Twelve = TextsStarting("12 " + GruntName() + ", ");
    ASSERT_EQ(Twelve.size(), 1u);
    EXPECT_TRUE(Twelve[0].Contains(" health each, speed ")) << *Twelve[0];
    // A line starting with six would mean that the two equal groups had not been merged.
    EXPECT_TRUE(TextsStarting("6 ").empty());
    // One row per kind as sent: the single grunt, the twelve, the boss.
    EXPECT_EQ(Rows().size(), 3u);
}

// The window keeps its rows between frames: each change of the forecast, or of how it is measured, shows the next
// frame.
TEST_F(HudWaveForecastTest, AnyChangeOfTheForecastShowsTheNextFrame)
{
    TArray<FBwForecastWave> Forecast;
    AddGroup(AddWave(Forecast, 2), 6);
    Match->State()->Forecast = Forecast;
    Frame();
    ASSERT_EQ(TextsStarting("6 " + GruntName() + ", ").size(), 1u);

    struct FCase
    {
        const char* What;
        std::function<void(TArray<FBwForecastWave>&)> Change;
        std::function<bool()> Shown;
    };
    // The cases run in this order on one forecast and build on each other: the boss case expects
    // wave 4 because the case before it renumbered the wave. Moving or removing one changes what
    // the later ones must show.
    const FCase Cases[] = {
        {"a group's count", [](TArray<FBwForecastWave>& Waves) { Waves[0].Wave.Groups[0].Count = 7; },
         [this] { return TextsStarting("7 " + GruntName() + ", ").size() == 1u; }},
        {"the wave's number", [](TArray<FBwForecastWave>& Waves) { Waves[0].WaveNumber = 4; },
         [this] { return Drew("Next: wave 4"); }},
        {"a boss group", [](TArray<FBwForecastWave>& Waves) { Waves[0].Wave.Groups[0].bBoss = true; },
         [this] { return Drew("Next: wave 4, a boss"); }},
        {"a resist", [](TArray<FBwForecastWave>& Waves) { Waves[0].Wave.Groups[0].Resists = {EBwDamageType::Fire}; },
         [this]
         {
             const TArray<FString> All = Texts();
             // Only the end of the line is compared, because the percentage before it varies with
             // the wave number.
             return std::any_of(All.begin(), All.end(),
                                [](const FString& Text) { return Text.EndsWith("% less Fire damage"); });
         }},
        {"another wave", [this](TArray<FBwForecastWave>& Waves) { AddGroup(AddWave(Waves, 5), 3); },
         [this] { return Drew("The next 2 waves") && TextsStarting("3 " + GruntName() + ", ").size() == 1u; }},
    };
    for (const FCase& Case : Cases)
    {
        Case.Change(Forecast);
        Match->State()->Forecast = Forecast;
        Frame();
        EXPECT_TRUE(Case.Shown()) << Case.What;
    }
    const FBwWindowRect* Window = WavesWindow();
    ASSERT_NE(Window, nullptr);
    // The height is taken as a number and the window looked up again after the next frame, as its
    // rect may have been remade by then.
    const double Before = Window->Box.GetSize().Y;
    // The forecast stays as it is here, so nothing but the text scale can make the kept rows be
    // measured again.
    FBwPlayerSettings::Get().TextScale = 1.5f;
    Frame();
    Window = WavesWindow();
    ASSERT_NE(Window, nullptr);
    EXPECT_GT(Window->Box.GetSize().Y, Before + 1.0) << "a larger text remeasures its blocks";
}

TEST_F(HudWaveForecastTest, ResistsShowTheWavesShareAndKeepOtherwiseEqualGroupsApart)
{
    struct FCase
    {
        int32 Wave;
        const char* Suffix;
    };
    // The share grows with the wave, 13% at wave 10 against 5% at wave 0. A number below zero
    // gives the same 5%, so the share does not sink further.
    const FCase Cases[] = {{10, ", 13% less Fire damage"}, {0, ", 5% less Fire damage"}, {-3, ", 5% less Fire damage"}};
    for (const FCase& Case : Cases)
    {
        TArray<FBwForecastWave> Forecast;
        FBwForecastWave& Entry = AddWave(Forecast, Case.Wave);
        AddGroup(Entry, 4, {EBwDamageType::Fire});
        AddGroup(Entry, 4);
        // The equal groups stand first and third with a plain one between them, so merging has to
        // match groups that are not neighbours: 4 + 4 makes the line of 8, and the plain 4
        // remains.
        AddGroup(Entry, 4, {EBwDamageType::Fire});
        Match->State()->Forecast = Forecast;
        Frame();
        const TArray<FString> Lines = TextsStarting("8 " + GruntName() + ", ");
        ASSERT_EQ(Lines.size(), 1u) << Case.Wave;
        EXPECT_TRUE(Lines[0].EndsWith(Case.Suffix)) << *Lines[0];
        EXPECT_EQ(TextsStarting("4 " + GruntName() + ", ").size(), 1u) << "the group without resists stands apart";
    }
}

TEST_F(HudWaveForecastTest, AClickOnALineOpensThatKindsCardAsItsWaveSendsIt)
{
    TArray<FBwForecastWave> Forecast;
    AddGroup(AddWave(Forecast, 2), 1);
    // This wave differs from the first in number, count and boss flag, so the card's values tell
    // which row was clicked.
    AddGroup(AddWave(Forecast, 5), 7, {}, true);
    Match->State()->Forecast = Forecast;
    Frame();
    ASSERT_EQ(Rows().size(), 2u);
    // A position, not a pointer to the area, so the same spot can be clicked again at the end of
    // the test.
    const FVector2D Boss = Rows()[1]->Box.GetCenter();
    EXPECT_TRUE(Hud->HandleClick(Boss));
    EXPECT_EQ(Controller->CardEnemyKind.Get(), Grunt);
    EXPECT_EQ(Controller->CardWave, 5);
    EXPECT_EQ(Controller->CardGroupCount, 7);
    EXPECT_TRUE(Controller->bCardBoss);
    EXPECT_TRUE(Hud->bShowWaves) << "the window stays open under the card";

    // A right click on a line opens the same card and never reaches the world.
    Controller->ResetPickState();
    // The card was reset just before, so the values checked next come from this click and not from
    // the earlier one.
    EXPECT_TRUE(Hud->HandleSecondaryClick(Rows()[0]->Box.GetCenter()));
    EXPECT_EQ(Controller->CardEnemyKind.Get(), Grunt);
    EXPECT_EQ(Controller->CardWave, 2);
    EXPECT_FALSE(Controller->bCardBoss);

    // The kind gone since the frame: the click is taken and nothing opens.
    Controller->ResetPickState();
    // A row's argument is its index into the forecast chips. Emptying the chip without drawing a
    // new frame leaves a clickable row whose enemy kind is gone.
    const int32 Index = Rows()[1]->Arg;
    Hud->ForecastChips[Index].EnemyKind.Reset();
    EXPECT_TRUE(Hud->HandleClick(Boss));
    EXPECT_FALSE(Controller->IsCardShown());
}

TEST_F(HudWaveForecastTest, TheCloseButtonEscapeAndTheMatchsEndCloseIt)
{
    TArray<FBwForecastWave> Forecast;
    AddGroup(AddWave(Forecast, 2), 3);
    Match->State()->Forecast = Forecast;
    Frame();
    ASSERT_NE(WavesWindow(), nullptr);
    const FBwClickArea* Close = nullptr;
    for (const FBwClickArea& Area : Hud->ClickAreas)
    {
        // Label and action are both compared, since either alone might fit another area.
        if (Area.Label == "X" && Area.Action == static_cast<uint8>(EBwHudAction::ToggleWavesToo))
        {
            Close = &Area;
        }
    }
    ASSERT_NE(Close, nullptr);
    EXPECT_TRUE(Hud->HandleClick(Close->Box.GetCenter()));
    EXPECT_FALSE(Hud->bShowWaves);
    // The click clears the flag at once, but the window's rect disappears only with the next
    // frame.
    Frame();
    EXPECT_EQ(WavesWindow(), nullptr);

    Hud->bShowWaves = true;
    // Closes through the HUD's call for the topmost window, without a key press; the flag must
    // drop without waiting for a frame.
    EXPECT_TRUE(Hud->CloseTopWindow());
    EXPECT_FALSE(Hud->bShowWaves);

    Hud->bShowWaves = true;
    // The flag has just been set again, so it is the end of the match alone that keeps the window
    // away.
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Lost, 2);
    Frame();
    EXPECT_EQ(WavesWindow(), nullptr);
    EXPECT_FALSE(Drew("Next: wave 2"));
}

TEST_F(HudWaveForecastTest, ThePanelShrinksToFewWavesAndScrollsManyWithinTheFreeRoom)
{
    TArray<FBwForecastWave> Few;
    AddGroup(AddWave(Few, 2), 3);
    Match->State()->Forecast = Few;
    Frame();
    ASSERT_NE(WavesWindow(), nullptr);
    const double Short = WavesWindow()->Box.GetSize().Y;
    // The room left is the screen's height less the bottom reserve, the window's top and two gaps
    // of 8 times the UI scale. With a scale of 1, a reserve of 100 and a top at 60 it would be 720
    // - 100 - 8 - 60 - 8 = 544.
    const float Free = 720.0f - Hud->GetBottomReserve(Match->State()) - 8.0f * Hud->UIScale -
                       static_cast<float>(WavesWindow()->Box.Min.Y) - 8.0f * Hud->UIScale;
    EXPECT_LT(Short, Free);

    TArray<FBwForecastWave> Many;
    // Waves 2 to 31, thirty in all. The Frost resist keeps the two groups of a wave apart, so each
    // wave brings two rows and the list far outgrows the screen.
    for (int32 Wave = 2; Wave < 32; ++Wave)
    {
        FBwForecastWave& Entry = AddWave(Many, Wave);
        AddGroup(Entry, 3);
        AddGroup(Entry, 3, {EBwDamageType::Frost});
    }
    Match->State()->Forecast = Many;
    // Many waves move the strip under the top bar; a window opened again starts where it is wanted, without
    // gliding there (the frozen clock would hold it).
    Hud->bShowWaves = false;
    Frame();
    Hud->bShowWaves = true;
    Frame();
    ASSERT_NE(WavesWindow(), nullptr);
    // Worked out afresh, because the window's top may have moved since the short forecast was
    // drawn.
    const float Room = 720.0f - Hud->GetBottomReserve(Match->State()) - 8.0f * Hud->UIScale -
                       static_cast<float>(WavesWindow()->Box.Min.Y) - 8.0f * Hud->UIScale;
    EXPECT_NEAR(WavesWindow()->Box.GetSize().Y, Room, 0.5);
    bool bScrolls = false;
    for (const FBwCoveredArea& Area : Hud->CoveredAreas)
    {
        // A scroll range above zero means the content is taller than the window; once found, the
        // result stays true for the rest of the loop.
        bScrolls = bScrolls || (Area.Key == FName("Waves") && Area.MaxScroll > 0.0f);
    }
    EXPECT_TRUE(bScrolls);
    EXPECT_TRUE(Drew("The next 30 waves"));
    EXPECT_FALSE(Drew("Wave 31")) << "the last waves wait below the fold";
}

// These are plain functions of their arguments, so no match, canvas or frame is needed.
TEST(WaveForecastTexts, HeadersAndSummaries)
{
    // The first flag marks the coming wave and puts "Next: " in front, the second adds the boss;
    // the four calls cover each pairing.
    EXPECT_EQ(BwWaveBlockHeader(4, true, false), "Next: wave 4");
    EXPECT_EQ(BwWaveBlockHeader(4, true, true), "Next: wave 4, a boss");
    EXPECT_EQ(BwWaveBlockHeader(7, false, true), "Wave 7, a boss");
    EXPECT_EQ(BwWaveBlockHeader(8, false, false), "Wave 8");
    EXPECT_EQ(BwWaveBlockSummary({1, 80.0, false}), "1 enemy, 80 health");
    // Health is shown without its fraction and with a comma at the thousands, 1440.4 as 1,440.
    // Only a count of exactly one takes the singular, so zero reads "0 enemies".
    EXPECT_EQ(BwWaveBlockSummary({12, 1440.4, true}), "12 enemies, 1,440 health");
    EXPECT_EQ(BwWaveBlockSummary({0, 0.0, false}), "0 enemies, 0 health");
}
} // namespace BwHUDWaveForecastTest
