#include "MenuScreens/SBwMergeMatrix.h"

#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"

#include <gtest/gtest.h>

namespace SBwMergeMatrixTestPrivate
{
TEST(SBwMergeMatrix, ThePointersCell)
{
    const struct
    {
        FVector2D Point;
        int32 Row, Column;
    } Cases[] = {
        {{95.9, 30.0}, -1, -1},
        {{100.0, 25.9}, -1, -1},
        {{96.0, 26.0}, 0, 0},
        {{159.9, 55.9}, 0, 0},
        {{160.0, 56.0}, 1, 1},
        {{300.0, 100.0}, 2, 3},
        {{96.0 + 64 * 4, 30.0}, -1, -1},
        {{100.0, 26.0 + 30 * 4}, -1, -1},
    };
    for (const auto& Case : Cases)
    {
        int32 Row = 7;
        int32 Column = 7;
        EXPECT_EQ(SBwMergeMatrix::CellAt(Case.Point, 4, Row, Column), Case.Row >= 0) << Case.Point.X;
        EXPECT_EQ(Row, Case.Row) << Case.Point.X << ", " << Case.Point.Y;
        EXPECT_EQ(Column, Case.Column) << Case.Point.X << ", " << Case.Point.Y;
    }
}

// Three kinds: a matrix of 292 x 120 in the top-left corner of a 1920 x 1080 viewport.
class SBwMergeMatrixTest : public BwUITest::FUITest
{
protected:
    void ShowMatrix()
    {
        Matrix = SNew(SBwMergeMatrix);
        Matrix->SetData({"Marksman", "Mortar", "Blaze"}, {0.0f, 2.0f, -1.0f, 0.5f, 0.0f, 0.0f, 1.25f, 8.0f, 0.0f},
                        {"", "Marksman+Mortar", "", "Mortar+Marksman", "", "", "Blaze+Marksman", "Blaze+Mortar"});
        Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[TSharedRef<SWidget>(Matrix)]);
        Paint();
    }
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }

    TSharedPtr<SBwMergeMatrix> Matrix;
};

TEST_F(SBwMergeMatrixTest, CellsShowTheirNumbersAndTheHoveredOneItsTip)
{
    ShowMatrix();
    EXPECT_EQ(Matrix->GetDesiredSize(), FVector2D(292.0, 120.0));
    EXPECT_TRUE(Painted("2"));
    EXPECT_TRUE(Painted("0.5"));
    EXPECT_TRUE(Painted("1.25"));
    EXPECT_TRUE(Painted("8"));
    // No pair, or a pair of nothing: the cell's colour and no number.
    EXPECT_FALSE(Painted("-1"));
    EXPECT_FALSE(Painted("0"));

    const struct
    {
        FVector2D Pointer;
        const char* Tip;
    } Cases[] = {
        {{170.0, 35.0}, "Marksman+Mortar"},
        {{110.0, 65.0}, "Mortar+Marksman"},
        // The diagonal has no tip, nor a cell past the tips.
        {{110.0, 35.0}, nullptr},
        {{240.0, 95.0}, nullptr},
    };
    for (const auto& Case : Cases)
    {
        MoveMouse(Case.Pointer);
        Paint();
        for (const char* const Tip : {"Marksman+Mortar", "Mortar+Marksman", "Blaze+Marksman", "Blaze+Mortar"})
        {
            EXPECT_EQ(Painted(Tip), Case.Tip && FString(Case.Tip) == Tip) << Tip << " at " << Case.Pointer.X;
        }
    }
    // Near the right and bottom edges the tip stays 2 units inside the widget, its text 8 and 5 inside that.
    MoveMouse(FVector2D(220.0, 110.0));
    Paint();
    const FSlateDrawElement* const Tip = BwUITest::FindTextElement(Elements, "Blaze+Mortar");
    ASSERT_NE(Tip, nullptr);
    EXPECT_NEAR(Tip->Position.X + Tip->Size.X, 292.0 - 2.0 - 8.0, 0.5);
    EXPECT_NEAR(Tip->Position.Y + Tip->Size.Y, 120.0 - 2.0 - 5.0, 0.5);
}

TEST_F(SBwMergeMatrixTest, APictureWithAHoveredCell)
{
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    ShowMatrix();
    // Marksman+Mortar's cell, in the picture's pixels (two thirds of a unit).
    MoveMouse(FVector2D(110.0, 22.0));
    Paint();
    EXPECT_TRUE(Painted("Marksman+Mortar"));
    EXPECT_TRUE(BwUITest::MatchesUIGolden("ReportsMatrix", Elements, "Tests/MenuScreens/Fixtures"));
}
} // namespace SBwMergeMatrixTestPrivate
