/*
 * Announces the game this PC hosts on the home network and keeps a list of the games heard there.
 * One repeating tick drives both: it sends an announcement when one is due, reads waiting
 * datagrams, then drops games that have gone quiet. The two directions use separate sockets: the
 * announcing one opens and closes with the hosted game, the listening one with StartListening and
 * DestroySocket. Datagrams pass a per-sender spacing check, then the parser, then the list's
 * limits before they become an entry, and GetGames hands out sorted copies.
 */
#include "Online/BwLanSubsystem.h"

#include "BwLog.h"
#include "Engine/GameInstance.h"
#include "Engine/NetDriver.h"
#include "Engine/URL.h"
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Misc/Parse.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwPlayerIds.h"
#include "Players/BwGameState.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"

#include <unistd.h>

#include <algorithm>

namespace BwLanSubsystemPrivate
{
constexpr float TickSeconds = 0.25f;
constexpr double AnnounceEverySeconds = 2.0;
constexpr double AddressRefreshSeconds = 10.0;
// One parse per sender a half second; a new sender's first datagram passes.
constexpr double SenderSpacingSeconds = 0.5;
// With an announcement every 2 s, two lost in a row are survived, as the third comes after about 6
// s; a game that closed leaves the list soon after 7 s.
constexpr double ForgetAfterSeconds = 7.0;
// A game heard from a second address keeps its first while that one was heard this recently.
constexpr double KeepAddressSeconds = 3.0;

FString JoinAddresses(const TArray<uint32>& Addresses)
{
    TArray<FString> Texts;
    for (const uint32 Address : Addresses)
    {
        Texts.push_back(BwIpv4ToString(Address));
    }
    return FString::Join(Texts, ", ");
}

FString ComputerName()
{
    // The zeroed buffer and the size one short of it keep a terminating zero even when the name is
    // cut to fit.
    char Name[256] = {};
    return ::gethostname(Name, sizeof(Name) - 1) == 0 ? FString(Name) : FString();
}

// The port in the world's options ("?Port=7780"), else the default one.
int32 WorldUrlPort(const UWorld& World)
{
    int32 Port = FURL::DefaultPort;
    // Port keeps the default when the options hold no "Port=".
    FParse::Value(*World.GetOptions(), "Port=", Port);
    return Port;
}

// The sender's IP address of a game's address ("192.168.1.20:7777" gives "192.168.1.20").
FString SenderIpOf(const FString& Address)
{
    int32 Colon = INDEX_NONE;
    return Address.FindLastChar(':', Colon) ? Address.Left(Colon) : Address;
}
} // namespace BwLanSubsystemPrivate

UBwLanSubsystem* UBwLanSubsystem::Get(const UObject* const WorldContextObject)
{
    return UGameInstance::GetSubsystem<UBwLanSubsystem>(GetGameInstanceFromContextObject(WorldContextObject));
}

void UBwLanSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    const FString CommandLine = FCommandLine::Get();
    int32 TestPort = 0;
    // A test port outside 1 to 65535 is ignored. The same port serves sending and listening, so
    // copies tested together need the same value.
    if (FParse::Value(*CommandLine, "BwLanTestPort=", TestPort) && TestPort >= 1 && TestPort <= 65535)
    {
        Port = TestPort;
    }
    FString TestBroadcast;
    // The false lets the value run past commas, which would otherwise end it after the first
    // address.
    if (FParse::Value(*CommandLine, "BwLanTestBroadcast=", TestBroadcast, false))
    {
        TArray<FString> Texts;
        TestBroadcast.ParseIntoArray(Texts, ",", true);
        for (const FString& Text : Texts)
        {
            uint32 Address = 0;
            // Text that isn't an IPv4 address is skipped. If none remains, the real networks are
            // used, as without the option.
            if (BwIpv4FromString(Text.TrimStartAndEnd(), Address))
            {
                TestBroadcastAddresses.push_back(Address);
            }
        }
    }
    // The ticker isn't owned by this object, so it holds it weakly; returning false once the
    // object is gone removes the ticker.
    TWeakObjectPtr<UBwLanSubsystem> Weak(this);
    LanTicker = FTSTicker::GetCoreTicker().AddTicker("Bw LAN", BwLanSubsystemPrivate::TickSeconds,
                                                     [Weak](float)
                                                     {
                                                         UBwLanSubsystem* const Self = Weak.Get();
                                                         return Self ? Self->TickLan() : false;
                                                     });
}

