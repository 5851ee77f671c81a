/*
 * Draws an N x N matrix of ratio cells and finds the one under the pointer. The mouse handlers
 * only record where the pointer is and whether it is over the widget; OnPaint turns that into a
 * cell with CellAt, so the highlight and the tip need no state of their own. CellAt and OnPaint
 * share CellLeft, CellTop, Pitch and RowPitch, which keeps the hit areas on the drawn boxes.
 * Values and Tips lie row by row, at Row x N + Column, and nothing is drawn unless there are
 * exactly N x N values.
 */
#include "MenuScreens/SBwMergeMatrix.h"

#include "Events/InputEvents.h"
#include "Layout/Geometry.h"
#include "MenuScreens/BwChartDrawing.h"
#include "MenuScreens/BwMenuStyle.h"
#include "TextLayout/SlateFontMeasure.h"

#include <algorithm>
#include <cmath>

void SBwMergeMatrix::SetData(TArray<FString> InNames, TArray<float> InValues, TArray<FString> InTips)
{
    Names = std::move(InNames);
    Values = std::move(InValues);
    Tips = std::move(InTips);
}

FReply SBwMergeMatrix::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    Pointer = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
    bHovered = true;
    return FReply::Unhandled();
}

void SBwMergeMatrix::OnMouseLeave(const FPointerEvent& MouseEvent)
{
    bHovered = false;
    SLeafWidget::OnMouseLeave(MouseEvent);
}

bool SBwMergeMatrix::CellAt(const FVector2D& Point, const int32 Count, int32& OutRow, int32& OutColumn)
{
    // The origin lies one unit before the first box, so the 2-unit gap between boxes 62 wide is
    // split between its neighbours. X = 160 gives (160 - 96) / 64 = 1, the column whose box starts
    // at 161. Floor, not a cast, makes a point just left of the cells -1 instead of 0.
    const double Column = std::floor((Point.X - (CellLeft - 1.0)) / Pitch);
    const double Row = std::floor((Point.Y - (CellTop - 1.0)) / RowPitch);
    // Compared as doubles before any cast, so a point far outside can't overflow an int32.
    const bool bInside = Column >= 0.0 && Row >= 0.0 && Column < Count && Row < Count;
    OutRow = bInside ? static_cast<int32>(Row) : -1;
    OutColumn = bInside ? static_cast<int32>(Column) : -1;
    return bInside;
}

FVector2D SBwMergeMatrix::ComputeDesiredSize(float) const
{
    // 64 and 30 repeat Pitch and RowPitch and must change with them; the rest is room for the
    // names. Five names give 420 x 180, and the last box ends at 415 x 175.
    const float Count = static_cast<float>(Names.size());
    return FVector2D(64.0f * Count + 100.0f, 30.0f * Count + 30.0f);
}

int32 SBwMergeMatrix::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                              FSlateWindowElementList& OutDrawElements, const int32 LayerId, const FWidgetStyle&,
                              bool) const
{
    const size_t Count = Names.size();
    if (Count == 0 || Values.size() != Count * Count)
    {
        return LayerId;
    }
    const FBwMenuStyle& Style = FBwMenuStyle::Get();
    const FSlateFontInfo NameFont = Style.Font(11.0f, true);
    const FSlateFontInfo CellFont = Style.Font(11.0f, false);
    for (size_t Index = 0; Index < Count; ++Index)
    {
        // 128 is CellLeft + 31 and 41 below is CellTop + 14, the middle of a 62 x 28 box, so the
        // names line up with their column and row.
        BwChartDrawText(OutDrawElements, LayerId + 2, AllottedGeometry, Names[Index], NameFont,
                        FVector2D(128.0 + Pitch * Index, 13.0), Style.MutedText, 0.5f, 0.5f);
        BwChartDrawText(OutDrawElements, LayerId + 2, AllottedGeometry, Names[Index], NameFont,
                        FVector2D(88.0, 41.0 + RowPitch * Index), Style.MutedText, 1.0f, 0.5f);
    }
    int32 HoveredRow = -1;
    int32 HoveredColumn = -1;
    if (bHovered)
    {
        CellAt(Pointer, static_cast<int32>(Count), HoveredRow, HoveredColumn);
    }
    for (size_t Row = 0; Row < Count; ++Row)
    {
        for (size_t Column = 0; Column < Count; ++Column)
        {
            const FVector2D Cell(CellLeft + Pitch * Column, CellTop + RowPitch * Row);
            if (Row == Column)
            {
                BwChartDrawBox(OutDrawElements, LayerId, AllottedGeometry, Cell, FVector2D(62.0, 28.0),
                               FLinearColor(1.0f, 1.0f, 1.0f, 0.02f));
                continue;
            }
            const float Value = Values[Row * Count + Column];
            FLinearColor Colour = BwRatioColour(Value);
            if (static_cast<int32>(Row) == HoveredRow && static_cast<int32>(Column) == HoveredColumn)
            {
                // Each channel, alpha too, goes a quarter of the way to 1: 0.2 becomes 0.4.
                Colour = FLinearColor(Colour.R + (1.0f - Colour.R) * 0.25f, Colour.G + (1.0f - Colour.G) * 0.25f,
                                      Colour.B + (1.0f - Colour.B) * 0.25f, Colour.A + (1.0f - Colour.A) * 0.25f);
            }
            BwChartDrawBox(OutDrawElements, LayerId, AllottedGeometry, Cell, FVector2D(62.0, 28.0), Colour);
            if (Value > 0.0f)
            {
                BwChartDrawText(OutDrawElements, LayerId + 1, AllottedGeometry, BwAxisNumberText(Value), CellFont,
                                Cell + FVector2D(31.0, 14.0), FLinearColor::White, 0.5f, 0.5f);
            }
        }
    }
    // Off the cells both indices are -1 and this wraps to a meaningless number, so the HoveredRow
    // test must come before Tip is used. The diagonal has no tip.
    const size_t Tip = static_cast<size_t>(HoveredRow) * Count + static_cast<size_t>(HoveredColumn);
    if (HoveredRow >= 0 && HoveredRow != HoveredColumn && Tip < Tips.size())
    {
        const FSlateFontInfo TipFont = Style.Font(12.0f, true);
        const FVector2D Size = FSlateFontMeasure::Measure(Tips[Tip], TipFont);
        const FVector2D Box(Size.X + 16.0, Size.Y + 10.0);
        const FVector2D Widget = AllottedGeometry.GetLocalSize();
        // Right and below the pointer, but held 2 units inside the far edges: in a widget 420
        // wide, a box of 120 with the pointer at 350 starts at 298, not 364.
        const FVector2D Corner(std::min(Pointer.X + 14.0, Widget.X - Box.X - 2.0),
                               std::min(Pointer.Y + 14.0, Widget.Y - Box.Y - 2.0));
        BwChartDrawBox(OutDrawElements, LayerId + 3, AllottedGeometry, Corner, Box,
                       FLinearColor(0.04f, 0.04f, 0.06f, 0.94f));
        BwChartDrawText(OutDrawElements, LayerId + 4, AllottedGeometry, Tips[Tip], TipFont,
                        Corner + FVector2D(8.0, 5.0), FLinearColor::White, 0.0f, 0.0f);
    }
    return LayerId + 5;
}
