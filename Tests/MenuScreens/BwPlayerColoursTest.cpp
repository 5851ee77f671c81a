/*
 * Checks how a player index picks a colour, from the caller's list or, when the colour-blind
 * option is on, from a fixed set that ignores the list.
 */
#include "MenuScreens/BwPlayerColours.h"

#include "Profile/BwPlayerSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwPlayerColoursTest
{
TEST(BwPlayerColour, TheListWrapsBothWaysAndColourBlindColoursTakeOver)
{
    FBwPlayerSettings::Unload();
    const FLinearColor A(1.0f, 0.0f, 0.0f, 1.0f);
    const FLinearColor B(0.0f, 1.0f, 0.0f, 1.0f);
    const FLinearColor C(0.0f, 0.0f, 1.0f, 1.0f);
    const FLinearColor D(0.5f, 0.5f, 0.5f, 1.0f);
    const TArray<FLinearColor> Four = {A, B, C, D};
    EXPECT_EQ(BwPlayerColour(Four, 0), A);
    // Index 5 of four is 5 % 4 = 1. A negative index counts by its size, so -5 gives 1 too, not 3.
    EXPECT_EQ(BwPlayerColour(Four, 5), B);
    EXPECT_EQ(BwPlayerColour(Four, -5), B);
    EXPECT_EQ(BwPlayerColour({}, 3), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));

    FBwPlayerSettings::Get().bColourBlindColours = true;
    const FLinearColor BluishGreen(0.0f, 0.62f, 0.45f, 1.0f);
    EXPECT_EQ(BwPlayerColour(Four, 6), BluishGreen);
    EXPECT_EQ(BwPlayerColour({}, 6), BluishGreen);
    // The lowest int32 has no positive counterpart in 32 bits, yet must still land on a colour.
    EXPECT_EQ(BwPlayerColour(Four, std::numeric_limits<int32>::min()), FLinearColor(0.9f, 0.62f, 0.0f, 1.0f));
    FBwPlayerSettings::Unload();
}
} // namespace BwPlayerColoursTest
