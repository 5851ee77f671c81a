#include "TowerNumbers/BwNumberText.h"

#include <gtest/gtest.h>

TEST(BwNumberText, WritesTheShortNumberOfTheTowerTexts)
{
    struct FCase
    {
        float Value;
        const char* Text;
    };
    const FCase Cases[] = {
        {2.5f, "2.5"},   {2.0f, "2"},       {12.0f, "12"},     {0.04f, "0.04"},  {10.0f, "10"},
        {100.0f, "100"}, {-0.001f, "0"},    {-2.25f, "-2.25"}, {99.94f, "99.9"}, {1234.6f, "1235"},
        {0.105f, "0.1"}, {2.5e12f, "2.5T"}, {-3e12f, "-3T"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*BwNumberText(Case.Value), Case.Text) << Case.Value;
    }
}
