/*
 * Runs the game's worlds and moves each world context from map to map. SetClientTravel only
 * records an address in the context; Tick later takes it up before the world's own tick and hands
 * it to Browse, which loads a local map or starts a join that is ticked until it connects. LoadMap
 * ends the old world before it makes the new one, so a late failure leaves the context without a
 * world, and the ticking code then tries the default map and, failing that, asks for the game to
 * exit. Failures are logged and broadcast through the travel and network failure events.
 */
#include "Engine/Engine.h"

#include "Config/GameMapsSettings.h"
#include "Engine/CoreUObjectDelegates.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetDriver.h"
#include "Engine/PendingNetGame.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldGameFramework.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Maps/MapLoader.h"
#include "Misc/App.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectProperties.h"

DEFINE_LOG_CATEGORY(LogEngine)

UEngine* GEngine = nullptr;

namespace BwEnginePrivate
{
// The world settings' field that names the map's own game mode.
constexpr const char* WorldSettingsGameModeField = "DefaultGameMode";
// Where a joiner goes when its link to the host breaks: the default map, told why by the option.
constexpr const char* ClosedURL = "?closed";
constexpr const char* ClosedOption = "closed";
constexpr const char* OpenCommand = "open ";

// A class that can run a match, found by name or path; null, with a warning naming where it came from, else.
UClass* FindGameModeClass(const FString& NameOrPath, const char* Source)
{
    UClass* const Class = UClass::FindClass(NameOrPath);
    // An abstract class is turned down because it can't be spawned; the null sends
    // ChooseGameModeClass on to its next candidate.
    if (Class && Class->IsChildOf(AGameModeBase::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract))
    {
        return Class;
    }
    UE_LOG(LogEngine, Warning, "%s names \"%s\", which is no game mode class.", Source, *NameOrPath);
    return nullptr;
}

// The map's own game mode, when its world settings have the field and set it.
UClass* GetWorldSettingsGameMode(const UWorld& World)
{
    const AWorldSettings* const Settings = World.GetWorldSettings();
    // The field is found by name through reflection, so world settings that lack it, or have it as
    // something other than a class property, simply give no game mode.
    const FClassProperty* const Property =
        Settings ? CastField<FClassProperty>(Settings->GetClass()->FindPropertyByName(WorldSettingsGameModeField))
                 : nullptr;
    UClass* const Class =
        Property ? Property->GetClassValue(Property->ContainerPtrToValuePtr<void>(Settings)) : nullptr;
    return Class && Class->IsChildOf(AGameModeBase::StaticClass()) ? Class : nullptr;
}
} // namespace BwEnginePrivate

const char* ETravelFailure::ToString(const Type FailureType)
{
    switch (FailureType)
    {
    case NoLevel:
        return "NoLevel";
    case LoadMapFailure:
        return "LoadMapFailure";
    case InvalidURL:
        return "InvalidURL";
    case PackageMissing:
        return "PackageMissing";
    case PackageVersion:
        return "PackageVersion";
    case NoDownload:
        return "NoDownload";
    case TravelFailure:
        return "TravelFailure";
    case CheatCommands:
        return "CheatCommands";
    case PendingNetGameCreateFailure:
        return "PendingNetGameCreateFailure";
    case CloudSaveFailure:
        return "CloudSaveFailure";
    case ServerTravelFailure:
        return "ServerTravelFailure";
    case ClientTravelFailure:
        return "ClientTravelFailure";
    }
    // Reached by a value that has no case above. Without a default label, a compiler can warn
    // about an enumerator that is added but not handled.
    return "Unknown ETravelFailure error occurred.";
}

