/*
 * Draws a line chart with linear or logarithmic axes, grid lines, solid or dashed lines and a
 * readout for the data point nearest the mouse. PlaceLayout turns Data into widget coordinates and
 * keeps them in Layout; OnPaint calls it when the size has changed and otherwise draws from what
 * is stored. The mouse handlers only set or clear Hover, which OnPaint compares with the placed
 * points. Layout.Lines and Data.Lines are read with the same index, so they must stay matched.
 */
#include "MenuScreens/SBwCurveChart.h"

#include "Events/InputEvents.h"
#include "Layout/Geometry.h"
#include "MenuScreens/BwChartDrawing.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Rendering/DrawElements.h"
#include "TextLayout/SlateFontMeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwCurveChartPrivate
{
const FLinearColor PlotColour(1.0f, 1.0f, 1.0f, 0.035f);
const FLinearColor GridColour(1.0f, 1.0f, 1.0f, 0.08f);
const FLinearColor OneColour(1.0f, 1.0f, 1.0f, 0.55f);
const FLinearColor ReadoutColour(0.04f, 0.04f, 0.06f, 0.94f);

// A logarithmic axis has no place for zero, so it takes only values above it; a linear axis takes
// zero as well. With a linear X the point (0, 5) is kept, with a logarithmic X it is dropped. NaN
// fails the comparisons and infinity the finite test.
bool IsUsable(const FVector2D& Point, const FBwChartData& Data)
{
    const bool bX = Data.bLinearX ? Point.X >= 0.0 : Point.X > 0.0;
    const bool bY = Data.bLinearY ? Point.Y >= 0.0 : Point.Y > 0.0;
    return bX && bY && std::isfinite(Point.X) && std::isfinite(Point.Y);
}

// Starts inside out, so the first value taken in sets both ends. Until then it is no usable range,
// which is why PlaceLayout returns early when no point was usable.
struct FRange
{
    double Min = std::numeric_limits<double>::max();
    double Max = std::numeric_limits<double>::lowest();
};

// Widens a range by 4% of its logarithmic length at both ends: 1 to 100 becomes about 0.83 to 120.
// Both ends must be above zero. A range of practically one value is spread first, 10 to 10
// becoming 6.67 to 15, as otherwise Share would divide by zero.
void PadLog(FRange& Range)
{
    if (!(Range.Max > Range.Min * 1.0001))
    {
        Range.Min *= 2.0 / 3.0;
        Range.Max *= 1.5;
    }
    const double Q = Range.Max / Range.Min;
    Range.Min *= std::pow(Q, -0.04);
    Range.Max *= std::pow(Q, 0.04);
}

// One axis's mapping from data values to widget units.
struct FAxis
{
    // The floor of 1e-9 keeps the logarithm finite for a value of zero or less.
    double Coordinate(const double Value) const { return bLinear ? Value : std::log(std::max(Value, 1e-9)); }
    // Gives 0 at Range.Min and 1 at Range.Max. On a logarithmic axis from 1 to 100 the value 10
    // gives 0.5. The two ends must differ, which the widening in PlaceLayout sees to.
    double Share(const double Value) const
    {
        const double Low = bLinear ? Range.Min : std::log(Range.Min);
        const double High = bLinear ? Range.Max : std::log(Range.Max);
        return (Coordinate(Value) - Low) / (High - Low);
    }

    FRange Range;
    bool bLinear = false;
};

// A dashed polyline's dashes, two ends each: 9 drawn and 6 left out of every 15 units, the cycle carried across
// the corners.
void PlaceDashes(const TArray<FVector2D>& Points, TArray<FVector2D>& OutDashes)
{
    constexpr double Cycle = 15.0;
    constexpr double Drawn = 9.0;
    double Phase = 0.0;
    for (size_t Index = 1; Index < Points.size(); ++Index)
    {
        const FVector2D A = Points[Index - 1];
        const FVector2D B = Points[Index];
        const double Length = FVector2D::Distance(A, B);
        if (Length <= 0.0)
        {
            continue;
        }
        double Along = 0.0;
        while (Along < Length)
        {
            const double InCycle = std::fmod(Phase + Along, Cycle);
            // Left is the distance to the end of the current dash or gap. A first segment of 10
            // gets a dash from 0 to 9 and leaves Phase at 10; on a next one of 20 the gap goes on
            // to 5, a dash runs from 5 to 14 and a gap fills the rest. A dash that meets a corner
            // is cut there and continues on the next segment as a new pair.
            const double Left = (InCycle < Drawn ? Drawn : Cycle) - InCycle;
            const double End = std::min(Length, Along + Left);
            if (InCycle < Drawn)
            {
                OutDashes.push_back(A + (B - A) * (Along / Length));
                OutDashes.push_back(A + (B - A) * (End / Length));
            }
            Along = End;
        }
        Phase = std::fmod(Phase + Length, Cycle);
    }
}

} // namespace BwCurveChartPrivate

