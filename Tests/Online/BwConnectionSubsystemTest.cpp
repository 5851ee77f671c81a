/*
 * Checks which message the connection subsystem keeps for the menu after a network failure, a
 * travel failure or a host that leaves. The tests call its handlers directly on a bare game
 * instance, with no connection behind them, then take the pending message and compare its text.
 * Taking the message also clears it, along with the note that the host said it was leaving, so
 * calls made before and after a take behave differently. The build version comes from a global
 * hook that the fixture replaces and puts back.
 */
#include "Online/BwConnectionSubsystem.h"

#include "Engine/GameInstance.h"
#include "LogCapture.h"
#include "Online/BwOnlineHooks.h"
#include "Players/BwPlayerNotice.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// Every failure kind gives its one message, the host's own reason outlasts the broken connection after it, and
// the menu's taking of the message starts afresh.
namespace BwConnectionSubsystemTestPrivate
{
class BwConnectionSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameInstance->Init();
        Connection = UBwConnectionSubsystem::Get(GameInstance.Get());
        ASSERT_NE(Connection, nullptr);
        // The hooks are global, so the whole set is saved before one is replaced, and TearDown
        // writes it back for the tests that follow.
        SavedHooks = BwOnlineHooks();
        // A fixed version, so that the text of a build mismatch can be written out in full as
        // "yours is 1.2.3".
        BwOnlineHooks().BuildVersion = [] { return FString("1.2.3"); };
    }
    void TearDown() override
    {
        BwOnlineHooks() = SavedHooks;
        GameInstance->Shutdown();
    }

    // Reports a failure and takes its message in one go, which leaves nothing pending to get in
    // the way of the next call.
    std::string Fail(const ENetworkFailure::Type Kind, const char* Error)
    {
        Connection->HandleNetworkFailure(nullptr, nullptr, Kind, Error);
        return Connection->TakePendingMessage().ToString().ToStdString();
    }

    // The strong pointer keeps the game instance from being collected; Connection below is a plain
    // pointer obtained from it.
    const TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    UBwConnectionSubsystem* Connection = nullptr;
    FBwOnlineHooks SavedHooks;
};

TEST_F(BwConnectionSubsystemTest, EachNetworkFailureKindGivesItsMessage)
{
    const std::string Mismatch = "Couldn't join: the host runs a different build of the game (yours is 1.2.3). "
                                 "Update both from the launcher, then try again.";
    struct FCase
    {
        // A plain integer, so the table can also hold 42, a value without a name of its own; it is
        // cast at the call.
        int32 Kind;
        const char* LogName;
        std::string Message;
    };
    // Three outcomes are covered: the engine's error passed on as it is, the error behind
    // "Couldn't join: ", and a fixed text that drops the error, as for a lost connection, a
    // timeout or a build mismatch.
    const FCase Cases[] = {
        {ENetworkFailure::NetDriverAlreadyExists, "NetDriverAlreadyExists", "the error"},
        {ENetworkFailure::NetDriverCreateFailure, "NetDriverCreateFailure", "the error"},
        {ENetworkFailure::NetDriverListenFailure, "NetDriverListenFailure", "the error"},
        {ENetworkFailure::ConnectionLost, "ConnectionLost",
         "The connection to the host dropped. If they're still playing, join again: your towers and gold wait for "
         "you."},
        {ENetworkFailure::ConnectionTimeout, "ConnectionTimeout",
         "The host stopped answering. If they're still playing, join again: your towers and gold wait for you."},
        {ENetworkFailure::FailureReceived, "FailureReceived", "the error"},
        {ENetworkFailure::OutdatedClient, "OutdatedClient", Mismatch},
        {ENetworkFailure::OutdatedServer, "OutdatedServer", Mismatch},
        {ENetworkFailure::PendingConnectionFailure, "PendingConnectionFailure", "Couldn't join: the error"},
        {ENetworkFailure::NetGuidMismatch, "NetGuidMismatch", "the error"},
        {ENetworkFailure::NetChecksumMismatch, "NetChecksumMismatch", "the error"},
        {42, "Unknown ENetworkFailure error occurred.", "the error"},
    };
    for (const FCase& Case : Cases)
    {
        FLogCapture Log;
        EXPECT_EQ(Fail(static_cast<ENetworkFailure::Type>(Case.Kind), "the error"), Case.Message) << Case.LogName;
        // The log keeps the kind and the raw error even where the player's message leaves the
        // error out.
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, FString::Printf("Network failure (%s): the error", Case.LogName)),
                  1)
            << Case.LogName;
    }
    // An empty error leaves an empty hole.
    EXPECT_EQ(Fail(ENetworkFailure::PendingConnectionFailure, ""), "Couldn't join: ");
}

