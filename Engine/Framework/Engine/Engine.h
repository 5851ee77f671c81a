#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Engine/URL.h"
#include "Engine/World.h"
#include "Log/Log.h"
#include "UObject/Object.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "Engine.generated.h"

class AGameModeBase;
class UGameInstance;
class UGameViewportClient;
class ULocalPlayer;
class UNetDriver;
class UPendingNetGame;

DECLARE_LOG_CATEGORY_EXTERN(LogEngine, Log, All)

// Why a travel failed, as the travel-failure notice tells. The numbers are the engine's.
namespace ETravelFailure
{
enum Type : uint8
{
    NoLevel = 0,
    LoadMapFailure = 1,
    InvalidURL = 2,
    PackageMissing = 3,
    PackageVersion = 4,
    NoDownload = 5,
    TravelFailure = 6,
    CheatCommands = 7,
    PendingNetGameCreateFailure = 8,
    CloudSaveFailure = 9,
    ServerTravelFailure = 10,
    ClientTravelFailure = 11,
};
// "LoadMapFailure" and so on; "Unknown ETravelFailure error occurred." for any other value.
const char* ToString(Type FailureType);
} // namespace ETravelFailure

// Why a network game failed, as the network-failure notice tells. The numbers are the engine's.
namespace ENetworkFailure
{
enum Type : uint8
{
    NetDriverAlreadyExists = 0,
    NetDriverCreateFailure = 1,
    NetDriverListenFailure = 2,
    ConnectionLost = 3,
    ConnectionTimeout = 4,
    FailureReceived = 5,
    OutdatedClient = 6,
    OutdatedServer = 7,
    PendingConnectionFailure = 8,
    NetGuidMismatch = 9,
    NetChecksumMismatch = 10,
};
// "ConnectionLost" and so on; "Unknown ENetworkFailure error occurred." for any other value.
const char* ToString(Type FailureType);
} // namespace ENetworkFailure

DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnTravelFailure, UWorld*, ETravelFailure::Type, const FString&);
DECLARE_MULTICAST_DELEGATE_FourParams(FOnNetworkFailure, UWorld*, UNetDriver*, ENetworkFailure::Type, const FString&);

// A world the engine runs, with the address it was opened with and the travel asked of it.
struct FWorldContext
{
    UWorld* World() const { return ThisCurrentWorld.Get(); }
    void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

    EWorldType::Type WorldType = EWorldType::Game;
    // The address the current world was opened with; relative travel starts from it.
    FURL LastURL;
    // A travel asked for (SetClientTravel), made at the start of the next frame; empty when none.
    FString TravelURL;
    ETravelType TravelType = TRAVEL_Absolute;
    // A join under way (Browse to another machine's address), while the current world plays on; null when none.
    TStrongObjectPtr<UPendingNetGame> PendingNetGame;

private:
    TWeakObjectPtr<UWorld> ThisCurrentWorld;
};

// The engine: the game instance, the local player and the world it plays, and travel between maps. One for the
// process (GEngine), made and started by the launcher; a frame is Tick. Game thread only.
UCLASS(Transient)
class UEngine : public UObject
{
    GENERATED_BODY()
public:
    UEngine();
    ~UEngine() override;

    // The game's world context and the local player; with bWithGameInstance (not for commandlets) the game
    // instance too, started with its subsystems.
    virtual void Init(bool bWithGameInstance = true);
    // The current world ends (its actors' reason is Quit) and the game instance shuts down.
    virtual void PreExit();
    // One frame: first the travel each world asked for, then each world's tick.
    virtual void Tick(float DeltaSeconds);