// Rounds Count / 9 up, so at most nine ticks get a number: 9 ticks give 1, 10 give 2 and 20 give
// 3, which labels seven. It is 1 for an empty axis too, so it can serve as a divisor.
int32 BwChartLabelStride(const int32 Count)
{
    return Count > 9 ? (Count + 8) / 9 : 1;
}

FReply SBwCurveChart::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    Hover = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
    // Unhandled lets the move go on to the parent widgets; the chart only notes the position.
    return FReply::Unhandled();
}

void SBwCurveChart::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    Hover.reset();
    SLeafWidget::OnMouseLeave(MouseEvent);
}

void SBwCurveChart::PlaceLayout(const FVector2D& Size) const
{
    using namespace BwCurveChartPrivate;
    // Ticks, dashes and lines are appended below, so the old ones have to go first. Size is stored
    // before the early return, so that an empty chart isn't placed again at each paint.
    Layout = FLayout();
    Layout.Size = Size;
    // What is taken off leaves room for the numbers and labels around the plot. The floor of 10
    // keeps the plot's size positive in a tiny widget: a width of 80 would otherwise give -4.
    const double PlotWidth = std::max(Size.X - 84.0, 10.0);
    const double PlotHeight = std::max(Size.Y - 62.0, 10.0);
    Layout.PlotSize = FVector2D(PlotWidth, PlotHeight);

    FAxis X{{}, Data.bLinearX};
    FAxis Y{{}, Data.bLinearY};
    for (const FBwChartLine& Line : Data.Lines)
    {
        for (const FVector2D& Point : Line.Points)
        {
            if (!IsUsable(Point, Data))
            {
                continue;
            }
            Layout.bAny = true;
            X.Range = {std::min(X.Range.Min, Point.X), std::max(X.Range.Max, Point.X)};
            Y.Range = {std::min(Y.Range.Min, Point.Y), std::max(Y.Range.Max, Point.Y)};
        }
    }
    if (!Layout.bAny)
    {
        return;
    }
    // The line at 1 belongs to a logarithmic Y axis only. The range is stretched to take it in, so
    // data from 2 to 8 gives an axis from 1 to 8 before padding.
    const bool bMarkOne = Data.bMarkOne && !Data.bLinearY;
    if (bMarkOne)
    {
        Y.Range = {std::min(Y.Range.Min, 1.0), std::max(Y.Range.Max, 1.0)};
    }
    if (Data.bLinearX)
    {
        // A single X value would leave a range of zero length and a division by zero in Share. 5
        // to 5 becomes 4 to 6, and the 3% padding then makes it 3.94 to 6.06.
        if (X.Range.Max - X.Range.Min < 0.0001)
        {
            X.Range = {X.Range.Min - 1.0, X.Range.Max + 1.0};
        }
        const double Pad = (X.Range.Max - X.Range.Min) * 0.03;
        X.Range = {X.Range.Min - Pad, X.Range.Max + Pad};
    }
    else
    {
        PadLog(X.Range);
    }
    if (Data.bLinearY)
    {
        // A linear Y axis starts at 0 whatever the smallest value is, with 6% of headroom. The
        // floor of 0.001 keeps the range open when all values are 0.
        Y.Range = {0.0, std::max(Y.Range.Max * 1.06, 0.001)};
    }
    else
    {
        PadLog(Y.Range);
    }
    // Share grows upwards but widget Y grows downwards, hence the 1.0 minus.
    const auto Map = [&](const FVector2D& Point)
    { return FVector2D(PlotLeft + X.Share(Point.X) * PlotWidth, PlotTop + (1.0 - Y.Share(Point.Y)) * PlotHeight); };

    // OnPaint draws the numbers with the same size and weight; change both together, or the
    // measured label sizes no longer fit.
    const FSlateFontInfo TickFont = FBwMenuStyle::Get().Font(11.0f, false);
    // A tick's number placed so that the point of its box given by the alignments lies at Point.
    const auto AddTick = [&](const FVector2D& From, const FVector2D& To, const bool bLabel, const double Value,
                             const FVector2D& Point, const double AlignX, const double AlignY)
    {
        FTick Tick{From, To, FString(), FVector2D::ZeroVector, FVector2D::ZeroVector};
        if (bLabel)
        {
            Tick.Label = BwAxisNumberText(Value);
            Tick.LabelSize = FSlateFontMeasure::Measure(Tick.Label, TickFont);
            // Alignments of 1.0 and 0.5 put the middle of the label's right edge at Point: a 20 by
            // 12 label at (60, 100) starts at (40, 94).
            Tick.LabelAt = FVector2D(Point.X - AlignX * Tick.LabelSize.X, Point.Y - AlignY * Tick.LabelSize.Y);
        }
        Layout.Ticks.push_back(std::move(Tick));
    };
    const TArray<double> YTicks =
        Data.bLinearY ? BwNiceAxisTicks(Y.Range.Min, Y.Range.Max, 6, false) : BwLogAxisTicks(Y.Range.Min, Y.Range.Max);
    const int32 YStride = BwChartLabelStride(static_cast<int32>(YTicks.size()));
    for (size_t Index = 0; Index < YTicks.size(); ++Index)
    {
        const double At = PlotTop + (1.0 - Y.Share(YTicks[Index])) * PlotHeight;
        AddTick(FVector2D(PlotLeft, At), FVector2D(PlotLeft + PlotWidth, At), static_cast<int32>(Index) % YStride == 0,
                YTicks[Index], FVector2D(60.0, At), 1.0, 0.5);
    }
    const TArray<double> XTicks = Data.bLinearX ? BwNiceAxisTicks(X.Range.Min, X.Range.Max, 10, Data.bWholeX)
                                                : BwLogAxisTicks(X.Range.Min, X.Range.Max);
    const int32 XStride = BwChartLabelStride(static_cast<int32>(XTicks.size()));
    for (size_t Index = 0; Index < XTicks.size(); ++Index)
    {
        const double At = PlotLeft + X.Share(XTicks[Index]) * PlotWidth;
        AddTick(FVector2D(At, PlotTop), FVector2D(At, PlotTop + PlotHeight), static_cast<int32>(Index) % XStride == 0,
                XTicks[Index], FVector2D(At, PlotTop + PlotHeight + 4.0), 0.5, 0.0);
    }
    if (bMarkOne)
    {
        const double At = PlotTop + (1.0 - Y.Share(1.0)) * PlotHeight;
        // Pairs of ends again, 6 units drawn and 6 left out, with the last dash cut at the plot's
        // right edge.
        for (double Dash = PlotLeft; Dash < PlotLeft + PlotWidth; Dash += 12.0)
        {
            Layout.OneDashes.push_back(FVector2D(Dash, At));
            Layout.OneDashes.push_back(FVector2D(std::min(Dash + 6.0, PlotLeft + PlotWidth), At));
        }
    }
    // A line without usable points still gets an entry, which keeps the indexes the same as in
    // Data.Lines.
    Layout.Lines.resize(Data.Lines.size());
    for (size_t Index = 0; Index < Data.Lines.size(); ++Index)
    {
        FPlacedLine& Placed = Layout.Lines[Index];
        for (const FVector2D& Point : Data.Lines[Index].Points)
        {
            // Mapped and Values grow together, so one index gives a point's place and its original
            // numbers. A dropped point leaves no gap: the line joins its neighbours directly.
            if (IsUsable(Point, Data))
            {
                const FVector2D At = Map(Point);
                Placed.Mapped.push_back(FVector2D(static_cast<float>(At.X), static_cast<float>(At.Y)));
                Placed.Values.push_back(Point);
            }
        }
        if (Data.Lines[Index].bDashed && Placed.Mapped.size() >= 2)
        {
            PlaceDashes(Placed.Mapped, Placed.Dashes);
        }
    }
}