TEST_F(BwConnectionSubsystemTest, ATravelFailureOfAnyKindSaysTheGameCouldNotLoad)
{
    // 77 stands for a kind without a name: the player's message stays the same, and only the log
    // line differs.
    for (const int32 Kind : {static_cast<int32>(ETravelFailure::LoadMapFailure), 77})
    {
        FLogCapture Log;
        Connection->HandleTravelFailure(nullptr, static_cast<ETravelFailure::Type>(Kind), "no such map");
        EXPECT_EQ(Connection->TakePendingMessage().ToString().ToStdString(), "Couldn't load the game: no such map");
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                            Kind == 77 ? "Travel failure (Unknown ETravelFailure error occurred.): no such map"
                                       : "Travel failure (LoadMapFailure): no such map"),
                  1);
    }
}

TEST_F(BwConnectionSubsystemTest, TheHostsReasonOutlastsTheBrokenConnectionUntilTheMenuTakesIt)
{
    // Stores the host's reason and sets the flag that protects it from later messages.
    Connection->OnHostLeaving();
    EXPECT_TRUE(Connection->HasHostSaidLeaving());
    // Three later messages try to replace the reason: two failures and a direct SetPendingMessage.
    // None of them may win while the menu has not taken it.
    Connection->HandleNetworkFailure(nullptr, nullptr, ENetworkFailure::ConnectionLost, "gone");
    Connection->HandleNetworkFailure(nullptr, nullptr, ENetworkFailure::ConnectionTimeout, "gone");
    Connection->SetPendingMessage(FText::FromString("Signed out."));
    EXPECT_EQ(Connection->TakePendingMessage().ToString().ToStdString(), BwHostLeftGameText().ToString().ToStdString());
    // One take clears both the flag and the text, so a second take is empty.
    EXPECT_FALSE(Connection->HasHostSaidLeaving());
    EXPECT_TRUE(Connection->TakePendingMessage().IsEmpty());
    // Taken, the next failure is stored again.
    Connection->HandleNetworkFailure(nullptr, nullptr, ENetworkFailure::ConnectionLost, "gone");
    // Looks for the opening words alone; the full text is held in the table of failure kinds.
    EXPECT_NE(Connection->TakePendingMessage().ToString().ToStdString().find("The connection to the host dropped"),
              std::string::npos);
}

TEST_F(BwConnectionSubsystemTest, LeavingAQuietHostSaysSoUnlessTheHostGaveItsOwnReason)
{
    const std::string Quiet = BwLeftQuietHostText().ToString().ToStdString();
    // With no word from the host, the quiet leave supplies its own message.
    Connection->NoteQuietHostLeave();
    EXPECT_EQ(Connection->TakePendingMessage().ToString().ToStdString(), Quiet);
    Connection->OnHostLeaving();
    // The order is the point here: the host's reason is already stored, so the quiet leave must
    // not overwrite it.
    Connection->NoteQuietHostLeave();
    EXPECT_EQ(Connection->TakePendingMessage().ToString().ToStdString(), BwHostLeftGameText().ToString().ToStdString());
    // Once the menu took the host's reason, a later quiet leave has its own again.
    Connection->NoteQuietHostLeave();
    EXPECT_EQ(Connection->TakePendingMessage().ToString().ToStdString(), Quiet);
}
} // namespace BwConnectionSubsystemTestPrivate
