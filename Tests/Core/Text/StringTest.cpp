/*
 * Fixes the FString behaviour that callers can build on: printf-style formatting, comparison,
 * searching, cutting, splitting, wildcard matching and editing in place. Many tests are tables run
 * through a loop, and those that need only a result and its expected text share ExpectStringCases.
 * Searches and the comparison operators ignore case unless ESearchCase::CaseSensitive is passed,
 * whereas Equals and ParseIntoArray go by exact case without being asked. Out-of-range positions
 * and counts are expected to be clamped or to have no effect, not to fail.
 */
#include "Text/String.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace
{
struct FStringTestCase
{
    FString Actual;
    const char* Expected;
};

// The rows carry no name, so a failure prints the index; count from zero in the calling test's
// table to find the row.
void ExpectStringCases(const TArray<FStringTestCase>& Cases)
{
    for (size_t I = 0; I < Cases.size(); ++I)
    {
        EXPECT_STREQ(*Cases[I].Actual, Cases[I].Expected) << "case " << I;
    }
}
} // namespace

TEST(StringTest, PrintfFollowsC)
{
    // %g changes to exponent form when the exponent is below -4 or reaches the precision, which is
    // 6 by default, so 0.0001 stays plain and 0.00001 becomes "1e-05". With %.0f exact halves go
    // to the even neighbour, 2.5 to "+2" and 3.5 to "+4", and -0.4 keeps its sign as "-0". The
    // lowest 64-bit value is written as a subtraction because 9223372036854775808 on its own
    // doesn't fit a signed long long.
    ExpectStringCases({
        {FString::Printf("%d", -42), "-42"},
        {FString::Printf("Tower #%d", 7), "Tower #7"},
        {FString::Printf("%s|%s", "ab", ""), "ab|"},
        {FString::Printf("%g", 0.0001), "0.0001"},
        {FString::Printf("%g", 0.00001), "1e-05"},
        {FString::Printf("%g", 100000.0), "100000"},
        {FString::Printf("%g", 1000000.0), "1e+06"},
        {FString::Printf("%.3g", 1.0 / 3.0), "0.333"},
        {FString::Printf("%.3g", 1234.5), "1.23e+03"},
        {FString::Printf("%.3g", 2.0), "2"},
        {FString::Printf("%+.0f", 2.5), "+2"},
        {FString::Printf("%+.0f", 3.5), "+4"},
        {FString::Printf("%+.0f", -0.4), "-0"},
        {FString::Printf("%-15s|", "Tower"), "Tower          |"},
        {FString::Printf("%lld", 9223372036854775807ll), "9223372036854775807"},
        {FString::Printf("%lld", -9223372036854775807ll - 1), "-9223372036854775808"},
        {FString::Printf("%llX", 0xDEADBEEFCAFEull), "DEADBEEFCAFE"},
        {FString::Printf("%08x", 255u), "000000ff"},
        {FString::Printf("%.*f", 2, 3.14159), "3.14"},
        {FString::Printf("%.*f", 0, 48210.0), "48210"},
        {FString::Printf("%c%c", 'B', 'w'), "Bw"},
        {FString::Printf("%u", 4294967295u), "4294967295"},
        {FString::Printf("%d%%", 50), "50%"},
    });
}

TEST(StringTest, PrintfGrowsPastItsFirstBuffer)
{
    // A thousand letters and two brackets make 1002 characters, so a result cut off at a smaller
    // fixed buffer fails on both length and content.
    const std::string Long(1000, 'x');
    const FString Text = FString::Printf("<%s>", Long.c_str());
    EXPECT_EQ(Text.Len(), 1002);
    EXPECT_EQ(Text.ToStdString(), "<" + Long + ">");
}

