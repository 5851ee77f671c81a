/*
 * Builds the bodies of the reports panel's tabs: towers, merges, signatures as bars or as curves,
 * health and notes. Apart from the health tab, each builder takes the curve table from
 * GetReportData, and the chart and list tabs combine it with the panel's current choices, such as
 * Dot, Armour and Hits, to pick rows and turn them into damage or ratios. The result is a new
 * widget tree with the figures already worked out, so a changed choice shows only once the tab is
 * built again. Rows are matched to towers and kinds by name, ignoring case.
 */
#include "MenuScreens/BwChartDrawing.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwCurveChart.h"
#include "MenuScreens/SBwMergeMatrix.h"
#include "MenuScreens/SBwReportsPanel.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Styling/CoreStyle.h"
#include "TowerNumbers/BwCurveTable.h"
#include "TowerNumbers/BwReportsCalculation.h"
#include "TowerNumbers/BwTowerCurves.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"

#include <algorithm>
#include <cmath>

namespace BwReportsPanelTabsPrivate
{
// Levels the merges tab can show, picked by position with PairLevel: 0 gives level 3, 3 gives
// level 15. A pair row at a level outside this list never reaches the matrix.
constexpr int32 PairLevels[] = {3, 6, 10, 15};
// Levels for both signature tabs, picked with SigLevel. The legend text in MakeSignatureCurves
// spells out the same five numbers, so the two have to change together.
constexpr int32 SignatureLevels[] = {3, 6, 10, 15, 25};
const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);

// Clamps the index to the list, so a choice past either end gives the nearest entry: index 7 into
// PairLevels gives 15, and -1 gives 3. The list must not be empty, because the upper bound would
// then be -1, below the lower one.
int32 Pick(const int32 Index, const std::span<const int32> Values)
{
    return Values[static_cast<size_t>(std::clamp(Index, 0, static_cast<int32>(Values.size()) - 1))];
}

// Reads one figure with the scenario and column clamped to the table's size. Measure is handed to
// Get as it comes. The callers pass Dot as the scenario, Armour as the column and Hits as the
// measure.
float Figure(const FBwCurveFigures& Figures, const int32 Scenario, const int32 Column, const int32 Measure)
{
    return Figures
        .Values[std::clamp(Scenario, 0, BwCurveScenarioCount - 1)][std::clamp(Column, 0, BwCurveColumnCount - 1)]
        .Get(Measure);
}

FString Grouped(const double Value)
{
    return FText::AsNumber(static_cast<int64>(std::floor(Value + 0.5))).ToString();
}

// The support towers' effect in words at a level.
FString SupportText(const FBwTowerSpec& Spec, const FBwLevelledTower& Tower)
{
    const FBwTowerStats& Stats = Tower.Stats;
    // The order of these tests decides the wording. Having an aura is not enough: the tower must
    // also deliver no attack of its own. Whatever is neither such an aura nor a detonator falls
    // through to the income sentence, so callers must pass support towers only, as MakeTowersTab
    // does.
    if (Spec.HasTrait(EBwTrait::Aura) && Spec.Delivery == EBwDelivery::None)
    {
        return FString::Printf("towers within %.0f fire %.0f%% faster", Stats.Range, Stats.FireRateBonus * 100.0f);
    }
    if (Spec.HasTrait(EBwTrait::Detonate))
    {
        // The raw bonus is shown with diminishing returns: full value up to 1.5, half of the part
        // from 1.5 to 3, a quarter of the part from 3 to 6, and nothing beyond. The pieces meet at
        // 1.5 and at 2.25, so there is no jump. A bonus of 4 gives 2.25 + 0.25 = 2.5, printed as
        // 250%; 6 or more stops at 300%, and a negative bonus reads as 0%.
        const float Bonus = Stats.DetonateBonus;
        const float E = std::min(Bonus, 6.0f);
        const float Shown = Bonus < 0.0f ? 0.0f
                            : E <= 1.5f  ? E
                            : E <= 3.0f  ? 1.5f + (E - 1.5f) * 0.5f
                                         : 2.25f + (E - 3.0f) * 0.25f;
        return FString::Printf("bursts a burn or poison forward and %.0f%% more", 100.0f * Shown);
    }
    // Cost over income, in waves: 900 gold at 60 a wave gives 15. The delay is printed beside it
    // but not added in. A tower with no income shows 0, which avoids dividing by zero.
    const double Payback =
        Stats.IncomePerWave > 0 ? static_cast<double>(Tower.Cost) / static_cast<double>(Stats.IncomePerWave) : 0.0;
    return FString::Printf("%s a wave after %d waves, paid back in %.0f",
                           *Grouped(static_cast<double>(Stats.IncomePerWave)), Stats.IncomeDelayWaves, Payback);
}
} // namespace BwReportsPanelTabsPrivate

