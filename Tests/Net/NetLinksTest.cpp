#include "NetLinks.h"
#include "Engine/NetConnection.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "IpConnection.h"
#include "IpNetDriver.h"
#include "LogCapture.h"
#include "NetTestPair.h"
#include "NetTransport.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

// Links whose peers an online service vouches for, over the loopback transport: the joiner's ticket in its Hello,
// the host's check before the welcome, and the notices when such a link opens and closes.
namespace NetLinksTestPrivate
{
constexpr const char* HostAddress = "127.0.0.1:7777";
constexpr const char* HostId = "0000000000000000000000000000b0b0";
constexpr const char* JoinerId = "00000000000000000000000000000a11";

struct FNotices
{
    TArray<std::pair<FString, bool>> Established;
    TArray<std::pair<FString, ENetLinkCloseReason>> Closed;
};

// The process-wide links, back to nothing installed however the test ends.
class NetLinksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        BwNetLinks().Reset();
        BwNetLinks().AddLinkEstablished([this](UNetDriver&, const FString& Id, const bool bNew)
                                        { Notices.Established.emplace_back(Id, bNew); });
    }
    void TearDown() override { BwNetLinks().Reset(); }

    void ListenForClosedLinks()
    {
        BwNetLinks().AddLinkClosed([this](UNetDriver&, const FString& Id, const ENetLinkCloseReason Reason)
                                   { Notices.Closed.emplace_back(Id, Reason); });
    }

    // Hosts and joins with the joiner's ticket for the host (when given); the check answers at once.
    void JoinWithTicket(FNetTestPair& Pair, const FString& Ticket)
    {
        BwNetLinks().SetTicket(HostAddress, Ticket, HostId);
        BwNetLinks().CheckTicket = [](const FString& Shown, FNetLinks::FTicketChecked Done)
        { Done(Shown == "good-ticket" ? FString(JoinerId) : FString()); };
        FString Error;
        ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
    }

    FNotices Notices;
};
} // namespace NetLinksTestPrivate

using NetLinksTestPrivate::NetLinksTest;

TEST_F(NetLinksTest, AHostKnowsAJoinerByTheIdItsTicketProvesAndOnlyThen)
{
    using namespace NetLinksTestPrivate;
    const struct
    {
        const char* Name;
        FString Ticket;
        bool bHostChecks;
        FString JoinerKnownAs;
        FString HostKnownAs;
    } Cases[] = {
        {"a ticket the service vouches for", "good-ticket", true, JoinerId, HostId},
        {"a ticket that proves nobody", "forged-ticket", true, "", HostId},
        {"a host that checks no tickets", "good-ticket", false, "", HostId},
        {"no ticket for this host", "", true, "", ""},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Notices = {};
        FNetTestPair Pair;
        BwNetLinks().SetTicket(HostAddress, Case.Ticket, HostId);
        int32 Checks = 0;
        if (Case.bHostChecks)
        {
            BwNetLinks().CheckTicket = [&Checks](const FString& Shown, FNetLinks::FTicketChecked Done)
            {
                ++Checks;
                Done(Shown == "good-ticket" ? FString(JoinerId) : FString());
            };
        }
        else
        {
            BwNetLinks().CheckTicket = nullptr;
        }
        FString Error;
        ASSERT_TRUE(Pair.HostAndJoin(Error)) << *Error;
        const UNetConnection* const OnHost = Pair.JoinerControllerOnHost()->NetConnection.Get();
        ASSERT_NE(OnHost, nullptr);
        EXPECT_EQ(OnHost->LinkPeerId, Case.JoinerKnownAs);
        EXPECT_EQ(Pair.JoinerDriver()->ServerConnection->LinkPeerId, Case.HostKnownAs);
        EXPECT_EQ(Checks, Case.bHostChecks && !Case.Ticket.IsEmpty() ? 1 : 0);
        ASSERT_EQ(Notices.Established.size(), Case.JoinerKnownAs.IsEmpty() ? 0u : 1u);
        if (!Notices.Established.empty())
        {
            EXPECT_EQ(Notices.Established[0].first, JoinerId);
            EXPECT_TRUE(Notices.Established[0].second) << "a joiner's link is a new one";
        }
    }
}