const char* ENetworkFailure::ToString(const Type FailureType)
{
    switch (FailureType)
    {
    case NetDriverAlreadyExists:
        return "NetDriverAlreadyExists";
    case NetDriverCreateFailure:
        return "NetDriverCreateFailure";
    case NetDriverListenFailure:
        return "NetDriverListenFailure";
    case ConnectionLost:
        return "ConnectionLost";
    case ConnectionTimeout:
        return "ConnectionTimeout";
    case FailureReceived:
        return "FailureReceived";
    case OutdatedClient:
        return "OutdatedClient";
    case OutdatedServer:
        return "OutdatedServer";
    case PendingConnectionFailure:
        return "PendingConnectionFailure";
    case NetGuidMismatch:
        return "NetGuidMismatch";
    case NetChecksumMismatch:
        return "NetChecksumMismatch";
    }
    return "Unknown ENetworkFailure error occurred.";
}

UEngine::UEngine() = default;
UEngine::~UEngine() = default;

void UEngine::Init(const bool bWithGameInstance)
{
    // An existing context means the engine is already set up, so a second call changes nothing
    // until PreExit has emptied the list.
    if (!WorldContexts.empty())
    {
        return;
    }
    WorldContexts.push_back(MakeUnique<FWorldContext>());
    // The player is made before the game instance is initialised, so GetFirstGamePlayer already
    // has an answer inside UGameInstance::Init.
    LocalPlayers.push_back(NewObject<ULocalPlayer>(this, FName("LocalPlayer_0")));
    if (bWithGameInstance)
    {
        // The engine must be the outer: GetEngineForWorld finds a world's engine through its game
        // instance's outer.
        GameInstance = NewObject<UGameInstance>(this, FName("GameInstance"));
        GameInstance->Init();
    }
}

// Takes things down in dependency order: worlds first, while the game instance and players their
// actors may still use exist, and the contexts last. EndWorld also walks LocalPlayers to clear
// their controllers, so that list can't be emptied before it.
void UEngine::PreExit()
{
    for (const TUniquePtr<FWorldContext>& Context : WorldContexts)
    {
        EndWorld(*Context, EEndPlayReason::Quit);
    }
    if (GameInstance)
    {
        GameInstance->Shutdown();
        GameInstance = nullptr;
    }
    for (const TObjectPtr<ULocalPlayer>& LocalPlayer : LocalPlayers)
    {
        LocalPlayer->DeinitializeSubsystems();
    }
    LocalPlayers.clear();
    GameViewport = nullptr;
    WorldContexts.clear();
}

UGameViewportClient* UEngine::CreateGameViewport()
{
    // Later calls reuse the viewport and only renew its link with the first player, which is set
    // on both sides.
    if (!GameViewport)
    {
        GameViewport = NewObject<UGameViewportClient>(this, FName("GameViewportClient"));
    }
    ULocalPlayer* const Player = GetFirstGamePlayer();
    GameViewport->SetLocalPlayer(Player);
    if (Player)
    {
        Player->SetViewportClient(GameViewport.Get());
    }
    return GameViewport.Get();
}

void UEngine::Tick(const float DeltaSeconds)
{
    for (const TUniquePtr<FWorldContext>& Context : WorldContexts)
    {
        // Travel comes first, so a map change never happens inside the world's own tick. The world
        // is read from the context only afterwards, since the travel may have replaced it or left
        // none.
        TickWorldTravel(*Context, DeltaSeconds);
        if (UWorld* const World = Context->World())
        {
            World->Tick(LEVELTICK_All, DeltaSeconds);
        }
    }
}

UGameInstance* UEngine::GetGameInstance() const
{
    return GameInstance.Get();
}

ULocalPlayer* UEngine::GetFirstGamePlayer() const
{
    return LocalPlayers.empty() ? nullptr : LocalPlayers.front().Get();
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* InWorld) const
{
    for (const TUniquePtr<FWorldContext>& Context : WorldContexts)
    {
        // The null check matters: a context between worlds holds a null world, which a null
        // argument would otherwise match.
        if (InWorld && Context->World() == InWorld)
        {
            return Context.get();
        }
    }
    return nullptr;
}