    UGameInstance* GetGameInstance() const;
    ULocalPlayer* GetFirstGamePlayer() const;
    const TArray<TUniquePtr<FWorldContext>>& GetWorldContexts() const { return WorldContexts; }
    FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld) const;
    // The context of the game's own world (made by Init).
    FWorldContext* GetGameWorldContext() const;

    // Opens the address in the context now: a map on this machine (the default map when it names none), or,
    // for another machine's address, starts joining it (a pending net game, which opens the host's map once
    // welcomed). False, with the reason, when it can't; the travel-failure notice has then been raised. The
    // old world's objects are freed on the way, so this is the engine's and the launcher's: game code asks for
    // travel (SetClientTravel, OpenLevel, ServerTravel, the open command), which happens between frames.
    bool Browse(FWorldContext& WorldContext, const FURL& URL, FString& OutError);
    // Ends the context's join under way, if any; its world plays on.
    void CancelPending(FWorldContext& WorldContext);
    void CancelPending(UWorld* InWorld);
    // Opens GameDefaultMap.
    bool BrowseToDefaultMap(FWorldContext& WorldContext, FString& OutError);
    // Opens the map: the old world ends (a missing map leaves it be), a new one is made with the map's actors,
    // then the game is set up in the engine's order: the game mode (the map's, else the "?game=" option's,
    // else GlobalDefaultGameMode) with InitGame and InitGameState, each local player's login, the start of
    // play. False, with the reason, when any step fails; the travel-failure notice has then been raised.
    // With "?listen" the new world listens for joiners; with a pending net game it is that join's world, a
    // network client whose game mode and players are the host's.
    bool LoadMap(FWorldContext& WorldContext, const FURL& URL, FString& OutError);
    bool LoadMap(FWorldContext& WorldContext, const FURL& URL, UPendingNetGame* Pending, FString& OutError);

    // Asks the world's context to travel at the start of the next frame (the last request counts).
    void SetClientTravel(UWorld* InWorld, const FString& NextURL, ETravelType InTravelType);
    // The world's server travel: refused (false) when the game mode refuses the address; otherwise the game
    // mode tells the players (unless bShouldSkipGameNotify) and the travel happens at the next frame. A
    // travel already under way is kept.
    bool ServerTravel(UWorld* InWorld, const FString& URL, bool bAbsolute = false, bool bShouldSkipGameNotify = false);

    // Console commands the engine knows: "open <address>" travels there (a map or another machine). True when
    // the command was one of them.
    bool Exec(UWorld* InWorld, const FString& Command);

    // Makes GameViewport, serving the first local player: the launcher does once a renderer has a window.
    UGameViewportClient* CreateGameViewport();

    FOnTravelFailure& OnTravelFailure() { return TravelFailureEvent; }
    FOnNetworkFailure& OnNetworkFailure() { return NetworkFailureEvent; }
    // Logs the failure and raises the notice.
    void BroadcastTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString);
    void BroadcastNetworkFailure(UWorld* InWorld, UNetDriver* NetDriver, ENetworkFailure::Type FailureType,
                                 const FString& ErrorString);
    // After the notice: a joiner whose link to its host broke goes back to the default map (with "?closed"),
    // unless it is already travelling.
    virtual void HandleNetworkFailure(UWorld* InWorld, UNetDriver* NetDriver, ENetworkFailure::Type FailureType,
                                      const FString& ErrorString);

    // The engine whose world context holds the world: GEngine, unless another engine was made (tests run a
    // host's and a joiner's side by side); GEngine for a world of none.
    static UEngine* GetEngineForWorld(const UWorld* InWorld);

    // The game's window as the game sees it; null in a run that draws nothing.
    UPROPERTY(Transient) TObjectPtr<UGameViewportClient> GameViewport;

private:
    void TickWorldTravel(FWorldContext& Context, float DeltaSeconds);
    void TickPendingNetGame(FWorldContext& Context, float DeltaSeconds);
    // After a failed join that left the context without a world: the default map, or the process ends.
    void EnsureAWorld(FWorldContext& Context);
    bool BrowseToHost(FWorldContext& WorldContext, const FURL& URL, FString& OutError);
    // False when the world refuses to end (it is in its own frame).
    bool EndWorld(FWorldContext& Context, EEndPlayReason::Type Reason);
    bool SetUpGame(UWorld& World, const FURL& URL, FString& OutError);
    void ListenIfAsked(UWorld& World, const FURL& URL);
    UClass* ChooseGameModeClass(const UWorld& World, const FURL& URL) const;

    UPROPERTY(Transient) TObjectPtr<UGameInstance> GameInstance;
    UPROPERTY(Transient) TArray<TObjectPtr<ULocalPlayer>> LocalPlayers;
    TArray<TUniquePtr<FWorldContext>> WorldContexts;
    FOnTravelFailure TravelFailureEvent;
    FOnNetworkFailure NetworkFailureEvent;
};

// The process's engine, from the launcher's start-up to its shut-down; null before and after, and in tests
// that make none.
extern UEngine* GEngine;
