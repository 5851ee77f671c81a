/*
 * Turns the latest game's performance samples into a chart of cost by wave, with names, totals and
 * notes in a column beside it. MakeLagTab does this on each call: it loads the report, walks the
 * samples once to gather an FLagLine for each tower, AI or type, then drops, sorts and cuts the
 * lines before drawing them. The members LagLines, LagCost, LagShow, LagHowMany and LagScale
 * choose the grouping, the cost counted, the unit, the number of towers kept and the y axis, so a
 * change to one shows only when the tab is built again.
 */
#include "Diagnostics/BwLagReport.h"
#include "MenuScreens/BwChartDrawing.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwCurveChart.h"
#include "MenuScreens/SBwReportsPanel.h"
#include "Rules/BwGameRules.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"

#include <algorithm>

namespace BwReportsPanelLagPrivate
{
// What a line stands for, as chosen by LagLines. The order matters: MakeLagTab tests View <=
// ByTower to mean either tower view, and its clamp ends at 3.
enum ELines : int32
{
    ByKind = 0,
    ByTower = 1,
    ByAI = 2,
    ByEnemy = 3,
};

// One drawn name's figures over the game.
struct FLagLine
{
    FString Name;
    // -1 marks a line that is found by its name; from 0 up it is a tower's id.
    int32 TowerId = -1;
    // Peak is in the unit drawn, milliseconds a frame or percent, while Total is raw milliseconds
    // summed over the samples. The two can't be compared.
    double Peak = 0.0;
    double Total = 0.0;
    TArray<FVector2D> Points;
};

// Picks one of the three costs, or their sum for 0 and any other value. The enemy view passes its
// sync and motion times in the places of Summons and Webs, so choices 2 and 3 mean those there.
double Cost(const int32 Choice, const double Step, const double Summons, const double Webs)
{
    switch (Choice)
    {
    case 1:
        return Step;
    case 2:
        return Summons;
    case 3:
        return Webs;
    default:
        return Step + Summons + Webs;
    }
}

// Finds a line or appends an empty one. With an id the name is ignored, so a tower that is renamed
// keeps its line. The reference points into Lines and may dangle after the next append, so use it
// at once, as Add does.
FLagLine& FindLine(TArray<FLagLine>& Lines, const FString& Name, const int32 TowerId)
{
    const auto Found = std::find_if(Lines.begin(), Lines.end(),
                                    [&](const FLagLine& Line) {
                                        return TowerId >= 0 ? Line.TowerId == TowerId
                                                            : Line.Name.Equals(Name, ESearchCase::IgnoreCase);
                                    });
    if (Found != Lines.end())
    {
        return *Found;
    }
    Lines.push_back(FLagLine{Name, TowerId, 0.0, 0.0, {}});
    return Lines.back();
}
} // namespace BwReportsPanelLagPrivate

