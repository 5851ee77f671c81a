/*
 * Drives the subsystem that keeps the list of LAN games, mostly by handing it datagrams with a
 * made-up sender and time, so the timing rules are tested without waiting. The fixture picks a
 * free UDP port, puts it on the command line and only then initialises a game instance, from which
 * it takes the subsystem. Tests then feed announcements through Hear and compare the listed
 * addresses in order. Two tests also open the listener, and the last one sends it real datagrams
 * over loopback and counts how many each read takes.
 */
#include "Online/BwLanSubsystem.h"

#include "Engine/GameInstance.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "UdpSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

// The list of games heard: spacing per sender, the caps, the choice between two addresses of one game, expiry,
// and a real listener socket under a flood.
namespace BwLanSubsystemTestPrivate
{
// A UDP port nothing holds right now.
uint32 FindFreeUdpPort()
{
    FUdpSocket Socket;
    FString Error;
    // Binding to port 0 lets the system choose a free port, which is then read back. A result of 0
    // means that the socket could not be created or bound.
    if (!Socket.Create(Error) || !Socket.Bind(0, Error))
    {
        return 0;
    }
    return Socket.GetLocalPort();
}

// Without an Id there is nothing to tie announcements from two addresses together, so they are
// listed as separate games. Tests about one game heard twice must pass an Id.
std::string Announcement(const int32 Port, const char* Host, const char* Id = nullptr)
{
    std::string Text = "Brambleward-LAN 1\n";
    if (Id)
    {
        Text += std::string("Id=") + Id + "\n";
    }
    return Text + "Port=" + std::to_string(Port) + "\nHost=" + Host + "\nVersion=0.1.0";
}

// The conversion's result is not checked, so pass only well-formed dotted addresses.
uint32 Ip(const char* Text)
{
    uint32 Address = 0;
    BwIpv4FromString(Text, Address);
    return Address;
}

class BwLanSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SavedCommandLine = FCommandLine::Get();
        LanPort = FindFreeUdpPort();
        // Must come before Init, so the option is already there whenever the subsystem reads its
        // port.
        FCommandLine::Set(SavedCommandLine + FString::Printf(" -BwLanTestPort=%u", LanPort));
        GameInstance->Init();
        Lan = UBwLanSubsystem::Get(GameInstance.Get());
        ASSERT_NE(Lan, nullptr);
    }
    void TearDown() override
    {
        // Shut down while the test's command line is still in place, then restore it so that later
        // tests don't inherit the port option.
        GameInstance->Shutdown();
        FCommandLine::Set(SavedCommandLine);
    }

    // Bypasses the socket. Now is in seconds on a scale the test chooses; only differences between
    // calls matter.
    void Hear(const std::string& Text, const char* SenderIp, const uint32 SenderPort, const double Now)
    {
        Lan->HearDatagram(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()), Ip(SenderIp),
                          SenderPort, Now);
    }
    TArray<std::string> Addresses() const
    {
        TArray<std::string> Listed;
        for (const FBwLanGame& Game : Lan->GetGames())
        {
            Listed.push_back(Game.Address.ToStdString());
        }
        return Listed;
    }

    FString SavedCommandLine;
    uint32 LanPort = 0;
    // The strong pointer keeps the game instance from being garbage collected during the test. Lan
    // is a plain pointer taken from that instance, so it must not be used after Shutdown.
    const TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    UBwLanSubsystem* Lan = nullptr;
};

TEST_F(BwLanSubsystemTest, SpacesDatagramsPerSenderAddressAndPort)
{
    Hear(Announcement(7777, "Ann"), "192.168.1.23", 50000, 100.0);
    // Within 0.5 s the same address and port is dropped, even for another game.
    Hear(Announcement(7778, "Bob"), "192.168.1.23", 50000, 100.2);
    // Another port of the same machine is another sender: a second game there is heard.
    Hear(Announcement(7779, "Cy"), "192.168.1.23", 50001, 100.2);
    EXPECT_EQ(Addresses(), (TArray<std::string>{"192.168.1.23:7777", "192.168.1.23:7779"}));
    // Malformed datagrams count for the spacing too.
    Hear("nonsense", "10.0.0.1", 50000, 101.0);
    Hear(Announcement(7777, "Dee"), "10.0.0.1", 50000, 101.4);
    // Dee must be listed by now: 101.6 is 0.6 s after the malformed datagram at 101.0. A datagram
    // dropped in between, at 101.4, must therefore not start the wait anew.
    Hear(Announcement(7777, "Dee"), "10.0.0.1", 50000, 101.6);
    EXPECT_EQ(Lan->GetGames().size(), 3u);
}