// The welcome waits for the service's answer, however long it takes within the Hello's time-out, and a second
// Hello meanwhile is a fault of the joiner's.
TEST_F(NetLinksTest, TheWelcomeWaitsForTheServicesWordOnTheTicket)
{
    using namespace NetLinksTestPrivate;
    FNetTestPair Pair;
    BwNetLinks().SetTicket(HostAddress, "good-ticket", HostId);
    FNetLinks::FTicketChecked Waiting;
    BwNetLinks().CheckTicket = [&Waiting](const FString&, FNetLinks::FTicketChecked Done)
    { Waiting = std::move(Done); };
    FString Error;
    ASSERT_TRUE(Pair.Host(FNetTestPair::HostURL, Error)) << *Error;
    ASSERT_TRUE(Pair.Join(HostAddress, Error)) << *Error;
    ASSERT_TRUE(Pair.TickUntil([&Waiting] { return static_cast<bool>(Waiting); }));
    Pair.Tick(20);
    EXPECT_EQ(Pair.JoinerControllerOnHost(), nullptr) << "not welcomed before the answer";
    EXPECT_TRUE(Pair.JoinerContext().PendingNetGame) << "still joining";
    Waiting(JoinerId);
    ASSERT_TRUE(Pair.TickUntil([&Pair] { return Pair.JoinerControllerOnHost() != nullptr; }));
    EXPECT_EQ(Pair.JoinerControllerOnHost()->NetConnection->LinkPeerId, JoinerId);
}

// A host that hears a vouched-for joiner's link close says why; one that closes a joiner itself says nothing.
TEST_F(NetLinksTest, AHostHearsWhyAJoinersLinkClosed)
{
    using namespace NetLinksTestPrivate;
    ListenForClosedLinks();
    FNetTestPair Pair;
    JoinWithTicket(Pair, "good-ticket");
    UIpNetDriver* const Joiner = Pair.JoinerDriver();
    ASSERT_NE(Joiner, nullptr);
    // The joiner's transport ends the link with no word of leaving, as a link that breaks does.
    Joiner->GetTransport()->DisconnectNow(Cast<UIpConnection>(Joiner->ServerConnection.Get())->GetPeer());
    ASSERT_TRUE(Pair.TickUntil([&Pair] { return Pair.JoinerControllerOnHost() == nullptr; }));
    const auto OnHost = std::find_if(Notices.Closed.begin(), Notices.Closed.end(),
                                     [](const auto& Notice) { return Notice.first == JoinerId; });
    ASSERT_NE(OnHost, Notices.Closed.end());
    EXPECT_EQ(OnHost->second, ENetLinkCloseReason::ClosedByPeer);
}

// A joiner whose host's link closes waits a moment for the game to end it in its own words when someone listens,
// and ends it itself when the game doesn't; with nobody listening, or a host reached by address, at once.
TEST_F(NetLinksTest, AJoinerWhoseHostsLinkClosesLetsTheGameEndItFirst)
{
    using namespace NetLinksTestPrivate;
    const struct
    {
        const char* Name;
        bool bListening;
        FString Ticket;
        bool bWaits;
    } Cases[] = {
        {"a host by join code, with a listener", true, "good-ticket", true},
        {"a host by join code, nobody listening", false, "good-ticket", false},
        {"a host by address, with a listener", true, "", false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        BwNetLinks().Reset();
        Notices = {};
        if (Case.bListening)
        {
            ListenForClosedLinks();
        }
        FNetTestPair Pair;
        JoinWithTicket(Pair, Case.Ticket);
        UIpNetDriver* const Host = Pair.HostDriver();
        UIpNetDriver* const Joiner = Pair.JoinerDriver();
        const UIpConnection* const OnHost = Cast<UIpConnection>(Pair.JoinerControllerOnHost()->NetConnection.Get());
        Host->GetTransport()->DisconnectNow(OnHost->GetPeer());
        const TWeakObjectPtr<UNetConnection> ToHost(Joiner->ServerConnection.Get());
        const auto IsOpen = [&ToHost] { return ToHost.IsValid() && ToHost->GetConnectionState() == USOCK_Open; };
        Pair.Tick(2);
        EXPECT_EQ(IsOpen(), Case.bWaits);
        const bool bToldJoiner =
            std::any_of(Notices.Closed.begin(), Notices.Closed.end(),
                        [](const auto& Notice)
                        { return Notice.first == HostId && Notice.second == ENetLinkCloseReason::ClosedByPeer; });
        EXPECT_EQ(bToldJoiner, Case.bWaits);
        if (Case.bWaits)
        {
            // Nobody ends it: the net layer does, after its grace.
            const double Until = FPlatformTime::Seconds() + 5.0;
            while (IsOpen() && FPlatformTime::Seconds() < Until)
            {
                Pair.Tick();
                FPlatformProcess::Sleep(0.01f);
            }
            EXPECT_FALSE(IsOpen());
        }
    }
}
