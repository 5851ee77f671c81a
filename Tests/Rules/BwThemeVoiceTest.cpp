/*
 * Checks the lookup of a look's text in a theme's map: it returns the trimmed text, or no value at
 * all.
 */
#include "Rules/BwThemeVoice.h"

#include <gtest/gtest.h>

TEST(BwThemeVoice, ALooksTextIsTrimmedAndWhiteSpaceIsNoEntry)
{
    const TMap<EBwTowerRole, FString> Texts = {
        {EBwTowerRole::SingleTarget, "  Longbow  "},
        {EBwTowerRole::Splash, " \t "},
        {EBwTowerRole::Slow, ""},
    };
    // Blank entries and a missing key give the same unset optional, so callers need only one test
    // for "no text".
    const struct
    {
        const char* What;
        EBwTowerRole Look;
        TOptional<FString> Text;
    } Cases[] = {
        {"an entry, trimmed", EBwTowerRole::SingleTarget, FString("Longbow")},
        {"only white space", EBwTowerRole::Splash, {}},
        {"empty", EBwTowerRole::Slow, {}},
        {"no entry", EBwTowerRole::Support, {}},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwFindLookText(Texts, Case.Look), Case.Text) << Case.What;
    }
}
