/*
 * Checks the text on enemy cards: names and captions with or without a theme, ability and defence
 * lines, health and worth. The fixture holds one theme with words and one without, plus a few
 * enemy kinds, and the tests compare whole sentences, so a change of wording has to be made here
 * as well. Ability lines come from an enemy's stats, while defence lines read both the stats and
 * the kind. One test then loads the shipped enemies and checks the form of every line they
 * produce, without fixing its words.
 */
#include "TowerNumbers/BwEnemyDescriptions.h"

#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwThemeVoice.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwEnemyStatsForWave.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace BwEnemyDescriptionsTestPrivate
{
// The strong pointer keeps the new object from being garbage collected, so a caller must hold on
// to it for as long as it uses the raw pointer from Get(). DisplayName is the plain name; VisualId
// is the key under which a theme finds its own.
TStrongObjectPtr<UBwEnemyDefinition> MakeKind(const char* DisplayName, const char* VisualId, const bool bIsBoss = false,
                                              const bool bMiniboss = false)
{
    TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
    Kind->DisplayName = FText::FromString(DisplayName);
    Kind->VisualId = FName(VisualId);
    Kind->bIsBoss = bIsBoss;
    Kind->bMiniboss = bMiniboss;
    return Kind;
}

// A theme with words for some kinds (one only spaces, one padded, one the game's name in capitals), a boss
// pattern and two captions; and a theme without words.
class BwEnemyNames : public ::testing::Test
{
protected:
    // The words are keyed by visual id. "Knight" is padded to test trimming, and "Runner" is blank
    // to test the fallback.
    BwEnemyNames()
    {
        Worded.Enemies = {{FName("Grunt"), "Baby Kaiju"},
                          {FName("Runner"), "   "},
                          {FName("Boss"), "King Kaiju"},
                          {FName("Knight"), "  Iron Kaiju \t"},
                          {FName("Brute"), "BRUTE"}};
        Worded.Boss = "Mega {0}";
        // The third entry is blank and the last has a key the game doesn't know. Neither may reach
        // the screen.
        Worded.Captions = {{FName("Victory"), "CITY SAVED"},
                           {FName("Approaches"), "{0} IS COMING"},
                           {FName("Defeat"), "  "},
                           {FName("NoSuchLine"), "Hello"}};
    }

    FBwThemeVoice Worded;
    FBwThemeVoice Wordless;
    TStrongObjectPtr<UBwEnemyDefinition> Grunt = MakeKind("Grunt", "Grunt");
    TStrongObjectPtr<UBwEnemyDefinition> Runner = MakeKind("Runner", "Runner");
    TStrongObjectPtr<UBwEnemyDefinition> Brute = MakeKind("Brute", "Brute");
    // Its visual id differs from its display name, so a lookup by the wrong one would miss "King
    // Kaiju".
    TStrongObjectPtr<UBwEnemyDefinition> Warlord = MakeKind("Warlord", "Boss", true);
    TStrongObjectPtr<UBwEnemyDefinition> Knight = MakeKind("Knight", "Knight", false, true);
};

TEST_F(BwEnemyNames, NamesComeFromTheThemeUnlessItIsBlank)
{
    struct FCase
    {
        const FBwThemeVoice* Theme;
        const UBwEnemyDefinition* Kind;
        const char* Expected;
    };
    // A null theme, a theme without words and a blank word all lead to the display name. A padded
    // word is trimmed first, so "  Iron Kaiju \t" shows as "Iron Kaiju".
    const FCase Cases[] = {
        {&Worded, Grunt.Get(), "Baby Kaiju"},  {nullptr, Grunt.Get(), "Grunt"},
        {&Wordless, Grunt.Get(), "Grunt"},     {&Worded, Runner.Get(), "Runner"},
        {&Worded, Knight.Get(), "Iron Kaiju"}, {&Worded, Warlord.Get(), "King Kaiju"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(BwGetThemedEnemyName(Case.Theme, *Case.Kind).Equals(Case.Expected)) << Case.Expected;
    }
}

TEST_F(BwEnemyNames, BossNamesTakeThePatternOrBossUnlessTheKindIsABoss)
{
    // A copy whose pattern is only spaces: the themed name is kept, and the built-in form with
    // "boss" after it takes over.
    FBwThemeVoice BlankPattern = Worded;
    BlankPattern.Boss = "  ";
    struct FCase
    {
        const FBwThemeVoice* Theme;
        const UBwEnemyDefinition* Kind;
        const char* Expected;
    };
    // A kind that is a boss already keeps its name as it is, so the pattern never makes "Mega King
    // Kaiju". A kind with a blank word goes through the pattern with its display name, as in "Mega
    // Runner".
    const FCase Cases[] = {
        {&Worded, Grunt.Get(), "Mega Baby Kaiju"}, {&Wordless, Grunt.Get(), "Grunt boss"},
        {nullptr, Grunt.Get(), "Grunt boss"},      {&BlankPattern, Grunt.Get(), "Baby Kaiju boss"},
        {&Worded, Warlord.Get(), "King Kaiju"},    {nullptr, Warlord.Get(), "Warlord"},
        {&Worded, Runner.Get(), "Mega Runner"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(BwGetThemedBossName(Case.Theme, *Case.Kind).Equals(Case.Expected))
            << *BwGetThemedBossName(Case.Theme, *Case.Kind) << " for " << Case.Expected;
    }
}

TEST_F(BwEnemyNames, PairsAndTitlesShowThePlainNameAndTheMinibossMark)
{
    struct FCase
    {
        const UBwEnemyDefinition* Kind;
        bool bAsBoss;
        bool bWithPlainName;
        const FBwThemeVoice* Theme;
        const char* Expected;
    };
    // The plain name in brackets appears when it's asked for and differs from the themed one. The
    // miniboss mark is left off when the kind comes as the wave's boss, since the boss name
    // already says so.
    const FCase Cases[] = {
        {Grunt.Get(), false, true, &Worded, "Baby Kaiju (Grunt)"},
        {Grunt.Get(), true, true, &Worded, "Mega Baby Kaiju (Grunt boss)"},
        {Grunt.Get(), false, true, nullptr, "Grunt"},
        // Differing only in case: the themed name alone.
        {Brute.Get(), false, true, &Worded, "BRUTE"},
        {Warlord.Get(), true, true, &Worded, "King Kaiju (Warlord)"},
        {Knight.Get(), false, true, &Worded, "Iron Kaiju (Knight) (miniboss)"},
        {Knight.Get(), true, true, &Worded, "Mega Iron Kaiju (Knight boss)"},
        {Knight.Get(), false, false, &Worded, "Iron Kaiju (miniboss)"},
        {Knight.Get(), true, false, &Worded, "Mega Iron Kaiju"},
        {Knight.Get(), true, false, nullptr, "Knight boss"},
        {Grunt.Get(), false, false, &Worded, "Baby Kaiju"},
        {Warlord.Get(), true, false, &Worded, "King Kaiju"},
    };
    for (const FCase& Case : Cases)
    {
        const FString Title = BwGetEnemyTitle(*Case.Kind, Case.bAsBoss, Case.bWithPlainName, Case.Theme);
        EXPECT_TRUE(Title.Equals(Case.Expected)) << *Title << " for " << Case.Expected;
        // The pair has no miniboss mark, so it can be compared with the title only for kinds that
        // aren't minibosses.
        if (Case.bWithPlainName && !Case.Kind->bMiniboss)
        {
            EXPECT_TRUE(BwGetEnemyNamePair(*Case.Kind, Case.bAsBoss, Case.Theme).Equals(Title)) << *Title;
        }
    }
}

TEST_F(BwEnemyNames, CaptionsAreTheThemesWordsOrTheBuiltInOnesFilledIn)
{
    struct FCase
    {
        const FBwThemeVoice* Theme;
        const char* Key;
        FFormatOrderedArguments Arguments;
        const char* Expected;
    };
    // Numbers and texts both fill the blanks, in order. The lower-case "victory" still finds the
    // theme's words, because names compare without regard to case.
    const FCase Cases[] = {
        {nullptr, "Victory", {}, "VICTORY"},
        {nullptr, "Defeat", {}, "DEFEAT"},
        {nullptr, "RunOver", {12}, "WAVE 12"},
        {nullptr, "Milestone", {12}, "WAVE 12 BEATEN!"},
        {nullptr, "Approaches", {FText::FromString("MEGA BABY KAIJU")}, "MEGA BABY KAIJU APPROACHES"},
        {nullptr,
         "BrokeThrough",
         {FText::FromString("Brute"), FText::FromString("the palm tree")},
         "A Brute broke through the palm tree."},
        {nullptr, "WaveStart", {3}, "WAVE 3"},
        {nullptr, "WaveCleared", {}, "CLEARED"},
        {nullptr, "LifeLost", {2}, "LIFE LOST -2"},
        {&Worded, "Victory", {}, "CITY SAVED"},
        {&Worded, "victory", {}, "CITY SAVED"},
        {&Worded, "Approaches", {FText::FromString("MEGA BABY KAIJU")}, "MEGA BABY KAIJU IS COMING"},
        // A blank wording and one the theme leaves out: the game's.
        {&Worded, "Defeat", {}, "DEFEAT"},
        {&Worded, "Milestone", {12}, "WAVE 12 BEATEN!"},
        {&Wordless, "Victory", {}, "VICTORY"},
        // Unknown keys say nothing, even when the theme has words under them.
        {&Worded, "NoSuchLine", {}, ""},
        {nullptr, "NoSuchLine", {}, ""},
    };
    for (const FCase& Case : Cases)
    {
        const FString Caption = BwThemeCaption(Case.Theme, FName(Case.Key), Case.Arguments);
        EXPECT_TRUE(Caption.Equals(Case.Expected)) << *Caption << " for " << Case.Key;
    }
    // An empty name is treated like an unknown key and gives empty text.
    EXPECT_TRUE(BwThemeCaption(&Worded, FName()).IsEmpty());
}

TEST(BwEnemyCaptions, TheNineCaptionsInOrderEachWithItsOwnKey)
{
    const char* const Keys[] = {"Victory",      "Defeat",    "RunOver",     "Milestone", "Approaches",
                                "BrokeThrough", "WaveStart", "WaveCleared", "LifeLost"};
    const auto Captions = BwGetThemeCaptions();
    // Stops the test on a different count, so the loop can't read past the end of Keys.
    ASSERT_EQ(Captions.size(), std::size(Keys));
    std::set<std::string> Seen;
    for (size_t Index = 0; Index < Captions.size(); ++Index)
    {
        // Compared with case, so a key that changed only its capitals would fail here, although
        // lookups would still find it.
        EXPECT_TRUE(Captions[Index].Key.ToString().Equals(Keys[Index], ESearchCase::CaseSensitive)) << Index;
        EXPECT_FALSE(Captions[Index].Default.IsEmpty()) << Index;
        EXPECT_FALSE(Captions[Index].WhereShown.IsEmpty()) << Index;
        // A caption with a blank to fill says what goes in it.
        EXPECT_EQ(Captions[Index].Default.Contains("{0}"), !Captions[Index].Arguments.IsEmpty()) << Index;
        // Lower case, because two keys that differ only in capitals would be the same name in a
        // lookup.
        Seen.insert(Captions[Index].Key.ToString().ToLower().ToStdString());
    }
    EXPECT_EQ(Seen.size(), Captions.size());
}

// ---- Card lines

// FString's == ignores case; the card's sentences are compared as written.
bool SameLines(const TArray<FString>& Actual, const TArray<FString>& Expected)
{
    // This form of std::equal takes both ends, so lists of different lengths are unequal and a
    // missing or extra line fails.
    return std::equal(Actual.begin(), Actual.end(), Expected.begin(), Expected.end(),
                      [](const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); });
}

using FStatsChange = std::function<void(FBwEnemyStats&)>;

// Change is applied to default stats, so a number in Expected that the case doesn't set is a
// default of the stats type. Changing such a default breaks these sentences too.
struct FAbilityCase
{
    const char* Name;
    FStatsChange Change;
    TArray<FString> Expected;
};

TEST_F(BwEnemyNames, AbilityLinesDescribeEachAbilityInPlainSentences)
{
    // The lambdas copy this raw pointer; the fixture's member keeps the object alive until the
    // test ends.
    UBwEnemyDefinition* const Summoned = Grunt.Get();
    const FAbilityCase Cases[] = {
        {"nothing", [](FBwEnemyStats&) {}, {}},
        {"sprint",
         [](FBwEnemyStats& Stats)
         {
             Stats.SprintEvery = 4.0f;
             Stats.SprintSpeedMultiplier = 1.5f;
             // 1.25 is shown as 1.3: the card rounds halves up, where printf with one decimal
             // would give 1.2.
             Stats.SprintSeconds = 1.25f;
         },
         {"Sprints: every 4 s it runs x1.5 as fast for 1.3 s."}},
        {"summons by their own name, never themed",
         [Summoned](FBwEnemyStats& Stats)
         {
             // The theme calls this kind "Baby Kaiju", yet the line must say "Grunt". The split
             // line further down does use the theme's name.
             Stats.SummonEnemy = Summoned;
             Stats.SummonEvery = 8.0f;
             Stats.SummonCount = 2;
         },
         {"Calls in 2 Grunt at the start of the path every 8 s."}},
        {"no summons without a period",
         [Summoned](FBwEnemyStats& Stats)
         {
             // Kind and count are set but no period, so there is nothing to repeat and the line is
             // left out.
             Stats.SummonEnemy = Summoned;
             Stats.SummonCount = 2;
         },
         {}},
        {"swallower that never fills",
         [](FBwEnemyStats& Stats)
         {
             Stats.Swallow.bSwallows = true;
             // A maximum of 0 means no limit, so the closing sentence about being full is missing.
             // The next case sets 2 and gains it.
             Stats.Swallow.MaxSwallows = 0;
         },
         {"Swallows a dying ally within 400 (cm), once every 5 s; 1.5 s later spits out 2 copies at full health, "
          "worth 50% the gold. Not bosses or copies. Killed first, its meal dies too (a Gourmand spills the "
          "copies)."}},
        {"swallower full after two",
         [](FBwEnemyStats& Stats)
         {
             Stats.Swallow.bSwallows = true;
             Stats.Swallow.MaxSwallows = 2;
         },
         {"Swallows a dying ally within 400 (cm), once every 5 s; 1.5 s later spits out 2 copies at full health, "
          "worth 50% the gold. Not bosses or copies. Killed first, its meal dies too (a Gourmand spills the "
          "copies). After 2 it's full and just walks."}},
        {"guard",
         [](FBwEnemyStats& Stats)
         {
             Stats.Guard.bGuards = true;
             // The share turns into a percentage: 0.35 reads as 35%.
             Stats.Guard.Share = 0.35f;
         },
         {"Guards its 3 nearest allies within 450 (cm): takes 35% of hits on them, against its armour (burns stay "
          "theirs). Kill it first."}},
        {"damage rising along the path, without a guard",
         [](FBwEnemyStats& Stats) { Stats.Guard.FullDamageAtProgress = 0.25f; },
         {"Takes only 10% of damage at the spawn, rising to full by 25% of the way along."}},
        {"throw",
         [](FBwEnemyStats& Stats) { Stats.Throw.bThrows = true; },
         {"Every 6 s throws its 2 nearest allies within 300 (cm) 900 (cm) up the path, stunning them for 0.6 s. Not "
          "bosses or swallowers."}},
        {"cure",
         [](FBwEnemyStats& Stats) { Stats.Cure.bCures = true; },
         {"Every 5 s cures up to 3 allies within 450 (cm), itself too: burns, slows, deep chills and sunders."}},
        {"cure that heals",
         [](FBwEnemyStats& Stats)
         {
             Stats.Cure.bCures = true;
             // Healing lengthens the cure's sentence instead of adding a second line.
             Stats.Cure.HealFraction = 0.2f;
         },
         {"Every 5 s cures up to 3 allies within 450 (cm), itself too: burns, slows, deep chills and sunders, and "
          "heals each 20% of its health (statuses cured first)."}},
        {"regeneration",
         [](FBwEnemyStats& Stats) { Stats.RegenPerSecond = 0.02f; },
         {"Heals 2% of its health a second (not while burning or poisoned)."}},
        {"split, in the theme's name",
         [Summoned](FBwEnemyStats& Stats)
         {
             Stats.SplitEnemy = Summoned;
             // The count is what turns the line on; the case without one, below, expects nothing.
             Stats.SplitCount = 3;
         },
         {"Killed, it bursts into 3 Baby Kaiju where it fell."}},
        {"no split without a count", [Summoned](FBwEnemyStats& Stats) { Stats.SplitEnemy = Summoned; }, {}},
        {"spat out",
         [](FBwEnemyStats& Stats) { Stats.bSpatOut = true; },
         {"A copy a Glutton spat out: never swallowed again."}},
    };
    for (const FAbilityCase& Case : Cases)
    {
        // Fresh stats for each case, so no ability carries over to the next.
        FBwEnemyStats Stats;
        Case.Change(Stats);
        EXPECT_TRUE(SameLines(BwDescribeEnemyAbilities(Stats, &Worded), Case.Expected)) << Case.Name;
    }
}

TEST_F(BwEnemyNames, AbilityLinesKeepTheCardsOrder)
{
    // The abilities are switched on in an order unlike the card's, so the order of the lines can
    // only come from the function. With every ability on, each must give exactly one line.
    FBwEnemyStats Stats;
    Stats.bSpatOut = true;
    Stats.SplitEnemy = Runner.Get();
    Stats.SplitCount = 2;
    Stats.RegenPerSecond = 0.01f;
    Stats.Cure.bCures = true;
    Stats.Throw.bThrows = true;
    Stats.Guard.FullDamageAtProgress = 0.5f;
    Stats.Guard.bGuards = true;
    Stats.Swallow.bSwallows = true;
    Stats.SprintEvery = 3.0f;
    Stats.SummonEnemy = Grunt.Get();
    Stats.SummonEvery = 5.0f;
    Stats.SummonCount = 1;
    // The two "Every" lines are told apart by their default periods: the throw at 6 s comes before
    // the cure at 5 s.
    const char* const Openings[] = {"Calls in",  "Sprints:",  "Swallows", "Guards",  "Takes only",
                                    "Every 6 s", "Every 5 s", "Heals",    "Killed,", "A copy"};
    const TArray<FString> Lines = BwDescribeEnemyAbilities(Stats, nullptr);
    // Must stop the test on a mismatch, because the loop and the fixed index below rely on ten
    // lines.
    ASSERT_EQ(Lines.size(), std::size(Openings));
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        EXPECT_TRUE(Lines[Index].StartsWith(Openings[Index], ESearchCase::CaseSensitive)) << *Lines[Index];
    }
    // Without a theme the split falls back to the display name.
    EXPECT_TRUE(Lines[8].Equals("Killed, it bursts into 2 Runner where it fell."));
}

// Change gets the kind as well as the stats: armour and resistances are read from the stats, while
// segments, splits and summons at health marks belong to the kind.
struct FDefenceCase
{
    const char* Name;
    std::function<void(UBwEnemyDefinition&, FBwEnemyStats&)> Change;
    TArray<FString> Expected;
};

TEST_F(BwEnemyNames, DefenceLinesDescribeArmourResistancesAndWhatItLeaves)
{
    UBwEnemyDefinition* const GruntKind = Grunt.Get();
    UBwEnemyDefinition* const RunnerKind = Runner.Get();
    // Shared by two cases, since a chain of segments adds a line after the armour line and leaves
    // that line as it was.
    const FString Armour30 = "Armour 30: takes 30 off each hit (at least 20% gets through); burn ignores it.";
    const FDefenceCase Cases[] = {
        {"nothing", [](UBwEnemyDefinition&, FBwEnemyStats&) {}, {}},
        {"armour", [](UBwEnemyDefinition&, FBwEnemyStats& Stats) { Stats.Armor = 30.0f; }, {Armour30}},
        {"resistances and push",
         [](UBwEnemyDefinition&, FBwEnemyStats& Stats)
         {
             // The text states what is left and not what is resisted: 0.25 becomes "work 75% as
             // well", and 0.5 becomes "last 50% as long".
             Stats.SlowResistance = 0.25f;
             Stats.FreezeResistance = 0.5f;
             Stats.bPushImmune = true;
         },
         {"Resists slows: they work 75% as well.", "Resists deep chills: they last 50% as long.",
          "Can't be pushed back by a Summoner's summons."}},
        {"summons at health marks, by their own names, skipping an empty entry",
         [GruntKind, RunnerKind](UBwEnemyDefinition& Kind, FBwEnemyStats&) {
             // The middle entry has no enemy and is skipped without a line; the others keep their
             // order and their plain names.
             Kind.Summons = {{0.5f, GruntKind, 4}, {0.25f, nullptr, 2}, {0.25f, RunnerKind, 1}};
         },
         {"Calls in 4 Grunt at 50% health.", "Calls in 1 Runner at 25% health."}},
        {"split, in the theme's name",
         [GruntKind](UBwEnemyDefinition& Kind, FBwEnemyStats&)
         {
             Kind.SplitsInto = GruntKind;
             Kind.SplitCount = 2;
         },
         {"Killed, it bursts into 2 Baby Kaiju where it fell."}},
        {"a body of two and a tail share the armour in three",
         [GruntKind, RunnerKind](UBwEnemyDefinition& Kind, FBwEnemyStats& Stats)
         {
             // The segments share the armour evenly: two of body and one tail make three, so each
             // broken one takes off 30 / 3 = 10.
             Stats.Armor = 30.0f;
             Kind.Segments.Body = GruntKind;
             Kind.Segments.BodyCount = 2;
             Kind.Segments.Tail = RunnerKind;
         },
         {Armour30, "Trailed by 3 unarmoured segments: each one broken takes 10 armour off it. Dies with its chain; if "
                    "it gets through, it and each segment still on it cost a life."}},
        {"a body count without a body kind is no body",
         [](UBwEnemyDefinition& Kind, FBwEnemyStats&) { Kind.Segments.BodyCount = 2; },
         {}},
        {"a tail alone",
         [RunnerKind](UBwEnemyDefinition& Kind, FBwEnemyStats&) { Kind.Segments.Tail = RunnerKind; },
         {"Trailed by 1 unarmoured segments: each one broken takes 0 armour off it. Dies with its chain; if it gets "
          "through, it and each segment still on it cost a life."}},
    };
    for (const FDefenceCase& Case : Cases)
    {
        // A new kind for each case, because Change edits it in place and the fixture's own kinds
        // are used as summons and segments.
        TStrongObjectPtr<UBwEnemyDefinition> Kind = MakeKind("Centipede", "Centipede");
        FBwEnemyStats Stats;
        Case.Change(*Kind, Stats);
        EXPECT_TRUE(SameLines(BwDescribeEnemyDefences(*Kind, Stats, &Worded), Case.Expected)) << Case.Name;
    }
}

// The two lists read separate fields, SplitEnemy in the stats and SplitsInto in the kind, and
// neither looks at the other. A caller that prints both lists therefore gets the sentence twice
// when both are set.
TEST_F(BwEnemyNames, ASplitInBothTheStatsAndTheKindShowsInBothLists)
{
    TStrongObjectPtr<UBwEnemyDefinition> Splitter = MakeKind("Splitter", "Splitter");
    Splitter->SplitsInto = Grunt.Get();
    Splitter->SplitCount = 2;
    FBwEnemyStats Stats;
    Stats.SplitEnemy = Grunt.Get();
    Stats.SplitCount = 2;
    const TArray<FString> Expected = {"Killed, it bursts into 2 Grunt where it fell."};
    EXPECT_TRUE(SameLines(BwDescribeEnemyAbilities(Stats, nullptr), Expected));
    EXPECT_TRUE(SameLines(BwDescribeEnemyDefences(*Splitter, Stats, nullptr), Expected));
}

// ---- The shipped enemies

bool IsSaneLine(const FString& Line)
{
    // Leftover placeholders, numbers that aren't finite and double spaces. The marks are matched
    // anywhere in a line, so card wording mustn't contain runs such as "inf" even inside a longer
    // word.
    const char* const Unfilled[] = {"{", "}", "%s", "%d", "%.", "nan", "inf", "  "};
    for (const char* const Mark : Unfilled)
    {
        if (Line.Contains(Mark, ESearchCase::CaseSensitive))
        {
            return false;
        }
    }
    // A line also needs some text and a full stop at its end.
    return !Line.TrimStartAndEnd().IsEmpty() && Line.EndsWith(".");
}

TEST(BwShippedEnemyDescriptions, EveryShippedKindReadsSanelyPlainAndAsABossWithEveryAffix)
{
    // Uses the real data, so the test needs the project's content to be present and loadable.
    const UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    ASSERT_NE(Rules, nullptr) << "the shipped rules didn't load";
    // All affixes go onto one boss at once, so their combined lines are checked in a single pass
    // for each kind.
    TArray<FName> AllAffixes;
    for (const FBwBossAffix& Affix : BwGetBossAffixes())
    {
        AllAffixes.push_back(Affix.Id);
    }
    TArray<FString> Files;
    IFileManager::Get().FindFiles(
        Files, FPaths::Combine(FPaths::ProjectContentDir(), "Data", "Enemies", "DA_Enemy_*.json"), true, false);
    // Without a least count, an empty or misplaced folder would let the loops below pass without
    // checking anything.
    ASSERT_GE(Files.size(), 10u);
    size_t AbilityLines = 0;
    size_t DefenceLines = 0;
    for (const FString& File : Files)
    {
        // Drops the five characters of ".json"; what is left serves as both the package name and
        // the object name in the path.
        const FString Stem = File.LeftChop(5);
        const UBwEnemyDefinition* const Kind =
            LoadObject<UBwEnemyDefinition>(nullptr, *FString::Printf("/Game/Data/Enemies/%s.%s", *Stem, *Stem));
        ASSERT_NE(Kind, nullptr) << *File;
        const FBwEnemyStats Plain =
            BwMakeBaseEnemyStats(Kind, 1.0f, false, Rules->BossMinFreezeResistance, Rules->LifeCosts);
        const FBwEnemyStats Boss = BwMakeWaveEnemyStats(*Rules, Kind, 1.0f, true, AllAffixes, 10, FBwDifficulty());
        // The same kind is described twice, as it stands and as a boss with every affix, because
        // affixes can add abilities that the plain form lacks.
        for (const FBwEnemyStats* const Stats : {&Plain, &Boss})
        {
            const TArray<FString> Abilities = BwDescribeEnemyAbilities(*Stats, nullptr);
            const TArray<FString> Defences = BwDescribeEnemyDefences(*Kind, *Stats, nullptr);
            for (const TArray<FString>* const Lines : {&Abilities, &Defences})
            {
                for (const FString& Line : *Lines)
                {
                    EXPECT_TRUE(IsSaneLine(Line)) << *File << ": " << *Line;
                }
            }
            AbilityLines += Abilities.size();
            DefenceLines += Defences.size();
        }
        for (const bool bAsBoss : {false, true})
        {
            for (const bool bWithPlainName : {false, true})
            {
                const FString Title = BwGetEnemyTitle(*Kind, bAsBoss, bWithPlainName, nullptr);
                EXPECT_FALSE(Title.TrimStartAndEnd().IsEmpty()) << *File;
                // The ending belongs to an ordinary kind shown as a boss and to no other. The mark
                // "(miniboss)" doesn't count, as it has no space before "boss" and closes with a
                // bracket.
                EXPECT_EQ(Title.EndsWith(" boss", ESearchCase::CaseSensitive), bAsBoss && !Kind->bIsBoss) << *File;
            }
        }
    }
    // The shipped kinds and affixes between them have abilities and defences to describe.
    EXPECT_GE(AbilityLines, Files.size());
    EXPECT_GE(DefenceLines, Files.size());
}
} // namespace BwEnemyDescriptionsTestPrivate