FWorldContext* UEngine::GetGameWorldContext() const
{
    return WorldContexts.empty() ? nullptr : WorldContexts.front().get();
}

// Returns true when a local map has been entered, or when a join has merely been started; a join's
// map is loaded later, from TickPendingNetGame.
bool UEngine::Browse(FWorldContext& WorldContext, const FURL& URL, FString& OutError)
{
    if (!URL.IsLocalInternal())
    {
        return BrowseToHost(WorldContext, URL, OutError);
    }
    // Travel to a local map abandons a join still in progress, which would otherwise connect later
    // and pull the player out of that map.
    CancelPending(WorldContext);
    if (URL.Map.IsEmpty())
    {
        // Only the map is filled in, so the address keeps its options: with
        // GameDefaultMap=/Game/Maps/L_Menu, "?closed" loads L_Menu with the option closed.
        FURL DefaultURL = URL;
        DefaultURL.Map = FGameMapsSettings::GetGameDefaultMap();
        if (DefaultURL.Map.IsEmpty())
        {
            OutError = FString::Printf("The address names no map, and no GameDefaultMap is set in [%s] of "
                                       "Config/DefaultEngine.ini.",
                                       FGameMapsSettings::SectionName);
            // Nothing has been torn down at this point, so a current world plays on after this
            // failure.
            BroadcastTravelFailure(WorldContext.World(), ETravelFailure::NoLevel, OutError);
            return false;
        }
        return LoadMap(WorldContext, DefaultURL, OutError);
    }
    return LoadMap(WorldContext, URL, OutError);
}

bool UEngine::BrowseToHost(FWorldContext& WorldContext, const FURL& URL, FString& OutError)
{
    CancelPending(WorldContext);
    // The current world's own link goes: a joiner can't stay with one host while it joins another.
    if (UWorld* const World = WorldContext.World(); World && World->GetNetDriver())
    {
        World->GetNetDriver()->Shutdown();
        World->SetNetDriver(nullptr);
    }
    const ULocalPlayer* const LocalPlayer = GetFirstGamePlayer();
    // Without a local player to add login details, the address's own options are sent.
    const FString LoginOptions = LocalPlayer ? LocalPlayer->GetLoginOptions(URL) : URL.GetOptionsString();
    UPendingNetGame* const Pending = NewObject<UPendingNetGame>(this);
    // The context takes the pending game only once it has started, so a failed start leaves no
    // join for TickWorldTravel to tick.
    if (!Pending->Initialize(URL, LoginOptions, OutError))
    {
        BroadcastTravelFailure(WorldContext.World(), ETravelFailure::PendingNetGameCreateFailure, OutError);
        return false;
    }
    WorldContext.PendingNetGame.Reset(Pending);
    UE_LOG(LogEngine, Log, "Joining %s", *URL.GetHostPortString());
    return true;
}

void UEngine::CancelPending(FWorldContext& WorldContext)
{
    // Does nothing when no join is pending, so callers needn't check first.
    if (UPendingNetGame* const Pending = WorldContext.PendingNetGame.Get())
    {
        UE_LOG(LogEngine, Log, "The join of %s is called off", *Pending->GetURL().GetHostPortString());
        Pending->Cancel();
        WorldContext.PendingNetGame.Reset();
    }
}

void UEngine::CancelPending(UWorld* InWorld)
{
    if (FWorldContext* const Context = GetWorldContextFromWorld(InWorld))
    {
        CancelPending(*Context);
    }
}

bool UEngine::BrowseToDefaultMap(FWorldContext& WorldContext, FString& OutError)
{
    // An address with neither host nor map, which Browse completes with GameDefaultMap.
    return Browse(WorldContext, FURL(), OutError);
}

bool UEngine::LoadMap(FWorldContext& WorldContext, const FURL& URL, FString& OutError)
{
    return LoadMap(WorldContext, URL, nullptr, OutError);
}

