#include "Hud/BwWindowLayout.h"

#include <gtest/gtest.h>

namespace BwWindowLayoutTestPrivate
{
FBwWindowRoomIn EffectsWindow(const float Room)
{
    return FBwWindowRoomIn{Room, 48.0f, 190.0f, 390.0f, 372.0f, 31.0f, 31.0f};
}

float DrawnHeight(const FBwWindowRoomIn& In, const FBwWindowRoomOut& Out)
{
    return Out.ButtonScale * In.Buttons + In.Fixed + Out.GraphScale * In.Graph + Out.ListHeight;
}

TEST(BwWindowLayout, AShortScreenTakesFromTheGraphTheButtonsAndTheList)
{
    const FBwWindowRoomIn Short = EffectsWindow(530.0f);
    const FBwWindowRoomOut Out = BwLayoutWindowRoom(Short);
    EXPECT_FLOAT_EQ(Out.GraphScale, 0.65f);
    EXPECT_FLOAT_EQ(Out.ButtonScale, 0.8f);
    EXPECT_FLOAT_EQ(Out.ListHeight, 93.0f);
    EXPECT_FLOAT_EQ(Out.Overflow, 16.5f);
    EXPECT_FLOAT_EQ(DrawnHeight(Short, Out), 530.0f + Out.Overflow);

    const FBwWindowRoomOut Tall = BwLayoutWindowRoom(EffectsWindow(1400.0f));
    EXPECT_EQ(Tall.GraphScale, 1.0f);
    EXPECT_EQ(Tall.ButtonScale, 1.0f);
    EXPECT_EQ(Tall.ListHeight, 372.0f);
    EXPECT_EQ(Tall.Overflow, 0.0f);

    // 40 short: the graph alone gives it, and the list keeps its five lines.
    const FBwWindowRoomIn Near = EffectsWindow(48.0f + 190.0f + 390.0f + 155.0f - 40.0f);
    const FBwWindowRoomOut Some = BwLayoutWindowRoom(Near);
    EXPECT_GT(Some.GraphScale, 0.85f);
    EXPECT_LT(Some.GraphScale, 1.0f);
    EXPECT_EQ(Some.ButtonScale, 1.0f);
    EXPECT_FLOAT_EQ(Some.ListHeight, 155.0f);
    EXPECT_NEAR(DrawnHeight(Near, Some), Near.Room, 1e-3f);

    // An opened effect taller than five lines shows whole with room to spare, and gives back to three lines.
    FBwWindowRoomIn Opened = EffectsWindow(1400.0f);
    Opened.Opened = 248.0f;
    EXPECT_EQ(BwLayoutWindowRoom(Opened).ListHeight, 372.0f);
    Opened.Room = 400.0f;
    EXPECT_FLOAT_EQ(BwLayoutWindowRoom(Opened).ListHeight, 93.0f);
}

TEST(BwWindowLayout, RoomAndScrolling)
{
    EXPECT_EQ(BwRoomForWindow(500.0f, 800.0f, 400.0f, 300.0f), 400.0f);
    EXPECT_EQ(BwRoomForWindow(500.0f, 800.0f, 600.0f, 300.0f), 300.0f);
    EXPECT_EQ(BwRoomForWindow(200.0f, 800.0f, 600.0f, 300.0f), 200.0f);

    const TArray<float> Rows(10, 20.0f);
    EXPECT_EQ(BwClampScrollTop({}, 3.4f, 0, 0, 100.0f), 3.4f);
    EXPECT_EQ(BwClampScrollTop(Rows, 2.0f, 10, 12, 100.0f), 2.0f);
    EXPECT_EQ(BwClampScrollTop(Rows, 2.0f, -1, 3, 100.0f), 2.0f);
    // Rows 6 and 7 come into a view of five rows from the top at 3.
    EXPECT_EQ(BwClampScrollTop(Rows, 0.0f, 6, 7, 100.0f), 3.0f);
    // An item above the view brings it back up; one taller than the view is shown from its top.
    EXPECT_EQ(BwClampScrollTop(Rows, 5.0f, 2, 2, 100.0f), 2.0f);
    EXPECT_EQ(BwClampScrollTop(Rows, 0.0f, 4, 9, 50.0f), 4.0f);
    EXPECT_EQ(BwClampScrollTop(Rows, 4.6f, 6, 6, 100.0f), 5.0f);
}
} // namespace BwWindowLayoutTestPrivate
