#include "MenuScreens/SBwCurveChart.h"

#include "BwAllocationCount.h"
#include "MenuScreens/BwChartDrawing.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"

#include <gtest/gtest.h>

namespace SBwCurveChartTestPrivate
{
// A chart of its own size in the top-left corner of a 1920 x 1080 viewport, where a unit is a pixel.
class SBwCurveChartTest : public BwUITest::FUITest
{
protected:
    SBwCurveChart& ShowChart(FBwChartData&& Data)
    {
        Chart = SNew(SBwCurveChart);
        Chart->SetData(std::move(Data));
        Show(SNew(SBox)
                 .HAlign(HAlign_Left)
                 .VAlign(
                     VAlign_Top)[SNew(SBox).WidthOverride(760.0f).HeightOverride(420.0f)[TSharedRef<SWidget>(Chart)]]);
        Paint();
        return *Chart;
    }
    static FBwChartData Straight()
    {
        FBwChartData Data;
        Data.bLinearX = true;
        Data.bLinearY = true;
        Data.Lines.push_back({"Line", FLinearColor(0.9f, 0.62f, 0.0f, 1.0f), {{1.0, 1.0}, {10.0, 10.0}}, false, false});
        return Data;
    }
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }

    TSharedPtr<SBwCurveChart> Chart;
};

TEST_F(SBwCurveChartTest, NothingUsableDrawsOnlyThePlotAndTheNotice)
{
    FBwChartData Data;
    // On logarithmic axes points at or below 0 can't be drawn.
    Data.Lines.push_back({"Zero", FLinearColor::White, {{0.0, 5.0}, {3.0, 0.0}, {-1.0, -1.0}}, false, false});
    ShowChart(std::move(Data));
    EXPECT_TRUE(Painted("Nothing to draw yet."));
    EXPECT_EQ(BwUITest::CountElements(Elements, ESlateDrawElementType::Lines), 0);
}

// With (1, 1) and (10, 10) on straight axes the x range is 0.73 .. 10.27 and the y range 0 .. 10.6, so on a plot of
// 676 x 358 from (66, 14) the point (10, 10) lies at (722.87, 34.26).
TEST_F(SBwCurveChartTest, TheNearestPointWithinEighteenUnitsIsReadOut)
{
    ShowChart(Straight());
    const FVector2D Point(722.87, 34.26);
    const struct
    {
        FVector2D Pointer;
        bool bReadOut;
    } Cases[] = {
        {Point + FVector2D(0.0, 6.0), true},
        {Point + FVector2D(0.0, 17.5), true},
        {Point + FVector2D(0.0, 18.5), false},
        {Point + FVector2D(-13.0, 13.0), false},
    };
    for (const auto& Case : Cases)
    {
        MoveMouse(Case.Pointer);
        Paint();
        EXPECT_EQ(Painted("Line: 10 at 10"), Case.bReadOut) << Case.Pointer.X << ", " << Case.Pointer.Y;
    }
    // Near the right edge the box is pulled in to end 2 units inside the widget: its text 8 units inside that.
    MoveMouse(Point);
    Paint();
    const FSlateDrawElement* const Text = BwUITest::FindTextElement(Elements, "Line: 10 at 10");
    ASSERT_NE(Text, nullptr);
    EXPECT_NEAR(Text->Position.X + Text->Size.X, 760.0 - 2.0 - 8.0, 0.5);
    // Near the top it stays 2 units below it.
    EXPECT_NEAR(Text->Position.Y, 2.0 + 5.0, 0.5);
    // Leaving clears it.
    MoveMouse(FVector2D(1500.0, 900.0));
    Paint();
    EXPECT_FALSE(Painted("Line: 10 at 10"));
}

TEST_F(SBwCurveChartTest, ThirtyTicksAreLabelledEveryFourth)
{
    const struct
    {
        int32 Count;
        int32 Stride;
    } Cases[] = {{1, 1}, {9, 1}, {10, 2}, {18, 2}, {19, 3}, {30, 4}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwChartLabelStride(Case.Count), Case.Stride) << Case.Count;
    }
    // A log y axis from 1 to 1e29 is padded to 0.069 .. 1.4e30: 32 powers of ten from 0.1, every fourth labelled.
    FBwChartData Data;
    Data.bLinearX = true;
    Data.Lines.push_back({"Powers", FLinearColor::White, {{1.0, 1.0}, {2.0, 1e29}}, false, false});
    ShowChart(std::move(Data));
    for (const char* const Label : {"0.1", "1000", "10M", "100B"})
    {
        EXPECT_TRUE(Painted(Label)) << Label;
    }
    for (const char* const Unlabelled : {"10", "100", "10k", "100k", "1M"})
    {
        EXPECT_FALSE(Painted(Unlabelled)) << Unlabelled;
    }
    EXPECT_GE(BwUITest::CountElements(Elements, ESlateDrawElementType::Lines), 32);
}