TEST(StringTest, CompareAndEqualityIgnoreCaseUnlessAsked)
{
    // Sensitive and Ignoring hold the expected sign of the comparison, not its size.
    struct FCase
    {
        const char* A;
        const char* B;
        int32 Sensitive;
        int32 Ignoring;
    };
    // "aBc" against "AbD" gives opposite signs: by exact bytes 'a' is above 'A' and decides at
    // once, but folded the first two letters are equal and 'c' before 'd' decides.
    const FCase Cases[] = {
        {"HealthGrowth", "healthgrowth", -1, 0},
        {"Frost_Bite", "fROST_bITE", -1, 0},
        {"abc", "abd", -1, -1},
        {"aBc", "AbD", 1, -1},
        // Only A to Z fold: "@" and "`" stay apart, as do "[" and "{".
        {"x@", "x`", -1, -1},
        {"[", "{", -1, -1},
        {"abc", "ab", 1, 1},
        {"", "", 0, 0},
        {"", "a", -1, -1},
        // Case folds to lower, so "_" (0x5F) sorts before letters.
        {"A_B", "AB", 1, -1},
        // Bytes compare unsigned: UTF-8 sorts after ASCII.
        {"\xC3\xA9", "z", 1, 1},
    };
    for (const FCase& Case : Cases)
    {
        // Reducing the result to -1, 0 or 1 leaves Compare free to return any magnitude.
        const auto Sign = [](int32 Value) { return Value < 0 ? -1 : (Value > 0 ? 1 : 0); };
        EXPECT_EQ(Sign(FString(Case.A).Compare(Case.B, ESearchCase::CaseSensitive)), Case.Sensitive) << Case.A;
        EXPECT_EQ(Sign(FString(Case.A).Compare(Case.B, ESearchCase::IgnoreCase)), Case.Ignoring) << Case.A;
        // The operators follow the case-ignoring column and Equals the exact one, so "Frost_Bite"
        // and "fROST_bITE" are == but not Equals.
        EXPECT_EQ(FString(Case.A) == FString(Case.B), Case.Ignoring == 0) << Case.A;
        EXPECT_EQ(FString(Case.A) < FString(Case.B), Case.Ignoring < 0) << Case.A;
        EXPECT_EQ(FString(Case.A).Equals(Case.B), Case.Sensitive == 0) << Case.A;
    }
    EXPECT_TRUE(FString("Valley") == "VALLEY");
    EXPECT_TRUE("valley" == FString("Valley"));
    EXPECT_TRUE(FString("Valley") != "Valleys");
}

TEST(StringTest, KeysFoldCaseInContainers)
{
    TMap<FString, int32> Map;
    Map["Frost"] = 1;
    // Has to reach the entry made by the line before, which leaves one key with the value 2.
    Map["FROST"] = 2;
    EXPECT_EQ(Map.size(), 1u);
    EXPECT_EQ(Map["frost"], 2);

    std::unordered_set<FString> Set{"Poison", "POISON", "Marksman"};
    EXPECT_EQ(Set.size(), 2u);
    // Keys that compare equal must also hash equal, or an unordered container could file them in
    // different buckets and hold both. The hash therefore has to fold case just as == does.
    EXPECT_EQ(std::hash<FString>()("Poison"), std::hash<FString>()("pOISON"));
}