TEST_F(BwLanSubsystemTest, ListsAtMostFourGamesFromOneAddressAndThirtyTwoInAll)
{
    for (int32 Game = 0; Game < 6; ++Game)
    {
        // Each game uses its own sender port, so the spacing rule drops none of them and the limit
        // per address is what stops the fifth and sixth.
        Hear(Announcement(7000 + Game, "Forger"), "10.0.0.66", 40000 + Game, 100.0);
    }
    EXPECT_EQ(Lan->GetGames().size(), 4u);
    // Heard again, the listed ones stay listed; the others still find no room.
    for (int32 Game = 0; Game < 6; ++Game)
    {
        Hear(Announcement(7000 + Game, "Forger"), "10.0.0.66", 40000 + Game, 101.0);
    }
    EXPECT_EQ(Lan->GetGames().size(), 4u);

    for (int32 Machine = 1; Machine <= 8; ++Machine)
    {
        const std::string Address = "192.168.2." + std::to_string(Machine);
        for (int32 Game = 0; Game < 4; ++Game)
        {
            // The first address already holds 4 places. Seven machines with 4 games each bring the
            // list to 4 + 28 = 32, so the eighth machine finds no room and its last game, checked
            // below, is missing.
            Hear(Announcement(7000 + Game, "Host"), Address.c_str(), 40000 + Game, 102.0);
        }
    }
    EXPECT_EQ(Lan->GetGames().size(), static_cast<size_t>(UBwLanSubsystem::MaxGames));
    const TArray<std::string> Listed = Addresses();
    EXPECT_EQ(std::count(Listed.begin(), Listed.end(), "192.168.2.8:7003"), 0);
}

TEST_F(BwLanSubsystemTest, AGameHeardFromTwoAddressesKeepsTheOneHeardLately)
{
    const char* const Id = "0123456789ABCDEF0123456789ABCDEF";
    Hear(Announcement(7777, "Ann", Id), "192.168.1.23", 50000, 100.0);
    // The first address was heard 2 s ago, so it is kept and the second is not added as another
    // game.
    Hear(Announcement(7777, "Ann", Id), "10.0.0.5", 50000, 102.0);
    EXPECT_EQ(Addresses(), (TArray<std::string>{"192.168.1.23:7777"}));
    // The first address goes silent for more than 3 s: the second takes over.
    Hear(Announcement(7777, "Ann", Id), "10.0.0.5", 50000, 105.5);
    EXPECT_EQ(Addresses(), (TArray<std::string>{"10.0.0.5:7777"}));
}

TEST_F(BwLanSubsystemTest, ForgetsGamesAfterSevenSilentSecondsAndSortsByHost)
{
    Hear(Announcement(7777, "bob"), "192.168.1.2", 50000, 100.0);
    Hear(Announcement(7777, "Ann"), "192.168.1.3", 50000, 100.0);
    Hear(Announcement(7778, "Ann"), "192.168.1.1", 50000, 103.0);
    EXPECT_EQ(Addresses(), (TArray<std::string>{"192.168.1.1:7778", "192.168.1.3:7777", "192.168.1.2:7777"}));
    // Exactly 7 s after the games heard at 100.0, which is still within the limit. At 107.5 they
    // are 7.5 s old and go, while the one heard at 103.0 is only 4.5 s old and stays.
    Lan->ExpireGames(107.0);
    EXPECT_EQ(Lan->GetGames().size(), 3u);
    Lan->ExpireGames(107.5);
    EXPECT_EQ(Addresses(), (TArray<std::string>{"192.168.1.1:7778"}));
    Lan->StopListening();
    EXPECT_TRUE(Lan->GetGames().empty());
}

