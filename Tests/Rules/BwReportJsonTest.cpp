/*
 * Checks that report texts come out in quotes, with inner quotes, backslashes and control
 * characters escaped and UTF-8 bytes passed through unchanged.
 */
#include "Rules/BwReportJson.h"

#include <gtest/gtest.h>

TEST(BwReportJson, QuotesEveryTextAsAValidJsonString)
{
    const struct
    {
        const char* Text;
        // Decides whether line feeds and tabs become single spaces or escapes; a carriage return
        // is escaped even with AsSpaces.
        EBwReportBreaks Breaks;
        const char* Expected;
    } Cases[] = {
        {"Plain", EBwReportBreaks::AsSpaces, "\"Plain\""},
        {"a\"b\\c", EBwReportBreaks::AsSpaces, "\"a\\\"b\\\\c\""},
        {"line\nfeed\ttab", EBwReportBreaks::AsSpaces, "\"line feed tab\""},
        {"line\nfeed\ttab", EBwReportBreaks::Escaped, "\"line\\u000Afeed\\u0009tab\""},
        {"cr\rbell\x07", EBwReportBreaks::AsSpaces, "\"cr\\u000Dbell\\u0007\""},
        {"Flamb\xc3\xa9", EBwReportBreaks::Escaped, "\"Flamb\xc3\xa9\""},
        {"", EBwReportBreaks::AsSpaces, "\"\""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwQuoteReportText(Case.Text, Case.Breaks), FString(Case.Expected)) << Case.Expected;
    }
}
