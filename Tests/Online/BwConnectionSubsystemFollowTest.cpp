/*
 * Drives a joiner's follow of its host through a real engine and world, with time under the tests'
 * control. The fixture loads a map, swaps the subsystem's clock for a plain number and records
 * what OnFollowEnded sends. A test then announces the new game, fails the way in, moves the clock
 * and ticks, or reports the arrival, and reads the outcome from the log, the loading screen, the
 * pending message and the engine's travel address. The order matters: a retry needs a failure
 * first, then a tick once the wait is over and no travel is pending.
 */
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "LogCapture.h"
#include "Online/BwConnectionSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

// A joiner follows its host into a new game: the notice, a failure's wait and the next try on a fake clock, the
// tries running out, the arrival, and the 60 s that take every loading screen down.
namespace BwConnectionSubsystemFollowTestPrivate
{
constexpr const char* Host = "127.0.0.1:7777";
constexpr const char* Following = "Following the host into it...";

class BwConnectionSubsystemFollowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GEngine = NewObject<UEngine>(GetTransientPackage());
        // Rooted so that garbage collection leaves the engine alone until TearDown removes it from
        // the root set.
        GEngine->AddToRoot();
        GEngine->Init();
        FURL URL;
        FString Error;
        ASSERT_TRUE(FURL::Parse("L_Test", URL, Error) && GEngine->Browse(Context(), URL, Error)) << *Error;
        Connection = UBwConnectionSubsystem::Get(Context().World());
        ASSERT_NE(Connection, nullptr);
        // The clock reads Now on each call, so a test moves time by assigning to it, without
        // sleeping.
        Connection->Clock = [this] { return Now; };
        Connection->OnFollowEnded.AddLambda([this](const FText& Message)
                                            { Ended.push_back(Message.ToString().ToStdString()); });
    }
    void TearDown() override
    {
        // The engine shuts down while it is still rooted and GEngine still points at it. Only then
        // is it released and collected, so the next test starts with a new one.
        GEngine->PreExit();
        GEngine->RemoveFromRoot();
        GEngine = nullptr;
        CollectGarbage();
    }

    FWorldContext& Context() const { return *GEngine->GetGameWorldContext(); }
    std::string Subtitle() const { return Connection->GetLoadingSubtitle().ToString().ToStdString(); }
    // The failure of the way in comes back from the engine, which has taken the travel asked for.
    void FailTheWayIn()
    {
        // The address has to be cleared as the engine would clear it, since a travel still pending
        // holds back the next try.
        Context().TravelURL.Empty();
        Connection->HandleTravelFailure(Context().World(), ETravelFailure::TravelFailure, "no answer");
    }
    void TickAt(const double Seconds)
    {
        Now = Seconds;
        Connection->TickFollow();
    }

    UBwConnectionSubsystem* Connection = nullptr;
    double Now = 1000.0;
    // One entry for each end of a follow that was announced; an arrival adds an empty string,
    // which differs from no entry at all.
    TArray<std::string> Ended;
};

TEST_F(BwConnectionSubsystemFollowTest, TheNoticeFollowsOnlyAJoinerWithTheHostsAddress)
{
    struct FCase
    {
        bool bFollow;
        const char* Address;
        const char* LogLine;
        const char* Subtitle;
        bool bFollowing;
    };
    const FCase Cases[] = {
        {true, Host, "The host is starting a new game: following them (127.0.0.1:7777).", Following, true},
        {false, "", "The host is starting a new game.", "", false},
        // The joiner is told, but with no address to go to there is nobody to follow.
        {true, "", "The host is starting a new game.", Following, false},
    };
    for (const FCase& Case : Cases)
    {
        FLogCapture Log;
        Connection->OnHostStartingNewGame(Case.bFollow, Case.Address);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, Case.LogLine), 1) << Case.LogLine;
        EXPECT_EQ(Subtitle(), Case.Subtitle) << Case.LogLine;
        EXPECT_EQ(Connection->IsFollowingHost(), Case.bFollowing) << Case.LogLine;
        EXPECT_TRUE(Connection->IsLoadingScreenUp()) << Case.LogLine;
        // Takes the loading screen down again, so the next case starts without one.
        Connection->OnArrivedInHostGame();
        EXPECT_FALSE(Connection->IsLoadingScreenUp()) << Case.LogLine;
    }
    // Not following, a failure goes straight to the menu's message.
    Connection->OnHostStartingNewGame(true, "");
    // An empty address means no follow even though bFollow was true, so no retry is planned and
    // the message is there to take at once.
    FailTheWayIn();
    EXPECT_EQ(Connection->TakePendingMessage().ToString().ToStdString(), "Couldn't load the game: no answer");
}

