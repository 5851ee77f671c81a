/*
 * Walks the mark sequence across its borders: 0 to 25 are letters, 26 to 281 hex numbers, 282 to
 * 317 single shapes, and pairs start at 318.
 */
#include "TowerNumbers/BwMegaMarks.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

TEST(BwMegaMarksTest, LettersThenHexThenEverLongerRunsOfShapes)
{
    const auto& Shapes = BwMegaShapes();
    // The set drops duplicates, so a repeated shape, which would give two indices the same mark,
    // shows as a smaller size.
    EXPECT_EQ(std::set<std::string_view>(Shapes.begin(), Shapes.end()).size(), 36u);
    EXPECT_EQ(Shapes[0], "\u25CF");
    EXPECT_EQ(Shapes[35], "\u25E5");
    EXPECT_EQ(BwMegaSequenceMark(-1), "");
    EXPECT_EQ(BwMegaSequenceMark(0), "A");
    EXPECT_EQ(BwMegaSequenceMark(25), "Z");
    EXPECT_EQ(BwMegaSequenceMark(26), "0x0");
    EXPECT_EQ(BwMegaSequenceMark(281), "0xFF");
    EXPECT_EQ(BwMegaSequenceMark(282), FString(Shapes[0]));
    EXPECT_EQ(BwMegaSequenceMark(317), FString(Shapes[35]));
    EXPECT_EQ(BwMegaSequenceMark(318), FString(std::string(Shapes[0]) + std::string(Shapes[0])));
    EXPECT_EQ(BwMegaSequenceMark(319), FString(std::string(Shapes[0]) + std::string(Shapes[1])));
    // 36 places into the pairs is 1 x 36 + 0: the first shape advances and the second starts over.
    EXPECT_EQ(BwMegaSequenceMark(318 + 36), FString(std::string(Shapes[1]) + std::string(Shapes[0])));
    EXPECT_FALSE(BwMegaSequenceMark(std::numeric_limits<int64>::max()).IsEmpty());
}