// Gathers the tower names, gives each a legend row, then draws one line per visible name, either
// against level (Across is 0) or against gold spent. Below the legend come the gaps to the
// benchmark, when that view is chosen, and the support towers, which are described in words.
TSharedRef<SWidget> SBwReportsPanel::MakeTowersTab()
{
    using namespace BwReportsPanelTabsPrivate;
    const FBwCurveTable& Data = GetReportData();
    // Names holds the kinds of the power curves first, then any single tower rows not yet listed.
    // The position in this list also sets a line's colour, so a change of order recolours the
    // chart.
    TArray<FString> Names;
    const auto Known = [&Names](const FString& Name)
    {
        return std::any_of(Names.begin(), Names.end(),
                           [&Name](const FString& Each) { return Each.Equals(Name, ESearchCase::IgnoreCase); });
    };
    for (const FBwPowerCurve& Curve : Data.Power)
    {
        if (!Known(Curve.Kind))
        {
            Names.push_back(Curve.Kind);
        }
    }
    for (const FBwCurveRow& Row : Data.Rows)
    {
        if (Row.Group == BwCurveRowGroup::Single && !Known(Row.Name))
        {
            Names.push_back(Row.Name);
        }
    }
    // Looks the colour up by position in the full list, hidden names included, so hiding one line
    // leaves the colours of the others as they were. An unknown name gets the first colour.
    const auto ColourOf = [&Names](const FString& Name)
    {
        for (size_t Index = 0; Index < Names.size(); ++Index)
        {
            if (Names[Index].Equals(Name, ESearchCase::IgnoreCase))
            {
                return BwChartLineColour(static_cast<int32>(Index));
            }
        }
        return BwChartLineColour(0);
    };
    const bool bBenchmark = !Data.Benchmark.IsEmpty();
    // The views are 0 for damage, 1 for damage per 1,000 gold, 2 for times the standard and 3 for
    // times the benchmark. With no benchmark in the table, a stored choice of 3 falls back to 2.
    const int32 Shown = bBenchmark ? std::clamp(ShowChoice, 0, 3) : std::clamp(ShowChoice, 0, 2);
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    FBwChartData Chart;
    TArray<FBwChartLine> Lines;
    // Rows are added for hidden names too; only their lines are skipped further down. Without its
    // row a hidden name would drop out of the legend.
    for (const FString& Name : Names)
    {
        AddFoldRow(*Column, Name, ColourOf(Name));
    }
    // Across the levels the points come from the single tower rows. A name known only from a power
    // curve still adds a line here, but one with no points.
    if (Across == 0)
    {
        for (const FString& Name : Names)
        {
            if (IsHidden(Name))
            {
                continue;
            }
            FBwChartLine Line{Name, ColourOf(Name), {}, false, false};
            for (const FBwCurveRow& Row : Data.Rows)
            {
                if (Row.Group != BwCurveRowGroup::Single || !Row.Name.Equals(Name, ESearchCase::IgnoreCase))
                {
                    continue;
                }
                const float Value = Figure(Row.Figures, Dot, Armour, Hits);
                // For view 1, a tower of 2,000 gold dealing 50 a second gives 50 * 1000 / 2000 =
                // 25. Gold is raised to at least 1 so that a free row cannot divide by zero.
                const double Y = Shown == 0   ? Value
                                 : Shown == 1 ? Value * 1000.0 / std::max<double>(static_cast<double>(Row.Gold), 1.0)
                                 : Shown == 2 ? BwCurveTableSample(Data, Row, Dot, Armour, Hits)
                                              : BwCurveTableMeasureAt(Data, Row, Dot, Armour, Hits);
                Line.Points.push_back(FVector2D(Row.Level, Y));
            }
            Lines.push_back(std::move(Line));
        }
        Chart.XLabel = "Level";
    }
    else
    {
        // Against gold the points come from the power curves instead of the rows. A name that has
        // single rows but no power curve keeps its legend row and gets no line in this view.
        for (const FBwPowerCurve& Curve : Data.Power)
        {
            if (IsHidden(Curve.Kind))
            {
                continue;
            }
            FBwChartLine Line{Curve.Kind, ColourOf(Curve.Kind), {}, false, false};
            for (const FBwPowerPoint& Point : Curve.Points)
            {
                const float Value = Figure(Point.Figures, Dot, Armour, Hits);
                const double Y = Shown == 0   ? Value
                                 : Shown == 1 ? Value * 1000.0 / std::max(Point.Gold, 1.0)
                                 : Shown == 2 ? BwCurveTableRelativeMeasure(Data, Point, Dot, Armour, Hits)
                                              : BwCurveTableMeasure(Data, Point, Dot, Armour, Hits);
                Line.Points.push_back(FVector2D(Point.Gold, Y));
            }
            Lines.push_back(std::move(Line));
        }
        // The standard is drawn only in the two damage views. In view 2 it is what the others are
        // divided by, so the mark at one stands for it there. It is white and takes no place in
        // Names, so it uses up none of the line colours.
        if (Shown <= 1)
        {
            if (!IsHidden("Standard"))
            {
                FBwChartLine Line{"Standard", White, {}, true, false};
                for (const FBwStandardPoint& Point : Data.Standard)
                {
                    // Points of the standard below 1,000 gold are left out, while one at exactly
                    // 1,000 is kept. The power curves above have no such cut.
                    if (Point.Gold < 1000.0)
                    {
                        continue;
                    }
                    const float Value = Figure(Point.Figures, Dot, Armour, Hits);
                    Line.Points.push_back(
                        FVector2D(Point.Gold, Shown == 0 ? Value : Value * 1000.0 / std::max(Point.Gold, 1.0)));
                }
                Lines.push_back(std::move(Line));
            }
            AddFoldRow(*Column, "Standard", White);
        }
        Chart.XLabel = "Gold spent on the tower";
    }
    Chart.YLabel = Shown == 0   ? FString("Damage a second")
                   : Shown == 1 ? FString("Damage a second per 1,000 gold")
                   : Shown == 2 ? FString("Times the standard (the geometric mean of the damage kinds, same gold)")
                                : FString::Printf("Times %s's damage for the same gold", *Data.Benchmark);
    // Views 2 and 3 are ratios, where 1 means equal damage for the same gold, so that height is
    // marked. The damage views have no such height.
    Chart.bMarkOne = Shown >= 2;
    // Levels are whole numbers, gold amounts need not be.
    Chart.bWholeX = Across == 0;
    Chart.Lines = std::move(Lines);
    const FSlateColor Muted = FBwMenuStyle::MutedTextColorAttribute().Get();
    AddText(*Column, "Click a name to hide it.", Muted, 11, 0.0f);
    if (Shown == 3 && bBenchmark)
    {
        const std::span<const double> Steps = BwReportScoreSteps();
        // GapGold is a position in the list of gold steps, not an amount of gold. It is clamped
        // like the other choices, which relies on the list having at least one step.
        const double Gold = Steps[static_cast<size_t>(std::clamp(GapGold, 0, static_cast<int32>(Steps.size()) - 1))];
        AddText(*Column,
                FString::Printf("Against %s at %s gold (%s): one enemy, a bunch, a crowd", *Data.Benchmark,
                                *Grouped(Gold), *BwCurveColumnLabel(Armour)),
                AccentColour, 12, 4.0f);
        // The three ratios are measures 0, 1 and 2, in the order the heading names them: one
        // enemy, a bunch, a crowd. The list shows all three whatever Hits is set to.
        struct FGap
        {
            FString Name;
            float Ratios[3];
        };
        TArray<FGap> Gaps;
        for (const FBwPowerCurve& Curve : Data.Power)
        {
            // The benchmark against itself would say nothing, so it is left out of its own list.
            if (Curve.Kind.Equals(Data.Benchmark, ESearchCase::IgnoreCase))
            {
                continue;
            }
            // Needs a curve point at this very gold step; the tolerance only absorbs floating
            // point noise, and nothing is interpolated. A kind without such a point is missing
            // from the list rather than shown as zero.
            const auto Point =
                std::find_if(Curve.Points.begin(), Curve.Points.end(),
                             [Gold](const FBwPowerPoint& Each) { return std::fabs(Each.Gold - Gold) <= 1e-8; });
            if (Point != Curve.Points.end())
            {
                Gaps.push_back({Curve.Kind,
                                {BwCurveTableMeasure(Data, *Point, Dot, Armour, 0),
                                 BwCurveTableMeasure(Data, *Point, Dot, Armour, 1),
                                 BwCurveTableMeasure(Data, *Point, Dot, Armour, 2)}});
            }
        }
        // Weakest first, by one enemy plus a bunch; the crowd ratio has no say. Ratios of 0.8 and
        // 1.1 add up to 1.9 and come before 1.0 and 1.0, which make 2.0.
        std::sort(Gaps.begin(), Gaps.end(),
                  [](const FGap& A, const FGap& B) { return A.Ratios[0] + A.Ratios[1] < B.Ratios[0] + B.Ratios[1]; });
        for (const FGap& Gap : Gaps)
        {
            // White picks out a kind more than 5% behind on one enemy or on a bunch, even if the
            // other ratio makes up for it: 0.9 and 1.4 is still white. A weak crowd ratio alone
            // stays muted.
            const bool bUnder = Gap.Ratios[0] < 0.95f || Gap.Ratios[1] < 0.95f;
            AddText(*Column,
                    FString::Printf("%s  %s  %s  %s", *Gap.Name, *BwTimesText(Gap.Ratios[0]),
                                    *BwTimesText(Gap.Ratios[1]), *BwTimesText(Gap.Ratios[2])),
                    bUnder ? FSlateColor(White) : Muted, 11, 1.0f);
        }
        AddText(*Column,
                "A kind under 1 deals less than Blaze for the same gold; lifting it is what the Merges report's 'all "
                "lifted' shows.",
                Muted, 11, 6.0f);
    }
    // The support list comes from the rules, not from the curve table. Without rules the section
    // is simply absent.
    if (const UBwGameRules* const Current = Rules.Get())
    {
        bool bHeading = false;
        for (const UBwTowerDefinition* const Definition : Current->Towers)
        {
            if (!Definition)
            {
                continue;
            }
            const FBwTowerSpec& Spec = Definition->Spec;
            // An aura or income tower counts as support only if it delivers no attack. A detonator
            // counts whatever its delivery is, as the test below shows.
            const bool bAura = Spec.HasTrait(EBwTrait::Aura) && Spec.Delivery == EBwDelivery::None;
            const bool bIncome = Spec.HasTrait(EBwTrait::Income) && Spec.Delivery == EBwDelivery::None;
            if (!bAura && !bIncome && !Spec.HasTrait(EBwTrait::Detonate))
            {
                continue;
            }
            // The heading waits for the first support tower, so rules without one leave no empty
            // section behind.
            if (!bHeading)
            {
                AddText(*Column, "Support (not in 'even')", AccentColour, 12, 2.0f);
                bHeading = true;
            }
            // Two sample levels are enough to show the growth. Each is worked out from the
            // definition on the spot, so cost and effect follow the current rules.
            for (const int32 Level : {10, 25})
            {
                const FBwLevelledTower Tower = BwMakeLevelledTower(*Definition, Level, Current);
                AddText(*Column,
                        FString::Printf("%s %d (%s gold): %s", *Spec.DisplayName.ToString(), Level,
                                        *Grouped(static_cast<double>(Tower.Cost)), *SupportText(Spec, Tower)),
                        White, 11, 2.0f);
            }
        }
    }
    return MakeChartBeside(std::move(Chart), Column, Shown == 3 ? 250.0f : 210.0f);
}