// Enters a map, with Pending set when the map is a host's that this game joins and null otherwise.
// Failures before EndWorld succeeds leave the current world playing; failures after it leave the
// context with no world, and it is for the caller to find another one. Callers tell the two apart
// by WorldContext.World().
bool UEngine::LoadMap(FWorldContext& WorldContext, const FURL& InURL, UPendingNetGame* const Pending, FString& OutError)
{
    FURL URL = InURL;
    // The package is looked up before anything is torn down, so a mistyped map name doesn't cost
    // the player the current world. URL.Map receives the package found, which the rest of the load
    // uses.
    if (!FMapLoader::FindMapPackage(InURL.Map, URL.Map, OutError))
    {
        BroadcastTravelFailure(WorldContext.World(), ETravelFailure::PackageMissing, OutError);
        return false;
    }
    UE_LOG(LogEngine, Log, "LoadMap: %s", *URL.ToString());
    // Listeners can't count on PostLoadMapWithWorld to follow: leaving the old world may be
    // refused and the load may fail below.
    FCoreUObjectDelegates::PreLoadMap.Broadcast(URL.Map);
    // EndWorld returns false only while a world is still there, which is why the message may ask
    // that world for its name.
    if (!EndWorld(WorldContext, EEndPlayReason::LevelTransition))
    {
        OutError = FString::Printf("%s can't be left from inside its own frame; ask for the travel instead "
                                   "(OpenLevel, ServerTravel), which happens between frames.",
                                   *WorldContext.World()->GetMapName());
        BroadcastTravelFailure(WorldContext.World(), ETravelFailure::TravelFailure, OutError);
        return false;
    }

    FWorldCreationParams Params;
    Params.WorldType = WorldContext.WorldType;
    Params.Map = URL.Map;
    Params.Options = URL.GetOptionsString();
    // A join is a client whatever its options say. Otherwise "L_Meadow?listen" gives a listen
    // server and plain "L_Meadow" a standalone game.
    Params.NetMode = Pending ? NM_Client : URL.HasOption("listen") ? NM_ListenServer : NM_Standalone;
    Params.OwningGameInstance = GameInstance.Get();
    UWorld* const World = UWorld::CreateWorld(Params);
    if (!World)
    {
        OutError = FString::Printf("No world could be made for %s.", *URL.Map);
        // The world is passed as null because the old one has already been ended and collected.
        BroadcastTravelFailure(nullptr, ETravelFailure::LoadMapFailure, OutError);
        return false;
    }
    // The context and the game instance learn of the world before its map is loaded, so code that
    // runs during loading and game start can already find the world's context, for instance to ask
    // for a travel.
    WorldContext.SetCurrentWorld(World);
    if (GameInstance)
    {
        GameInstance->SetCurrentWorld(World);
    }
    // The game is set up only in a map that loaded. If either step fails, the half-made world is
    // ended like any other, which leaves the context empty.
    if (!FMapLoader::LoadFoundMap(*World, URL.Map, OutError) || !SetUpGame(*World, URL, OutError))
    {
        EndWorld(WorldContext, EEndPlayReason::LevelTransition);
        BroadcastTravelFailure(nullptr, ETravelFailure::LoadMapFailure, OutError);
        return false;
    }
    // The link is handed over after the last step that can fail. Until then it belongs to the
    // pending game, so TickPendingNetGame can close it by cancelling.
    if (Pending)
    {
        // The join's link becomes the world's, which now joins the host's game.
        World->SetNetDriver(Pending->TakeNetDriver());
    }
    // Set only on success: it is the base against which TickWorldTravel resolves the next address,
    // so it must name the map last entered.
    WorldContext.LastURL = URL;
    UE_LOG(LogEngine, Log, "Entered %s", *URL.ToString());
    FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(World);
    return true;
}

