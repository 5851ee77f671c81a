/*
 * Checks the pause rules as plain functions of their inputs, with no match running. The first test
 * turns rows of input bits into FBwHoldReasons and compares the mask BwStartHoldFlags returns. The
 * others try when a new game waits at its gate, the ready count, the words shown, and when a
 * prompt may pause. They share the mask's bit values: the numbers the table expects are of the
 * same kind as those the later tests hand to BwPromptHoldText.
 */
#include "AutomationTest.h"
#include "Hud/BwTopBarTexts.h"
#include "Match/BwStartGate.h"
#include "Players/BwPromptTimes.h"
#include "Sim/State/BwLookups.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPromptPauseHoldsTest, "Brambleward.Pause.Holds",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwPromptPauseTestsPrivate
{
// The inputs of one row: the ones named are on, the rest off.
enum EInput : uint16
{
    // These bits belong to the table alone and are not those of the expected mask: Vote is 8 here,
    // while a vote's hold is 2 in the result. Ten inputs don't fit in eight bits, hence uint16.
    Over = 1 << 0,
    Victory = 1 << 1,
    Watching = 1 << 2,
    Vote = 1 << 3,
    Pact = 1 << 4,
    MergePerson = 1 << 5,
    MergeAI = 1 << 6,
    Ask = 1 << 7,
    Menu = 1 << 8,
    Gate = 1 << 9,
};

// Each bit feeds one bool, so a row can mix inputs freely: Vote | Pact is 8 + 16 = 24 and sets
// bVote and bPactOffer, leaving the rest false.
FBwHoldReasons ReasonsOf(const uint16 On)
{
    FBwHoldReasons Reasons;
    Reasons.bMatchOver = (On & Over) != 0;
    Reasons.bWonQuickGame = (On & Victory) != 0;
    Reasons.bWatching = (On & Watching) != 0;
    Reasons.bVote = (On & Vote) != 0;
    Reasons.bPactOffer = (On & Pact) != 0;
    Reasons.bMergeAwaitsPerson = (On & MergePerson) != 0;
    Reasons.bMergeAwaitsAI = (On & MergeAI) != 0;
    Reasons.bQuestionOpen = (On & Ask) != 0;
    Reasons.bMenuHolds = (On & Menu) != 0;
    Reasons.bStartGate = (On & Gate) != 0;
    return Reasons;
}

struct FHoldCase
{
    uint16 On;
    const char* Label;
    // A sum of hold bits, as the rows show: 1 the victory wait, 2 a vote, 4 the pact vote, 8 a
    // merge, 16 an ask, 32 a menu, 64 the start gate, 128 a finished match. Vote, pact and menu
    // together give 2 + 4 + 32 = 38.
    uint8 Expected;
};

// Leaves out the gate and the match's own state, so that a row can add Over or Watching and show
// that either one silences all six prompts at once.
constexpr uint16 AllPrompts = Vote | Pact | MergePerson | MergeAI | Ask | Menu;
// Rows don't build on each other, even where the labels tell a story such as one prompt after
// another being answered. Watching clears the prompts and the gate but not the end-of-match bits,
// which is why a watched win still expects 128 + 1 = 129.
constexpr FHoldCase HoldCases[] = {
    {0, "nothing open: nothing held", 0},
    {Vote, "a vote holds", 2},
    {Pact, "the pact vote holds", 4},
    {MergePerson, "a merge a person must approve holds", 8},
    {MergeAI, "a merge an AI player must approve holds while it takes its moment to answer", 8},
    {Ask, "an AI's ask a person has open holds", 16},
    {Menu, "a menu holds", 32},
    {Over | Victory, "a won quick game waits, though its match is over", 129},
    {Vote | Pact | Menu, "three at once are three holds", 38},
    {Pact | Menu, "one answered: the others still hold", 36},
    {Menu, "two answered: the last still holds", 32},
    {0, "the last closed: the game runs on", 0},
    {Watching | AllPrompts, "a watched game never waits for a person", 0},
    {Over | AllPrompts, "a lost match holds the clock, and no prompt", 128},
    {Over | AllPrompts | Victory, "a won quick game: the victory wait, and no prompt", 129},
    {Over | AllPrompts | Victory | Watching, "a watched quick game's win still waits for Continue or Quit", 129},
    {Over | AllPrompts | Watching, "a watched game's defeat stops the clock too", 128},
    {Gate, "the start gate holds", 64},
    {Gate | Vote, "a vote on top of it: both hold", 66},
    {0, "the gate down: the game runs on", 0},
    {Gate | Watching, "a watched game is never held at its start", 0},
    {Gate | Over, "a finished match has no start to wait for, only its own hold", 128},
};
} // namespace BwPromptPauseTestsPrivate

bool FBwPromptPauseHoldsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwPromptPauseTestsPrivate;
    for (const FHoldCase& Case : HoldCases)
    {
        const uint8 Mask = BwStartHoldFlags(ReasonsOf(Case.On));
        // The words are there for the reader of a failure; the numbers decide. Masks 0, 1 and 129
        // all have empty words, so comparing the texts would not tell them apart.
        TestEqual(FString::Printf("%s (held for \"%s\", expected \"%s\")", Case.Label, *BwPromptHoldText(Mask),
                                  *BwPromptHoldText(Case.Expected)),
                  Mask, Case.Expected);
    }
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwStartGateTest, "Brambleward.Pause.StartGate",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwStartGateTest::RunTest(const FString& /*Parameters*/)
{
    // Going by the labels, the three flags are a watched game, a continued one and a run with
    // nobody at it. Each is tried alone, and each by itself is enough to keep the gate down.
    TestTrue("a new game raises the gate", BwShouldUseStartGate({false, false, false}));
    TestFalse("a watched game of AI players does not wait", BwShouldUseStartGate({true, false, false}));
    TestFalse("a continued game is picked up where it was", BwShouldUseStartGate({false, true, false}));
    TestFalse("a run no one is at has no one to press Go", BwShouldUseStartGate({false, false, true}));
    struct FReadyCase
    {
        const char* What;
        int32 Players;
        int32 Ready;
        bool bAll;
    };
    // Equal counts are not enough: 0 ready of 0 players must give false, or the gate would open
    // before anyone has joined. Someone leaving can complete the count, as 2 of 3 becomes 2 of 2.
    const FReadyCase Ready[] = {
        {"nobody in the game yet: it waits for the first person", 0, 0, false},
        {"alone, not ready", 1, 0, false},
        {"alone, Go", 1, 1, true},
        {"three people, two ready", 3, 2, false},
        {"three people, all ready", 3, 3, true},
        {"the one who wasn't ready left: the rest are all ready", 2, 2, true},
        {"a person joined who isn't ready: it waits for them", 3, 2, false},
    };
    for (const FReadyCase& Case : Ready)
    {
        TestEqual(Case.What, BwAllPlayersReady(Case.Players, Case.Ready), Case.bAll);
    }
    TestEqual("alone: Go", BwStartButtonText(1), FString("Go"));
    TestEqual("with others: Ready", BwStartButtonText(2), FString("Ready"));
    // The arguments are the players, how many are ready, and whether the reader is one of them.
    // Only a part of each message is matched, so the wording around it may change.
    TestTrue("alone: the panel says to press Go", BwStartGateMessage(1, 0, false).Contains("press Go"));
    TestTrue("together: the count of ready", BwStartGateMessage(3, 1, false).StartsWith("1 of 3 ready"));
    TestTrue("ready and waiting for the rest", BwStartGateMessage(3, 2, true).Contains("Waiting for the others"));
    TestEqual("the banner", BwPromptHoldText(64), FString("waiting to start"));
    // 66 is 64 + 2, the gate and a vote together; the text names one hold, not both.
    TestEqual("a vote's words come first", BwPromptHoldText(66), FString("a vote is on"));
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPromptPausePolicyTest, "Brambleward.Pause.Policy",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwPromptPausePolicyTest::RunTest(const FString& /*Parameters*/)
{
    TestTrue("alone: Options holds the game", BwPromptMayPause(1));
    TestTrue("nobody counted: it still holds (a lone player mid-join)", BwPromptMayPause(0));
    TestFalse("two people: one's Options does not freeze the other", BwPromptMayPause(2));
    TestFalse("four people", BwPromptMayPause(4));
    // The second time is when the last ask closed, and -1000 lies far enough back for a first ask
    // to pass. From 100, the time 109 is nine seconds on and refused; 110 is exactly ten and
    // allowed, so the bound is inclusive.
    TestTrue("the first ask of the game may hold", BwAtLeastTenSecondsLater(100.0, -1000.0));
    TestFalse("one just closed: the next click on a line does not hold", BwAtLeastTenSecondsLater(109.0, 100.0));
    TestTrue("once the gap is out it may", BwAtLeastTenSecondsLater(110.0, 100.0));
    TestTrue("the server's cap is a little over what the prompt stays up", BwPromptHoldSeconds > BwAskPromptSeconds);
    TestTrue("no hold, no words", BwPromptHoldText(0).IsEmpty());
    TestTrue("the victory has none", BwPromptHoldText(1).IsEmpty());
    TestTrue("a finished match has none: its end screen speaks", BwPromptHoldText(129).IsEmpty());
    TestEqual("a vote", BwPromptHoldText(2), FString("a vote is on"));
    // 36 is 4 + 32 and the 24 below is 8 + 16: in both, the lower bit's words are shown.
    TestEqual("the pact vote comes before a menu", BwPromptHoldText(36), FString("choosing a pact"));
    TestEqual("a merge before an ask", BwPromptHoldText(24), FString("a merge needs an answer"));
    TestEqual("a menu alone", BwPromptHoldText(32), FString("a menu is open"));
    return true;
}