void UBwLanSubsystem::Deinitialize()
{
    // The ticker goes first, since a later tick could open the announcing socket again.
    FTSTicker::RemoveTicker(LanTicker);
    LanTicker.Reset();
    CloseSocket(AnnounceSocket);
    CloseSocket(ListenSocket);
    Super::Deinitialize();
}

void UBwLanSubsystem::CloseSocket(TUniquePtr<FUdpSocket>& Socket)
{
    Socket.reset();
}

bool UBwLanSubsystem::TickLan()
{
    const double Now = FPlatformTime::Seconds();
    if (Now >= NextAnnounceAt)
    {
        NextAnnounceAt = Now + BwLanSubsystemPrivate::AnnounceEverySeconds;
        Announce();
    }
    // Reading comes before expiry so that a game whose next announcement is already waiting in the
    // socket is refreshed, not dropped.
    ReadListener();
    // A game heard while reading is later than Now, so the tick's one reading serves the expiry too.
    ExpireGames(Now);
    return true;
}

// Fills Out from the running game; false when the world has no ABwGameState, and then nothing is
// sent. AnnounceId must be set before the call, as it is copied into the announcement.
bool UBwLanSubsystem::MakeAnnouncement(const UWorld& World, FBwLanAnnouncement& Out) const
{
    const ABwGameState* const GameState = Cast<ABwGameState>(UGameplayStatics::GetGameState(&World));
    if (!GameState)
    {
        return false;
    }
    const FBwOnlineHooks& Hooks = BwOnlineHooks();
    Out.Id = AnnounceId;
    Out.Port = BwLanSubsystemPrivate::WorldUrlPort(World);
    if (const UNetDriver* const Driver = World.GetNetDriver())
    {
        const FString NetAddress = Driver->LowLevelGetNetworkNumber();
        Out.Code = HostJoinCode(World);
        int32 Colon = INDEX_NONE;
        if (Out.Code.IsEmpty() && NetAddress.FindLastChar(':', Colon))
        {
            Out.Port = std::atoi(*NetAddress.RightChop(Colon + 1));
        }
    }
    const TArray<TObjectPtr<APlayerState>>& Players = GameState->PlayerArray;
    // The first player in the list gives the game its name. Until there is one, the computer's
    // name stands in.
    Out.Host = !Players.empty() && Players[0] ? Players[0]->GetPlayerName() : BwLanSubsystemPrivate::ComputerName();
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(&World);
    const UBwThemeDataAsset* const Theme = Themes ? Themes->GetActiveTheme() : nullptr;
    Out.Theme = Theme ? Theme->DisplayName.ToString() : FString();
    Out.bEndless = GameState->bEndless;
    Out.bWatch = GameState->bWatching;
    // The hooks may be unset, so each has a fallback: the plain map name here, the plain
    // difficulty name and an empty version below.
    Out.Map = Hooks.MapDisplayName ? Hooks.MapDisplayName(World) : World.GetMapName();
    Out.Wave = GameState->WaveNumber;
    Out.Players = static_cast<int32>(Players.size());
    Out.Difficulty = Hooks.DifficultyLabel ? Hooks.DifficultyLabel(GameState->DifficultyName, GameState->SkillLevel)
                                           : GameState->DifficultyName;
    if (GameState->bPureMode)
    {
        Out.Difficulty += ", pure";
    }
    Out.Version = Hooks.BuildVersion ? Hooks.BuildVersion() : FString();
    return true;
}

// The code under which the game can be reached over the internet, or empty. A listen server
// without the bIsLanMatch option on a signed-in PC uses that PC's own id; otherwise the code is
// whatever id the net driver's address yields. MakeAnnouncement relies on the empty result to
// choose the port.
FString UBwLanSubsystem::HostJoinCode(const UWorld& World)
{
    const UNetDriver* const Driver = World.GetNetDriver();
    if (!Driver)
    {
        return FString();
    }
    const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(&World);
    const bool bOverInternet =
        World.GetNetMode() == NM_ListenServer && !UGameplayStatics::HasOption(World.GetOptions(), "bIsLanMatch");
    if (bOverInternet && Online && Online->Status == EBwOnlineStatus::SignedIn && BwIsValidJoinCode(Online->EpicId))
    {
        return Online->EpicId.ToLower();
    }
    return BwEpicIdOfNetId(Driver->LowLevelGetNetworkNumber());
}