// The lag tab draws a dozen lines, two of them dashed, over a hundred waves: a frame like the last allocates
// nothing, dashes, ticks and their numbers included.
TEST_F(SBwCurveChartTest, AnUnchangedFrameAllocatesNothing)
{
    FBwChartData Data;
    Data.bMarkOne = true;
    Data.XLabel = "Wave";
    for (int32 Line = 0; Line < 12; ++Line)
    {
        FBwChartLine Each{FString::Printf("Line %d", Line), BwChartLineColour(Line), {}, Line == 0, Line < 2};
        for (int32 Wave = 1; Wave <= 100; ++Wave)
        {
            Each.Points.push_back(FVector2D(Wave, 0.05 * (Line + 1) * (1.0 + 0.3 * ((Wave * (Line + 3)) % 7))));
        }
        Data.Lines.push_back(std::move(Each));
    }
    ShowChart(std::move(Data));
    Paint();
    const int64 Before = BwAllocationCount();
    Paint();
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    EXPECT_GT(BwUITest::CountElements(Elements, ESlateDrawElementType::Lines), 500);
}

// What is worked out once is worked out again for new data and for a new size: the axis numbers and the point
// under the pointer follow both.
TEST_F(SBwCurveChartTest, NewDataOrANewSizePlacesTheChartAgain)
{
    float Width = 760.0f;
    Chart = SNew(SBwCurveChart);
    Chart->SetData(Straight());
    Show(SNew(SBox)
             .HAlign(HAlign_Left)
             .VAlign(VAlign_Top)[SNew(SBox)
                                     .WidthOverride_Lambda([&Width] { return Width; })
                                     .HeightOverride(420.0f)[TSharedRef<SWidget>(Chart)]]);
    Paint();
    EXPECT_FALSE(Painted("100"));
    FBwChartData Wider = Straight();
    Wider.Lines[0].Points[1] = FVector2D(100.0, 100.0);
    Chart->SetData(std::move(Wider));
    Paint();
    EXPECT_TRUE(Painted("100"));

    // The x range is -1.97 .. 102.97, so (100, 100) lies 0.9717 along the plot: at 760 wide x = 66 + 676 x 0.9717
    // = 722.87, at 500 wide 66 + 416 x 0.9717 = 470.23.
    Width = 500.0f;
    Paint();
    MoveMouse(FVector2D(470.23, 34.26));
    Paint();
    EXPECT_TRUE(Painted("Line: 100 at 100"));
    MoveMouse(FVector2D(722.87, 34.26));
    Paint();
    EXPECT_FALSE(Painted("Line: 100 at 100"));
}

TEST_F(SBwCurveChartTest, APictureWithItsReadOut)
{
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    FBwChartData Data;
    Data.XLabel = "Gold";
    Data.YLabel = "Times the standard";
    Data.bMarkOne = true;
    Data.Lines.push_back({"Marksman", BwChartLineColour(0), {{1e3, 0.5}, {1e5, 1.2}, {1e7, 2.5}}, false, false});
    Data.Lines.push_back({"Standard", FLinearColor::White, {{1e3, 1.0}, {1e7, 1.0}}, true, false});
    Data.Lines.push_back({"Blaze", BwChartLineColour(4), {{1e3, 2.0}, {1e5, 0.7}, {1e7, 0.4}}, false, true});
    ShowChart(std::move(Data));
    // The middle Marksman point lies at (404, 160) of the chart: a unit is two thirds of the picture's pixel.
    MoveMouse(FVector2D(270.0, 108.0));
    Paint();
    EXPECT_TRUE(Painted("Marksman: 1.2 at 100k"));
    EXPECT_TRUE(BwUITest::MatchesUIGolden("ReportsChart", Elements, "Tests/MenuScreens/Fixtures"));
}
} // namespace SBwCurveChartTestPrivate