// Fills a square matrix with one value per ordered pair of towers at the chosen level, and beside
// it lists how many merges pay off, the best and worst, and the lift of each kind. A and B merged
// is a different cell from B and A, since the lead tower matters.
TSharedRef<SWidget> SBwReportsPanel::MakeMergesTab()
{
    using namespace BwReportsPanelTabsPrivate;
    const FBwCurveTable& Data = GetReportData();
    const int32 Level = Pick(PairLevel, PairLevels);
    // The names follow the order of the rules and label both sides of the matrix. Null definitions
    // are skipped, so a position here can differ from the one in Towers. Without rules the list is
    // empty, no row finds its place, and the matrix has no cells.
    TArray<FString> Names;
    if (const UBwGameRules* const Current = Rules.Get())
    {
        for (const UBwTowerDefinition* const Definition : Current->Towers)
        {
            if (Definition)
            {
                Names.push_back(Definition->Spec.DisplayName.ToString());
            }
        }
    }
    const size_t Count = Names.size();
    // The grid is stored row by row in one array. It starts at -1, which stays in each cell that
    // no row of the table fills.
    TArray<float> Values(Count * Count, -1.0f);
    TArray<FString> Tips(Count * Count);
    const auto Find = [&Names](const FString& Name)
    {
        for (size_t Index = 0; Index < Names.size(); ++Index)
        {
            if (Names[Index].Equals(Name, ESearchCase::IgnoreCase))
            {
                return static_cast<int32>(Index);
            }
        }
        return -1;
    };
    const auto IsStandard = [&Data](const FString& Name)
    {
        return std::any_of(Data.StandardKinds.begin(), Data.StandardKinds.end(),
                           [&Name](const FString& Each) { return Each.Equals(Name, ESearchCase::IgnoreCase); });
    };
    struct FEntry
    {
        FString Name;
        float Value;
    };
    // Ranked and the three counters cover only merges whose two towers both belong to the
    // standard's kinds. Merges with a support tower still fill their cell but would distort the
    // tallies.
    TArray<FEntry> Ranked;
    int32 DamageMerges = 0;
    int32 WorthLess = 0;
    int32 StillLess = 0;
    const bool bBenchmark = !Data.Benchmark.IsEmpty();
    // Views 2 to 4 are measured against the benchmark, so without one the choice is held to 0 or
    // 1. The upper limit must also match the number of entries in Keys below.
    const int32 Shown = bBenchmark ? std::clamp(MergeShow, 0, 4) : std::clamp(MergeShow, 0, 1);
    for (const FBwCurveRow& Row : Data.Rows)
    {
        if (Row.Group != BwCurveRowGroup::Pair || Row.Level != Level)
        {
            continue;
        }
        const int32 I = Find(Row.Base);
        const int32 J = Find(Row.Merged);
        // A row naming a tower that the current rules don't have has no cell, and it is left out
        // of the counts as well.
        if (I < 0 || J < 0)
        {
            continue;
        }
        // The four candidates for the cell: over the standard, over the benchmark, over the
        // benchmark with both kinds lifted, and the gain from lifting. The last two take no Armour
        // because they are worked out for the late mix alone, so changing the armour choice leaves
        // them still.
        const float A = BwCurveTableSample(Data, Row, Dot, Armour, Hits);
        const float O = BwCurveTableMeasureAt(Data, Row, Dot, Armour, Hits);
        const float P = BwLiftedMergeVsBenchmark(Data, Row, Dot, Hits);
        const float Q = BwMergeLiftGain(Data, Row, Dot, Hits);
        const float W = Shown == 0 ? A : Shown == 1 ? Row.OverApartMix : Shown == 2 ? O : Shown == 3 ? P : Q;
        // The lead tower picks the row and the merged one the column. With 12 names, lead 2 and
        // merged 5 land in cell 2 * 12 + 5 = 29.
        const size_t Cell = static_cast<size_t>(I) * Count + static_cast<size_t>(J);
        Values[Cell] = W;
        // A negative OverApartMix means there is no figure, so the tip shows a dash for it instead
        // of a ratio.
        FString Tip = FString::Printf("%s: %s the standard, %s the two apart, %s gold", *Row.Name, *BwTimesText(A),
                                      Row.OverApartMix < 0.0f ? "-" : *BwTimesText(Row.OverApartMix),
                                      *Grouped(static_cast<double>(Row.Gold)));
        if (bBenchmark)
        {
            Tip += FString::Printf("\n%s %s as it is, %s with both lifted (x%s and x%s), %s from lifting",
                                   *Data.Benchmark, *BwTimesText(O), *BwTimesText(P), *BwAxisNumberText(Row.Lift[0]),
                                   *BwAxisNumberText(Row.Lift[1]), *BwTimesText(Q));
        }
        Tips[Cell] = std::move(Tip);
        if (IsStandard(Row.Base) && IsStandard(Row.Merged))
        {
            ++DamageMerges;
            // Counts a merge from 0 up to but not including 1. A value of 0.9 counts, 1.0 breaks
            // even and does not, and a negative one has no figure and must not pass for a bad
            // merge.
            WorthLess += Row.OverApartMix >= 0.0f && Row.OverApartMix < 1.0f ? 1 : 0;
            // Views 0 and 1 both rank by times the standard, so in view 1 the best and worst lists
            // show a different figure from the cells. The other views rank by what the cell shows.
            Ranked.push_back({Row.Name, Shown <= 1 ? A : W});
            // The same test on the lifted figure, and only for rows that have been lifted. Rows
            // without a lift are not counted here, though they remain in the total of damage
            // merges.
            StillLess += Row.bLifted && Row.LiftedOverApartMix >= 0.0f && Row.LiftedOverApartMix < 1.0f ? 1 : 0;
        }
    }
    // Highest first, which lets the best list read from the front and the worst list from the
    // back.
    std::sort(Ranked.begin(), Ranked.end(), [](const FEntry& X, const FEntry& Y) { return X.Value > Y.Value; });
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    const FSlateColor Muted = FBwMenuStyle::MutedTextColorAttribute().Get();
    // One explanation per view, picked directly by Shown, so the order here must follow the order
    // in which W is chosen above.
    constexpr const char* Keys[] = {
        "Warm is under the standard, cool above.",
        "Warm is worth less than the two towers kept apart.",
        "Warm is under the benchmark's damage for the same gold, cool above.",
        ("Every damage kind first lifted to the benchmark's damage for its gold; warm is still under the benchmark, "
         "cool above. The late mix only."),
        "What the merge gains when both kinds are lifted first: 1 is no change. The late mix only.",
    };
    AddText(*Column, FString::Printf("Lead down the side, merged in along the top. %s", Keys[Shown]), Muted, 12, 8.0f);
    if (DamageMerges > 0)
    {
        AddText(*Column,
                FString::Printf("%d of %d damage merges are worth less than the two apart.", WorthLess, DamageMerges),
                White, 13, bBenchmark ? 2.0f : 10.0f);
        if (bBenchmark)
        {
            AddText(*Column,
                    FString::Printf("%d of %d with every kind lifted to %s.", StillLess, DamageMerges, *Data.Benchmark),
                    White, 13, 10.0f);
        }
        // With fewer than ten ranked merges the two lists overlap. Seven merges put positions 0 to
        // 4 under best and 6 down to 2 under worst, so three appear in both.
        const size_t Five = std::min<size_t>(5, Ranked.size());
        AddText(*Column, "Best", AccentColour, 13, 2.0f);
        for (size_t Index = 0; Index < Five; ++Index)
        {
            AddText(*Column, FString::Printf("%s  %s", *Ranked[Index].Name, *BwTimesText(Ranked[Index].Value)), White,
                    12, 1.0f);
        }
        AddText(*Column, "Worst", AccentColour, 13, 2.0f);
        for (size_t Index = 0; Index < Five; ++Index)
        {
            const FEntry& Entry = Ranked[Ranked.size() - 1 - Index];
            AddText(*Column, FString::Printf("%s  %s", *Entry.Name, *BwTimesText(Entry.Value)), White, 12, 1.0f);
        }
    }
    if (bBenchmark && !Data.Lifts.empty())
    {
        TArray<FBwCurveLift> Lifts;
        // The table holds lifts for several levels; only those of the chosen level belong beside
        // this matrix. They are copied so that they can be sorted with the kind needing the
        // largest lift on top.
        std::copy_if(Data.Lifts.begin(), Data.Lifts.end(), std::back_inserter(Lifts),
                     [Level](const FBwCurveLift& Lift) { return Lift.Level == Level; });
        std::sort(Lifts.begin(), Lifts.end(),
                  [](const FBwCurveLift& X, const FBwCurveLift& Y) { return X.Factor > Y.Factor; });
        AddText(*Column, FString::Printf("Lift to %s, both at level %d", *Data.Benchmark, Level), AccentColour, 13,
                2.0f);
        for (const FBwCurveLift& Lift : Lifts)
        {
            AddText(*Column, FString::Printf("%s  x%s", *Lift.Kind, *BwAxisNumberText(Lift.Factor)), White, 12, 1.0f);
        }
        AddText(*Column,
                "Its hit, burns, poisons, summons, chews and novas multiplied until one enemy plus a bunch (late mix, "
                "burn and poison whole) match the benchmark's for the same gold. A kind already at or past it is left "
                "as it is.",
                Muted, 11, 6.0f);
    }
    const TSharedRef<SBwMergeMatrix> Matrix = SNew(SBwMergeMatrix);
    // Hands all three arrays over to the matrix. Find looks into Names, so it must not be called
    // after this point.
    Matrix->SetData(std::move(Names), std::move(Values), std::move(Tips));
    return SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Matrix] +
           SHorizontalBox::Slot().FillWidth(1.0f).Padding(20, 0, 0, 0)[MakeScrollBox(Column)];
}