int32 SBwCurveChart::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                             FSlateWindowElementList& OutDrawElements, const int32 LayerId, const FWidgetStyle&,
                             bool) const
{
    using namespace BwCurveChartPrivate;
    const FBwMenuStyle& Style = FBwMenuStyle::Get();
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    // Placing measures text and maps every point, so it is done per size, not per paint. New Data
    // at an unchanged size doesn't trigger it here; Layout must then be reset or placed again.
    if (Size != Layout.Size)
    {
        PlaceLayout(Size);
    }
    const double PlotWidth = Layout.PlotSize.X;
    const double PlotHeight = Layout.PlotSize.Y;
    // Layers decide what covers what: plot background, grid, the line at 1, data lines, numbers
    // and labels, then the readout's marker, box and text on top.
    BwChartDrawBox(OutDrawElements, LayerId, AllottedGeometry, FVector2D(PlotLeft, PlotTop),
                   FVector2D(PlotWidth, PlotHeight), PlotColour);
    if (!Layout.bAny)
    {
        BwChartDrawText(OutDrawElements, LayerId + 1, AllottedGeometry, "Nothing to draw yet.",
                        Style.Font(14.0f, false), FVector2D(PlotLeft + PlotWidth / 2.0, PlotTop + PlotHeight / 2.0),
                        Style.MutedText, 0.5f, 0.5f);
        return LayerId + 2;
    }

    const FSlateFontInfo TickFont = Style.Font(11.0f, false);
    for (const FTick& Tick : Layout.Ticks)
    {
        BwChartDrawLine(OutDrawElements, LayerId + 1, AllottedGeometry, Tick.From, Tick.To, GridColour, 1.0f);
        if (!Tick.Label.IsEmpty())
        {
            FSlateDrawElement::MakeText(OutDrawElements, LayerId + 4,
                                        AllottedGeometry.ToPaintGeometry(Tick.LabelAt, Tick.LabelSize), Tick.Label,
                                        TickFont, ESlateDrawEffect::None, Style.MutedText);
        }
    }
    const FSlateFontInfo LabelFont = Style.Font(12.0f, false);
    BwChartDrawText(OutDrawElements, LayerId + 4, AllottedGeometry, Data.XLabel, LabelFont,
                    FVector2D(PlotLeft + PlotWidth / 2.0, Size.Y - 4.0), Style.MutedText, 0.5f, 1.0f);
    BwChartDrawText(OutDrawElements, LayerId + 4, AllottedGeometry, Data.YLabel, LabelFont, FVector2D(70.0, 2.0),
                    Style.MutedText, 0.0f, 0.0f);
    for (size_t Dash = 0; Dash + 1 < Layout.OneDashes.size(); Dash += 2)
    {
        BwChartDrawLine(OutDrawElements, LayerId + 2, AllottedGeometry, Layout.OneDashes[Dash],
                        Layout.OneDashes[Dash + 1], OneColour, 1.5f);
    }

    const FBwChartLine* Nearest = nullptr;
    FVector2D NearestPoint;
    FVector2D NearestAt;
    // Distances are compared squared, so the start value is the squared reach and a point at or
    // beyond HoverReach is never picked. On a tie the earlier point stays.
    double NearestDistance = HoverReach * HoverReach;
    for (size_t Index = 0; Index < Data.Lines.size(); ++Index)
    {
        const FBwChartLine& Line = Data.Lines[Index];
        const FPlacedLine& Placed = Layout.Lines[Index];
        if (Hover)
        {
            for (size_t Point = 0; Point < Placed.Mapped.size(); ++Point)
            {
                const double Distance = FVector2D::DistSquared(Placed.Mapped[Point], *Hover);
                if (Distance < NearestDistance)
                {
                    NearestDistance = Distance;
                    Nearest = &Line;
                    NearestPoint = Placed.Values[Point];
                    NearestAt = Placed.Mapped[Point];
                }
            }
        }
        // Comes after the hover test, so a line with a single usable point isn't drawn but can
        // still show its readout.
        if (Placed.Mapped.size() < 2)
        {
            continue;
        }
        if (Line.bDashed)
        {
            for (size_t Dash = 0; Dash + 1 < Placed.Dashes.size(); Dash += 2)
            {
                BwChartDrawLine(OutDrawElements, LayerId + 3, AllottedGeometry, Placed.Dashes[Dash],
                                Placed.Dashes[Dash + 1], Line.Colour, Line.bThick ? 3.0f : 2.0f);
            }
        }
        else
        {
            FSlateDrawElement::MakeLines(OutDrawElements, LayerId + 3, AllottedGeometry.ToPaintGeometry(),
                                         Placed.Mapped, ESlateDrawEffect::None, Line.Colour, true,
                                         Line.bThick ? 4.0f : 2.5f);
        }
    }
    if (Nearest)
    {
        const FString Text = FString::Printf("%s: %s at %s", *Nearest->Name, *BwAxisNumberText(NearestPoint.Y),
                                             *BwAxisNumberText(NearestPoint.X));
        const FSlateFontInfo Font = Style.Font(12.0f, true);
        const FVector2D TextSize = FSlateFontMeasure::Measure(Text, Font);
        BwChartDrawBox(OutDrawElements, LayerId + 5, AllottedGeometry, NearestAt - FVector2D(5.0, 5.0),
                       FVector2D(10.0, 10.0), Nearest->Colour);
        // The text plus 8 units at the sides and 5 above and below, matching the offset at which
        // the text is drawn.
        const FVector2D Box(TextSize.X + 16.0, TextSize.Y + 10.0);
        // The readout sits to the upper right of the point and is pushed back in at the right and
        // top edges. In a chart 400 wide, a box of 120 by 25 for a point at (350, 20) goes to X
        // 278 instead of 362 and Y 2 instead of -13.
        const FVector2D Corner(std::min(Size.X - Box.X - 2.0, NearestAt.X + 12.0),
                               std::max(NearestAt.Y - Box.Y - 8.0, 2.0));
        BwChartDrawBox(OutDrawElements, LayerId + 6, AllottedGeometry, Corner, Box, ReadoutColour);
        BwChartDrawText(OutDrawElements, LayerId + 7, AllottedGeometry, Text, Font, Corner + FVector2D(8.0, 5.0),
                        Nearest->Colour, 0.0f, 0.0f);
    }
    // One above the highest layer used, the readout text on LayerId + 7; raise it when adding a
    // layer.
    return LayerId + 8;
}
