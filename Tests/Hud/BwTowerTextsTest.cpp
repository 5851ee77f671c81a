#include "Hud/BwTowerTexts.h"

#include <gtest/gtest.h>

namespace BwTowerTextsTest
{
TEST(BwTowerTexts, EqualTextsAreFoundWithoutRegardToCaseInTheListsOrder)
{
    const TArray<FString> Words = {"Blaze", "Frost", "blaze", "Blazer", "BLAZE", ""};
    const struct
    {
        const char* Text;
        TArray<FString> Expected;
    } Cases[] = {
        {"Blaze", {"Blaze", "blaze", "BLAZE"}},
        {"frost", {"Frost"}},
        {"Blaz", {}},
        {"", {""}},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwFilterEqualTexts(Words, Case.Text), Case.Expected) << Case.Text;
    }
    EXPECT_TRUE(BwFilterEqualTexts({}, "Blaze").empty());
}
} // namespace BwTowerTextsTest
