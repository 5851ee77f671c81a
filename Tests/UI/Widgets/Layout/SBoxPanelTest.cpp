/*
 * Builds small trees of vertical and horizontal boxes, runs them through a real layout pass and
 * compares the result with sizes and rectangles worked by hand. The geometry tests put the box
 * under test in an outer SBox aligned to the top left, so it isn't stretched to the viewport and
 * absolute positions count from 0. Paint has to run before geometry or desired size is read,
 * because that pass fills them in. The last test looks at parent links alone, which follow the
 * slots directly and need no paint.
 */
#include "Widgets/Layout/SBoxPanel.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"

namespace BwBoxPanelTest
{
using namespace BwUITest;

class SBoxPanelTest : public FUITest
{
};

// A box of a fixed size that stands for a child.
TSharedRef<SBox> Sized(const float Width, const float Height)
{
    // Both overrides are set, so the box asks for exactly this size although it has no content.
    return SNew(SBox).WidthOverride(Width).HeightOverride(Height);
}

struct FSlotCase
{
    // Goes into the failure trace, so a failing row of the table can be told from the others.
    const char* Name;
    // Two slots of a vertical box 400 x 300 at the top-left corner; a negative fill means an automatic height.
    float FirstFill;
    // Zero or more is a weight: the room left after automatic slots is split in proportion to it.
    float SecondFill;
    FMargin SecondPadding;
    EHorizontalAlignment SecondAlign;
    // 0 means no maximum; MaxHeight is then not called at all.
    float SecondMax;
    // Left, top, right and bottom edges in absolute units, not a position with a size.
    FSlateRect ExpectFirst;
    FSlateRect ExpectSecond;
};

// With weights 1 and 3 the slots get 300 × 1/4 = 75 and 225 units, whatever the children ask for.
// In the padding case the first slot takes 40 and leaves 260; 5 above and 15 below come off that,
// so the second child runs from 45 to 285, and across from 10 to 400 - 20 = 380. The maximum of 90
// ends the fill at 40 + 90 = 130.
TEST_F(SBoxPanelTest, VerticalSlotsShareTheHeight)
{
    // Children ask for 100 x 40 and 50 x 60; worked by hand.
    const FSlotCase Cases[] = {
        {"two automatic", -1.0f, -1.0f, FMargin(), HAlign_Fill, 0.0f, {0, 0, 400, 40}, {0, 40, 400, 100}},
        {"automatic and fill", -1.0f, 1.0f, FMargin(), HAlign_Fill, 0.0f, {0, 0, 400, 40}, {0, 40, 400, 300}},
        {"fills by weight", 1.0f, 3.0f, FMargin(), HAlign_Fill, 0.0f, {0, 0, 400, 75}, {0, 75, 400, 300}},
        {"padding counts as room",
         -1.0f,
         1.0f,
         FMargin(10, 5, 20, 15),
         HAlign_Fill,
         0.0f,
         {0, 0, 400, 40},
         {10, 45, 380, 285}},
        {"alignment across", -1.0f, -1.0f, FMargin(), HAlign_Right, 0.0f, {0, 0, 400, 40}, {350, 40, 400, 100}},
        {"centred across", -1.0f, -1.0f, FMargin(), HAlign_Center, 0.0f, {0, 0, 400, 40}, {175, 40, 225, 100}},
        {"a maximum caps a fill", -1.0f, 1.0f, FMargin(), HAlign_Fill, 90.0f, {0, 0, 400, 40}, {0, 40, 400, 130}},
    };
    for (const FSlotCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const TSharedRef<SBox> First = Sized(100.0f, 40.0f);
        const TSharedRef<SBox> Second = Sized(50.0f, 60.0f);
        SVerticalBox::FSlot FirstSlot = SVerticalBox::Slot();
        SVerticalBox::FSlot SecondSlot = SVerticalBox::Slot();
        if (Case.FirstFill < 0.0f)
        {
            FirstSlot.AutoHeight();
        }
        else
        {
            FirstSlot.FillHeight(Case.FirstFill);
        }
        if (Case.SecondFill < 0.0f)
        {
            SecondSlot.AutoHeight();
        }
        else
        {
            SecondSlot.FillHeight(Case.SecondFill);
        }
        SecondSlot.Padding(Case.SecondPadding).HAlign(Case.SecondAlign);
        if (Case.SecondMax > 0.0f)
        {
            SecondSlot.MaxHeight(Case.SecondMax);
        }
        // The slots are named variables, so they must be moved into the box explicitly. That
        // empties them, which is why each round of the loop makes new ones.
        const TSharedRef<SWidget> Root =
            SNew(SBox)
                .HAlign(HAlign_Left)
                .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(400.0f).HeightOverride(
                    300.0f)[SNew(SVerticalBox) + std::move(FirstSlot[First]) + std::move(SecondSlot[Second])]];
        Show(Root);
        Paint();
        EXPECT_EQ(First->GetCachedGeometry().GetLayoutBoundingRect(), Case.ExpectFirst);
        EXPECT_EQ(Second->GetCachedGeometry().GetLayoutBoundingRect(), Case.ExpectSecond);
        // The checks above are EXPECTs, which don't leave the loop on failure, so this root is
        // removed before the next case is shown.
        Viewport->RemoveAllViewportWidgets();
    }
}

