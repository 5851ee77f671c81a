#include "Containers/Ticker.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "IpNetDriver.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "NetLinks.h"
#include "NetTestPair.h"
#include "Online/BwConnectionSubsystem.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwLanSubsystem.h"
#include "Online/BwPlayerIds.h"

#include <gtest/gtest.h>

// The game's side of links to players known by their Epic ids, on a host and a joiner over the loopback
// transport: which notices close a connection, and when a joiner ends its game.
namespace BwPeerLinksTestPrivate
{
// Ids are 32 hex digits, kept in lower case here. Some cases hand them over in upper case to show
// that a notice's id matches in either case.
constexpr const char* HostId = "0000000000000000000000000000b0b0";
constexpr const char* JoinerId = "00000000000000000000000000000a11";

// A host and a joiner signed in, the joiner known to the host by the id its ticket proves, the host to the joiner
// by its join code.
class BwPeerLinksTest : public testing::Test
{
protected:
    void SetUp() override { Start(); }

    // A fresh pair, signed in, hosted and joined: by join code (the joiner holding a ticket for the host), else by
    // address.
    void Start(const bool bByCode = true)
    {
        // The old pair goes before the reset, so whatever its shutdown does to the shared state is
        // cleared too. JoinerOnHost and ToHost point into that pair and are invalid until they are
        // set again below.
        Pair.reset();
        BwNetLinks().Reset();
        if (bByCode)
        {
            // Must come after the reset and before the join. A joiner without this ticket proves
            // no id, which is why LinkPeerId is expected to be empty when joining by address.
            BwNetLinks().SetTicket("127.0.0.1:7777", "good-ticket", HostId);
        }
        Pair = MakeUnique<FNetTestPair>();
        SignIn(UBwEpicOnlineSubsystem::Get(Pair->GetHostEngine()->GetGameInstance()), HostId);
        SignIn(UBwEpicOnlineSubsystem::Get(Pair->GetJoinerEngine()->GetGameInstance()), JoinerId);
        // Answers at once, within the call: the one good ticket proves JoinerId, any other text
        // gives an empty id.
        BwNetLinks().CheckTicket = [](const FString& Shown, FNetLinks::FTicketChecked Done)
        { Done(Shown == "good-ticket" ? FString(JoinerId) : FString()); };
        FString Error;
        ASSERT_TRUE(Pair->HostAndJoin(Error, FString(), "L_Test?game=/Script/Engine.GameModeBase?listen")) << *Error;
        JoinerOnHost = Pair->JoinerControllerOnHost()->NetConnection.Get();
        ASSERT_NE(JoinerOnHost, nullptr);
        ASSERT_EQ(JoinerOnHost->LinkPeerId, bByCode ? JoinerId : "");
        ToHost = Pair->JoinerDriver()->ServerConnection.Get();
        ASSERT_NE(ToHost, nullptr);
    }
    void TearDown() override
    {
        Pair.reset();
        BwNetLinks().Reset();
    }

    // Writes the signed-in state straight into the subsystem. No real sign-in runs, so
    // AddLinkNotices is called by hand to let notices raised on BwNetLinks() reach the subsystem.
    static void SignIn(UBwEpicOnlineSubsystem* const Online, const char* const Id)
    {
        ASSERT_NE(Online, nullptr);
        Online->Status = EBwOnlineStatus::SignedIn;
        Online->EpicId = Id;
        Online->AddLinkNotices();
    }

    // Nothing has come on the connection for that long.
    static void Silence(UNetConnection& Connection, const double Seconds)
    {
        // Moves the last receive time back instead of waiting: with the driver at 12 s, 5 s of
        // silence gives 7 s. Data received later would overwrite it, so call this just before the
        // check that depends on it.
        Connection.LastReceiveTime = Connection.GetDriver()->GetElapsedTime() - Seconds;
    }

    // Owns both engines, and with them the two connections below.
    TUniquePtr<FNetTestPair> Pair;
    UNetConnection* JoinerOnHost = nullptr;
    UNetConnection* ToHost = nullptr;
};
} // namespace BwPeerLinksTestPrivate

using BwPeerLinksTestPrivate::BwPeerLinksTest;

