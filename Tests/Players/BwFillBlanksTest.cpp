#include "Players/BwFillBlanks.h"

#include <gtest/gtest.h>

namespace BwFillBlanksTest
{
struct FCase
{
    const char* Line;
    TMap<FString, FString> Blanks;
    const char* Expected;
};
} // namespace BwFillBlanksTest

TEST(BwFillBlanks, FillsKnownBlanksTurnsTheArticleAndKeepsTheRest)
{
    using BwFillBlanksTest::FCase;
    const FCase Cases[] = {
        {"It's a {enemy}.", {{"enemy", "ogre"}}, "It's an ogre."},
        {"It's a {enemy}.", {{"enemy", ""}}, "It's a ."},
        {"It's a {enemy}.", {{"enemy", "troll"}}, "It's a troll."},
        {"a {x}", {{"x", "eagle"}}, "an eagle"},
        {"A {x}", {{"x", "apple"}}, "An apple"},
        // Only the article standing alone turns: "Na" is no article.
        {"Na {x}", {{"x", "apple"}}, "Na apple"},
        {"Banana {x}", {{"x", "apple"}}, "Banana apple"},
        {"Look: A {x}!", {{"x", "Umbrella"}}, "Look: An Umbrella!"},
        // Names compare ignoring case; a blank the map lacks stays as written.
        {"{Who} is here", {{"who", "Ana"}}, "Ana is here"},
        {"{nobody}", {}, "{nobody}"},
        {"{nobody} and {who}", {{"who", "Ana"}}, "{nobody} and Ana"},
        // A brace without its end, and an empty name the map lacks, are copied.
        {"wave {wave", {{"wave", "3"}}, "wave {wave"},
        {"{} {wave}", {{"wave", "3"}}, "{} 3"},
        {"{wave}{wave}", {{"wave", "3"}}, "33"},
        // A filled text is not read for blanks again.
        {"{a}", {{"a", "{b}"}, {"b", "no"}}, "{b}"},
        {"", {{"a", "b"}}, ""},
    };
    for (const FCase& Case : Cases)
    {
        const FString Filled = BwFillBlanks(Case.Line, Case.Blanks);
        EXPECT_TRUE(Filled.Equals(Case.Expected, ESearchCase::CaseSensitive))
            << Case.Line << " gave \"" << *Filled << "\"";
    }
}
