/*
 * Checks how FText keeps its namespace, key and source, compares, writes dates and fills in
 * patterns. FText::Format replaces places such as {0} or {wave} with their arguments, and a
 * |plural(...) modifier behind a place writes one of its forms, chosen by the argument's number,
 * instead of the argument. Chosen forms are patterns themselves and are filled in the same way.
 * Places without an argument and malformed pieces are expected to come through as plain text, so a
 * bad pattern still gives a readable result.
 */
#include "Text/Text.h"

#include "Time/DateTime.h"

#include <gtest/gtest.h>

// LOCTEXT takes its namespace from this macro, so it must be defined before the first use;
// NSLOCTEXT names its own. It is undefined at the end to keep it out of whatever is compiled after
// this in the same unit.
#define LOCTEXT_NAMESPACE "BwTextTest"

TEST(TextTest, KeepsNamespaceKeyAndSource)
{
    const FText Localized = NSLOCTEXT("BwSkills", "CardBoughtLine", "Bought.");
    EXPECT_STREQ(*Localized.GetNamespace(), "BwSkills");
    EXPECT_STREQ(*Localized.GetKey(), "CardBoughtLine");
    EXPECT_STREQ(*Localized.ToString(), "Bought.");
    EXPECT_STREQ(*LOCTEXT("Key", "Text").GetNamespace(), "BwTextTest");

    // Having no key doesn't make a text culture invariant: FromString gives neither, while INVTEXT
    // sets the flag.
    const FText Plain = FText::FromString("Valley");
    EXPECT_TRUE(Plain.GetKey().IsEmpty());
    EXPECT_FALSE(Plain.IsCultureInvariant());
    EXPECT_TRUE(INVTEXT("25%").IsCultureInvariant());
    EXPECT_TRUE(FText::GetEmpty().IsEmpty());
    EXPECT_TRUE(FText().IsEmpty());
}

TEST(TextTest, DatesReadInTheMediumStyle)
{
    // One second before midnight, rounding up or a shift to a zone further east would show as Jan
    // 6.
    EXPECT_STREQ(*FText::AsDate(FDateTime(2026, 1, 5, 23, 59, 59)).ToString(), "Jan 5, 2026");
    EXPECT_STREQ(*FText::AsDate(FDateTime(1999, 12, 31)).ToString(), "Dec 31, 1999");
    // The short time of day, and both together as the crash notice names a moment.
    struct FCase
    {
        FDateTime Moment;
        const char* Time;
        const char* DateTime;
    };
    // The 12-hour clock has no hour 0, so midnight reads 12:00 AM and half past noon 12:30 PM.
    // Minutes are padded but hours aren't, and seconds are dropped without rounding: 15:04:59
    // stays 3:04 PM.
    const FCase Cases[] = {
        {FDateTime(2026, 1, 5, 15, 4, 59), "3:04 PM", "Jan 5, 2026, 3:04 PM"},
        {FDateTime(2026, 3, 1, 0, 0, 0), "12:00 AM", "Mar 1, 2026, 12:00 AM"},
        {FDateTime(2026, 3, 1, 12, 30, 0), "12:30 PM", "Mar 1, 2026, 12:30 PM"},
        {FDateTime(2026, 3, 1, 9, 5, 0), "9:05 AM", "Mar 1, 2026, 9:05 AM"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*FText::AsTime(Case.Moment).ToString(), Case.Time);
        EXPECT_STREQ(*FText::AsDateTime(Case.Moment).ToString(), Case.DateTime);
    }
}

TEST(TextTest, EqualityIgnoresCase)
{
    // The operator agrees with EqualToCaseIgnored; EqualTo is the one to use where case matters.
    EXPECT_TRUE(FText::FromString("Medium") == FText::FromString("MEDIUM"));
    EXPECT_TRUE(FText::FromString("Medium").EqualToCaseIgnored(FText::FromString("medium")));
    EXPECT_FALSE(FText::FromString("Medium").EqualTo(FText::FromString("medium")));
    EXPECT_TRUE(FText() == FText::FromString(""));
    EXPECT_FALSE(FText::FromString("Medium") == FText::FromString("Mediums"));
}