// Turns a ratio into a share of the bar's width on a log scale, so doubling adds the same length
// anywhere. An eighth maps to 0, 1 to a third, 8 to two thirds and 64 to the full width. The
// result is held between 0.01 and 1, so the smallest ratios still leave a sliver. The floor of
// 0.001 keeps the logarithm off zero, and a ratio that is not finite gets the sliver too.
float BwSignatureBarShare(const float Ratio)
{
    const float Share = std::log(std::max(Ratio, 0.001f)) / std::log(512.0f) + 1.0f / 3.0f;
    return std::isfinite(Share) ? std::clamp(Share, 0.01f, 1.0f) : 0.01f;
}

// The mix column has to be tested first, as it has no armour value of its own. An index outside
// the five armours reads as armour 0. The wave number 30 is also written into the late mix
// paragraph of MakeNotesTab, so both need the same change.
FString BwCurveColumnLabel(const int32 Column)
{
    if (Column == BwCurveMixColumn)
    {
        return FString::Printf("Wave %d mix", 30);
    }
    constexpr float Armours[] = {0.0f, 6.0f, 12.0f, 20.0f, 30.0f};
    return FString::Printf("Armour %g", Column >= 0 && Column < 5 ? Armours[Column] : 0.0f);
}

// Sort order with the higher ratio first, under the panel's armour and hits; Table takes the place
// that Dot has in the other calls. The comparison must stay strict, because std::sort requires
// that two equal rows are not each placed before the other.
bool BwCompareTowerValues(const FBwCurveTable& Data, const int32 Table, const SBwReportsPanel& Panel,
                          const FBwCurveRow& A, const FBwCurveRow& B)
{
    return BwCurveTableSample(Data, A, Table, Panel.Armour, Panel.Hits) >
           BwCurveTableSample(Data, B, Table, Panel.Armour, Panel.Hits);
}