// Starts the game in a loaded map, in a fixed order: the game mode is made and initialised, local
// players log in, a listen server opens, and only then does play begin. On false it leaves the
// world as it is, for LoadMap to end.
bool UEngine::SetUpGame(UWorld& World, const FURL& URL, FString& OutError)
{
    AGameModeBase* GameMode = nullptr;
    if (!World.IsNetMode(NM_Client))
    {
        UClass* const GameModeClass = ChooseGameModeClass(World, URL);
        // Spawning is deferred so that InitGame sees the map and options before FinishSpawning
        // completes the actor.
        GameMode = World.SpawnActorDeferred<AGameModeBase>(GameModeClass, FTransform::Identity);
        if (!GameMode)
        {
            OutError = FString::Printf("No %s could be made for %s.", *GameModeClass->GetName(), *World.GetMapName());
            return false;
        }
        // The world has its game mode from the start, as InitGame may ask for it.
        BwWorldGameFramework::SetGameMode(&World, GameMode);
        FString InitError;
        GameMode->InitGame(World.GetMapName(), URL.GetOptionsString(), InitError);
        // InitGame reports a refusal through its error text; an empty text means the game may go
        // on.
        if (!InitError.IsEmpty())
        {
            OutError = FString::Printf("%s refused %s: %s", *GameMode->GetName(), *URL.ToString(), *InitError);
            return false;
        }
        GameMode->FinishSpawning(FTransform::Identity);
        // Finishing the spawn can run game code, which may have destroyed the game mode; the
        // players must not log in to one that is going away.
        if (GameMode->IsActorBeingDestroyed())
        {
            OutError = FString::Printf("%s was destroyed while it started.", *GameMode->GetName());
            return false;
        }
    }
    // A joiner's players get their controllers from the host.
    for (const TObjectPtr<ULocalPlayer>& LocalPlayer : LocalPlayers)
    {
        FString LoginError;
        // On a client the first test ends the condition, so no controller is spawned here and no
        // login can fail.
        if (!World.IsNetMode(NM_Client) && !LocalPlayer->SpawnPlayActor(URL.ToString(), LoginError, &World))
        {
            OutError = FString::Printf("Couldn't spawn player: %s", *LoginError);
            return false;
        }
    }
    // Joiners are let in only once the local players have logged in, and before play starts.
    if (World.IsNetMode(NM_ListenServer))
    {
        ListenIfAsked(World, URL);
    }
    // A client has no game mode to start play, so its world begins play directly.
    if (GameMode)
    {
        GameMode->StartPlay();
    }
    else
    {
        World.BeginPlay();
    }
    return true;
}

void UEngine::ListenIfAsked(UWorld& World, const FURL& URL)
{
    FString Error;
    // A failure here doesn't fail the map load, and HandleNetworkFailure acts only on client
    // worlds, so the host keeps its map.
    if (!World.Listen(URL, Error))
    {
        // The game plays on by itself: nobody can join it.
        BroadcastNetworkFailure(&World, nullptr, ENetworkFailure::NetDriverListenFailure,
                                FString::Printf("Couldn't host the game: %s", *Error));
    }
}

// The first usable candidate wins: the map's own game mode, the address's ?game= option, the
// configured global default, then the base class. A name that is no game mode is warned about and
// passed over, so a mistyped ?game= still gives the global default. The map's choice comes before
// the option, so ?game= has no effect in a map that sets its own.
UClass* UEngine::ChooseGameModeClass(const UWorld& World, const FURL& URL) const
{
    using namespace BwEnginePrivate;
    if (UClass* const MapGameMode = GetWorldSettingsGameMode(World))
    {
        return MapGameMode;
    }
    const FString OptionGameMode = URL.GetOption("game=");
    if (!OptionGameMode.IsEmpty())
    {
        if (UClass* const Class = FindGameModeClass(OptionGameMode, "The address's ?game="))
        {
            return Class;
        }
    }
    const FString GlobalGameMode = FGameMapsSettings::GetGlobalDefaultGameMode();
    if (!GlobalGameMode.IsEmpty())
    {
        if (UClass* const Class = FindGameModeClass(GlobalGameMode, "GlobalDefaultGameMode"))
        {
            return Class;
        }
    }
    return AGameModeBase::StaticClass();
}

