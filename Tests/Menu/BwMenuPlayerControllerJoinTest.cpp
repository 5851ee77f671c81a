/*
 * Starts joins through the menu controller's JoinGame and follows them to their end: travel,
 * refusal, timeout, cancel or end of play. After JoinGame the tests play the engine's part
 * themselves, setting PendingNetGame or TravelURL on the game's world context to say how far the
 * attempt has come. They then move the fixture's Now and call TickJoinTimeout by hand, so no real
 * time passes. Results are read from the travels collected in Opened, the status line, the
 * captured log and the join state of the menu.
 */
#include "BwMenuTest.h"
#include "Engine/Engine.h"
#include "Engine/PendingNetGame.h"
#include "LogCapture.h"
#include "Menu/SBwMainMenu.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Platform/PlatformApplicationMisc.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
using BwMenuTest::FMenuTest;

// Has the form of a join code, 32 hex digits, in lower case; the last row of the table types it in
// upper case, so the match must ignore case.
constexpr const char* OwnCode = "00112233445566778899aabbccddeeff";

// What joining does with one input, by the sign-in state: the address it travels to (none when refused) and the
// status line it leaves.
struct FJoinCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* Name;
    const char* Input;
    EBwOnlineStatus Online;
    // Null marks a refusal: the test chooses its checks by the pointer, so an empty string would
    // count as a travel.
    const char* Travel;
    const char* Status;
};

// A code is exactly 32 hex digits once the blanks around it are gone. The rows with 31 digits, 33
// digits and a G as the 32nd character sit just outside that, and they travel as plain addresses
// even when signed out.
const FJoinCase JoinCases[] = {
    {"AnAddress", "192.168.1.20", EBwOnlineStatus::Off, "192.168.1.20", "Connecting to 192.168.1.20..."},
    {"AnAddressWithItsPort", "127.0.0.1:7777", EBwOnlineStatus::SignedIn, "127.0.0.1:7777",
     "Connecting to 127.0.0.1:7777..."},
    // A code is looked up with the services before any travel: signed in without services, there is nobody to ask.
    {"ACodeInMixedCaseWithBlanks", "  0123456789ABCDEFabcdef0123456789 ", EBwOnlineStatus::SignedIn, nullptr,
     "That's a join code, which needs Epic Online Services, and this PC isn't signed in to it."},
    {"ThirtyOneDigitsIsAnAddress", "0123456789abcdef0123456789abcde", EBwOnlineStatus::Off,
     "0123456789abcdef0123456789abcde", "Connecting to 0123456789abcdef0123456789abcde..."},
    {"ThirtyThreeDigitsIsAnAddress", "0123456789abcdef0123456789abcdef0", EBwOnlineStatus::Off,
     "0123456789abcdef0123456789abcdef0", "Connecting to 0123456789abcdef0123456789abcdef0..."},
    {"AGIsNoCode", "0123456789abcdef0123456789abcdeG", EBwOnlineStatus::Off, "0123456789abcdef0123456789abcdeG",
     "Connecting to 0123456789abcdef0123456789abcdeG..."},
    {"ACodeWhileSigningIn", "0123456789abcdef0123456789abcdef", EBwOnlineStatus::SigningIn, nullptr,
     "Still signing in to Epic Online Services: try the code again in a moment."},
    {"ACodeSignedOut", "0123456789abcdef0123456789abcdef", EBwOnlineStatus::Off, nullptr,
     "That's a join code, which needs Epic Online Services, and this PC isn't signed in to it."},
    {"ACodeAfterAFailedSignIn", "0123456789abcdef0123456789abcdef", EBwOnlineStatus::Failed, nullptr,
     "That's a join code, which needs Epic Online Services, and this PC isn't signed in to it."},
    {"TheOwnCodeInOtherLetters", "00112233445566778899AABBCCDDEEFF", EBwOnlineStatus::SignedIn, nullptr,
     "That's this PC's own join code: host with it, and send it to friends."},
};

// FMenuTest is already a gtest fixture, so only the parameter interface is added;
// testing::TestWithParam would bring in a second Test base.
class BwMenuJoinInput : public FMenuTest, public testing::WithParamInterface<FJoinCase>
{
};

