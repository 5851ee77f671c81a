/*
 * Three games of the same build are fed into a taste one after another, and the taste that comes
 * out is turned into weights and words and checked at each stage. That half needs no rules; the
 * later checks load the shipped rules and fill the AI kinds' lines with sample blanks. Order
 * matters in the first half, because the learned word and the bounds are read from the taste the
 * loop leaves behind.
 */
#include "AI/BwAIRules.h"
#include "AutomationTest.h"
#include "Checks/BwCheckLines.h"
#include "Checks/BwCheckRules.h"
#include "Players/BwFillBlanks.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"

#include <algorithm>
#include <cmath>

// How an AI teammate learns a player's taste from game to game, what it does with it, and the lines it says about
// it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTeachMeTest, "Brambleward.AI.TeachMe",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwTeachMeTestsPrivate
{
float Sum(const FBwMeasureMix& Mix)
{
    return Mix.Damage + Mix.Crowd + Mix.Control + Mix.Support;
}

// Each filled line names only its blanks and stays short enough for a note.
void CheckNotes(FAutomationTestBase& Test, const char* Key, const TArray<FText>& Lines,
                const TMap<FString, FString>& Blanks)
{
    // The limit applies to the line after its blanks are filled, so the length of the sample name
    // and numbers counts towards the 80 characters.
    constexpr int32 MostChars = 80;
    for (const FText& Line : Lines)
    {
        // A blank whose name isn't in the map is expected to stay in the text, so a leftover brace
        // shows a line asking for something it isn't given.
        const FString Filled = BwFillBlanks(Line.ToString(), Blanks);
        Test.TestFalse(FString::Printf("its %s line names only what it's given: \"%s\"", Key, *Filled),
                       Filled.Contains("{"));
        Test.TestTrue(FString::Printf("...and is short (%d characters)", Filled.Len()), Filled.Len() <= MostChars);
    }
}
} // namespace BwTeachMeTestsPrivate