// Lists the signatures of one level from strongest to weakest, each with a bar, its ratio and its
// gold.
TSharedRef<SWidget> SBwReportsPanel::MakeSignaturesTab()
{
    using namespace BwReportsPanelTabsPrivate;
    const FBwCurveTable& Data = GetReportData();
    const int32 Level = Pick(SigLevel, SignatureLevels);
    // Holds pointers into the table's rows, which avoids copying them. They are good only while
    // the table stays as it is, so they must not outlive this call.
    TArray<const FBwCurveRow*> Ranked;
    for (const FBwCurveRow& Row : Data.Rows)
    {
        if (Row.Group == BwCurveRowGroup::Signature && Row.Level == Level)
        {
            Ranked.push_back(&Row);
        }
    }
    std::sort(Ranked.begin(), Ranked.end(),
              [this, &Data](const FBwCurveRow* const A, const FBwCurveRow* const B)
              { return BwCompareTowerValues(Data, Dot, *this, *A, *B); });
    // Pairs each row with its ratio once the order is settled, so that bar length, bar colour and
    // printed text all use the same number.
    TArray<std::pair<const FBwCurveRow*, float>> Signatures;
    for (const FBwCurveRow* const Row : Ranked)
    {
        Signatures.push_back({Row, BwCurveTableSample(Data, *Row, Dot, Armour, Hits)});
    }
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    AddText(*Column,
            "Each signature with its parts at the same level, against the standard at the gold it cost. Bars run from "
            "an eighth to sixty-four times.",
            FBwMenuStyle::MutedTextColorAttribute().Get(), 12, 8.0f);
    for (const auto& [Row, Ratio] : Signatures)
    {
        // A row whose web has not been played yet says so next to its gold, since its ratio then
        // covers the card alone.
        const FString Gold =
            Grouped(static_cast<double>(Row->Gold)) + (Row->bWeb ? " gold" : " gold, web not played yet");
        // Fixed widths for name, bar and ratio keep the columns aligned from row to row. The bar
        // is an inner box inside a 520 wide one: a ratio of 1 fills about 173 of it, and 64 or
        // more fills it all.
        Column->AddSlot().AutoHeight().Padding(
            0, 0, 0,
            3)[SNew(SHorizontalBox) +
               SHorizontalBox::Slot().AutoWidth().VAlign(
                   VAlign_Center)[SNew(SBox).WidthOverride(230.0f)[SNew(STextBlock)
                                                                       .Text(FText::FromString(Row->Name))
                                                                       .Font(FBwMenuStyle::FontAttribute(13.0f, false))
                                                                       .ColorAndOpacity(White)]] +
               SHorizontalBox::Slot().AutoWidth().VAlign(
                   VAlign_Center)[SNew(SBox).WidthOverride(520.0f).HeightOverride(12.0f).HAlign(
                   HAlign_Left)[SNew(SBox).WidthOverride(520.0f * BwSignatureBarShare(Ratio))
                                    [SNew(SBorder)
                                         .BorderImage(&FCoreStyle::Get().GetWhiteBrush())
                                         .BorderBackgroundColor(BwRatioColour(Ratio))]]] +
               SHorizontalBox::Slot()
                   .AutoWidth()
                   .VAlign(VAlign_Center)
                   .Padding(12, 0, 0,
                            0)[SNew(SBox).WidthOverride(90.0f)[SNew(STextBlock)
                                                                   .Text(FText::FromString(BwTimesText(Ratio)))
                                                                   .Font(FBwMenuStyle::FontAttribute(13.0f, true))
                                                                   .ColorAndOpacity(White)]] +
               SHorizontalBox::Slot().AutoWidth().VAlign(
                   VAlign_Center)[SNew(STextBlock)
                                      .Text(FText::FromString(Gold))
                                      .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                      .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())]];
    }
    return MakeScrollBox(Column);
}