TEST(TextTest, FormatsOrderedArguments)
{
    const FText Ana = FText::FromString("Ana");
    // A place with a modifier writes only the chosen form, so {1} appears twice: once for the
    // number and once for the word. With 12 this gives "12 skill points".
    const FText Heading = FText::FromString("{0}: {1} skill {1}|plural(one=point,other=points) in {2} "
                                            "{2}|plural(one=tower,other=towers).");
    const FText Days = NSLOCTEXT("BwMainMenu", "DailyDays", "{0} {0}|plural(one=day,other=days) in a row");
    struct FCase
    {
        FText Actual;
        const char* Expected;
    };
    // Numbers are written as FText::AsNumber does by default, so 1000 reads "1,000" and 2.0f reads
    // "2". Places are looked up by index, not by order of appearance, as "{1} before {0}" shows.
    const FCase Cases[] = {
        {FText::Format(Days, 1), "1 day in a row"},
        {FText::Format(Days, 2), "2 days in a row"},
        {FText::Format(Days, 0), "0 days in a row"},
        {FText::Format(Days, 1000), "1,000 days in a row"},
        {FText::Format(Heading, Ana, 1, 3), "Ana: 1 skill point in 3 towers."},
        {FText::Format(Heading, Ana, 12, 1), "Ana: 12 skill points in 1 tower."},
        {FText::Format(FText::FromString("Couldn't join: {0}"), FText::FromString("no answer")),
         "Couldn't join: no answer"},
        {FText::Format(FText::FromString("{0} KB"), 1023), "1,023 KB"},
        {FText::Format(FText::FromString("{0}x"), 0.1), "0.1x"},
        {FText::Format(FText::FromString("{0}x"), 2.0f), "2x"},
        {FText::Format(FText::FromString("{0} MB"), 1.5), "1.5 MB"},
        {FText::Format(FText::FromString("{1} before {0}"), 1, 2), "2 before 1"},
        // An argument that isn't given stays as written, its modifier too.
        {FText::Format(FText::FromString("{0} and {1}|plural(one=a,other=b) and {x}"), 5),
         "5 and {1}|plural(one=a,other=b) and {x}"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*Case.Actual.ToString(), Case.Expected);
        // The result is a new text without a key, even where the pattern has one, as Days does.
        EXPECT_TRUE(Case.Actual.GetKey().IsEmpty());
    }
    // One list holds arguments of different kinds, here a text and a number, and the position in
    // it is the number of the place.
    FFormatOrderedArguments Arguments;
    Arguments.push_back(FText::FromString("Valley"));
    Arguments.push_back(7);
    EXPECT_STREQ(*FText::Format(FText::FromString("{0}: wave {1}"), Arguments).ToString(), "Valley: wave 7");
}

TEST(TextTest, FormatsNamedArguments)
{
    FFormatNamedArguments Arguments;
    Arguments["wave"] = 12;
    Arguments["best"] = 9;
    Arguments["Player"] = FText::FromString("Ana");
    const FText Line = FText::FromString("Wave {wave}: past this crew's best of wave {best}! Go {player}, {PLAYER}.");
    // Names ignore case, so the argument stored as "Player" fills both {player} and {PLAYER}.
    EXPECT_STREQ(*FText::Format(Line, Arguments).ToString(), "Wave 12: past this crew's best of wave 9! Go Ana, Ana.");
    // Ordered places are names like any other in a named format.
    Arguments["0"] = FText::FromString("zero");
    EXPECT_STREQ(*FText::Format(FText::FromString("{0} {lives}"), Arguments).ToString(), "zero {lives}");
}