// A connection is closed only if the notice names its player, the link is really gone and the
// connection has been silent. Each of the cases that must stay open breaks one of these
// conditions.
TEST_F(BwPeerLinksTest, TheHostClosesAJoinersSilentConnectionWhenTheirLinkIsGone)
{
    using namespace BwPeerLinksTestPrivate;
    enum class ENotice
    {
        // Passed on as true in the last argument of NotifyLinkEstablished, SameLinkBack as false.
        // A new link means the old one is gone, while the same link coming back leaves its
        // connection usable.
        NewLink,
        SameLinkBack,
        Closed,
    };
    const struct
    {
        const char* Name;
        ENotice Notice;
        ENetLinkCloseReason Reason;
        FString Peer;
        double SilentSeconds;
        // The reason expected in the log, or null when the connection must stay open, so it also
        // serves as the expected outcome.
        const char* Why;
    } Cases[] = {
        {"their link comes back as a new one, the old connection silent 5 s", ENotice::NewLink,
         ENetLinkCloseReason::ClosedByPeer, JoinerId, 5.0, "they connected again"},
        {"their link times out, the connection heard 0.3 s ago", ENotice::Closed, ENetLinkCloseReason::TimedOut,
         JoinerId, 0.3, nullptr},
        {"their link times out, the connection silent 5 s", ENotice::Closed, ENetLinkCloseReason::TimedOut, JoinerId,
         5.0, "timed out"},
        {"their link fails to negotiate, the id in upper case", ENotice::Closed, ENetLinkCloseReason::NegotiationFailed,
         FString(JoinerId).ToUpper(), 5.0, "negotiation failed"},
        {"this PC closed their link", ENotice::Closed, ENetLinkCloseReason::ClosedHere, JoinerId, 5.0, nullptr},
        {"the same link came back", ENotice::SameLinkBack, ENetLinkCloseReason::ClosedByPeer, JoinerId, 5.0, nullptr},
        {"another player's link", ENotice::NewLink, ENetLinkCloseReason::ClosedByPeer,
         "000000000000000000000000000c0ffe", 5.0, nullptr},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Every case needs its own pair, because a case that closes the connection leaves nothing
        // for the next one to test.
        Start();
        ASSERT_EQ(JoinerOnHost->GetConnectionState(), USOCK_Open);
        const FLogCapture Log;
        Silence(*JoinerOnHost, Case.SilentSeconds);
        UNetDriver& Driver = *Pair->HostDriver();
        if (Case.Notice == ENotice::Closed)
        {
            BwNetLinks().NotifyLinkClosed(Driver, Case.Peer, Case.Reason);
        }
        else
        {
            BwNetLinks().NotifyLinkEstablished(Driver, Case.Peer, Case.Notice == ENotice::NewLink);
        }
        // Read with no tick after the notice, so the close has to happen inside the notify call
        // itself.
        EXPECT_EQ(JoinerOnHost->GetConnectionState() == USOCK_Closed, Case.Why != nullptr);
        if (Case.Why)
        {
            // The log shows the id in lower case even when the notice carried it in upper case.
            EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                                FString::Printf("Epic Online Services: %s's connection is gone (%s): closing it now, "
                                                "so they can join again straight away.",
                                                *Case.Peer.ToLower(), Case.Why)),
                      1);
            // The player leaves as from any lost connection.
            EXPECT_TRUE(Pair->TickUntil([this] { return Pair->JoinerControllerOnHost() == nullptr; }));
        }
    }
}

TEST_F(BwPeerLinksTest, AJoinerEndsItsGameWhenTheHostsSilentLinkClosesUnlessItFollowsTheHost)
{
    using namespace BwPeerLinksTestPrivate;
    UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(Pair->GetJoinerEngine()->GetGameInstance());
    UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(Pair->JoinerWorld());
    ASSERT_NE(Connection, nullptr);
    // All cases share one joined game, so the one that ends it has to stay last.
    const struct
    {
        const char* Name;
        FString Peer;
        double SilentSeconds;
        bool bFollowing;
        bool bEnds;
    } Cases[] = {
        {"the host heard from 0.3 s ago", HostId, 0.3, false, false},
        {"another peer's link", "000000000000000000000000000c0ffe", 5.0, false, false},
        {"following the host into a new game", HostId, 5.0, true, false},
        {"the host silent 5 s", FString(HostId).ToUpper(), 5.0, false, true},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        if (Case.bFollowing)
        {
            // Puts the joiner in the state of following its host to a new game, where a silent
            // link is expected and must not end the game. OnArrivedInHostGame below takes it out
            // again; otherwise the last case would still count as following and would not end.
            Connection->OnHostStartingNewGame(true, "127.0.0.1:7777");
        }
        const FLogCapture Log;
        Silence(*ToHost, Case.SilentSeconds);
        // Called directly, so the look at the connection happens at once, without the delay that
        // the next test covers.
        Online->OnHostLinkClosed(Case.Peer, "timed out", 1.0);
        const int32 Ended = Log.Count(ELogVerbosity::Log, "Epic Online Services: the host's connection is gone "
                                                          "(timed out): ending the game on this side now.");
        EXPECT_EQ(Ended, Case.bEnds ? 1 : 0);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "the host's link closed (timed out)"), Case.bEnds ? 1 : 0);
        if (Case.bFollowing)
        {
            Connection->OnArrivedInHostGame();
        }
    }
}

// The notice itself: the joiner looks a second later, once the engine's own state has settled.
TEST_F(BwPeerLinksTest, AJoinerLooksAtItsHostsConnectionASecondAfterTheLinkClosed)
{
    using namespace BwPeerLinksTestPrivate;
    const FLogCapture Log;
    BwNetLinks().NotifyLinkClosed(*Pair->JoinerDriver(), HostId, ENetLinkCloseReason::ClosedByPeer);
    // Set after the notice on purpose: the silence is judged when the delayed look happens, not
    // when the link closes.
    Silence(*ToHost, 5.0);
    FTSTicker::GetCoreTicker().Tick(0.5f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "the host's connection is gone"), 0);
    // Brings the total to 1.1 s, just past the one-second delay; at 0.5 s nothing had been logged
    // yet.
    FTSTicker::GetCoreTicker().Tick(0.6f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Epic Online Services: the host's connection is gone (closed by them): "
                                            "ending the game on this side now."),
              1);
    // A further 2 s would show a ticker that keeps firing: the look must happen a single time.
    FTSTicker::GetCoreTicker().Tick(2.0f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "the host's connection is gone"), 1) << "once";
}

