/*
 * Checks FIntPoint's text, arithmetic and its use as an ordered map key.
 */
#include "Math/IntPoint.h"

#include "Containers/Containers.h"

#include <gtest/gtest.h>

TEST(IntPointTest, TextArithmeticAndOrder)
{
    EXPECT_STREQ(*FIntPoint(3, -4).ToString(), "X=3 Y=-4");
    // The product comes first: (6, 8) plus (1, 2).
    EXPECT_EQ(FIntPoint(1, 2) + FIntPoint(3, 4) * 2, FIntPoint(7, 10));
    EXPECT_EQ(FIntPoint::NoneValue, FIntPoint(INDEX_NONE, INDEX_NONE));
    // Cells key ordered maps by X, then Y.
    TMap<FIntPoint, int32> Cells;
    Cells[FIntPoint(1, 0)] = 2;
    Cells[FIntPoint(0, 5)] = 1;
    Cells[FIntPoint(1, -3)] = 3;
    // Repeats a key, so it replaces the value and the size stays three.
    Cells[FIntPoint(0, 5)] = 4;
    ASSERT_EQ(Cells.size(), 3u);
    auto It = Cells.begin();
    EXPECT_EQ((It++)->first, FIntPoint(0, 5));
    EXPECT_EQ((It++)->first, FIntPoint(1, -3));
    EXPECT_EQ(It->first, FIntPoint(1, 0));
}
