/*
 * Builds the reports screen's health tab anew on each call from the panel's current choices. The
 * choices are indexes that become values, the values give a wave list, and the wave list gives one
 * need ratio a wave, for the rules' curve and for the switched one. A calibration, taken from a
 * reference team or from the coach's ladder, sets which ratio counts as giving out. It has to be
 * settled before the give-out lines, the grid, the ladder lines and the chart, which are all read
 * against it. The opening and the plain health lines do without it.
 */
#include "Reports/BwReportsHealthTab.h"

#include "MenuScreens/BwChartDrawing.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwCurveChart.h"
#include "MenuScreens/SBwReportsPanel.h"
#include "Reports/BwHealthCurve.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwCurveTable.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"

#include <algorithm>
#include <cmath>

namespace BwReportsHealthTabPrivate
{
// The panel holds indexes into these tables, not values: HPoints 3 means 50 points. Reordering a
// table changes what a choice already made stands for.
constexpr int32 PointSteps[] = {0, 10, 25, 50, 100, 250, 500, 1000, 4000};
constexpr int32 TowerSteps[] = {1, 4, 16};
constexpr int32 PlayerSteps[] = {1, 2, 3, 4};
// These and the growth steps are both the switches' choices and the grid's columns and rows. The
// neutral pair, 1.0 here and 0.0 below, is compared exactly, so both must stay exact.
constexpr float StartSteps[] = {0.4f, 0.5f, 0.6f, 0.75f, 1.0f};
constexpr float GrowthSteps[] = {0.0f, 0.01f, 0.02f, 0.03f, 0.05f};
// Choices 0 to 2 pick a wave here and 3 or more means the ladder. The tab's builder has those
// bounds as plain numbers, so a longer table needs them moved too.
constexpr int32 CalibrationWaves[] = {50, 100, 150};
// The reference the calibration is made on: Medium, 25 points, 4 towers, 3 players.
constexpr int32 ReferencePoints = 25;
constexpr int32 ReferenceTowers = 4;
constexpr int32 ReferencePlayers = 3;

// An index outside the table gives its nearest end, so -1 reads the first value and 99 the last.
template <class T, size_t N>
T Pick(const T (&Values)[N], const int32 Index)
{
    return Values[static_cast<size_t>(std::clamp(Index, 0, static_cast<int32>(N) - 1))];
}

// The give-out grid's columns, within the tab's 400-unit text column: the corner and growth labels, then the
// start multipliers' cells.
constexpr float CornerWidth = 110.0f;
// The label column and five cells take 110 + 5 * 56 = 390 of the 400 units; a sixth start step
// would need 446.
constexpr float CellWidth = 56.0f;

// Each grid row is a box of its own, so only this fixed width keeps the cells of different rows in
// line.
TSharedRef<SWidget> GridCell(const FString& Text, const FSlateColor& Colour, const float Size, const bool bBold,
                             const float Width)
{
    return SNew(SBox).WidthOverride(Width).Padding(
        FMargin(6.0f, 1.0f, 6.0f, 1.0f))[SNew(STextBlock)
                                             .Text(FText::FromString(Text))
                                             .Font(FBwMenuStyle::FontAttribute(Size, bBold))
                                             .ColorAndOpacity(Colour)];
}

FString WaveText(const int32 Wave)
{
    // A wave of 0 or less is the search's answer when no wave passes the need.
    return Wave > 0 ? FString::FromInt(Wave) : FString("after 300");
}
// The opening waves' need against what the gold so far has bought, and the wave where that is the highest.
void AddOpening(SVerticalBox& Column, const FBwHealthCurve& Settings, const TArray<FBwHealthCurveWave>& Waves,
                const FBwCurveTable& Data, const int32 Towers, const int32 Points, const float Start,
                const float Growth, const FLinearColor& Accent)
{
    // Turns health into a damage rate: a wave of 6,000 health needs 100 a second.
    constexpr double KillSeconds = 60.0;
    const FSlateColor Muted = FBwMenuStyle::MutedTextColorAttribute().Get();
    SBwReportsPanel::AddText(Column, "The opening: damage a second", Accent, 14, 2.0f);
    SBwReportsPanel::AddText(Column,
                             FString::Printf("A wave's health over %.0f seconds, against what the gold so far buys at "
                                             "the standard. Over 1x the wave is more than the gold has bought by its "
                                             "end; waves 1 to 10 are outside what the line is calibrated on.",
                                             KillSeconds),
                             Muted, 11, 3.0f);
    FBwHealthCurve Switched = Settings;
    Switched.HealthScale = Start;
    Switched.ExtraGrowth = Growth;
    // Worked out from the settings without the switches, so start and growth move only the need
    // and leave what the gold buys alone.
    const TArray<double> Bought = BwLadderCurvePoints(Settings, Waves, Data, Towers, Points);
    int32 Wall = 0;
    double WallRatio = 0.0;
    for (int32 Wave = 3; Wave <= 15; ++Wave)
    {
        // Either list may be shorter than the range; wave N stands at index N - 1 in both.
        if (Wave > static_cast<int32>(Waves.size()) || Wave > static_cast<int32>(Bought.size()))
        {
            continue;
        }
        const double Need = Switched.GetHealth(Waves[static_cast<size_t>(Wave - 1)].Health / KillSeconds, Wave);
        const double Buys = Bought[static_cast<size_t>(Wave - 1)];
        // A need of 150 against 100 bought gives 1.50x and a tinted line. The floor keeps the
        // division defined when the gold has bought nothing; the ratio is then huge.
        const double Ratio = Need / std::max(Buys, 1e-9);
        SBwReportsPanel::AddText(Column,
                                 FString::Printf("Wave %d: needs %s, the gold has bought %s (%.2fx)", Wave,
                                                 *BwAxisNumberText(Need), *BwAxisNumberText(Buys), Ratio),
                                 Ratio > 1.0 ? FLinearColor(1.0f, 0.6f, 0.5f, 1.0f) : FLinearColor::White, 12, 1.0f);
        // Strictly greater, so the earliest of equal waves is named. Starting from 0, a range with
        // no waves or no need leaves no wall and the closing line is dropped.
        if (Ratio > WallRatio)
        {
            Wall = Wave;
            WallRatio = Ratio;
        }
    }
    if (WallRatio > 0.0)
    {
        SBwReportsPanel::AddText(Column,
                                 FString::Printf("The wall in waves 3 to 15 is wave %d (%.2fx).", Wall, WallRatio),
                                 FLinearColor::White, 12, 6.0f);
    }
}

// The coach's ladder cells, each with what this model makes of it.
void AddLadderLines(SVerticalBox& Column, const UBwGameRules* const Rules, const FBwCurveTable& Data,
                    const double Calibration, const FLinearColor& Accent)
{
    const TArray<FBwLadderEntry> Ladder = BwLoadLadder();
    // Without a ladder the whole section is left out, heading included.
    if (Ladder.empty())
    {
        return;
    }
    SBwReportsPanel::AddText(Column, "The coach's ladder, read by this model", Accent, 14, 2.0f);
    SBwReportsPanel::AddText(Column,
                             "Peak need to the wave played, over the calibration. Below about 0.8 the team should "
                             "clear; above about 1.25 it should lose.",
                             FBwMenuStyle::MutedTextColorAttribute().Get(), 11, 3.0f);
    for (const FBwLadderEntry& Entry : Ladder)
    {
        const FBwLadderPoint Need = BwLadderEntryNeed(Rules, Data, Entry, ReferenceTowers);
        // A cell without a need counts as model 0. That agrees with a cell cleared 80 % of the
        // time or more (0 is under 1.25) and differs from any other, since 0 passes neither lower
        // bound.
        const double Model = Need.bHasNeed ? Need.PeakNeed / std::max(Calibration, 1e-12) : 0.0;
        const bool bAgrees = BwLadderPointAgrees(Entry, Model);
        SBwReportsPanel::AddText(
            Column,
            FString::Printf("%s %d: cleared %d of %d, model %.2f - %s", *Entry.Difficulty, Entry.Points, Entry.Cleared,
                            Entry.Games, Model, bAgrees ? "agrees" : "differs"),
            bAgrees ? FLinearColor(0.55f, 0.85f, 0.6f, 1.0f) : FLinearColor(1.0f, 0.55f, 0.5f, 1.0f), 12, 1.0f);
    }
}
} // namespace BwReportsHealthTabPrivate