void UBwLanSubsystem::Announce()
{
    const UGameInstance* const GameInstance = GetGameInstance();
    const UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
    // Only a listen server running this game's state announces. Clearing the id when that ends
    // gives the next hosted game a new one, so listeners list it as a different game. While
    // hosting goes on the id stays, and changes of wave or map update the same entry.
    if (!World || World->GetNetMode() != NM_ListenServer || !Cast<ABwGameState>(UGameplayStatics::GetGameState(World)))
    {
        CloseSocket(AnnounceSocket);
        AnnounceId.Empty();
        return;
    }
    if (!AnnounceSocket)
    {
        auto Socket = MakeUnique<FUdpSocket>();
        FString Error;
        // The socket becomes the member only when it is fully set up. A failed one is freed on
        // return, and the next announcement, 2 s later, tries again.
        if (!Socket->Create(Error) || !Socket->SetBroadcast(true))
        {
            return;
        }
        AnnounceSocket = std::move(Socket);
    }
    if (AnnounceId.IsEmpty())
    {
        AnnounceId = FGuid::NewGuid().ToString(EGuidFormats::Digits);
    }
    const double Now = FPlatformTime::Seconds();
    // Networks can come and go while a game is hosted, so the addresses are looked up again every
    // 10 s, not for each announcement.
    if (Now >= NextAddressRefreshAt)
    {
        NextAddressRefreshAt = Now + BwLanSubsystemPrivate::AddressRefreshSeconds;
        RefreshBroadcastAddresses();
    }
    FBwLanAnnouncement Announcement;
    if (!MakeAnnouncement(*World, Announcement))
    {
        return;
    }
    const FString Text = BwMakeLanAnnouncement(Announcement);
    // The same text goes to each address. A listener reached by more than one of them can still
    // recognise one game by its id.
    for (const uint32 Address : BroadcastAddresses)
    {
        AnnounceSocket->SendTo(Address, static_cast<uint32>(Port), reinterpret_cast<const uint8*>(*Text), Text.Len());
    }
}

void UBwLanSubsystem::RefreshBroadcastAddresses()
{
    // Test addresses replace the real ones completely, so a test run doesn't reach the home
    // network unless told to.
    TArray<uint32> Addresses = TestBroadcastAddresses.empty() ? BwLanBroadcastAddresses() : TestBroadcastAddresses;
    // Returning when nothing changed keeps the log to one line per change, not one every 10 s.
    if (Addresses == BroadcastAddresses)
    {
        return;
    }
    UE_LOG(LogBwCore, Log, "LAN: announcing this game to %s on UDP port %d.",
           *BwLanSubsystemPrivate::JoinAddresses(Addresses), Port);
    BroadcastAddresses = std::move(Addresses);
}

// Opens the listening socket; a second call while it is open does nothing. On failure no socket is
// kept, so IsListening stays false and a later call tries again.
void UBwLanSubsystem::StartListening()
{
    if (ListenSocket)
    {
        return;
    }
    auto Socket = MakeUnique<FUdpSocket>();
    FString Error;
    if (!Socket->Create(Error))
    {
        return;
    }
    // Must come before Bind to have an effect. It lets several copies of the game on one PC listen
    // on the same port.
    Socket->SetReuseAddress(true);
    if (!Socket->Bind(static_cast<uint32>(Port), Error))
    {
        UE_LOG(LogBwCore, Warning,
               "LAN: couldn't listen on UDP port %d, so games on the network won't be listed (join by address still "
               "works).",
               Port);
        return;
    }
    ListenSocket = std::move(Socket);
    UE_LOG(LogBwCore, Log, "LAN: listening for games on UDP port %d.", Port);
}

// Ends listening only; a hosted game is still announced. The games and the senders' times are
// cleared with the socket, so listening again starts from an empty list.
void UBwLanSubsystem::DestroySocket()
{
    CloseSocket(ListenSocket);
    Games.clear();
    SenderHeardAt.clear();
}

bool UBwLanSubsystem::IsListening() const
{
    return ListenSocket != nullptr;
}

int32 UBwLanSubsystem::ReadListener()
{
    if (!ListenSocket)
    {
        return 0;
    }
    uint8 Buffer[BwLanMaxDatagramBytes];
    int32 Read = 0;
    // The limit keeps a flood of datagrams from holding up the game thread. Those left over wait
    // in the socket for the next tick.
    while (Read < MaxDatagramsPerTick)
    {
        uint32 Address = 0;
        uint32 SenderPort = 0;
        bool bTruncated = false;
        const int32 Count = ListenSocket->RecvFrom(Buffer, sizeof(Buffer), Address, SenderPort, bTruncated);
        if (Count <= 0)
        {
            break;
        }
        ++Read;
        // A datagram longer than any announcement is read and dropped; it still counts for its sender's spacing.
        HearDatagram(bTruncated ? nullptr : Buffer, bTruncated ? 0 : Count, Address, SenderPort,
                     FPlatformTime::Seconds());
    }
    return Read;
}

