/*
 * Checks which reasons hold a match still, as bits of one mask, and what lowers the start gate.
 * The fixture raises the gate by hand; each fixture test then changes players, votes, prompts or
 * the phase and calls Holds(), which makes the game mode work the mask out again. That update also
 * acts: it can lower the gate itself once everyone left is ready. Two plain tests stand apart from
 * the fixture, one for how a new match decides on its gate and one for the free functions behind
 * the panel's texts and flags.
 */
#include "BwEconomyTestWorld.h"
#include "BwMatchTestWorld.h"
#include "LogCapture.h"
#include "Match/BwStartGate.h"
#include "Match/Votes/BwVotes.h"
#include "Players/BwPlayerController.h"
#include "Players/BwVote.h"

namespace BwGameModeStartGateTest
{
using BwEconomyTest::EconomyWorld;

// A hosted match whose gate is up, without going through the start of play.
class StartGateTest : public EconomyWorld
{
protected:
    // The base set-up comes first, since the gate is raised through the game mode it provides.
    void SetUp() override
    {
        EconomyWorld::SetUp();
        GameMode->bStartGate = true;
    }
    // Runs the update before reading, because the mask in the game state is a stored result. A
    // test that read PromptHolds directly after changing a vote or a prompt would see the old
    // value.
    uint8 Holds()
    {
        GameMode->UpdateStartHolds();
        return State->PromptHolds;
    }
};
} // namespace BwGameModeStartGateTest

using BwGameModeStartGateTest::StartGateTest;

TEST_F(StartGateTest, TheGateWaitsForEveryVoterAndTheHostMayStartWithout)
{
    // Nobody counted yet: the gate stays up.
    EXPECT_EQ(Holds(), 0x40);
    // Ann plays the host in these tests: Bob is refused an early start below, while the same call
    // from Ann succeeds in the next test.
    APlayerController* const Ann = LogIn("Ann", false);
    APlayerController* const Bob = LogIn("Bob");
    APlayerController* const Cat = LogIn("Cat");
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TrySetReady(Ann, true), "");
    EXPECT_EQ(GameMode->TrySetReady(Bob, true), "");
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bob is ready to start."), 1);
    EXPECT_TRUE(GameMode->bStartGate);
    EXPECT_EQ(GameMode->TryStartNow(Bob), "Only the host can start the game without the others.");

    // The one who wasn't ready leaves: the gate goes down at the next tick.
    BwGetPlayerState(Cat)->Destroy();
    // Ann and Bob are both ready and Cat no longer counts, so this one update lowers the gate and
    // already returns a mask without 0x40, the 64 in the log line.
    EXPECT_EQ(Holds(), 0);
    EXPECT_FALSE(GameMode->bStartGate);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "The game starts (everyone is ready)."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "The game runs on: no prompt is open (holds 0, were 64)."), 1);
    EXPECT_EQ(GameMode->TrySetReady(Ann, false), "The game has started.");
    EXPECT_EQ(GameMode->TryStartNow(Ann), "The game has started.");
}

// A spectator is left out on both sides of the count: Carl can't ready up, and with Bob ready the
// log says 1 of 2, not 1 of 3.
TEST_F(StartGateTest, OnlyPlayersReadyAndTheHostsStartNamesTheCount)
{
    APlayerController* const Ann = LogIn("Ann", false);
    APlayerController* const Bob = LogIn("Bob");
    APlayerController* const Watcher = LogIn("Carl");
    BwGetPlayerState(Watcher)->SetIsOnlyASpectator(true);
    EXPECT_EQ(GameMode->TrySetReady(Watcher, true), "Only the players ready the game.");
    EXPECT_EQ(GameMode->TrySetReady(Bob, true), "");
    const FLogCapture Log;
    EXPECT_EQ(GameMode->TryStartNow(Ann), "");
    EXPECT_FALSE(GameMode->bStartGate);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "The game starts (Ann started it with 1 of 2 ready)."), 1);
}

TEST_F(StartGateTest, AVoteOnTopOfTheGateHoldsOnAfterIt)
{
    LogIn("Ann", false);
    APlayerController* const Bob = LogIn("Bob");
    ASSERT_EQ(GameMode->GetVotes().AskVote(Bob, EBwVoteKind::Pause, 0.0f), "");
    // The gate (0x40) and the open pause vote (0x02) add up to 0x42, so releasing the gate leaves
    // 0x02. The pact offer then adds 0x04.
    EXPECT_EQ(Holds(), 0x42);
    GameMode->ReleaseStartGate("a test");
    EXPECT_EQ(Holds(), 0x02);
    State->PactOffer = {"Pact.IronHides"};
    EXPECT_EQ(Holds(), 0x06);
}

