#include "Widgets/Layout/SWrapBox.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"

namespace BwWrapBoxTest
{
using namespace BwUITest;

class SWrapBoxTest : public FUITest
{
protected:
    // Four items of 100 x 30 (the third 40 high) in a wrap box of the given width, top-left.
    void Build(const float Width, const bool bUseAllottedSize)
    {
        Items.clear();
        Wrap = SNew(SWrapBox)
                   .InnerSlotPadding(FVector2D(10.0, 6.0))
                   .UseAllottedSize(bUseAllottedSize)
                   .PreferredSize(Width);
        for (int32 Index = 0; Index < 4; ++Index)
        {
            const TSharedRef<SBox> Item = SNew(SBox).WidthOverride(100.0f).HeightOverride(Index == 2 ? 40.0f : 30.0f);
            Wrap->AddSlot()[Item];
            Items.push_back(Item);
        }
        Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(Width)[Wrap]]);
        Paint();
    }
    FVector2D PlaceOf(const int32 Index) const
    {
        return Items[static_cast<size_t>(Index)]->GetCachedGeometry().GetAbsolutePosition();
    }

    TSharedPtr<SWrapBox> Wrap;
    TArray<TSharedRef<SBox>> Items;
};

TEST_F(SWrapBoxTest, ItemsFlowOntoTheNextLineWhereTheyWouldPassTheWidth)
{
    struct FCase
    {
        float Width;
        bool bUseAllottedSize;
        FVector2D Fourth;
        double Height;
    };
    // Three items take 100 + 10 + 100 + 10 + 100 = 320 units; a line is as high as its highest item.
    const FCase Cases[] = {{330.0f, true, FVector2D(0.0, 46.0), 76.0},
                           {320.0f, true, FVector2D(0.0, 46.0), 76.0},
                           {319.0f, true, FVector2D(110.0, 30.0 + 6.0), 76.0},
                           {500.0f, true, FVector2D(330.0, 0.0), 40.0},
                           {330.0f, false, FVector2D(0.0, 46.0), 76.0}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Width);
        Build(Case.Width, Case.bUseAllottedSize);
        EXPECT_EQ(PlaceOf(3), Case.Fourth);
        EXPECT_DOUBLE_EQ(Wrap->GetDesiredSize().Y, Case.Height);
        Viewport->RemoveAllViewportWidgets();
    }
}

TEST_F(SWrapBoxTest, ANarrowerBoxRewrapsInTheSameFrame)
{
    Build(330.0f, true);
    EXPECT_EQ(PlaceOf(3), FVector2D(0.0, 46.0));
    // At 215 units two items fit a line: the third and fourth move down in the frame that is first painted so.
    Viewport->RemoveAllViewportWidgets();
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(215.0f)[Wrap]]);
    Paint();
    EXPECT_EQ(PlaceOf(1), FVector2D(110.0, 0.0));
    EXPECT_EQ(PlaceOf(2), FVector2D(0.0, 36.0));
    EXPECT_EQ(PlaceOf(3), FVector2D(110.0, 36.0));
}
} // namespace BwWrapBoxTest