// The three bands overlap on purpose of tolerance: a model of 1.0 agrees with any cell, and only a
// clear miss differs. A cell cleared 3 of 5 times (0.6) agrees with 1.5 but not with 1.7.
bool BwLadderPointAgrees(const FBwLadderEntry& Entry, const double Model)
{
    // The cast keeps this from being a whole-number division, which would turn 3 of 5 into 0.
    const double Cleared = Entry.Games > 0 ? static_cast<double>(Entry.Cleared) / Entry.Games : 0.0;
    if (Cleared >= 0.8)
    {
        return Model < 1.25;
    }
    // Exactly 0.2, such as 1 of 5, falls through to the last band, while exactly 0.8 was already
    // taken by the first.
    if (Cleared > 0.2)
    {
        return Model > 0.6 && Model < 1.6;
    }
    return Model > 0.8;
}

TSharedRef<SWidget> BwMakeReportsHealthTab(SBwReportsPanel& Panel)
{
    using namespace BwReportsHealthTabPrivate;
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    const FSlateColor Muted = FBwMenuStyle::MutedTextColorAttribute().Get();
    const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
    const FLinearColor& Accent = Panel.GetAccentColour();
    const UBwGameRules* const Rules = Panel.GetRules();
    const FBwCurveTable& Data = Panel.GetReportData();
    // Every ratio below needs the rules, the standard and the skill table, so until all three are
    // there the tab is just this line.
    if (!Rules || Data.Standard.empty() || Data.Skills.empty())
    {
        SBwReportsPanel::AddText(*Column, "The standard and the skill points are still being worked out.", Muted, 13,
                                 4.0f);
        return Panel.MakeScrollBox(Column);
    }
    const TArray<FBwDifficultyPreset> Presets = BwDefaultDifficultyPresets();
    // Has to come before the clamp below, whose upper bound would be -1 with no presets.
    if (Presets.empty())
    {
        return Panel.MakeScrollBox(Column);
    }
    const FBwDifficultyPreset& Preset =
        Presets[static_cast<size_t>(std::clamp(Panel.HDifficulty, 0, static_cast<int32>(Presets.size()) - 1))];
    // Null when no preset has that name; the reference team then plays the chosen preset's
    // difficulty.
    const FBwDifficultyPreset* const Medium = BwFindPresetByName(Presets, "Medium");
    const int32 Points = Pick(PointSteps, Panel.HPoints);
    const int32 Towers = Pick(TowerSteps, Panel.HTowers);
    const int32 Players = Pick(PlayerSteps, Panel.HPlayers);
    const float Start = Pick(StartSteps, Panel.HStart);
    const float Growth = Pick(GrowthSteps, Panel.HGrowth);
    // Comparing floats exactly works because both values come straight from the step tables, with
    // no arithmetic on them.
    const bool bSwitched = Start != 1.0f || Growth != 0.0f;

    FBwHealthCurve Settings;
    Settings.Rules = Rules;
    Settings.Difficulty = Preset.Difficulty;
    Settings.DifficultyName = Preset.Name;
    Settings.Players = Players;
    const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Settings);
    const TArray<double> RulesRatios = BwHealthCurveRatios(Settings, Waves, Data, Towers, Points);
    // Reuses the waves already worked out and changes only the scale and growth on a copy, so one
    // wave list serves the chosen switches and all the grid's cells.
    const auto SwitchedRatios = [&](const float InStart, const float InGrowth)
    {
        FBwHealthCurve Switched = Settings;
        Switched.HealthScale = InStart;
        Switched.ExtraGrowth = InGrowth;
        return BwHealthCurveRatios(Switched, Waves, Data, Towers, Points);
    };
    const TArray<double> SwitchRatios = SwitchedRatios(Start, Growth);

    const int32 N = Pick(CalibrationWaves, std::min(Panel.HCalibration, 2));
    // The reference team's own ratio at the wave. If that is 2.5, a chosen team reaching 2.5 reads
    // as 1x, and one at 5 as 2x. The panel's points, towers and players play no part, so changing
    // them moves the team and not the yardstick.
    const auto WaveCalibration = [&](const int32 Wave)
    {
        FBwHealthCurve Reference;
        Reference.Rules = Rules;
        Reference.Difficulty = Medium ? Medium->Difficulty : Preset.Difficulty;
        Reference.DifficultyName = Medium ? Medium->Name : Preset.Name;
        Reference.Players = ReferencePlayers;
        const TArray<double> Ratios =
            BwHealthCurveRatios(Reference, BwHealthCurveWaves(Reference), Data, ReferenceTowers, ReferencePoints);
        // When the curve ends before the wave, 1.0 leaves the ratios as they are.
        return static_cast<int32>(Ratios.size()) >= Wave ? Ratios[static_cast<size_t>(Wave - 1)] : 1.0;
    };
    const auto WaveText150 = FString::Printf("Calibrated so Medium at %d points, %d towers and %d players gives out at "
                                             "wave %d.",
                                             ReferencePoints, ReferenceTowers, ReferencePlayers, 150);
    double Calibration = 1.0;
    FString CalibrationText;
    if (Panel.HCalibration < 3)
    {
        Calibration = WaveCalibration(N);
        CalibrationText = FString::Printf("Calibrated so Medium at %d points, %d towers and %d players gives out at "
                                          "wave %d.",
                                          ReferencePoints, ReferenceTowers, ReferencePlayers, N);
    }
    else
    {
        FString LadderPath;
        const TArray<FBwLadderEntry> Ladder = BwLoadLadder(&LadderPath);
        // Summing logs gives the geometric mean, so being twice too high and twice too low weigh
        // the same: needs of 0.5 and 2 average to 1.0.
        double LogSum = 0.0;
        int32 Cells = 0;
        for (const FBwLadderEntry& Entry : Ladder)
        {
            const FBwLadderPoint Need = BwLadderEntryNeed(Rules, Data, Entry, ReferenceTowers);
            // Only cells with both wins and losses show where the line lies: 3 of 5 counts, 0 of 5
            // and 5 of 5 don't, and neither does a cell with no games. The need must be above 0
            // for its log to be finite.
            if (Need.bHasNeed && Need.PeakNeed > 0.0 && Entry.Cleared > 0 && Entry.Cleared < Entry.Games)
            {
                LogSum += std::log(Need.PeakNeed);
                ++Cells;
            }
        }
        if (Cells > 0)
        {
            Calibration = std::exp(LogSum / Cells);
            CalibrationText =
                FString::Printf("Calibrated to the coach's ladder: the %d cells that were neither swept nor lost (%s).",
                                Cells, *LadderPath);
        }
        else
        {
            // No cell was usable, so there is no mean to take; wave 150 of the reference team
            // stands in and the text says so.
            Calibration = WaveCalibration(150);
            CalibrationText = "The ladder has no cell that says where the line is, or no ladder file was found. Using "
                              "this instead: " +
                              WaveText150;
        }
    }
    SBwReportsPanel::AddText(*Column, CalibrationText, Muted, 12, 6.0f);
    SBwReportsPanel::AddText(*Column,
                             FString::Printf("%s, %d points, %d towers, %d players. Switches: health x%g at wave 1, "
                                             "+%g%% a wave.",
                                             *Preset.Name, Points, Towers, Players, Start, Growth * 100.0f),
                             White, 13, 8.0f);
    SBwReportsPanel::AddText(*Column, "Gives out at wave (need passes)", Accent, 14, 2.0f);
    for (const double Need : {0.5, 1.0, 2.0})
    {
        FString Line = FString::Printf("%gx: rules' %s", Need,
                                       *WaveText(FBwHealthCurve::FindWaveAbove(RulesRatios, Calibration, Need)));
        // With neutral switches the second curve would only repeat the first, so it is left out
        // here, in the health lines and in the chart.
        if (bSwitched)
        {
            Line += ", with the switches " + WaveText(FBwHealthCurve::FindWaveAbove(SwitchRatios, Calibration, Need));
        }
        SBwReportsPanel::AddText(*Column, Line, White, 13, 1.0f);
    }
    SBwReportsPanel::AddText(*Column, "A wave's health", Accent, 14, 2.0f);
    for (const int32 Wave : {10, 25, 50, 100, 150})
    {
        if (Wave > static_cast<int32>(Waves.size()))
        {
            continue;
        }
        const double Health = Waves[static_cast<size_t>(Wave - 1)].Health;
        FString Line = FString::Printf("Wave %d: %s", Wave, *BwAxisNumberText(Health));
        if (bSwitched)
        {
            FBwHealthCurve Switched = Settings;
            Switched.HealthScale = Start;
            Switched.ExtraGrowth = Growth;
            // The list holds the health without the switches; GetHealth adds them for this wave's
            // number.
            Line += ", with the switches " + BwAxisNumberText(Switched.GetHealth(Health, Wave));
        }
        SBwReportsPanel::AddText(*Column, Line, White, 13, 1.0f);
    }
    AddOpening(*Column, Settings, Waves, Data, Towers, Points, Start, Growth, Accent);
    SBwReportsPanel::AddText(*Column, "Where this team gives out, by start and growth (need passes 1)", Accent, 14,
                             2.0f);
    // Six by six: the corner, the start multipliers along the top, the growth values down the side, and in each
    // inner cell the wave where that start and growth give out.
    const TSharedRef<SVerticalBox> Grid = SNew(SVerticalBox);
    const auto AddRow = [&Grid](const TSharedRef<SHorizontalBox>& Row) { Grid->AddSlot().AutoHeight()[Row]; };
    TSharedRef<SHorizontalBox> Header = SNew(SHorizontalBox);
    Header->AddSlot().AutoWidth()[GridCell("growth \\ start", Muted, 11.0f, false, CornerWidth)];
    for (const float ColumnStart : StartSteps)
    {
        Header->AddSlot().AutoWidth()[GridCell(FString::Printf("x%g", ColumnStart), White, 12.0f, true, CellWidth)];
    }
    AddRow(Header);
    for (const float RowGrowth : GrowthSteps)
    {
        const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
        Row->AddSlot()
            .AutoWidth()[GridCell(FString::Printf("+%g%%", RowGrowth * 100.0f), White, 12.0f, true, CornerWidth)];
        for (const float ColumnStart : StartSteps)
        {
            // Each of the 25 cells works out a whole curve of its own. The cell of the chosen
            // start and growth gives the same wave as the 1x line with the switches above.
            const int32 Wave = FBwHealthCurve::FindWaveAbove(SwitchedRatios(ColumnStart, RowGrowth), Calibration, 1.0);
            // Start and Growth were picked from the tables these loops run over, so exactly one
            // cell matches and is marked.
            const bool bCurrent = ColumnStart == Start && RowGrowth == Growth;
            Row->AddSlot().AutoWidth()[GridCell(Wave > 0 ? FString::FromInt(Wave) : FString("-"),
                                                bCurrent ? Accent : White, 12.0f, bCurrent, CellWidth)];
        }
        AddRow(Row);
    }
    Column->AddSlot().AutoHeight().Padding(0, 0, 0, 8)[Grid];

    AddLadderLines(*Column, Rules, Data, Calibration, Accent);

    // The list named Points in here is the line's and hides the team's point count outside.
    const auto LineOf = [&](const TArray<double>& Ratios)
    {
        TArray<FVector2D> Points;
        for (size_t Index = 0; Index < Ratios.size(); ++Index)
        {
            // Index 0 is wave 1. The first floor guards the division by the calibration, the
            // second keeps each plotted value above 0.
            Points.push_back(FVector2D(static_cast<double>(Index + 1),
                                       std::max(Ratios[Index] / std::max(Calibration, 1e-12), 1e-6)));
        }
        return Points;
    };
    FBwChartData Chart;
    Chart.Lines.push_back({"The rules' curve", White, LineOf(RulesRatios), true, false});
    if (bSwitched)
    {
        Chart.Lines.push_back({"With the switches", Accent, LineOf(SwitchRatios), false, false});
    }
    Chart.XLabel = "Wave";
    Chart.YLabel = "A minute's kill over what the gold buys, over the calibration (1: the team gives out)";
    Chart.bMarkOne = true;
    Chart.bWholeX = true;
    // The 400 is the text column the grid's widths are made to fit.
    return Panel.MakeChartBeside(std::move(Chart), Column, 400.0f);
}