TEST_F(BwConnectionSubsystemFollowTest, AFailedWayInIsTriedAgainASecondLaterOnceBackInAStandaloneWorld)
{
    Connection->OnHostStartingNewGame(true, Host);
    {
        FLogCapture Log;
        FailTheWayIn();
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "The way into the host's new game failed (Couldn't load the game: no "
                                                "answer): trying again in 1 s."),
                  1);
    }
    // While tries remain, the failure is kept from the menu; the loading screen's subtitle tells
    // of the next try instead.
    EXPECT_TRUE(Connection->TakePendingMessage().IsEmpty());
    EXPECT_EQ(Subtitle(), "Getting into the host's new game (try 2 of 6)...");
    FLogCapture Log;
    // The failure came at 1000.0 and the wait is 1 s, so at 1000.5 no travel may be asked for yet.
    TickAt(1000.5);
    EXPECT_TRUE(Context().TravelURL.IsEmpty());
    // A travel already asked for is waited out.
    Context().TravelURL = "L_Test";
    // The wait is over at 1001.0, but the address already set must be left as it is.
    TickAt(1001.0);
    EXPECT_EQ(Context().TravelURL, "L_Test");
    Context().TravelURL.Empty();
    // With the address cleared, the overdue try goes out on the next tick. It is the first retry
    // and therefore try 2 of 6.
    TickAt(1001.1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Trying to get into the host's new game again (2 of 6): 127.0.0.1:7777"),
              1);
    EXPECT_EQ(Context().TravelURL, Host);
    EXPECT_EQ(Connection->GetFollowRetries(), 1);
    // The try under way is not tried again.
    TickAt(1003.0);
    // Given just the start of the line, the count would also catch a further try with another
    // number.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Trying to get into"), 1);
}

TEST_F(BwConnectionSubsystemFollowTest, TheSixthFailureEndsTheFollowWithItsMessage)
{
    Connection->OnHostStartingNewGame(true, Host);
    FLogCapture Log;
    // The first way in is try 1, so five retries reach try 6 of 6. Each round moves the clock by 1
    // s, from 1000 to 1005, well inside the 60 s window.
    for (int32 Retry = 1; Retry <= 5; ++Retry)
    {
        FailTheWayIn();
        TickAt(Now + 1.0);
        ASSERT_EQ(Connection->GetFollowRetries(), Retry);
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Trying to get into the host's new game again (6 of 6)"), 1);
    EXPECT_EQ(Subtitle(), "Getting into the host's new game (try 6 of 6)...");
    // No tick follows this failure: the follow ends inside the failure call itself.
    FailTheWayIn();
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't follow the host into the new game after 6 tries."), 1);
    EXPECT_FALSE(Connection->IsFollowingHost());
    EXPECT_FALSE(Connection->IsLoadingScreenUp());
    // The message goes out once to the listeners and also stays pending for the menu, so both
    // places can show it.
    EXPECT_EQ(Ended, (TArray<std::string>{"Couldn't load the game: no answer"}));
    EXPECT_EQ(Connection->TakePendingMessage().ToString().ToStdString(), "Couldn't load the game: no answer");
}

TEST_F(BwConnectionSubsystemFollowTest, AnArrivalAfterTwoRetriesEndsTheFollowWithoutAMessage)
{
    Connection->OnHostStartingNewGame(true, Host);
    for (int32 Retry = 1; Retry <= 2; ++Retry)
    {
        FailTheWayIn();
        TickAt(Now + 1.0);
    }
    FLogCapture Log;
    Connection->OnArrivedInHostGame();
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Followed the host into the new game (after 2 more tries)."), 1);
    // Exactly one announcement with an empty text: the follow ended, and there is nothing to tell
    // the player.
    EXPECT_EQ(Ended, (TArray<std::string>{""}));
    EXPECT_FALSE(Connection->IsLoadingScreenUp());
    EXPECT_TRUE(Connection->TakePendingMessage().IsEmpty());
}

TEST_F(BwConnectionSubsystemFollowTest, SixtySecondsTakeEveryLoadingScreenDown)
{
    struct FCase
    {
        bool bFollow;
        const char* Message;
        // What OnFollowEnded should have sent. It stays empty for a player who was not following,
        // as no follow ended.
        TArray<std::string> Ended;
    };
    const FCase Cases[] = {
        {true,
         "Couldn't get into the host's new game. If they're still playing, join again.",
         {"Couldn't get into the host's new game. If they're still playing, join again."}},
        {false, "", {}},
    };
    for (const FCase& Case : Cases)
    {
        // Both cases share one subsystem, so the record and the clock are put back before the next
        // notice starts a new window.
        Ended.clear();
        Now = 1000.0;
        Connection->OnHostStartingNewGame(Case.bFollow, Case.bFollow ? Host : "");
        // Exactly 60 s after the notice the screen is still up; the limit must be passed, as it is
        // at 1060.5.
        TickAt(1060.0);
        EXPECT_TRUE(Connection->IsLoadingScreenUp()) << Case.Message;
        // The capture starts after the tick at 60 s, so the one warning counted belongs to the
        // tick that passes the limit.
        FLogCapture Log;
        TickAt(1060.5);
        EXPECT_EQ(
            Log.Count(ELogVerbosity::Warning, "The new game didn't start within 60 s: taking the loading screen down."),
            1);
        EXPECT_FALSE(Connection->IsLoadingScreenUp()) << Case.Message;
        EXPECT_FALSE(Connection->IsFollowingHost()) << Case.Message;
        EXPECT_EQ(Connection->TakePendingMessage().ToString().ToStdString(), Case.Message);
        EXPECT_EQ(Ended, Case.Ended) << Case.Message;
    }
    // A failure after the window has passed ends the follow at once.
    Now = 1000.0;
    Connection->OnHostStartingNewGame(true, Host);
    // At 61 s no retry has been used, yet the failure does not start one: the window counts as
    // well as the number of tries.
    Now = 1061.0;
    FailTheWayIn();
    EXPECT_FALSE(Connection->IsFollowingHost());
}
} // namespace BwConnectionSubsystemFollowTestPrivate
