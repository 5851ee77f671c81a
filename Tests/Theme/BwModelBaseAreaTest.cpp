/*
 * Checks the base area of a model on a unit cube, where the expected numbers can be worked out by
 * hand, and then that the player's choice about downloading host themes survives in the game user
 * settings. The cube is made once by a helper, and one test spoils a copy of it with bad
 * triangles.
 */
#include "Theme/BwModelBaseArea.h"
#include "Config/ConfigCacheIni.h"
#include "Theme/BwThemeDownloadSetting.h"

#include <gtest/gtest.h>

namespace BwModelBaseAreaTest
{
// A cube of side 1 from the origin, two triangles a face.
FBwModelMesh UnitCube()
{
    FBwModelMesh Cube;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // Bits 0, 1 and 2 of Corner are X, Y and Z, so corner 6 is at (0, 1, 1).
        Cube.Positions.push_back({static_cast<float>(Corner & 1), static_cast<float>((Corner >> 1) & 1),
                                  static_cast<float>((Corner >> 2) & 1)});
    }
    Cube.Triangles = {{0, 1, 3}, {0, 3, 2}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                      {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 3, 7}, {1, 7, 5}};
    return Cube;
}
} // namespace BwModelBaseAreaTest

TEST(BwModelBaseArea, ACubeStandsOnTwiceItsBottomFace)
{
    const TArray<FBwModelMesh> Model = {BwModelBaseAreaTest::UnitCube()};
    // One face has an area of 1 and the result is twice that. Taking X as up gives the same, as
    // the cube is alike on all sides, and a model without meshes gives 0.
    EXPECT_FLOAT_EQ(BwModelBaseArea(Model, {0.0f, 0.0f, 1.0f}, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(BwModelBaseArea(Model, {1.0f, 0.0f, 0.0f}, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(BwModelBaseArea({}, {0.0f, 0.0f, 1.0f}, 0.5f), 0.0f);
}

TEST(BwModelBaseArea, ATriangleWithAnIndexPastItsMeshIsSkipped)
{
    FBwModelMesh Cube = BwModelBaseAreaTest::UnitCube();
    // The cube's vertices are 0 to 7, so 8 is the first index past them, and -1 lies before them.
    // Both triangles are dropped whole, and the area stays 2.
    Cube.Triangles.push_back({0, 1, 8});
    Cube.Triangles.push_back({-1, 0, 1});
    EXPECT_FLOAT_EQ(BwModelBaseArea({Cube}, {0.0f, 0.0f, 1.0f}, 0.1f), 2.0f);
}

TEST(BwThemeDownloadSetting, TheChoiceIsWrittenAndReadBack)
{
    ASSERT_NE(GConfig, nullptr);
    BwSetAlwaysDownloadHostThemes(true);
    EXPECT_TRUE(BwGetAlwaysDownloadHostThemes());
    BwSetAlwaysDownloadHostThemes(false);
    EXPECT_FALSE(BwGetAlwaysDownloadHostThemes());
    // Never made, the choice reads as no.
    GConfig->EmptySection(BwThemeConfigSection, GGameUserSettingsIni);
    // Writes the emptied section out, so the choice made above doesn't stay in the settings file
    // after the test.
    GConfig->Flush(false, GGameUserSettingsIni);
    EXPECT_FALSE(BwGetAlwaysDownloadHostThemes());
}