// Along the row the widths and the padding add up, 100 + 6 + 30 = 136; across it the higher child
// decides, 50 rather than 20 + 50.
TEST_F(SBoxPanelTest, HorizontalBoxDesiresTheSumAlongAndTheMostAcross)
{
    const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox) +
                                           SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 6, 0)[Sized(100, 20)] +
                                           SHorizontalBox::Slot().AutoWidth()[Sized(30, 50)];
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Row]);
    Paint();
    EXPECT_EQ(Row->GetDesiredSize(), FVector2D(136.0, 50.0));
    EXPECT_EQ(Row->GetCachedGeometry().GetLocalSize(), FVector2D(136.0, 50.0));
}

// The hidden child's 30 and the last one's 10 make 40, and the last child starts at 30. Had the
// collapsed child counted too, the column would be 80 high. Neither of the two may be painted,
// though the hidden one keeps its place.
TEST_F(SBoxPanelTest, CollapsedChildrenTakeNoRoomAndHiddenOnesDo)
{
    const TSharedRef<SBox> Collapsed = Sized(100, 40);
    Collapsed->SetVisibility(EVisibility::Collapsed);
    const TSharedRef<SBox> Hidden = Sized(100, 30);
    Hidden->SetVisibility(EVisibility::Hidden);
    const TSharedRef<SBox> Last = Sized(100, 10);
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Collapsed] +
                                            SVerticalBox::Slot().AutoHeight()[Hidden] +
                                            SVerticalBox::Slot().AutoHeight()[Last];
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Column]);
    Paint();
    EXPECT_EQ(Column->GetDesiredSize().Y, 40.0);
    EXPECT_EQ(Last->GetCachedGeometry().GetAbsolutePosition().Y, 30.0);
    EXPECT_FALSE(Collapsed->WasPaintedInFrame(FSlateApplication::Get().GetFrameNumber()));
    EXPECT_FALSE(Hidden->WasPaintedInFrame(FSlateApplication::Get().GetFrameNumber()));
}

TEST_F(SBoxPanelTest, SlotsAddedToABuiltBoxAreItsChildren)
{
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    const TSharedRef<SBox> Child = Sized(10, 10);
    Column->AddSlot().AutoHeight()[Child];
    EXPECT_EQ(Child->GetParentWidget(), Column);
    // The result tells whether the child was found: the first removal also clears its parent, and
    // the second has nothing left to remove.
    EXPECT_TRUE(Column->RemoveSlot(Child));
    EXPECT_EQ(Child->GetParentWidget(), nullptr);
    EXPECT_FALSE(Column->RemoveSlot(Child));
}
} // namespace BwBoxPanelTest