TEST_P(BwMenuJoinInput, JoiningTravelsOrRefuses)
{
    const FJoinCase& Case = GetParam();
    Start();
    Online().Status = Case.Online;
    // Set for each row, though only the last row's input matches it.
    Online().EpicId = OwnCode;
    FLogCapture Log;
    Menu().JoinGame(Case.Input);
    EXPECT_EQ(Status(), Case.Status);
    // Refused or not, what was typed is remembered.
    EXPECT_EQ(Remembered("LastJoinAddress"), Case.Input);
    if (Case.Travel)
    {
        // An assert, because the next lines read Opened[0].
        ASSERT_EQ(Opened.size(), 1u);
        EXPECT_EQ(Opened[0].Address, Case.Travel);
        EXPECT_TRUE(Opened[0].bJoin);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("Joining %s.", Case.Travel)), 1);
        EXPECT_TRUE(Menu().MainMenu->IsJoining());
        EXPECT_TRUE(Menu().JoinTicker.IsValid());
        EXPECT_EQ(Menu().JoinAddress, Case.Input);
    }
    else
    {
        // A refusal leaves no half-started join: neither the title screen's joining state nor the
        // watch may be on.
        EXPECT_TRUE(Opened.empty());
        EXPECT_FALSE(Menu().MainMenu->IsJoining());
        EXPECT_FALSE(Menu().JoinTicker.IsValid());
    }
}

// The row's name replaces gtest's index, giving for example
// Inputs/BwMenuJoinInput.JoiningTravelsOrRefuses/AnAddress.
INSTANTIATE_TEST_SUITE_P(Inputs, BwMenuJoinInput, testing::ValuesIn(JoinCases),
                         [](const testing::TestParamInfo<FJoinCase>& Info) { return std::string(Info.param.Name); });

using BwMenuJoin = FMenuTest;

TEST_F(BwMenuJoin, AnEmptyInputAsksForTheAddressAndKeepsNothing)
{
    Start();
    FLogCapture Log;
    Menu().JoinGame("");
    EXPECT_EQ(Status(), "Type the host's address first.");
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Remembered("LastJoinAddress"), "");
    // The log is matched by part of a line, so this one word covers a joining line for whatever
    // address.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Joining"), 0);
}

TEST_F(BwMenuJoin, TheRememberedAddressFitsTheBox)
{
    Start(false);
    // Of the 300 characters the first 255 are remembered and the last 45 are cut.
    const FString Long = FString::ChrN(300, 'a');
    Menu().JoinGame(Long);
    EXPECT_EQ(Remembered("LastJoinAddress"), Long.Left(255));
}

// The join watch, checked every half second, without an answer from the host: the status counts whole seconds,
// turns to the slow wording at 10 s and gives up at 30 s.
TEST_F(BwMenuJoin, AJoinWithoutAnAnswerCountsAndGivesUp)
{
    Start();
    Menu().JoinGame("10.0.0.9");
    // Each check sets Now from this start instead of adding to the last one, so the times in the
    // table are seconds since JoinGame.
    const double Started = Now;
    // An unconnected pending game means the attempt is still under way. Without it the watch would
    // take the join as dropped and end it long before 30 s.
    GEngine->GetGameWorldContext()->PendingNetGame.Reset(NewObject<UPendingNetGame>());
    const struct
    {
        double At;
        // What TickJoinTimeout returns: as with other ticker callbacks, true asks for another call
        // and false ends the watch.
        bool bKeepsWatching;
        const char* Status;
    } Checks[] = {
        {0.5, true, "Connecting to 10.0.0.9..."},
        {1.0, true, "Connecting to 10.0.0.9... 1 s"},
        {1.5, true, "Connecting to 10.0.0.9... 1 s"},
        {9.5, true, "Connecting to 10.0.0.9... 9 s"},
        {10.0, true, "Still trying to reach 10.0.0.9 (10 s). Cancel to stop; it gives up after 30."},
        {29.5, true, "Still trying to reach 10.0.0.9 (29 s). Cancel to stop; it gives up after 30."},
        {30.0, false,
         "Couldn't reach the host after 30 seconds. They may have left, be hosting on their home network instead of "
         "over the internet, or be on a different build of the game. Check with them, then press Join to try again."},
    };
    FLogCapture Log;
    for (const auto& Check : Checks)
    {
        Now = Started + Check.At;
        // The count follows Now, not the sum of the deltas: between the checks at 1.5 and 9.5 only
        // one delta of 0.5 is passed in, yet the status goes from 1 s to 9 s.
        EXPECT_EQ(Menu().TickJoinTimeout(0.5f), Check.bKeepsWatching) << Check.At;
        EXPECT_EQ(Status(), Check.Status) << Check.At;
    }
    // Giving up also drops the engine's attempt, which could otherwise still connect after the
    // player was told it had failed.
    EXPECT_EQ(GEngine->GetGameWorldContext()->PendingNetGame.Get(), nullptr);
    EXPECT_FALSE(Menu().MainMenu->IsJoining());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Joining 10.0.0.9 ended: Couldn't reach the host after 30 seconds."),
              1);
}