// The gate and the vote are both still up throughout, yet neither 0x40 nor 0x02 shows: watching
// clears the mask, and a finished match puts its own bits in their place.
TEST_F(StartGateTest, AFinishedOrWatchedMatchHoldsForNothingElse)
{
    APlayerController* const Bob = LogIn("Bob");
    LogIn("Ann", false);
    ASSERT_EQ(GameMode->GetVotes().AskVote(Bob, EBwVoteKind::Pause, 0.0f), "");
    GameMode->bWatch = true;
    EXPECT_EQ(Holds(), 0);
    GameMode->bWatch = false;
    State->SetPhaseAndWave(EBwMatchPhase::Lost, 4);
    EXPECT_EQ(Holds(), 0x80);
    State->SetPhaseAndWave(EBwMatchPhase::Won, 10);
    // A win holds with 0x01 besides the 0x80 that a loss also gives. In endless play that extra
    // bit goes away.
    EXPECT_EQ(Holds(), 0x81);
    State->bEndless = true;
    EXPECT_EQ(Holds(), 0x80);
}

TEST(BwGameModeStartGate, ANewGameRaisesTheGateUnlessNobodyWaitsAtIt)
{
    struct FGateCase
    {
        const char* CommandLine;
        bool bGate;
    };
    // Test matches run with -BwNoStartGate; -BwStartGate raises the gate again.
    const FGateCase Cases[] = {
        {"", false},
        {"-BwStartGate", true},
        {"-BwAutoPlay -BwStartGate", true},
    };
    for (const FGateCase& Case : Cases)
    {
        FBwMatchTestWorld::FSetUp SetUp;
        SetUp.CommandLine = Case.CommandLine;
        FBwMatchTestWorld Match(SetUp);
        EXPECT_EQ(Match.GameMode->bStartGate, Case.bGate) << Case.CommandLine;
        // SetUpStartGate has to write false here as well as true: in the last two cases the gate
        // is already up when watching is switched on.
        Match.GameMode->bWatch = true;
        Match.GameMode->SetUpStartGate();
        EXPECT_FALSE(Match.GameMode->bStartGate) << Case.CommandLine;
    }
}

TEST(BwStartGate, TheReadyPanelSpeaksToOneOrToMany)
{
    EXPECT_EQ(BwStartButtonText(1), "Go");
    EXPECT_EQ(BwStartButtonText(2), "Ready");
    EXPECT_EQ(BwStartGateMessage(1, 0, false), "The game waits. Pick your towers, look over the map, then press Go.");
    EXPECT_EQ(BwStartGateMessage(3, 1, true), "1 of 3 ready. Waiting for the others.");
    EXPECT_EQ(BwStartGateMessage(3, 1, false), "1 of 3 ready. Pick your towers, then press Ready.");
    // Someone who only watches is asked for nothing they can't do.
    EXPECT_EQ(BwWatcherGateMessage(1, 0), "The game waits for its player to press Go.");
    EXPECT_EQ(BwWatcherGateMessage(3, 1), "1 of 3 ready. The match starts when every player is ready.");
    // Nobody out of nobody doesn't count as ready, or an empty match would start before its first
    // player is in.
    EXPECT_FALSE(BwAllPlayersReady(0, 0));
    EXPECT_TRUE(BwAllPlayersReady(2, 2));
    EXPECT_TRUE(BwPromptMayPause(1));
    EXPECT_FALSE(BwPromptMayPause(2));
    FBwHoldReasons Alone;
    Alone.bMenuHolds = true;
    Alone.bQuestionOpen = true;
    Alone.bMergeAwaitsAI = true;
    // The three reasons set above give one bit each: 0x20 + 0x10 + 0x08 = 0x38.
    EXPECT_EQ(BwStartHoldFlags(Alone), 0x38);
    EXPECT_TRUE(BwShouldUseStartGate(FBwStartGateSkips()));
    FBwStartGateSkips Continued;
    Continued.bContinued = true;
    EXPECT_FALSE(BwShouldUseStartGate(Continued));
    EXPECT_EQ(BwReadyButtonText(nullptr, nullptr), "Go");
}

TEST_F(StartGateTest, AnOpenQuestionHoldsForItsTimeAndAMenuOnlyAlone)
{
    // The gate goes first so that its 0x40 doesn't mix into the masks below.
    GameMode->ReleaseStartGate("a test");
    ABwPlayerController* const Ann = Cast<ABwPlayerController>(LogIn("Ann", false));
    ASSERT_NE(Ann, nullptr);
    Ann->OpenPrompts = 2;
    EXPECT_EQ(Holds(), 0x20);
    LogIn("Bob");
    // The prompts are still open, but with a second player in the match they no longer hold it.
    EXPECT_EQ(Holds(), 0);
    Ann->OpenPrompts = 1;
    Ann->PromptHoldUntil = World->GetRealTimeSeconds() + 22.0;
    EXPECT_EQ(Holds(), 0x10);
    // A hold that ends exactly now is over: the end time itself isn't part of the hold.
    Ann->PromptHoldUntil = World->GetRealTimeSeconds();
    EXPECT_EQ(Holds(), 0);
}