// Draws each signature as a line over gold, one point per level. SigLevel does not limit the
// points; it only sets the level by which the signatures are ranked and trimmed.
TSharedRef<SWidget> SBwReportsPanel::MakeSignatureCurves()
{
    using namespace BwReportsPanelTabsPrivate;
    const FBwCurveTable& Data = GetReportData();
    const int32 Level = Pick(SigLevel, SignatureLevels);
    struct FGroup
    {
        FString Name;
        // The ratio at the chosen level. It stays 0 when the signature has no row there, which
        // sorts it behind those with a positive ratio.
        float Rank = 0.0f;
        TArray<const FBwCurveRow*> Rows;
    };
    TArray<FGroup> Groups;
    for (const FBwCurveRow& Row : Data.Rows)
    {
        if (Row.Group != BwCurveRowGroup::Signature)
        {
            continue;
        }
        auto Found =
            std::find_if(Groups.begin(), Groups.end(),
                         [&Row](const FGroup& Group) { return Group.Name.Equals(Row.Name, ESearchCase::IgnoreCase); });
        if (Found == Groups.end())
        {
            Groups.push_back({Row.Name, 0.0f, {}});
            // Adding a group can move the whole array, so the iterator is taken afresh from the
            // end instead of keeping the old one.
            Found = Groups.end() - 1;
        }
        Found->Rows.push_back(&Row);
        if (Row.Level == Level)
        {
            Found->Rank = BwCurveTableSample(Data, Row, Dot, Armour, Hits);
        }
    }
    std::sort(Groups.begin(), Groups.end(), [](const FGroup& A, const FGroup& B) { return A.Rank > B.Rank; });
    constexpr size_t Shown = 8;
    // SigGroup 0 keeps the eight strongest, 1 the eight weakest, and other values keep them all.
    // Out of 20 groups that is places 1 to 8 or 13 to 20. The size test matters: with fewer than
    // eight, resize would add empty groups and the erase would reach before the start of the
    // array.
    if (SigGroup == 0 && Groups.size() > Shown)
    {
        Groups.resize(Shown);
    }
    else if (SigGroup == 1 && Groups.size() > Shown)
    {
        Groups.erase(Groups.begin(), Groups.end() - Shown);
    }
    const TSharedRef<SVerticalBox> Legend = SNew(SVerticalBox);
    TArray<FBwChartLine> Lines;
    // Colours go by place after sorting and trimming, so unlike in the towers tab a signature can
    // change colour when the level or another choice changes its rank.
    for (size_t Index = 0; Index < Groups.size(); ++Index)
    {
        TArray<FVector2D> Points;
        // Points keep the order of the table's rows; nothing here sorts them by gold.
        for (const FBwCurveRow* const Row : Groups[Index].Rows)
        {
            Points.push_back(
                FVector2D(static_cast<double>(Row->Gold), BwCurveTableSample(Data, *Row, Dot, Armour, Hits)));
        }
        AddChartLine(*Legend, Lines, Groups[Index].Name, BwChartLineColour(static_cast<int32>(Index)), Points, false,
                     false);
    }
    AddText(*Legend,
            "Click a name to hide it. A line is the signature's levels 3, 6, 10, 15 and 25 with its web played.",
            FBwMenuStyle::MutedTextColorAttribute().Get(), 11, 0.0f);
    FBwChartData Chart;
    Chart.Lines = std::move(Lines);
    Chart.XLabel = "Gold spent on the tower";
    Chart.YLabel = "Times the standard (the geometric mean of the damage kinds, same gold)";
    Chart.bMarkOne = true;
    return MakeChartBeside(std::move(Chart), Legend, 230.0f);
}