TEST_F(BwMenuJoin, AConnectedJoinStillLoadingIsNotTimedOut)
{
    Start();
    Menu().JoinGame("10.0.0.9");
    UPendingNetGame* const Pending = NewObject<UPendingNetGame>();
    // This flag is what lifts the 30 s limit: the host has answered, and the time now goes into
    // loading.
    Pending->bSuccessfullyConnected = true;
    GEngine->GetGameWorldContext()->PendingNetGame.Reset(Pending);
    // Well past 30 s, where an unconnected attempt would have been ended.
    Now += 45.0;
    EXPECT_TRUE(Menu().TickJoinTimeout(0.5f));
    EXPECT_EQ(Status(), "Still trying to reach 10.0.0.9 (45 s). Cancel to stop; it gives up after 30.");
}

// An attempt the engine dropped at once is first seen ended at the first check after half a second, and given
// up once it has stayed ended for 1.5 s.
TEST_F(BwMenuJoin, ADroppedJoinEndsOnceItStaysEnded)
{
    Start();
    Menu().JoinGame("10.0.0.9");
    const double Started = Now;
    // Neither PendingNetGame nor TravelURL is set, so the attempt counts as ended. It is first
    // seen so at 1.0; at 1.5 and 2.0 it has been ended for 0.5 and 1.0 s, and at 2.5 the 1.5 s are
    // reached.
    const struct
    {
        double At;
        bool bKeepsWatching;
    } Checks[] = {{0.5, true}, {1.0, true}, {1.5, true}, {2.0, true}, {2.5, false}};
    for (const auto& Check : Checks)
    {
        Now = Started + Check.At;
        EXPECT_EQ(Menu().TickJoinTimeout(0.5f), Check.bKeepsWatching) << Check.At;
    }
    EXPECT_EQ(Status(),
              "The join didn't go through. Check the host is still in the game, then press Join to try again.");
    EXPECT_FALSE(Menu().MainMenu->IsJoining());
}

TEST_F(BwMenuJoin, ATravelStillWaitingIsNotEnded)
{
    Start();
    Menu().JoinGame("10.0.0.9");
    // A travel address still waiting on the world context means the engine hasn't begun the
    // attempt, so a missing pending game is no sign of a dropped one.
    GEngine->GetGameWorldContext()->TravelURL = "10.0.0.9";
    // The checks run to 4 s, past the 2.5 s at which a dropped join ends. At only labels a
    // failure; the step below moves the clock.
    for (const double At : {1.0, 2.0, 3.0, 4.0})
    {
        Now += 1.0;
        EXPECT_TRUE(Menu().TickJoinTimeout(0.5f)) << At;
    }
    EXPECT_TRUE(Menu().MainMenu->IsJoining());
}

TEST_F(BwMenuJoin, CancelStopsTheJoin)
{
    Start();
    Menu().JoinGame("10.0.0.9");
    // Gives the cancel an attempt to drop, which the last check looks for.
    GEngine->GetGameWorldContext()->PendingNetGame.Reset(NewObject<UPendingNetGame>());
    Menu().CancelJoin();
    EXPECT_EQ(Status(), "Stopped joining.");
    EXPECT_FALSE(Menu().MainMenu->IsJoining());
    EXPECT_FALSE(Menu().JoinTicker.IsValid());
    EXPECT_EQ(GEngine->GetGameWorldContext()->PendingNetGame.Get(), nullptr);
}

TEST_F(BwMenuJoin, TheWatchEndsWithThePlay)
{
    Start();
    Menu().JoinGame("10.0.0.9");
    // Copied because the menu can't be asked once the world is gone. The handle refers weakly to
    // its ticker entry, so the copy turns invalid when the entry is removed.
    const FTSTicker::FDelegateHandle Handle = Menu().JoinTicker;
    // Without this, a handle that was never valid would pass the last check.
    ASSERT_TRUE(Handle.IsValid());
    World.reset();
    EXPECT_FALSE(Handle.IsValid());
}

TEST_F(BwMenuJoin, TheJoinCodeIsCopiedOnlyWhenSignedIn)
{
    Start();
    Online().EpicId = OwnCode;
    // A known text, so that a copy made too early would show as a change.
    FPlatformApplicationMisc::ClipboardCopy("before");
    Online().Status = EBwOnlineStatus::SigningIn;
    Menu().CopyJoinCode();
    FString Clipboard;
    FPlatformApplicationMisc::ClipboardPaste(Clipboard);
    EXPECT_EQ(Clipboard, "before");
    EXPECT_EQ(Status(), "");
    Online().Status = EBwOnlineStatus::SignedIn;
    Menu().CopyJoinCode();
    FPlatformApplicationMisc::ClipboardPaste(Clipboard);
    EXPECT_EQ(Clipboard, OwnCode);
    EXPECT_EQ(Status(), "Your join code is copied: send it to friends, and they paste it in JOIN.");
}
} // namespace