TEST_F(BwLanSubsystemTest, DestroyingTheSocketTwiceIsHarmlessAndTheListStaysEmptyUntilListeningAgain)
{
    Lan->StartListening();
    ASSERT_TRUE(Lan->IsListening());
    Hear(Announcement(7777, "Ann"), "192.168.1.3", 50000, 100.0);
    ASSERT_EQ(Lan->GetGames().size(), 1u);
    // Closing the socket empties the list too, so games that can no longer be refreshed don't
    // linger.
    Lan->DestroySocket();
    EXPECT_FALSE(Lan->IsListening());
    EXPECT_TRUE(Lan->GetGames().empty());
    Lan->DestroySocket();
    EXPECT_FALSE(Lan->IsListening());
    EXPECT_TRUE(Lan->GetGames().empty());
    // Nothing is read while closed: a tick leaves the list empty.
    EXPECT_EQ(Lan->ReadListener(), 0);
    EXPECT_TRUE(Lan->GetGames().empty());
    Lan->StartListening();
    EXPECT_TRUE(Lan->IsListening());
    Hear(Announcement(7777, "Ann"), "192.168.1.3", 50001, 110.0);
    EXPECT_EQ(Addresses(), (TArray<std::string>{"192.168.1.3:7777"}));
}

TEST_F(BwLanSubsystemTest, ATickReadsAtMostThirtyTwoDatagramsOfAFlood)
{
    // Makes sure the command-line option took effect; otherwise the flood would go to a port the
    // subsystem doesn't listen on.
    ASSERT_EQ(Lan->GetPort(), static_cast<int32>(LanPort));
    Lan->StartListening();
    ASSERT_TRUE(Lan->IsListening());
    FUdpSocket Flood;
    FString Error;
    ASSERT_TRUE(Flood.Create(Error));
    const std::string Text = Announcement(7777, "Flood");
    for (int32 Datagram = 0; Datagram < 100; ++Datagram)
    {
        // All 100 come from one socket and so from one sender. The spacing rule keeps repeats off
        // the list, but each datagram still counts towards the limit per read.
        Flood.SendTo(0x7F000001u, LanPort, reinterpret_cast<const uint8*>(Text.data()),
                     static_cast<int32>(Text.size()));
    }
    // One longer than any announcement, then a real one from another port.
    const std::string TooLong(BwLanMaxDatagramBytes + 1, 'x');
    Flood.SendTo(0x7F000001u, LanPort, reinterpret_cast<const uint8*>(TooLong.data()),
                 static_cast<int32>(TooLong.size()));
    FUdpSocket Real;
    ASSERT_TRUE(Real.Create(Error));
    const std::string Game = Announcement(7780, "Real");
    Real.SendTo(0x7F000001u, LanPort, reinterpret_cast<const uint8*>(Game.data()), static_cast<int32>(Game.size()));

    EXPECT_EQ(Lan->ReadListener(), UBwLanSubsystem::MaxDatagramsPerTick);
    EXPECT_EQ(Lan->ReadListener(), UBwLanSubsystem::MaxDatagramsPerTick);
    EXPECT_EQ(Lan->ReadListener(), UBwLanSubsystem::MaxDatagramsPerTick);
    // 102 datagrams were sent: 100 in the flood, one too long and one real. Three full reads of 32
    // take 96 and leave 6, so the overlong one is counted even though it lists nothing.
    EXPECT_EQ(Lan->ReadListener(), 100 + 2 - 3 * UBwLanSubsystem::MaxDatagramsPerTick);
    EXPECT_EQ(Lan->ReadListener(), 0);
    // The real game gets through although it was queued last, because reading continues from where
    // the previous call stopped.
    EXPECT_EQ(Addresses(), (TArray<std::string>{"127.0.0.1:7777", "127.0.0.1:7780"}));
}
} // namespace BwLanSubsystemTestPrivate
