/*
 * Checks whether a part taken out of a tower lands clear of what stays, by comparing the ground
 * distance between the two places with the sum of both footprint radii.
 */
#include "Players/BwTakeOutOption.h"

#include "Rules/BwTowerSpec.h"

#include <gtest/gtest.h>

namespace BwTakeOutOptionTest
{
TEST(BwTakeOutOption, APartClearsWhatStaysWhenTheirFootprintsDontMeetOnTheGround)
{
    // The part's footprint is 50 across its middle, what stays 40: they clear at 90 apart.
    FBwTowerSpec Part;
    Part.FootprintRadius = 50.0f;
    FBwTowerSpec Rest;
    Rest.FootprintRadius = 40.0f;
    const FVector Old(1000.0, -500.0, 20.0);
    // Touching counts as clear: (-54, 72) is exactly 90 away, as 54² + 72² = 8100. The height case
    // is 80 apart on the ground, so 5000 of height must not make it clear.
    const struct
    {
        const char* Name;
        FVector Offset;
        bool bClears;
    } Cases[] = {
        {"exactly touching", {90.0, 0.0, 0.0}, true},
        {"a little over", {89.9, 0.0, 0.0}, false},
        {"on the spot", {0.0, 0.0, 0.0}, false},
        {"diagonally, 3-4-5", {-54.0, 72.0, 0.0}, true},
        {"height doesn't count", {0.0, 80.0, 5000.0}, false},
        {"far", {0.0, -400.0, -30.0}, true},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwIsBeyondMoveReach(Part, Rest, Old + Case.Offset, Old), Case.bClears) << Case.Name;
    }
}
} // namespace BwTakeOutOptionTest
