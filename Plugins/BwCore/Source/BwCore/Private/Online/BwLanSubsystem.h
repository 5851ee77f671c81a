#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "CoreTypes.h"
#include "Online/BwLanAnnouncement.h"
#include "Online/BwOnlineHooks.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UdpSocket.h"

#include "BwLanSubsystem.generated.h"

class UWorld;

// The home network's games: while the world is a listen server it announces the game every 2 s on UDP port 7788
// to every broadcast address of this PC's networks; while the main menu is up it listens on that port and keeps
// the list of games heard. A 0.25 s ticker of the core ticker drives both, on the game thread; the sockets never
// wait. For tests, -BwLanTestPort=N moves the port and -BwLanTestBroadcast=<address>[,<address>...] replaces the
// broadcast addresses (loopback, say), so that tests never reach the real network.
UCLASS()
class UBwLanSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    // The subsystem of the object's game instance; null without one.
    static UBwLanSubsystem* Get(const UObject* WorldContextObject);

    // At most this many games are listed, from all senders and from one sender's IP address.
    static constexpr int32 MaxGames = 32;
    static constexpr int32 MaxGamesPerSenderIp = 4;
    // A tick reads at most this many datagrams.
    static constexpr int32 MaxDatagramsPerTick = 32;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // The ticker's body: announces when due, reads the listener, drops what went silent.
    bool TickLan();
    // Sends the hosted game's announcement, or drops the announcer when the world no longer hosts.
    void Announce();

    // The menu opens the listener when it begins play and closes it, emptying the list, when it ends play.
    void StartListening();
    void StopListening() { DestroySocket(); }
    // Closes the listener, when open, and forgets the games and senders heard; harmless when already closed.
    void DestroySocket();
    bool IsListening() const;
    // Reads the datagrams waiting, at most MaxDatagramsPerTick; how many it read.
    int32 ReadListener();
    // Takes one datagram heard from the sender at the time; the listener's step, apart for tests.
    void HearDatagram(const uint8* Bytes, int32 Count, uint32 SenderAddress, uint32 SenderPort, double Now);
    // Forgets games and senders not heard from for more than 7 s.
    void ExpireGames(double Now);

    // Whether the datagram is an announcement that may be listed; OutGame and OutId (the announcement's id when it
    // reads as a GUID of 32 digits, else empty) are filled when it is. SenderIp is the sender's IPv4 address. It
    // stands with the format's other functions (BwLanAnnouncement.cpp).
    static bool ParseAnnouncement(const uint8* Bytes, int32 Count, const FString& SenderIp, FBwLanGame& OutGame,
                                  FString& OutId);

    // Copies of the listed games, by host name and then address, ignoring case.
    TArray<FBwLanGame> GetGames() const;
    // The hosted game's announcement id; empty while not hosting.
    const FString& GetAnnounceId() const { return AnnounceId; }
    int32 GetPort() const { return Port; }

    static void CloseSocket(TUniquePtr<FUdpSocket>& Socket);
    // The internet join code a hosted game is reachable by: this PC's Epic id while it hosts signed in and not as a
    // home-network game, else whatever the net driver's address carries; empty for none.
    static FString HostJoinCode(const UWorld& World);

private:
    bool MakeAnnouncement(const UWorld& World, FBwLanAnnouncement& Out) const;
    void RefreshBroadcastAddresses();
    int32 CountGamesFrom(const FString& SenderIp) const;

    FTSTicker::FDelegateHandle LanTicker;
    TUniquePtr<FUdpSocket> AnnounceSocket;
    TUniquePtr<FUdpSocket> ListenSocket;
    double NextAnnounceAt = 0.0;
    TArray<uint32> BroadcastAddresses;
    double NextAddressRefreshAt = 0.0;
    FString AnnounceId;
    // By the announcement's id, or the game's address when it has none (FString keys ignore case).
    TMap<FString, FBwLanGame> Games;
    // When each sender's last datagram was read, by its address and port ("192.168.1.20:51000").
    TMap<FString, double> SenderHeardAt;
    int32 Port = BwLanPort;
    // The test switch's addresses, used in place of the adapters' when set.
    TArray<uint32> TestBroadcastAddresses;
};