// A sign-in that lapses ends a game joined by join code on this PC, and leaves one joined by address alone.
TEST_F(BwPeerLinksTest, ALapsedSignInEndsAGameJoinedByCodeOnly)
{
    for (const bool bByCode : {true, false})
    {
        SCOPED_TRACE(bByCode ? "joined by code" : "joined by address");
        // Joins anew for each round, since the lapse in the first round leaves the subsystem
        // Failed and a message pending.
        Start(bByCode);
        UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(Pair->GetJoinerEngine()->GetGameInstance());
        UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(Pair->JoinerWorld());
        ASSERT_NE(Connection, nullptr);
        Online->OnSignInLapsed();
        // The status fails however the game was joined; only the message that the game ended
        // depends on the join code.
        EXPECT_EQ(Online->Status, EBwOnlineStatus::Failed);
        EXPECT_EQ(Connection->GetPendingMessage().ToString().Contains("The game over the internet ended on this PC"),
                  bByCode);
    }
}

// The home-network list marks a game reachable by code only while its host is signed in and hosts over the
// internet; its joiner's world has none.
TEST_F(BwPeerLinksTest, AHostedGameCarriesItsJoinCodeOnlyWhileSignedIn)
{
    using namespace BwPeerLinksTestPrivate;
    UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(Pair->GetHostEngine()->GetGameInstance());
    for (const EBwOnlineStatus Status : {EBwOnlineStatus::SignedIn, EBwOnlineStatus::Failed})
    {
        // EpicId stays set in both rounds, so the empty code for Failed comes from the status
        // alone.
        Online->Status = Status;
        EXPECT_EQ(UBwLanSubsystem::HostJoinCode(*Pair->HostWorld()), Status == EBwOnlineStatus::SignedIn ? HostId : "");
    }
    // The joiner is still signed in with an id of its own, so its empty code comes from not
    // hosting.
    EXPECT_EQ(UBwLanSubsystem::HostJoinCode(*Pair->JoinerWorld()), "");
}

TEST(BwPeerLinksIds, TheEpicCodeReportedIsAValidSwitchElseTheSignedInIdElseNone)
{
    constexpr const char* SignedInId = "0000000000000000000000000000abcd";
    // In upper case to show that a valid switch is returned as typed, not lowered.
    const FString Switched = "FEDCBA9876543210FEDCBA9876543210";
    const struct
    {
        const char* Name;
        FString CommandLine;
        EBwOnlineStatus Status;
        FString Expected;
    } Cases[] = {
        {"a switch with 32 digits", "-BwEpicCode=" + Switched, EBwOnlineStatus::SignedIn, Switched},
        {"a switch with 31 digits", "-BwEpicCode=" + Switched.Left(31), EBwOnlineStatus::SignedIn, SignedInId},
        {"no switch, signed in", "", EBwOnlineStatus::SignedIn, SignedInId},
        {"no switch, signing in", "", EBwOnlineStatus::SigningIn, ""},
        {"a bad switch, off", "-BwEpicCode=xyz", EBwOnlineStatus::Off, ""},
    };
    FNetTestPair Pair;
    UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(Pair.GetHostEngine()->GetGameInstance());
    ASSERT_NE(Online, nullptr);
    // Copied into a string because Set overwrites the buffer that Get points to. The command line
    // belongs to the whole process, so it is put back for the tests that follow.
    const FString OldCommandLine = FCommandLine::Get();
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FCommandLine::Set(Case.CommandLine);
        Online->Status = Case.Status;
        // Set for every case, even Off and SigningIn, which proves that an id left in the
        // subsystem is not reported unless the status is SignedIn.
        Online->EpicId = SignedInId;
        EXPECT_EQ(BwGetEpicCode(Pair.GetHostEngine()->GetGameInstance()), Case.Expected);
    }
    FCommandLine::Set(OldCommandLine);
    EXPECT_EQ(BwGetEpicCode(nullptr), FString());
}

TEST(BwPeerLinksIds, EveryCloseReasonHasItsText)
{
    // Numbers with no text of their own, here 4 and 0, fall back to "lost".
    const std::pair<int32, const char*> Cases[] = {
        {1, "closed here"},       {2, "closed by them"},     {3, "timed out"}, {7, "connection failed"},
        {8, "connection closed"}, {9, "negotiation failed"}, {4, "lost"},      {0, "lost"},
    };
    for (const auto& [Reason, Text] : Cases)
    {
        EXPECT_EQ(BwLinkCloseReasonText(Reason), Text) << Reason;
    }
}