bool FBwTeachMeTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwTeachMeTestsPrivate;
    const FBwMeasureMix Even{0.25f, 0.25f, 0.25f, 0.25f};
    // These are raw amounts, not shares: 1 and 3 out of 4 make 25% damage and 75% control.
    const FBwMeasureMix Build{1.0f, 0.0f, 3.0f, 0.0f};
    const FBwMeasureMix Nothing;
    FBwMeasureMix Taste = Even;
    float Control[3] = {};
    for (float& Share : Control)
    {
        // Each pass feeds the last taste back in and closes half the gap to the build's shares:
        // control goes 0.25, 0.5, 0.625, 0.6875, while crowd and support halve from 0.25 down to
        // 0.03125.
        Taste = BwLeanTowardBuild(Taste, Build, 0.5f);
        Share = Taste.Control;
    }
    TestTrue(FString::Printf("each game leans it further (%.3f, %.3f, %.3f)", Control[0], Control[1], Control[2]),
             Control[0] > 0.25f && Control[1] > Control[0] && Control[2] > Control[1]);
    TestTrue(FString::Printf("three games take it most of the way to 75%% control (%.3f)", Control[2]),
             std::fabs(Control[2] - 0.6875f) <= 0.001f);
    TestTrue("what they never build fades", Taste.Crowd < 0.05f && Taste.Support < 0.05f);
    TestTrue("the shares still add up to one", std::fabs(Sum(Taste) - 1.0f) <= 0.001f);
    TestEqual("it says what it learned", BwLeadingMeasureOfTaste(Taste), FString("slowing"));
    // An empty build has no total to take shares of, so the taste must come back as it went in
    // instead of being pulled towards zero.
    TestTrue("a game with no towers of theirs teaches nothing",
             std::fabs(BwLeanTowardBuild(Taste, Nothing, 0.5f).Control - Taste.Control) <= 0.00000001f);

    const FBwMeasureMix EvenWeights = BwTasteWeights(Even);
    TestTrue("an even taste leans nowhere", EvenWeights.Damage == 1.0f && EvenWeights.Crowd == 1.0f &&
                                                EvenWeights.Control == 1.0f && EvenWeights.Support == 1.0f);
    TestTrue("half damage counts damage 1.5 times",
             std::fabs(BwTasteWeights(FBwMeasureMix{0.5f, 0.25f, 0.25f, 0.25f}).Damage - 1.5f) <= 0.00000001f);
    // With 1 at a share of 0.25 and 1.5 at 0.5, a straight line would put control's 0.6875 at
    // 1.875 and crowd's 0.03125 at 0.5625, so the exact 1.6 and 0.6 are the limits being reached.
    const FBwMeasureMix Strong = BwTasteWeights(Taste);
    TestTrue(
        FString::Printf("a strong taste stays within bounds (control %.2f, crowd %.2f)", Strong.Control, Strong.Crowd),
        Strong.Control == 1.6f && Strong.Crowd == 0.6f);
    TestTrue("an even taste has no words yet", BwLeadingMeasureOfTaste(Even).IsEmpty());

    const FBwMeasureMix Shares = BwMeasureShares(Build);
    TestTrue("a build's measures as shares add up to one",
             std::fabs(Sum(Shares) - 1.0f) <= 0.001f && std::fabs(Shares.Control - 0.75f) <= 0.001f);
    // The call writes its result into Share, so it must be read before the next call reuses the
    // variable.
    float Share = 0.0f;
    TestEqual("the leading measure of a build", BwLeadingMeasure(Shares, Share), FString("slowing"));
    TestTrue("...and its share", std::fabs(Share - 0.75f) <= 0.001f);
    TestEqual("an even taste still has a leading measure (the first of those alike), though no word",
              BwLeadingMeasure(Even, Share), FString("hard-hitting"));
    TestTrue("a build with nothing in it leads nowhere", BwLeadingMeasure(BwMeasureShares(Nothing), Share).IsEmpty());
    TestTrue("the share of a named measure", std::fabs(BwMeasureShare(Shares, "hard-hitting") - 0.25f) <= 0.001f &&
                                                 BwMeasureShare(Shares, "nothing") == 0.0f);

    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const auto Learner = std::find_if(Rules->AIPlayers.begin(), Rules->AIPlayers.end(),
                                      [](const FBwAIPersonality& Kind) { return Kind.bLearns; });
    // The kind is dereferenced below, so the test stops here when no shipped kind learns, and the
    // asked_for_more checks further down don't run either.
    if (Learner == Rules->AIPlayers.end())
    {
        AddError(FString::Printf("Expected '%s' to be not null.", "a shipped kind learns"));
        return false;
    }
    const FString Player = "Robins";
    const TMap<FString, FString> TasteBlanks{{"player", Player}, {"games", "4"}, {"best", "37"}, {"taste", "slowing"}};
    BwCheckLineList(*this, "it has taste lines", Learner->Lines.TasteLearned, TasteBlanks,
                    [](const FString& Filled)
                    { return FString::Printf("its taste line names only what it's given: \"%s\"", *Filled); });
    TestTrue("it has note lines", !Learner->Lines.NoteSeen.empty() && !Learner->Lines.NoteLearned.empty());
    CheckNotes(*this, "note_seen", Learner->Lines.NoteSeen,
               {{"player", Player}, {"wave", "200"}, {"percent", "52"}, {"taste", "slowing"}});
    CheckNotes(*this, "note_learned", Learner->Lines.NoteLearned,
               {{"player", Player}, {"before", "25"}, {"percent", "38"}, {"taste", "crowd-clearing"}});
    const TMap<FString, FString> MoreBlanks{{"player", Player}, {"more", "more slowing"}};
    for (const FBwAIPersonality& Kind : Rules->AIPlayers)
    {
        const FString Id = Kind.Id.ToString();
        BwCheckLineList(
            *this, FString::Printf("%s has asked_for_more lines", *Id), Kind.Lines.AskedForMore, MoreBlanks,
            [&Id](const FString& Filled)
            { return FString::Printf("%s's asked_for_more line names only what it's given: \"%s\"", *Id, *Filled); });
    }
    // The line checks run in helpers whose results aren't collected here, so the outcome is read
    // from the errors the test has recorded.
    return !HasAnyErrors();
}