TEST(StringTest, FindsFromEitherEnd)
{
    struct FCase
    {
        const char* Text;
        const char* Sub;
        ESearchCase Case;
        ESearchDir Dir;
        int32 Start;
        int32 Expected;
    };
    // Start is the first index tried when searching forward, so from 1 the match at 0 in "abcabc"
    // is skipped and 3 is found. Searching backward from 5 rules out the match at 3, which ends at
    // 6, and leaves the one at 0, which ends at 3; from 2 neither fits. INDEX_NONE as a start
    // searches the whole text, and as a result means no match.
    const FCase Cases[] = {
        {"trait:Crit", ":", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 5},
        {"abcABC", "ABC", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
        {"abcABC", "ABC", ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, 3},
        {"abcabc", "abc", ESearchCase::IgnoreCase, ESearchDir::FromStart, 1, 3},
        {"abcabc", "abc", ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 3},
        // From the end, a match must end at or before the start position.
        {"abcabc", "abc", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 5, 0},
        {"abcabc", "abc", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 2, INDEX_NONE},
        {"abc", "abcd", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
        {"abc", "x", ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, INDEX_NONE},
        {"abc", "c", ESearchCase::IgnoreCase, ESearchDir::FromStart, 99, INDEX_NONE},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FString(Case.Text).Find(Case.Sub, Case.Case, Case.Dir, Case.Start), Case.Expected)
            << Case.Text << " / " << Case.Sub;
    }
    int32 At = 0;
    EXPECT_TRUE(FString("a.b.c").FindChar('.', At));
    EXPECT_EQ(At, 1);
    EXPECT_TRUE(FString("a.b.c").FindLastChar('.', At));
    EXPECT_EQ(At, 3);
    // A miss writes At as well, so the 3 from the search before doesn't linger.
    EXPECT_FALSE(FString("abc").FindChar('.', At));
    EXPECT_EQ(At, INDEX_NONE);
}

TEST(StringTest, StartsEndsAndContains)
{
    const FString Text = "Mastery.Frost";
    EXPECT_TRUE(Text.StartsWith("mastery."));
    EXPECT_FALSE(Text.StartsWith("mastery.", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Text.EndsWith("FROST"));
    // The suffix is one character longer than the text, so lengths have to be compared before
    // counting back from the end.
    EXPECT_FALSE(Text.EndsWith("Mastery.Frost!"));
    EXPECT_TRUE(Text.Contains("y.f"));
    EXPECT_FALSE(Text.Contains("y.f", ESearchCase::CaseSensitive));
    // An empty prefix or suffix matches nothing, as with the engine's strings.
    EXPECT_FALSE(Text.StartsWith(""));
    EXPECT_FALSE(Text.EndsWith(""));

    FString Key = Text;
    EXPECT_TRUE(Key.RemoveFromStart("MASTERY."));
    EXPECT_STREQ(*Key, "Frost");
    // The prefix is already gone, so this returns false and must leave "Frost" whole for the
    // removal at the end that follows.
    EXPECT_FALSE(Key.RemoveFromStart("Mastery."));
    EXPECT_TRUE(Key.RemoveFromEnd("st"));
    EXPECT_STREQ(*Key, "Fro");
}

TEST(StringTest, PiecesClampToTheText)
{
    const FString Text = "Bramble";
    // A negative start in Mid still uses up part of the count: Mid(-2, 4) spans -2 to 2, and only
    // "Br" lies inside the text. For Mid(5, 0x7fffffff) start plus count exceeds int32, so the
    // count has to be held to the two characters that remain before the sum is formed. The other
    // pieces clamp their count to between 0 and the length, 7.
    ExpectStringCases({
        {Text.Left(3), "Bra"},
        {Text.Left(99), "Bramble"},
        {Text.Left(-1), ""},
        {Text.LeftChop(2), "Bramb"},
        {Text.LeftChop(99), ""},
        {Text.Right(3), "ble"},
        {Text.Right(99), "Bramble"},
        {Text.Right(-2), ""},
        {Text.RightChop(5), "le"},
        {Text.RightChop(-1), "Bramble"},
        {Text.RightChop(99), ""},
        {Text.Mid(2, 3), "amb"},
        {Text.Mid(2), "amble"},
        {Text.Mid(-2, 4), "Br"},
        {Text.Mid(5, 0x7fffffff), "le"},
        {Text.Mid(9, 2), ""},
        {Text.Mid(3, -1), ""},
    });
}

TEST(StringTest, SplitsAtTheFirstOrLastSeparator)
{
    FString Left;
    FString Right;
    EXPECT_TRUE(FString("stat:Damage:x").Split(":", &Left, &Right));
    EXPECT_STREQ(*Left, "stat");
    EXPECT_STREQ(*Right, "Damage:x");
    EXPECT_TRUE(FString("stat:Damage:x").Split(":", &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
    EXPECT_STREQ(*Left, "stat:Damage");
    EXPECT_STREQ(*Right, "x");
    // A null output is skipped, for callers that want one side only. The separator ignores case by
    // default, so "x" splits at the "X".
    EXPECT_TRUE(FString("aXb").Split("x", &Left, nullptr));
    EXPECT_STREQ(*Left, "a");

    Left = "kept";
    // Without a separator the outputs stay as they were, so a caller can preset a default.
    EXPECT_FALSE(FString("skills").Split(":", &Left, &Right));
    EXPECT_STREQ(*Left, "kept");

    // Either output may be the string that is split.
    FString Self = "trait:Crit";
    // Both pieces have to be taken out of the source before either output is written; otherwise
    // writing Self would change the text that the other piece is cut from.
    EXPECT_TRUE(Self.Split(":", &Left, &Self));
    EXPECT_STREQ(*Left, "trait");
    EXPECT_STREQ(*Self, "Crit");
}

TEST(StringTest, TrimsCasesAndReplaces)
{
    // Replace goes over the text once and doesn't look at its own output: in "aaa" the first "aa"
    // becomes "a" and the last "a" is left, giving "aa". An empty search text replaces nothing.
    // ToUpper changes ASCII letters only, so the two UTF-8 bytes C3 A9 pass through unharmed.
    ExpectStringCases({
        {FString(" \t a b \r\n").TrimStartAndEnd(), "a b"},
        {FString("  a ").TrimStart(), "a "},
        {FString("  a ").TrimEnd(), "  a"},
        {FString(" \n ").TrimStartAndEnd(), ""},
        {FString("Gold").ToLower(), "gold"},
        {FString("Gold \xC3\xA9").ToUpper(), "GOLD \xC3\xA9"},
        {FString("Speed~1.2,Health~2").Replace("~", ":"), "Speed:1.2,Health:2"},
        {FString("aAaA").Replace("a", "b"), "bbbb"},
        {FString("aAaA").Replace("a", "b", ESearchCase::CaseSensitive), "bAbA"},
        {FString("aaa").Replace("aa", "a"), "aa"},
        {FString("abc").Replace("", "x"), "abc"},
    });
    FString Text = "x-y-z";
    // The result counts replacements. Since "--" contains "-", the search has to go on behind the
    // inserted text, or it would find its own output again and never end.
    EXPECT_EQ(Text.ReplaceInline("-", "--"), 2);
    EXPECT_STREQ(*Text, "x--y--z");
    Text = "  Mixed  ";
    Text.TrimStartAndEndInline();
    Text.ToUpperInline();
    EXPECT_STREQ(*Text, "MIXED");
}

TEST(StringTest, ParsesIntoArrays)
{
    struct FCase
    {
        const char* Text;
        const char* Separator;
        bool bCullEmpty;
        TArray<FString> Expected;
    };
    // Without culling, n separators give n + 1 pieces: "a,,b," has three commas and four pieces,
    // and an empty text gives one empty piece. With culling an empty text gives none at all. In
    // "aXbxc" only the lower-case "x" separates.
    const FCase Cases[] = {
        {"Frost:1.5,,Poison:2,", ",", true, {"Frost:1.5", "Poison:2"}},
        {"a,,b,", ",", false, {"a", "", "b", ""}},
        {"", ",", true, {}},
        {"", ",", false, {""}},
        {"a::b::c", "::", true, {"a", "b", "c"}},
        {"aXbxc", "x", true, {"aXb", "c"}},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FString> Pieces;
        EXPECT_EQ(FString(Case.Text).ParseIntoArray(Pieces, Case.Separator, Case.bCullEmpty),
                  static_cast<int32>(Case.Expected.size()))
            << Case.Text;
        EXPECT_EQ(Pieces, Case.Expected) << Case.Text;
    }

    TArray<FString> Lines;
    // "\r\n" counts as one line end, and so does a lone "\r" or "\n". Empty lines are dropped by
    // default, so the blank one after "two" leaves no entry.
    FString("one\r\ntwo\n\nthree\rfour\n").ParseIntoArrayLines(Lines);
    EXPECT_EQ(Lines, (TArray<FString>{"one", "two", "three", "four"}));
    // Lines still holds four entries here; the three expected afterwards show that the array is
    // emptied before it is filled.
    FString("one\r\n\ntwo").ParseIntoArrayLines(Lines, false);
    EXPECT_EQ(Lines, (TArray<FString>{"one", "", "two"}));

    TArray<FString> Words;
    // A run of blanks, tabs and line ends is a single gap, and gaps at either end give no empty
    // word. The comma isn't white space and stays with its word.
    EXPECT_EQ(FString("  frost\ttower,\r\nslow  ").ParseIntoArrayWS(Words), 3);
    EXPECT_EQ(Words, (TArray<FString>{"frost", "tower,", "slow"}));
}

TEST(StringTest, MatchesWildcards)
{
    struct FCase
    {
        const char* Text;
        const char* Wildcard;
        bool bMatches;
    };
    // The pattern must cover the whole text, so "*.log" fails on "game.log.1". A star may stand
    // for nothing but "?" takes exactly one character, which is why the empty text matches "*" and
    // not "?". For "*ab?" on "abcabd" the first "ab" is a false start, as text is left over after
    // "abc"; the star has to widen to "abc" so that "ab?" meets "abd".
    const FCase Cases[] = {
        {"game.log", "*.log", true},
        {"game.LOG", "*.log", true},
        {"game.log.1", "*.log", false},
        {"a.log", "?.log", true},
        {"ab.log", "?.log", false},
        {"anything", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"abcabd", "*ab?", true},
        {"abc", "a*b*c*", true},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"mississippi", "m*iss*ppi", true},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FString(Case.Text).MatchesWildcard(Case.Wildcard), Case.bMatches)
            << Case.Text << " / " << Case.Wildcard;
    }
    EXPECT_FALSE(FString("game.LOG").MatchesWildcard("*.log", ESearchCase::CaseSensitive));
    // Many stars over a long text stay quick (no exponential backtracking).
    EXPECT_FALSE(FString(std::string(5000, 'a')).MatchesWildcard("*a*a*a*a*a*a*a*a*b"));
}

TEST(StringTest, SanitizesFloats)
{
    // The second argument is the least number of decimals: 0 allows "2" and 3 pads to "1.500",
    // while without it 20.0 still shows one. A value that comes out as zero loses its minus, and
    // 1e15 is written without an exponent.
    ExpectStringCases({
        {FString::SanitizeFloat(20.0), "20.0"},
        {FString::SanitizeFloat(2.5), "2.5"},
        {FString::SanitizeFloat(0.1), "0.1"},
        {FString::SanitizeFloat(-1.25), "-1.25"},
        {FString::SanitizeFloat(-0.0), "0.0"},
        {FString::SanitizeFloat(-0.0000001), "0.0"},
        {FString::SanitizeFloat(2.0, 0), "2"},
        {FString::SanitizeFloat(1.5, 3), "1.500"},
        {FString::SanitizeFloat(1e15), "1000000000000000.0"},
    });
}

TEST(StringTest, TellsNumericText)
{
    struct FCase
    {
        const char* Text;
        bool bNumeric;
    };
    // An optional sign, digits and at most one point are accepted, with a digit needed on at least
    // one side of the point. Exponents and leading blanks are refused, so trim the text first if
    // it may have them.
    const FCase Cases[] = {{"12", true}, {"-1.5", true}, {"+.5", true},    {"5.", true},   {"", false},
                           {"-", false}, {".", false},   {"1.2.3", false}, {"1e5", false}, {" 1", false}};
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric) << Case.Text;
    }
}