// Ends the context's world and returns true when none is left, including when there was none to
// begin with. False means the world is still running and nothing in the context has changed.
bool UEngine::EndWorld(FWorldContext& Context, const EEndPlayReason::Type Reason)
{
    UWorld* const World = Context.World();
    if (!World)
    {
        return true;
    }
    World->DestroyWorld(Reason);
    // DestroyWorld may decline, as it does from inside the world's own frame, and this flag tells
    // whether the teardown went ahead. The world object can still be read here because it is
    // collected only further down.
    if (!World->IsTearingDown())
    {
        return false;
    }
    for (const TObjectPtr<ULocalPlayer>& LocalPlayer : LocalPlayers)
    {
        // Local players outlive the world but their controllers don't, so the links are cut before
        // the collection.
        LocalPlayer->SetPlayerController(nullptr);
    }
    Context.SetCurrentWorld(nullptr);
    // The old world's objects go before the new world's come, so two maps never live side by side.
    CollectGarbage();
    return true;
}

void UEngine::SetClientTravel(UWorld* InWorld, const FString& NextURL, const ETravelType InTravelType)
{
    FWorldContext* const Context = GetWorldContextFromWorld(InWorld);
    if (!Context)
    {
        UE_LOG(LogEngine, Warning, "SetClientTravel %s: %s is no world of the engine's", *NextURL,
               InWorld ? *InWorld->GetName() : "null");
        return;
    }
    // Only recorded here; the next TickWorldTravel acts on it. A later call before then replaces
    // the address, so the last request wins.
    Context->TravelURL = NextURL;
    Context->TravelType = InTravelType;
}

bool UEngine::ServerTravel(UWorld* InWorld, const FString& URL, const bool bAbsolute, const bool bShouldSkipGameNotify)
{
    FWorldContext* const Context = GetWorldContextFromWorld(InWorld);
    if (!Context)
    {
        UE_LOG(LogEngine, Warning, "ServerTravel %s: %s is no world of the engine's", *URL,
               InWorld ? *InWorld->GetName() : "null");
        return false;
    }
    AGameModeBase* const GameMode = UGameplayStatics::GetGameMode(InWorld);
    // The game mode may veto the travel before anything is recorded.
    if (GameMode && !GameMode->CanServerTravel(URL, bAbsolute))
    {
        return false;
    }
    // Unlike SetClientTravel, this doesn't replace a waiting travel: the first address stands, and
    // the caller still gets true because a travel is coming.
    if (!Context->TravelURL.IsEmpty())
    {
        UE_LOG(LogEngine, Log, "ServerTravel %s: the travel to %s is already under way", *URL, *Context->TravelURL);
        return true;
    }
    // ProcessServerTravel takes over the travel when the game is to be told of it. Otherwise the
    // address is recorded directly and the game mode hears nothing.
    if (GameMode && !bShouldSkipGameNotify)
    {
        GameMode->ProcessServerTravel(URL, bAbsolute);
    }
    else
    {
        SetClientTravel(InWorld, URL, bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative);
    }
    return true;
}

