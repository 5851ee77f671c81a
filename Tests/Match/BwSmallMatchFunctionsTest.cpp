/*
 * Pins down the results of small match helpers that need no world, mostly at the edges of their
 * input.
 */
#include "Match/BwSmallMatchFunctions.h"

#include <gtest/gtest.h>

TEST(BwSmallMatchFunctions, SkillLevelsReadTheirLeadingIntegerWithinTheirRange)
{
    // Results stay within 0 to 10000, even for digits too long for an integer. Leading blanks are
    // skipped and reading stops at the first non-digit, so "  12abc" gives 12.
    const struct
    {
        const char* Text;
        int32 Level;
    } Cases[] = {{"250", 250}, {"99999", 10000}, {"-3", 0}, {"letters", 0},
                 {"", 0},      {"  12abc", 12},  {"+7", 7}, {"99999999999999999999999", 10000}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwParseSkillLevel(Case.Text), Case.Level) << Case.Text;
    }
}

TEST(BwSmallMatchFunctions, SkillPointsAreSpentOnlyAfterTheMatch)
{
    EXPECT_FALSE(BwCanSpendSkillPoints(EBwMatchPhase::Building));
    EXPECT_FALSE(BwCanSpendSkillPoints(EBwMatchPhase::WaveInProgress));
    EXPECT_TRUE(BwCanSpendSkillPoints(EBwMatchPhase::Won));
    EXPECT_TRUE(BwCanSpendSkillPoints(EBwMatchPhase::Lost));
}

TEST(BwSmallMatchFunctions, TheFixedListsReadAsTheReportsUseThem)
{
    const std::span<const int32> Levels = BwReportLevels();
    EXPECT_EQ(TArray<int32>(Levels.begin(), Levels.end()), (TArray<int32>{3, 6, 10, 15}));
    EXPECT_EQ(BwCurveLevelColumn(0), 0.0f);
    EXPECT_EQ(BwCurveLevelColumn(4), 30.0f);
    // An index past either end gives 0 instead of reading outside the list.
    EXPECT_EQ(BwCurveLevelColumn(5), 0.0f);
    EXPECT_EQ(BwCurveLevelColumn(-1), 0.0f);
    EXPECT_EQ(BwPingShapeRadius(0), 80.0f);
    EXPECT_EQ(BwPingShapeRadius(7), 34.0f);
}

TEST(BwSmallMatchFunctions, XmlReferencesAreReadBackOnce)
{
    // One pass only: the "&lt;" that comes out of "&amp;lt;" must not be turned into "<" in turn.
    EXPECT_EQ(BwUnescapeXml("&amp;lt;"), "&lt;");
    EXPECT_EQ(BwUnescapeXml("&LT;b&gt; &quot;x&quot; &apos;y&apos;"), "<b> \"x\" 'y'");
}