TEST(TextTest, PicksPluralFormsByTheEnglishRule)
{
    const FText Pattern = FText::FromString("{0}|plural(one=one,other=other)");
    struct FCase
    {
        FFormatArgumentValue Value;
        const char* Expected;
    };
    // The value decides and not its type, so 1, 1u, 1.0 and 1.0f all pick "one", and -1 does too.
    // Nothing is rounded first, which leaves 0.999 with "other", and 21 doesn't count as a one in
    // English.
    const FCase Cases[] = {
        {1, "one"},
        {-1, "one"},
        {0, "other"},
        {2, "other"},
        {11, "other"},
        {21, "other"},
        {1u, "one"},
        {1.0, "one"},
        {1.5, "other"},
        {0.999, "other"},
        {1.0f, "one"},
        {static_cast<int64>(1), "one"},
        // A text has no number to choose by.
        {FText::FromString("1"), "other"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*FText::Format(Pattern, Case.Value).ToString(), Case.Expected);
    }
}

TEST(TextTest, ReadsPluralFormsAsPatterns)
{
    // A backtick escapes a brace or another backtick and is plain text before other characters,
    // hence "`x" stays. In "{{0}}" the outer braces are plain and {0} becomes 1; the resulting
    // "{1}" isn't read again, or it would turn into 3. In the nested row {1} is 3, so the outer
    // modifier picks its "other" form, which then writes "3 " and picks "towers". Finding the end
    // of the outer form means matching the inner parentheses.
    struct FCase
    {
        const char* Pattern;
        const char* Expected;
    };
    // With {0} = 1, {1} = 3 and {2} = "Ana".
    const FCase Cases[] = {
        // Quoted forms keep their commas and parentheses; blanks around a form are dropped.
        {"{0}|plural(one=\"one, only (really)\",other=\"many\")", "one, only (really)"},
        {"{1}|plural( one = a , other = b )", "b"},
        // A form may hold arguments, and plural forms of those.
        {"{0}|plural(one={2} alone,other={1} of them)", "Ana alone"},
        {"{1}|plural(one=x,other={1} {1}|plural(one=tower,other=towers))", "3 towers"},
        // Without the chosen form, "other" serves; without that, nothing.
        {"[{0}|plural(other=any)]", "[any]"},
        {"[{1}|plural(one=x)]", "[]"},
        {"{0}|PLURAL(one=a,other=b)", "a"},
        // Not a plural modifier: the argument is written and the rest stays plain text.
        {"{0}|gender(a,b)", "1|gender(a,b)"},
        {"{0}|plural(one=a", "1|plural(one=a"},
        // Escapes and stray braces.
        {"`{0`} is {0}", "{0} is 1"},
        {"``{0}", "`1"},
        {"`x", "`x"},
        {"{}", "{}"},
        {"{0", "{0"},
        {"{{0}}", "{1}"},
        {"}", "}"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*FText::Format(FText::FromString(Case.Pattern), 1, 3, FText::FromString("Ana")).ToString(),
                     Case.Expected)
            << Case.Pattern;
    }
}

TEST(TextTest, BoundsNestedPluralForms)
{
    // Forty nested plural forms (as a hostile theme file might hold) are written without recursing forty deep.
    FString Pattern = "end";
    // Each round wraps the pattern so far in another "other" form, so "end" lies innermost. The
    // forms have no "one", and 2 picks "other" at every level that is read.
    for (int32 I = 0; I < 40; ++I)
    {
        Pattern = "{0}|plural(other=" + Pattern + ")";
    }
    const FString Text = FText::Format(FText::FromString(Pattern), 2).ToString();
    EXPECT_FALSE(Text.IsEmpty());
    // Asks only that the innermost word survives; how the levels beyond a nesting limit are
    // written is left open.
    EXPECT_TRUE(Text.Contains("end"));
}

#undef LOCTEXT_NAMESPACE