void UEngine::TickWorldTravel(FWorldContext& Context, const float DeltaSeconds)
{
    // A pending join is ticked only when no travel is waiting. A waiting travel goes first, and
    // Browse then calls the join off.
    if (Context.TravelURL.IsEmpty())
    {
        if (Context.PendingNetGame)
        {
            TickPendingNetGame(Context, DeltaSeconds);
        }
        return;
    }
    // Copied and cleared before the travel runs: a failing address isn't tried again every frame,
    // and a travel requested while the new map starts is kept for the next tick.
    const FString Address = Context.TravelURL;
    Context.TravelURL.Empty();
    FURL URL;
    FString Error;
    if (!FURL::Parse(Context.LastURL, Address, Context.TravelType, URL, Error))
    {
        // An address that can't be parsed costs nothing: the current world plays on.
        BroadcastTravelFailure(Context.World(), ETravelFailure::InvalidURL,
                               FString::Printf("%s is no address: %s", *Address, *Error));
        return;
    }
    // A listen server that takes its joiners along to the new map keeps listening there.
    const UWorld* const OldWorld = Context.World();
    // Looked up before Browse, which destroys the old world together with this information.
    const UNetDriver* const OldDriver = OldWorld ? OldWorld->GetNetDriver() : nullptr;
    if (OldDriver && OldDriver->IsServer() && OldDriver->bServerTravelPending && URL.IsLocalInternal())
    {
        // LoadMap picks its net mode from this option. A host going from L_Meadow to L_Menu with
        // its joiners thus loads "L_Menu?listen" and becomes a listen server again.
        URL.AddOption("listen");
    }
    const bool bBrowsed = Browse(Context, URL, Error);
    // The old world still being there means Browse failed before tearing it down, as it does when
    // no GameDefaultMap is set.
    if (!bBrowsed && Context.World() && URL.HasOption(BwEnginePrivate::ClosedOption))
    {
        // A joiner whose host is gone, with no map to go back to: nothing is left to play, and nothing went wrong.
        UE_LOG(LogEngine, Log, "The host's game is over and there is no map to go back to: the game ends.");
        RequestEngineExit("the host's game is over", 0);
        return;
    }
    // Either the travel worked, or it failed early enough for the old world to survive; neither
    // needs a fallback. A started join also counts as success, even with no world yet.
    if (bBrowsed || Context.World())
    {
        return;
    }
    // The old world is gone and the new one didn't come: the game goes back to its default map.
    if (!BrowseToDefaultMap(Context, Error))
    {
        UE_LOG(LogEngine, Error, "Failed to enter the default map after a failed travel: %s", *Error);
        RequestEngineExit("no map to play", 1);
    }
}

void UEngine::TickPendingNetGame(FWorldContext& Context, const float DeltaSeconds)
{
    UPendingNetGame* const Pending = Context.PendingNetGame.Get();
    Pending->Tick(DeltaSeconds);
    if (!Pending->ConnectionError.IsEmpty())
    {
        // Both are copied out first, because cancelling lets go of the pending game that holds
        // them.
        const ENetworkFailure::Type FailureType = Pending->FailureType;
        const FString Error = Pending->ConnectionError;
        // The join is cancelled before the failure is broadcast because HandleNetworkFailure
        // ignores a context with a join pending. A client world whose old link BrowseToHost had
        // shut down would otherwise never be sent to the default map.
        CancelPending(Context);
        BroadcastNetworkFailure(Context.World(), nullptr, FailureType, Error);
        EnsureAWorld(Context);
        return;
    }
    if (!Pending->bSuccessfullyConnected)
    {
        return;
    }
    // Held here: the context lets go of the pending game either way.
    const TStrongObjectPtr<UPendingNetGame> Holder(Pending);
    // Released before the load, so a CancelPending called while the map starts can't close the
    // link that is about to be handed to the new world.
    Context.PendingNetGame.Reset();
    FString Error;
    if (!LoadMap(Context, Pending->GetURL(), Pending, Error))
    {
        // The load failed before the world took the link, so the pending game still has it and
        // must close it.
        Pending->Cancel();
        EnsureAWorld(Context);
    }
}

void UEngine::EnsureAWorld(FWorldContext& Context)
{
    FString Error;
    // A world that survived the failed join is left alone. The default map is entered only when
    // there is none, as after a join made before any map was loaded.
    if (!Context.World() && !BrowseToDefaultMap(Context, Error))
    {
        UE_LOG(LogEngine, Error, "Failed to enter the default map after a failed join: %s", *Error);
        RequestEngineExit("no map to play", 1);
    }
}