TEST(StringTest, InsertsRemovesAndJoins)
{
    FString Text = "Brward";
    Text.InsertAt(2, "amble");
    EXPECT_STREQ(*Text, "Brambleward");
    Text.RemoveAt(7, 4);
    EXPECT_STREQ(*Text, "Bramble");
    // Positions outside the text are clamped: 99 appends and -5 puts the text in front.
    Text.InsertAt(99, "!");
    Text.InsertAt(-5, "<");
    EXPECT_STREQ(*Text, "<Bramble!");
    // "<Bramble!" has nine characters, so 8 is the last index and the count of 99 shrinks to one.
    // The next two calls change nothing, as 50 lies past the end and the other removes zero
    // characters.
    Text.RemoveAt(8, 99);
    Text.RemoveAt(50);
    Text.RemoveAt(0, 0);
    EXPECT_STREQ(*Text, "<Bramble");

    EXPECT_STREQ(*FString::Join({"20.0", "10.0", "5.0"}, ", "), "20.0, 10.0, 5.0");
    EXPECT_STREQ(*FString::Join({}, ", "), "");
    EXPECT_STREQ(*(FString("a") + "b" + FString("c")), "abc");
    EXPECT_STREQ(*FString::ChrN(3, '-'), "---");
    EXPECT_STREQ(*FString::ChrN(-3, '-'), "");
    // Needs the full 64 bits; a parameter of 32 bits would cut the value to 0.
    EXPECT_STREQ(*FString::FromInt(-9223372036854775807ll - 1), "-9223372036854775808");
    EXPECT_STREQ(*FString("abcdef", 3), "abc");
    // A null pointer makes an empty string and must not be read.
    EXPECT_STREQ(*FString(nullptr), "");
}
