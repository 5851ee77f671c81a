/*
 * Checks the scale that an SScaleBox picks for content of a known size. Each case shows a new
 * tree, paints it and reads the scale from both the box and the content's cached geometry, so a
 * scale that was worked out but not handed down would fail.
 */
#include "Widgets/Layout/SScaleBox.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"

namespace BwScaleBoxTest
{
using namespace BwUITest;

class SScaleBoxTest : public FUITest
{
};

// The two candidates are 100 / width and 50 / height. For 50 x 20 they are 2 and 2.5: fitting
// takes the smaller, filling the larger. For 200 x 50 they are 0.5 and 1, so fitting gives 0.5,
// which UpOnly holds at 1.
TEST_F(SScaleBoxTest, TheContentScalesToFitInTheDirectionsAllowed)
{
    struct FCase
    {
        const char* Name;
        FVector2D Content;
        EStretch::Type Stretch;
        EStretchDirection::Type Direction;
        float Scale;
    };
    // The box is 100 x 50.
    const FCase Cases[] = {
        {"a long label shrinks", FVector2D(200, 50), EStretch::ScaleToFit, EStretchDirection::DownOnly, 0.5f},
        {"a short label keeps its size", FVector2D(50, 20), EStretch::ScaleToFit, EStretchDirection::DownOnly, 1.0f},
        {"both ways a short one grows to the nearer edge", FVector2D(50, 20), EStretch::ScaleToFit,
         EStretchDirection::Both, 2.0f},
        {"up only never shrinks", FVector2D(200, 50), EStretch::ScaleToFit, EStretchDirection::UpOnly, 1.0f},
        {"to fill takes the farther edge", FVector2D(50, 20), EStretch::ScaleToFill, EStretchDirection::Both, 2.5f},
        {"none keeps it", FVector2D(200, 50), EStretch::None, EStretchDirection::Both, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const TSharedRef<SBox> Content = SNew(SBox)
                                             .WidthOverride(static_cast<float>(Case.Content.X))
                                             .HeightOverride(static_cast<float>(Case.Content.Y));
        const TSharedRef<SScaleBox> Scale =
            SNew(SScaleBox).Stretch(Case.Stretch).StretchDirection(Case.Direction).HAlign(HAlign_Left)[Content];
        Show(SNew(SBox)
                 .HAlign(HAlign_Left)
                 .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(100.0f).HeightOverride(50.0f)[Scale]]);
        Paint();
        EXPECT_FLOAT_EQ(Scale->GetLastScale(), Case.Scale);
        EXPECT_FLOAT_EQ(Content->GetCachedGeometry().Scale, Case.Scale);
        // Left alignment holds at any scale: content of 50 units filled at 2.5 is 125 wide, more
        // than the box, and still starts at 0.
        EXPECT_DOUBLE_EQ(Content->GetCachedGeometry().GetAbsolutePosition().X, 0.0);
        Viewport->RemoveAllViewportWidgets();
    }
}
} // namespace BwScaleBoxTest