// Counts by IP address without the port, so one PC can't get round its share of the list by
// announcing many ports.
int32 UBwLanSubsystem::CountGamesFrom(const FString& SenderIp) const
{
    return static_cast<int32>(std::count_if(
        Games.begin(), Games.end(),
        [&](const auto& Entry)
        { return BwLanSubsystemPrivate::SenderIpOf(Entry.second.Address).Equals(SenderIp, ESearchCase::IgnoreCase); }));
}

void UBwLanSubsystem::HearDatagram(const uint8* Bytes, const int32 Count, const uint32 SenderAddress,
                                   const uint32 SenderPort, const double Now)
{
    using namespace BwLanSubsystemPrivate;
    const FString SenderIp = BwIpv4ToString(SenderAddress);
    // Spaced per address and port: two games on one PC each get heard, and one flooding port mutes only itself.
    const FString Sender = FString::Printf("%s:%u", *SenderIp, SenderPort);
    // A new sender is entered as if last heard exactly 0.5 s ago, which isn't less than the
    // spacing, so it passes.
    const auto Heard = SenderHeardAt.try_emplace(Sender, Now - SenderSpacingSeconds).first;
    if (Now - Heard->second < SenderSpacingSeconds)
    {
        return;
    }
    // Set only for datagrams that pass, so a steady stream is still parsed every half second:
    // after one at 10.0 s, one at 10.3 s is dropped and one at 10.5 s passes. Setting it before
    // parsing makes malformed datagrams count too.
    Heard->second = Now;
    FBwLanGame Game;
    FString Id;
    if (!ParseAnnouncement(Bytes, Count, SenderIp, Game, Id))
    {
        return;
    }
    Game.LastHeard = Now;
    // The id recognises one game heard through several networks. A game without a valid id is
    // known by its address, so hearing it at two addresses makes two entries.
    const FString Key = Id.IsEmpty() ? Game.Address : Id;
    if (const auto Listed = Games.find(Key); Listed != Games.end())
    {
        FBwLanGame& Old = Listed->second;
        // The same address replaces the whole entry, so wave and player counts follow the host.
        // Another address takes over only after more than 3 s of silence: with the entry last
        // heard at 10 s, one at 11 s leaves the address alone and one at 14 s replaces it.
        if (Old.Address.Equals(Game.Address, ESearchCase::IgnoreCase) || Now - Old.LastHeard > KeepAddressSeconds)
        {
            Old = std::move(Game);
        }
        else
        {
            Old.LastHeard = Now;
        }
        return;
    }
    // The limits hold back new games only. Listed games were handled above, so they are still
    // refreshed when the list is full.
    if (static_cast<int32>(Games.size()) >= MaxGames || CountGamesFrom(SenderIp) >= MaxGamesPerSenderIp)
    {
        return;
    }
    // One line a newly listed game: at most 32 are listed, 4 from one IP address, so the lines are few.
    UE_LOG(LogBwCore, Log, "LAN: heard %s's game at %s%s.", *Game.Host, *Game.Address,
           Game.JoinCode.IsEmpty() ? "" : " (it has a join code too)");
    Games.emplace(Key, std::move(Game));
}

void UBwLanSubsystem::ExpireGames(const double Now)
{
    const double Forget = BwLanSubsystemPrivate::ForgetAfterSeconds;
    std::erase_if(Games, [&](const auto& Entry) { return Now - Entry.second.LastHeard > Forget; });
    // Senders are forgotten as well, or the map would grow with each new address and port. This
    // loses nothing, as 7 s of silence is well past the 0.5 s spacing.
    std::erase_if(SenderHeardAt, [&](const auto& Entry) { return Now - Entry.second > Forget; });
}

TArray<FBwLanGame> UBwLanSubsystem::GetGames() const
{
    TArray<FBwLanGame> Listed;
    for (const auto& [Key, Game] : Games)
    {
        Listed.push_back(Game);
    }
    // Ordered by host name, then by address for equal names, so that games with the same host name
    // keep their places from one call to the next.
    std::sort(Listed.begin(), Listed.end(),
              [](const FBwLanGame& A, const FBwLanGame& B)
              {
                  const int32 ByHost = A.Host.Compare(B.Host, ESearchCase::IgnoreCase);
                  return ByHost != 0 ? ByHost < 0 : A.Address.Compare(B.Address, ESearchCase::IgnoreCase) < 0;
              });
    return Listed;
}