// Passes the panel to the health tab's maker when there is one and returns its widget as the whole
// tab; otherwise a single line of text takes its place.
TSharedRef<SWidget> SBwReportsPanel::MakeHealthTab()
{
    if (const FBwHealthTabMaker Maker = BwReportsHealthTabMaker())
    {
        return Maker(*this);
    }
    // The health curve is the balance reports' own; a build without them has no curve to show.
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    AddText(*Column, "The health curve is worked out by the balance reports, which this build leaves out.",
            FBwMenuStyle::MutedTextColorAttribute().Get(), 13, 4.0f);
    return MakeScrollBox(Column);
}

// Explains in prose how the figures of the other tabs come about. Only the number of kinds in the
// mix and the names of the standard's kinds are read from the table. All else is fixed text, so a
// change to the calculations or to the settings it quotes has to be carried over here by hand.
TSharedRef<SWidget> SBwReportsPanel::MakeNotesTab()
{
    const FBwCurveTable& Data = GetReportData();
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    // Declared locally because this method does not bring in the private namespace that holds the
    // shared one.
    const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
    // Both helpers capture Column by reference and add to it at once, so the order of the calls is
    // the order on the page. The last number given to Paragraph is the space below it, larger
    // where a section ends.
    const auto Heading = [&](const char* const Text) { AddText(*Column, Text, AccentColour, 15, 4.0f); };
    const auto Paragraph = [&](const FString& Text, const float Below) { AddText(*Column, Text, White, 13, Below); };
    Heading("What the numbers are");
    Paragraph("Damage a second as a tower's card says it, worked out from the rules in this menu with the card's own "
              "arithmetic. One enemy; a bunch of five; a crowd big enough for every hit to land; one enemy before a "
              "ramp. A pierce, sunder and crit are in it; burn, poison and strain ignore armour.",
              8.0f);
    Paragraph(
        FString::Printf("The late mix rolls the armour in: the enemies of wave %d, each at its own armour, as the "
                        "time the wave's health takes to kill. %d kinds in it.",
                        30, static_cast<int32>(Data.Mix.size())),
        8.0f);
    Paragraph("The standard is the geometric mean of the damage kinds (" + FString::Join(Data.StandardKinds, ", ") +
                  ") with the same gold in each. 'x standard' is a tower or merge over it, at the gold it cost.",
              14.0f);
    Heading("Burn, poison and bleed");
    Paragraph(
        "A card counts every stack for its whole duration. Half: each stack deals half its duration's damage (the "
        "enemy dies or leaves). Detonated: a quarter of the duration runs, then a Detonator pays the rest at its "
        "burst; a tower with none is judged as if a full-tier Detonator at the default burst did it. Hits, crits, "
        "novas, summons and chews are the same in all three.",
        14.0f);
    Heading("Signatures");
    Paragraph("A signature's cascade web is played in a simulation, at armour 0 and 20, and shared out between them. "
              "Until it is played the row is the card without its web.",
              8.0f);
    Paragraph("The web is played against enemies that stand still and are put back when they die or are eaten. A web "
              "that adds nothing is a zero (the balance report GourmandWeb shows six Gourmand ones do).",
              14.0f);
    Heading("Lifting to Blaze");
    Paragraph(
        "Towers, Show 'x Blaze': a kind's damage over Blaze's for the same gold, with each kind's gap at one gold "
        "listed at the side. Merges, 'all lifted': both kinds first have their damage (hit, burns, poisons, "
        "summons, chews, novas) multiplied until one enemy plus a bunch in the late mix match Blaze's for the "
        "gold, then merged; a kind already at or past Blaze is left as it is. The lift is found on the kind "
        "alone and merged as the game merges, so a merge of two kinds sharing a primary (priced by gold, not by "
        "stats) does not move. Nothing in the rules changes.",
        14.0f);
    Heading("Health curve");
    Paragraph("The game's own waves (expected over four seeds, with the difficulty's counts and health, a segmented "
              "enemy's body and a splitter's pieces) against what the team's gold buys at the standard, a minute's "
              "kill over the damage a second. Skill points multiply the buy side by what the skill tree does to the "
              "standard's towers, spread evenly as a test board's are. The level is calibrated, not the game's: it "
              "leaves out Beacons, webs, crowds, the support towers and a wave lasting longer than a minute. Medium at "
              "25 points is taken to give out at the wave you pick, or at the line the coach's ladder fits. Start "
              "health and extra growth are the coach's switches (-BwHealthStart, -BwHealthExtraGrowth).",
              8.0f);
    Heading("Lives and damage");
    Paragraph("Who takes the lives is a ranking of what it takes to stop each kind, until games have been played: node "
              "Tools/damage_shares.js <logs> --write Saved/Curves/results.json adds the kinds that really got through "
              "and the lives lost by wave, and who really did the damage beside the card's share at equal gold. What "
              "is approximate: range, positioning and uptime, a wave longer than a minute, bosses, crowds, and the "
              "support towers (a Beacon's aura, a Detonator's burst, a Bank's income are listed beside the towers but "
              "are not in 'even').",
              8.0f);
    Heading("Lag");
    Paragraph("The last game you hosted, from its balance log (Saved/BalanceLogs): for each wave, how long the game "
              "thread spent on each tower, divided by the frames drawn in that wave. Attack steps: the tower's own "
              "step in the simulation, which includes the shots, effects and numbers its attacks make in the game. "
              "Summons: its summons' steps, timed on one step in four and counted four times over. Cascade webs: the "
              "signature webs it set off, played out and drawn; a web is the cost of the tower whose web it is, "
              "wherever it was set off from. Each is the time of that part alone, so no second is counted twice. Each "
              "AI is the time its think took; enemy types are each kind's step in the simulation, its actor synced to "
              "it and its body animated (one pass in eight), and the summons are one line among them. A type is the "
              "look its towers wear, as the wave lines' tower times name them; a merged tower is under its first "
              "tower's look.",
              8.0f);
    Paragraph(
        "The dashed Frame line is the average real time a frame took. It also holds what no tower owns and the "
        "report cannot split by tower: enemies, the HUD, drawing shared by every shot, the AI players and waiting "
        "for the graphics card. 'All towers' is the sum of the lines. A frame at higher game speeds holds many "
        "simulation steps, so the figures grow with the speed slider; a Shipping build times nothing.",
        14.0f);
    Heading("Rebuild");
    Paragraph("Rebuild works it all out again from the rules in this menu. Save file writes it as JSON "
              "(Saved/Curves/tower_curves_game.json) for the coach.",
              4.0f);
    return MakeScrollBox(Column);
}