TEST(BwEnemyCardLines, HealthSaysWhereAWavesHealthComesFrom)
{
    using namespace BwEnemyDescriptionsTestPrivate;
    // The pointer is const but the object isn't, so its fields can still be set below.
    const TStrongObjectPtr<UBwEnemyDefinition> Kind = MakeKind("Grunt", "Grunt");
    Kind->MaxHealth = 50.0f;
    // Enters the text only when an ordinary kind comes as the boss: 50 × 12.5 × 1.5 = 937.5, shown
    // as 938.
    Kind->Boss.HealthMultiplier = 12.5f;
    const TStrongObjectPtr<UBwEnemyDefinition> BossKind = MakeKind("Warlord", "Warlord", true);
    BossKind->MaxHealth = 5000.0f;
    // MaxHealth is the finished number, and the brackets explain it: 50 × 1.508 = 75.4 is shown as
    // 75 with x1.51. At a wave factor of 1 an ordinary kind gets no brackets, even where its
    // health differs from the kind's 50, as in the last case. A boss kind lists only the wave
    // factor.
    const struct
    {
        const char* What;
        const UBwEnemyDefinition* Kind;
        float MaxHealth;
        bool bBoss;
        float Wave;
        const char* Line;
    } Cases[] = {
        {"as the kind is", Kind.Get(), 50.0f, false, 1.0f, "Health 50"},
        {"scaled by the wave", Kind.Get(), 75.4f, false, 1.508f, "Health 75 (50 x1.51)"},
        {"an ordinary kind as the boss", Kind.Get(), 937.5f, true, 1.5f,
         "Health 938 (50, x12.5 as the boss, x1.50 for the wave)"},
        {"a boss kind", BossKind.Get(), 7500.0f, true, 1.5f, "Health 7500 (5000 x1.50)"},
        {"past a trillion", Kind.Get(), 2.5e12f, false, 1.0f, "Health 2.5T"},
    };
    for (const auto& Case : Cases)
    {
        FBwEnemyStats Stats;
        Stats.MaxHealth = Case.MaxHealth;
        Stats.bBoss = Case.bBoss;
        EXPECT_EQ(BwDescribeEnemyHealth(*Case.Kind, Stats, Case.Wave).ToStdString(), Case.Line) << Case.What;
    }
}

TEST(BwEnemyCardLines, WorthCountsLivesInTheRightWord)
{
    // Only a cost of exactly 1 reads "life"; 0 and 2 both take "lives". A bounty from a thousand
    // up is grouped with a comma.
    const struct
    {
        int64 Bounty;
        int32 Lives;
        const char* Line;
    } Cases[] = {
        {12, 1, "Worth 12 gold and 7 points; costs 1 life if it gets through."},
        {1500, 0, "Worth 1,500 gold and 7 points; costs 0 lives if it gets through."},
        {3, 2, "Worth 3 gold and 7 points; costs 2 lives if it gets through."},
    };
    for (const auto& Case : Cases)
    {
        FBwEnemyStats Stats;
        Stats.Bounty = Case.Bounty;
        // The same for every case, so a difference between the lines comes from the gold or the
        // lives.
        Stats.ScoreValue = 7;
        Stats.LivesCost = Case.Lives;
        EXPECT_EQ(BwDescribeEnemyWorth(Stats).ToStdString(), Case.Line);
    }
}