bool UEngine::Exec(UWorld* InWorld, const FString& Command)
{
    using namespace BwEnginePrivate;
    const FString Trimmed = Command.TrimStartAndEnd();
    // The command includes its trailing space, so a longer word that merely begins with "open"
    // isn't taken for it. False tells the caller that the command isn't one of the engine's.
    if (!Trimmed.StartsWith(OpenCommand, ESearchCase::IgnoreCase))
    {
        return false;
    }
    // For " OPEN L_Meadow " the trimmed text is "OPEN L_Meadow"; skipping the five characters of
    // "open " leaves "L_Meadow".
    const FString Address = Trimmed.Mid(FString(OpenCommand).Len()).TrimStartAndEnd();
    if (Address.IsEmpty())
    {
        UE_LOG(LogEngine, Warning, "open: say where to, as in \"open 192.168.1.5:7777\" or \"open L_Meadow\"");
        return true;
    }
    SetClientTravel(InWorld, Address, TRAVEL_Absolute);
    return true;
}

// Prefers GEngine when it runs the world or when no world is given. A world it doesn't run is
// traced through its game instance to the engine that owns that, and GEngine, which may be null,
// is the last resort.
UEngine* UEngine::GetEngineForWorld(const UWorld* InWorld)
{
    if (!InWorld || (GEngine && GEngine->GetWorldContextFromWorld(InWorld)))
    {
        return GEngine;
    }
    const UGameInstance* const GameInstance = InWorld->GetGameInstance();
    UEngine* const Owner = GameInstance ? Cast<UEngine>(GameInstance->GetOuter()) : nullptr;
    return Owner ? Owner : GEngine;
}

void UEngine::BroadcastTravelFailure(UWorld* InWorld, const ETravelFailure::Type FailureType,
                                     const FString& ErrorString)
{
    UE_LOG(LogEngine, Warning, "Travel failed (%s): %s", ETravelFailure::ToString(FailureType), *ErrorString);
    // Listeners must accept a null world: LoadMap passes none once the old world has gone.
    TravelFailureEvent.Broadcast(InWorld, FailureType, ErrorString);
}

void UEngine::BroadcastNetworkFailure(UWorld* InWorld, UNetDriver* NetDriver, const ENetworkFailure::Type FailureType,
                                      const FString& ErrorString)
{
    UE_LOG(LogEngine, Warning, "Network game failed (%s): %s", ENetworkFailure::ToString(FailureType), *ErrorString);
    // Listeners come before the engine's own handling, so one that asks for a travel of its own
    // keeps it: HandleNetworkFailure steps back when an address is already waiting.
    NetworkFailureEvent.Broadcast(InWorld, NetDriver, FailureType, ErrorString);
    HandleNetworkFailure(InWorld, NetDriver, FailureType, ErrorString);
}

void UEngine::HandleNetworkFailure(UWorld* InWorld, UNetDriver*, ENetworkFailure::Type, const FString&)
{
    FWorldContext* const Context = GetWorldContextFromWorld(InWorld);
    // Only a client that has nowhere else to go is moved. A host keeps its game, and a waiting
    // travel or join already leads elsewhere. A null world has no context, so the first test also
    // guards the use of InWorld.
    if (!Context || !InWorld->IsNetMode(NM_Client) || !Context->TravelURL.IsEmpty() || Context->PendingNetGame)
    {
        return;
    }
    // Absolute, so the address isn't resolved against the lost host's. With no map in it, Browse
    // goes to the default map, and TickWorldTravel uses the option to end the game quietly if
    // there is none.
    SetClientTravel(InWorld, BwEnginePrivate::ClosedURL, TRAVEL_Absolute);
}