TSharedRef<SWidget> SBwReportsPanel::MakeLagTab()
{
    using namespace BwReportsPanelLagPrivate;
    LoadLagReport();
    const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
    const FSlateColor Muted = FBwMenuStyle::MutedTextColorAttribute().Get();
    const FBwLagReport& Report = *LagReport;
    // Returning here is also what lets the code below read the first and last sample without a
    // test.
    if (Report.Samples.empty())
    {
        const TSharedRef<SVerticalBox> Empty = SNew(SVerticalBox);
        AddText(*Empty, "No game to read yet.", White, 14, 8.0f);
        AddText(
            *Empty,
            "Every game you host writes a balance log (Saved/BalanceLogs) with the time each wave's frames took and "
            "where the game's thread spent it, tower by tower. Play a game and come back: this page draws the last "
            "one. A game you joined writes no log (its host's does), and a game left before its first wave was "
            "cleared has nothing to draw.",
            Muted, 12, 4.0f);
        return Empty;
    }
    const int32 View = std::clamp(LagLines, 0, 3);
    const bool bShare = LagShow == 1;
    // Summon time is logged with the towers and is no part of an enemy's own costs. The enemy view
    // adds it for the sum and the step choice only, since the other two choices stand for sync and
    // motion there.
    const bool bSummonsCounted = LagCost == 0 || LagCost == 1;
    TArray<FLagLine> Lines;
    TArray<FVector2D> FramePoints;
    TArray<FVector2D> AllPoints;
    int64 Frames = 0;
    double FrameTime = 0.0;
    double TimerCost = 0.0;
    for (const FBwPerfSample& Sample : Report.Samples)
    {
        const double F = Sample.FrameCount;
        const double A = Sample.AvgMs;
        // Turns a wave's raw milliseconds into the unit drawn. 3000 ms over 1500 frames is 2 ms a
        // frame, and with an average frame of 16 ms that is 12.5%. A wave with no frames, or a
        // share of a zero average, gives 0.
        const auto PerFrame = [F, A, bShare](const double Raw)
        {
            const double Value = F < 1.0 ? 0.0 : Raw / F;
            return bShare ? (A > 0.0 ? Value / A * 100.0 : 0.0) : Value;
        };
        // Each call adds a point, even for a cost of 0. A wave in which the name is not logged
        // adds none, so the line has no point there.
        const auto Add = [&](const FString& Name, const int32 Id, const double Raw)
        {
            FLagLine& Line = FindLine(Lines, Name, Id);
            // A line found by id takes the name from the newest sample that has it.
            Line.Name = Name;
            Line.Points.push_back(FVector2D(Sample.Wave, PerFrame(Raw)));
            Line.Total += Raw;
            Line.Peak = std::max(Line.Peak, PerFrame(Raw));
        };
        double All = 0.0;
        double Summons = 0.0;
        // The kinds are walked in every view because the enemy view needs their summon time. All
        // counts them in the tower views only, so with single towers drawn it still covers the
        // logged kinds and not just the towers listed.
        for (const FBwPerfKind& Kind : Sample.Kinds)
        {
            Summons += Kind.SummonMs;
            const double KindCost = Cost(LagCost, Kind.StepMs, Kind.SummonMs, Kind.CascadeMs);
            if (View <= ByTower)
            {
                All += KindCost;
            }
            // A log without detail has no single towers to draw, so that view falls back to lines
            // by kind.
            if (View == ByKind || (View == ByTower && !Report.bDetailed))
            {
                Add(TowerKindDisplayName(Kind.Kind), -1, KindCost);
            }
        }
        if (View == ByTower && Report.bDetailed)
        {
            for (const FBwPerfTower& Tower : Sample.Towers)
            {
                const FString Name = FString::Printf(
                    "%s #%d", Tower.Name.IsEmpty() ? *TowerKindDisplayName(Tower.Kind) : *Tower.Name, Tower.Id);
                Add(Name, Tower.Id, Cost(LagCost, Tower.StepMs, Tower.SummonMs, Tower.CascadeMs));
            }
        }
        else if (View == ByAI)
        {
            for (const FBwPerfAi& Ai : Sample.Ais)
            {
                All += Ai.ThinkMs;
                Add(FString::Printf("AI %d %s", Ai.Number, *Ai.Name), -1, Ai.ThinkMs);
            }
        }
        else if (View == ByEnemy)
        {
            for (const FBwPerfUnit& Unit : Sample.Units)
            {
                const double UnitCost = Cost(LagCost, Unit.StepMs, Unit.SyncMs, Unit.MotionMs);
                All += UnitCost;
                Add(Unit.Name, -1, UnitCost);
            }
            if (bSummonsCounted)
            {
                All += Summons;
                if (Summons > 0.0)
                {
                    Add("Summons", -1, Summons);
                }
            }
        }
        FramePoints.push_back(FVector2D(Sample.Wave, A));
        AllPoints.push_back(FVector2D(Sample.Wave, PerFrame(All)));
        Frames += Sample.FrameCount;
        // Weighted by frames, so Average is the mean over frames and not over waves: 100 frames at
        // 10 ms and 300 at 20 ms give 7000 / 400 = 17.5 ms, not 15.
        FrameTime += F * A;
        TimerCost += Sample.SelfMs;
    }
    std::erase_if(Lines, [](const FLagLine& Line) { return !(Line.Peak > 0.0); });
    std::sort(Lines.begin(), Lines.end(), [](const FLagLine& X, const FLagLine& Y) { return X.Peak > Y.Peak; });
    // Counted after the lines without cost are gone and before the cut, so the note further down
    // can tell whether any were left out.
    const size_t Costly = Lines.size();
    const bool bEachTower = View == ByTower && Report.bDetailed;
    const size_t Kept = bEachTower ? (LagHowMany == 1 ? 12u : 6u) : 12u;
    if (Lines.size() > Kept)
    {
        Lines.resize(Kept);
    }

    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    TArray<FBwChartLine> ChartLines;
    // As a percentage of itself the frame would be a flat 100, so it is drawn in milliseconds
    // only.
    if (!bShare)
    {
        AddChartLine(*Column, ChartLines, "Frame (average)", White, FramePoints, true, true);
    }
    const char* const AllName = View == ByAI ? "All AIs" : View == ByEnemy ? "All enemies and summons" : "All towers";
    AddChartLine(*Column, ChartLines, AllName, FLinearColor(0.7f, 0.7f, 0.74f, 1.0f), AllPoints, false, true);
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        AddChartLine(*Column, ChartLines, Lines[Index].Name, BwChartLineColour(static_cast<int32>(Index)),
                     Lines[Index].Points, false, false);
    }
    const double Average = Frames < 1 ? 0.0 : FrameTime / static_cast<double>(Frames);
    AddText(*Column,
            FString::Printf("%s, %s on %s: waves %d to %d, %lld frames at %.1f ms on average.", *Report.FileName,
                            *Report.Difficulty, *Report.Map, Report.Samples.front().Wave, Report.Samples.back().Wave,
                            static_cast<long long>(Frames), Average),
            Muted, 11, 6.0f);
    // A second order of the kept lines, by Total. It holds pointers into Lines, so Lines must not
    // grow, shrink or be sorted from here on.
    TArray<const FLagLine*> ByTotal;
    for (const FLagLine& Line : Lines)
    {
        ByTotal.push_back(&Line);
    }
    std::sort(ByTotal.begin(), ByTotal.end(),
              [](const FLagLine* const X, const FLagLine* const Y) { return X->Total > Y->Total; });
    FString Summary = "Over the whole game, a frame's average:";
    for (size_t Index = 0; Index < std::min<size_t>(5, ByTotal.size()); ++Index)
    {
        // Divided by the frames of the whole game, including waves where the line has no point, so
        // a tower that stood for a few waves reads lower here than on its line.
        const double PerFrame = Frames < 1 ? 0.0 : ByTotal[Index]->Total / static_cast<double>(Frames);
        Summary += FString::Printf("\n%s: %.2f ms (%.1f%%)", *ByTotal[Index]->Name, PerFrame,
                                   Average > 0.0 ? PerFrame / Average * 100.0 : 0.0);
    }
    AddText(*Column, Summary, White, 11, 6.0f);
    if (TimerCost > 0.0 && Frames > 0)
    {
        AddText(*Column,
                FString::Printf("The timers behind these lines cost about %.3f ms a frame (%.1f%% of the frame), "
                                "estimated from how many ran. -BwNoProfile turns them off.",
                                TimerCost / static_cast<double>(Frames),
                                FrameTime > 0.0 ? TimerCost / FrameTime * 100.0 : 0.0),
                Muted, 11, 6.0f);
    }
    if (Costly > 12 && !bEachTower)
    {
        AddText(*Column, "Only the 12 costliest types are drawn.", Muted, 11, 6.0f);
    }
    if (!Report.bDetailed)
    {
        AddText(*Column,
                "This game's log is from before the lag figures: only each tower type's attack steps are in it, so the "
                "other costs, the towers one by one, the AIs and the enemy types are empty.",
                FLinearColor(1.0f, 0.7f, 0.4f, 1.0f), 11, 6.0f);
    }
    else if (View == ByAI)
    {
        AddText(*Column,
                "An AI's line is its thinking: every think it made in the wave, the planner's measures inside it. Its "
                "towers' steps are the towers'.",
                Muted, 11, 6.0f);
    }
    else if (View == ByEnemy)
    {
        AddText(*Column,
                "Enemy types: the simulation's step for each kind, its actor brought up to it and its body animated. "
                "Summons are one line (their steps, from the towers), since a summon belongs to a tower. Timed on one "
                "pass in eight and counted eight times over. Health bars, status symbols and the HUD are not split by "
                "kind.",
                Muted, 11, 6.0f);
    }
    else if (View == ByTower)
    {
        AddText(*Column,
                "Each tower: the 24 costliest of every wave are logged, so a line stops where its tower fell out of "
                "them or was sold. A merged tower's cost stays on its id.",
                Muted, 11, 6.0f);
    }
    if (Report.Samples.back().bEnd)
    {
        AddText(*Column, "The last point is the wave the game ended in.", Muted, 11, 6.0f);
    }
    AddText(*Column,
            "Click a name to hide it. Hover a line for its figure. How the figures are made is under How it works.",
            Muted, 11, 0.0f);

    const char* const Whose = View == ByAI      ? "the AI players"
                              : View == ByEnemy ? "the enemies and summons"
                                                : "the towers";
    // The chart takes over ChartLines, which the AddChartLine calls filled along with Column, so
    // add no line after the move.
    FBwChartData Chart;
    Chart.Lines = std::move(ChartLines);
    Chart.XLabel = "Wave";
    Chart.YLabel = bShare ? FString::Printf("Percent of a frame %s took on the game thread", Whose)
                          : FString::Printf("Milliseconds a frame (%s, game thread)", Whose);
    Chart.bWholeX = true;
    Chart.bLinearX = true;
    Chart.bLinearY = LagScale == 1;
    return MakeChartBeside(std::move(Chart), Column, 260.0f);
}
