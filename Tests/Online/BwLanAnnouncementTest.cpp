/*
 * Checks the text of a LAN announcement in both directions: text bytes go through
 * UBwLanSubsystem::ParseAnnouncement into an FBwLanGame, and an FBwLanAnnouncement goes through
 * BwMakeLanAnnouncement back into text. Most rules sit in tables of named cases, so a new rule is
 * usually a new row. The writer's test ends by feeding its own output to the parser, which ties
 * the two formats together. The last test leaves the text and works out which broadcast addresses
 * a set of adapters gives. No sockets are opened by these tests and they share no state beyond
 * constants.
 */
#include "Online/BwLanAnnouncement.h"
#include "Online/BwLanSubsystem.h"

#include "NetAdapters.h"
#include "UdpSocket.h"

#include <gtest/gtest.h>

// The announcement's lines as a host writes them and as a listener reads them, and where announcements go.
namespace BwLanAnnouncementTestPrivate
{
const char* const Header = "Brambleward-LAN 1\n";
const char* const Id = "0123456789abcdef0123456789ABCDEF";

// Passes the length explicitly, so a NUL inside the text reaches the parser as data instead of
// ending the input. The sender is given without a port, because the port comes from the
// announcement itself.
bool Parse(const std::string& Text, FBwLanGame& OutGame, FString& OutId, const char* Sender = "192.168.1.23")
{
    return UBwLanSubsystem::ParseAnnouncement(reinterpret_cast<const uint8*>(Text.data()),
                                              static_cast<int32>(Text.size()), Sender, OutGame, OutId);
}

TEST(BwLanAnnouncement, ReadsTheDocumentedGame)
{
    FBwLanGame Game;
    // Starts non-empty on purpose: an announcement without an Id line must clear the caller's
    // string, not leave the old id in it.
    FString GameId = "left over";
    ASSERT_TRUE(Parse(std::string(Header) +
                          "Port=7777\nHost=Ann\nTheme=Hedgerow\nMode=Endless\nWave=12\nPlayers=3\nVersion=0.1.0\n",
                      Game, GameId));
    EXPECT_EQ(Game.Address.ToStdString(), "192.168.1.23:7777");
    EXPECT_EQ(Game.Host.ToStdString(), "Ann");
    EXPECT_EQ(Game.Theme.ToStdString(), "Hedgerow");
    EXPECT_TRUE(Game.bEndless);
    EXPECT_FALSE(Game.bWatch);
    EXPECT_EQ(Game.Wave, 12);
    EXPECT_EQ(Game.Players, 3);
    EXPECT_EQ(Game.Version.ToStdString(), "0.1.0");
    EXPECT_TRUE(Game.JoinCode.IsEmpty());
    EXPECT_TRUE(GameId.IsEmpty());
}

TEST(BwLanAnnouncement, AcceptsAndRefusesByTheRules)
{
    struct FCase
    {
        const char* Name;
        std::string Text;
        bool bAccepted;
        const char* Address;
        bool bWatch;
        int32 Wave;
        int32 Players;
    };
    const std::string H = Header;
    // A bad Port refuses the whole announcement, while a bad Wave or Players only falls back to 0.
    // Port is limited in digits as well as in value: 007777 is read as 7777, but 0000007777 is
    // refused although its value would be in range. For repeated keys the first line decides, so
    // Watch=0 followed by Watch=1 stays unwatched.
    const FCase Cases[] = {
        {"watched", H + "Port=7777\nWatch=1", true, "192.168.1.23:7777", true, 0, 0},
        {"first watch counts", H + "Port=7777\nWatch=0\nWatch=1", true, "192.168.1.23:7777", false, 0, 0},
        {"watch must be exactly 1", H + "Port=7777\nWatch= 1", true, "192.168.1.23:7777", false, 0, 0},
        {"header in lower case", "brambleward-lan 1\nPort=7777", true, "192.168.1.23:7777", false, 0, 0},
        {"version 2", "Brambleward-LAN 2\nPort=7777", false, "", false, 0, 0},
        {"no header", "Port=7777", false, "", false, 0, 0},
        {"port 0", H + "Port=0", false, "", false, 0, 0},
        {"port 65536", H + "Port=65536", false, "", false, 0, 0},
        {"empty port", H + "Port=", false, "", false, 0, 0},
        {"port with a letter", H + "Port=77a7", false, "", false, 0, 0},
        {"port of ten digits", H + "Port=0000007777", false, "", false, 0, 0},
        {"no port", H + "Host=Ann", false, "", false, 0, 0},
        {"leading zeros dropped", H + "Port=007777", true, "192.168.1.23:7777", false, 0, 0},
        {"first port counts", H + "Port=7777\nport=1", true, "192.168.1.23:7777", false, 0, 0},
        {"wave and players out of range", H + "Port=7777\nWave=2000000\nPlayers=65", true, "192.168.1.23:7777", false,
         0, 0},
        {"wave and players at their tops", H + "Port=7777\nWave=1000000\nPlayers=64", true, "192.168.1.23:7777", false,
         1000000, 64},
        {"CR LF lines and a closing NUL", "Brambleward-LAN 1\r\nPort=7777\r\nWave=4\r\n" + std::string(1, '\0'), true,
         "192.168.1.23:7777", false, 4, 0},
        {"a port line without =", H + "Port7777", false, "", false, 0, 0},
        {"empty", "", false, "", false, 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        // Fresh outputs for each case, so an expected 0 or false can't be met or spoiled by what
        // an earlier case left behind.
        FBwLanGame Game;
        FString GameId;
        EXPECT_EQ(Parse(Case.Text, Game, GameId), Case.bAccepted) << Case.Name;
        // The outputs are compared only after an accepted parse; for a refused one the table's
        // address and numbers are just fillers.
        if (Case.bAccepted)
        {
            EXPECT_EQ(Game.Address.ToStdString(), Case.Address) << Case.Name;
            EXPECT_EQ(Game.bWatch, Case.bWatch) << Case.Name;
            EXPECT_EQ(Game.Wave, Case.Wave) << Case.Name;
            EXPECT_EQ(Game.Players, Case.Players) << Case.Name;
        }
    }
}

TEST(BwLanAnnouncement, JoinsWhereTheGameWasHeardWhateverCodeItNames)
{
    FBwLanGame Game;
    FString GameId;
    // The sender is not the default one here, so the expected address can only have come from the
    // argument.
    ASSERT_TRUE(Parse(std::string(Header) + "Id=" + Id + "\nPort=7777\nCode=ABCDEF0123456789ABCDEF0123456789", Game,
                      GameId, "10.0.0.5"));
    // The code marks the game reachable by code, in lower case; the address stays where it was heard.
    EXPECT_EQ(Game.Address.ToStdString(), "10.0.0.5:7777");
    EXPECT_EQ(Game.JoinCode.ToStdString(), "abcdef0123456789abcdef0123456789");
    // The id comes back in its own case.
    EXPECT_EQ(GameId.ToStdString(), Id);

    // Game and GameId still hold the first parse's values. The Id of 4 digits and the Code of 31
    // are both malformed, so each must come back empty, yet the game itself is accepted because
    // its port is good.
    ASSERT_TRUE(Parse(std::string(Header) + "Id=0123\nPort=7777\nCode=ABCDEF0123456789ABCDEF012345678", Game, GameId,
                      "10.0.0.5"));
    EXPECT_TRUE(Game.JoinCode.IsEmpty());
    EXPECT_TRUE(GameId.IsEmpty());
}

TEST(BwLanAnnouncement, CleansValues)
{
    struct FCase
    {
        std::string Value;
        std::string Cleaned;
    };
    // The cut to 48 comes before the final trim: 45 letters, three spaces and "bcd" are cut right
    // after the spaces, which are then trimmed to leave 45 letters. Control characters become a
    // space, including U+0085, which is the two bytes C2 85. Its literal is split because a
    // following b would be read as part of the hex escape.
    const FCase Cases[] = {
        {std::string(60, 'a'), std::string(48, 'a')},
        {std::string(45, 'a') + "   bcd", std::string(45, 'a')},
        {"Ann\nBee", "Ann Bee"},
        {"  Ann\t", "Ann"},
        // 48 characters, not bytes: each of these is three bytes.
        {[]
         {
             // 50 characters make 150 bytes; the expected result keeps 48 of them, 144 bytes, with
             // no character split.
             std::string S;
             for (int32 I = 0; I < 50; ++I)
             {
                 S += "\xE2\x98\x85";
             }
             return S;
         }(),
         []
         {
             std::string S;
             for (int32 I = 0; I < 48; ++I)
             {
                 S += "\xE2\x98\x85";
             }
             return S;
         }()},
        {"a\xC2\x85"
         "b",
         "a b"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwCleanLanValue(FString(Case.Value)).ToStdString(), Case.Cleaned) << Case.Value;
    }
}

TEST(BwLanAnnouncement, WritesTheLinesInOrder)
{
    FBwLanAnnouncement A;
    A.Id = "0123456789ABCDEF0123456789ABCDEF";
    A.Port = 7777;
    // Too long and ending in a newline. Left in, that newline would break the one-line-per-value
    // format.
    A.Host = FString(std::string(55, 'h') + "\n");
    A.Theme = "Hedgerow";
    A.Map = "Meadow";
    A.Wave = 3;
    A.Players = 2;
    A.Difficulty = "Hard, pure";
    A.Version = "0.1.0";
    const std::string Quick = BwMakeLanAnnouncement(A).ToStdString();
    // Code and Watch are unset here and their lines are left out entirely, not written empty.
    // There is no newline after the last line.
    EXPECT_EQ(Quick, "Brambleward-LAN 1\nId=0123456789ABCDEF0123456789ABCDEF\nPort=7777\nHost=" + std::string(48, 'h') +
                         "\nTheme=Hedgerow\nMode=Quick\nMap=Meadow\nWave=3\nPlayers=2\nDifficulty=Hard, pure\n"
                         "Version=0.1.0");
    A.bEndless = true;
    A.bWatch = true;
    A.Code = "abcdef0123456789abcdef0123456789";
    const std::string Watched = BwMakeLanAnnouncement(A).ToStdString();
    // The optional lines have fixed places: Code between Port and Host, Watch between Mode and
    // Map.
    EXPECT_NE(Watched.find("Port=7777\nCode=abcdef0123456789abcdef0123456789\nHost="), std::string::npos);
    EXPECT_NE(Watched.find("Mode=Endless\nWatch=1\nMap="), std::string::npos);

    // What the announcer writes, the listener reads back.
    FBwLanGame Game;
    FString GameId;
    ASSERT_TRUE(Parse(Watched, Game, GameId));
    EXPECT_EQ(GameId.ToStdString(), A.Id.ToStdString());
    EXPECT_EQ(Game.Host.ToStdString(), std::string(48, 'h'));
    EXPECT_TRUE(Game.bWatch);
    EXPECT_TRUE(Game.bEndless);
    EXPECT_EQ(Game.Difficulty.ToStdString(), "Hard, pure");
}

TEST(BwLanAnnouncement, BroadcastsToEveryNetworkThatIsUp)
{
    uint32 Home = 0;
    uint32 Work = 0;
    uint32 Tiny = 0;
    // Addresses are numbers with the first octet in the highest byte, so Home + 5 below is
    // 192.168.1.25.
    ASSERT_TRUE(BwIpv4FromString("192.168.1.20", Home));
    ASSERT_TRUE(BwIpv4FromString("10.1.2.3", Work));
    ASSERT_TRUE(BwIpv4FromString("172.16.0.9", Tiny));
    struct FCase
    {
        const char* Name;
        TArray<FNetAdapterAddress> Adapters;
        TArray<const char*> Addresses;
    };
    const FCase Cases[] = {
        {"one home network", {{Home, 24, true, false}}, {"255.255.255.255", "192.168.1.255"}},
        {"a /31 and a /32 add nothing", {{Tiny, 31, true, false}, {Tiny, 32, true, false}}, {"255.255.255.255"}},
        {"down and loopback add nothing",
         {{Home, 24, false, false}, {0x7F000001u, 8, true, true}},
         {"255.255.255.255"}},
        {"in the adapters' order, each once",
         {{Work, 8, true, false}, {Home, 24, true, false}, {Home + 5, 24, true, false}},
         {"255.255.255.255", "10.255.255.255", "192.168.1.255"}},
        {"a /30", {{Home, 30, true, false}}, {"255.255.255.255", "192.168.1.23"}},
        {"no prefix adds nothing", {{Home, 0, true, false}}, {"255.255.255.255"}},
    };
    for (const FCase& Case : Cases)
    {
        TArray<std::string> Got;
        for (const uint32 Address : BwLanBroadcastAddressesFrom(Case.Adapters))
        {
            Got.push_back(BwIpv4ToString(Address).ToStdString());
        }
        // Compares whole lists, so order and duplicates matter as well as content.
        EXPECT_EQ(Got, TArray<std::string>(Case.Addresses.begin(), Case.Addresses.end())) << Case.Name;
    }
    // This machine's list always starts with every network.
    EXPECT_EQ(BwLanBroadcastAddresses().front(), 0xFFFFFFFFu);
}
} // namespace BwLanAnnouncementTestPrivate
