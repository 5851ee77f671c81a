/*
 * Signs this PC in to the online services and ties join codes to hosted games. Initialize stops
 * early on a run that is switched off or has no ids; otherwise it installs the services and starts
 * SignIn, which goes through CreateDeviceId and tries once more if the first attempt fails.
 * OnSignInComplete stores EpicId and the status before OnSignedIn starts the work that needs them.
 * Callbacks that touch the subsystem hold it weakly, since an answer may come after it is gone.
 */
#include "Online/BwEpicOnlineSubsystem.h"

#include "BwLog.h"
#include "Commandlets/Commandlet.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/CoreUObjectDelegates.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/URL.h"
#include "Engine/World.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Online/BwConnectionSubsystem.h"
#include "Online/BwOnlineLog.h"
#include "Online/BwOnlineLogRecord.h"
#include "Online/BwPlayerIds.h"
#include "Online/BwScoreReporter.h"
#include "OnlineServices.h"
#include "OnlineServicesHttp.h"
#include "Players/BwPlayerController.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

namespace BwEpicOnlineSubsystemPrivate
{
// HasProductIds and InstallConfiguredServices both read this section of the engine settings, and
// the log names it to the player, so the three stay in step through this constant.
constexpr const char* ProductIdsSection = "EOSSDK.Platform.Brambleward";

FText StatusTextOf(const char* Key, const char* Text)
{
    return FText::AsLocalizable("BwEpicOnline", Key, Text);
}

// The stand-in service named in the ids' section, when nothing else is installed (the tests install their own).
void InstallConfiguredServices()
{
    if (GetOnlineServices()->IsConfigured())
    {
        return;
    }
    FString ProductId;
    FString ClientSecret;
    FString ServiceUrl;
    GConfig->GetString(ProductIdsSection, "ProductId", ProductId, GEngineIni);
    GConfig->GetString(ProductIdsSection, "ClientSecret", ClientSecret, GEngineIni);
    GConfig->GetString(ProductIdsSection, "ServiceUrl", ServiceUrl, GEngineIni);
    FString Why;
    // An unusable address leaves the unconfigured services in place. Initialize then finds
    // IsConfigured still false and reports the failure to the player.
    if (!FOnlineServicesHttp::IsUsableServiceUrl(ServiceUrl, Why))
    {
        UE_LOG(LogBwCore, Warning, "Epic Online Services: the service address \"%s\" can't be used (%s).", *ServiceUrl,
               *Why);
        return;
    }
    SetOnlineServices(MakeShared<FOnlineServicesHttp>(ServiceUrl, ProductId, ClientSecret,
                                                      FPaths::ProjectSavedDir() + "Online/DeviceId.txt"));
}

// A null Why writes the record without a reason field.
void LogStart(const FString& Outcome, const char* Why)
{
    BwAppendOnlineLog("start", Outcome, Why ? BwMakeJsonWithField("why", MakeShared<FJsonValueString>(Why)) : nullptr);
}
} // namespace BwEpicOnlineSubsystemPrivate

// True if any one sign of an unattended run is there: the engine's own flags, a commandlet, auto
// play or a named profile slot.
bool BwIsAutomatedRun()
{
    const FString CommandLine = FCommandLine::Get();
    FString ProfileSlot;
    // The slot counts only with a value: "-BwProfileSlot=Test" makes the run automated, while the
    // switch with nothing after it doesn't.
    return FApp::IsUnattended() || !FApp::CanEverRender() || IsRunningCommandlet() ||
           FParse::Param(*CommandLine, "BwAutoPlay") ||
           (FParse::Value(*CommandLine, "BwProfileSlot=", ProfileSlot) && !ProfileSlot.IsEmpty());
}

UBwEpicOnlineSubsystem* UBwEpicOnlineSubsystem::Get(const UObject* const WorldContextObject)
{
    return UGameInstance::GetSubsystem<UBwEpicOnlineSubsystem>(GetGameInstanceFromContextObject(WorldContextObject));
}

// BwOffline is tested first and beats BwOnline. An automated run is off by default: "-BwAutoPlay"
// stays offline, "-BwAutoPlay -BwOnline" goes online, and adding "-BwOffline" turns it off again.
bool UBwEpicOnlineSubsystem::IsOffForThisRun()
{
    const FString CommandLine = FCommandLine::Get();
    if (FParse::Param(*CommandLine, "BwOffline"))
    {
        return true;
    }
    return BwIsAutomatedRun() && !FParse::Param(*CommandLine, "BwOnline");
}

// All three values must be present and filled in. Whether the address can be used isn't tested
// here but in InstallConfiguredServices, so true doesn't yet mean that the services will start.
bool UBwEpicOnlineSubsystem::HasProductIds()
{
    using namespace BwEpicOnlineSubsystemPrivate;
    FString ProductId;
    FString ClientSecret;
    FString ServiceUrl;
    return GConfig && GConfig->GetString(ProductIdsSection, "ProductId", ProductId, GEngineIni) &&
           !ProductId.IsEmpty() && GConfig->GetString(ProductIdsSection, "ClientSecret", ClientSecret, GEngineIni) &&
           !ClientSecret.IsEmpty() && GConfig->GetString(ProductIdsSection, "ServiceUrl", ServiceUrl, GEngineIni) &&
           !ServiceUrl.IsEmpty();
}

void UBwEpicOnlineSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    using namespace BwEpicOnlineSubsystemPrivate;
    Super::Initialize(Collection);
    // Done ahead of the early returns below, so the board views exist on offline runs as well.
    RebuildBoardViews();
    if (IsOffForThisRun())
    {
        UE_LOG(LogBwCore, Log, "Epic Online Services: off for this run; home network only.");
        // Automated runs leave no start record, so the online log isn't filled by them.
        if (!BwIsAutomatedRun())
        {
            LogStart("off", "-BwOffline, or a dedicated server");
        }
        return;
    }
    if (!HasProductIds())
    {
        UE_LOG(LogBwCore, Log,
               "Epic Online Services: no product ids on this PC (ProductId, ClientSecret and ServiceUrl in [%s] of "
               "the engine settings); home network only.",
               ProductIdsSection);
        LogStart("notConfigured", nullptr);
        return;
    }
    InstallConfiguredServices();
    // Fetched after the install step, which may have replaced the services object; a reference
    // taken earlier would still point to the old one.
    const TSharedRef<IOnlineServices> Services = GetOnlineServices();
    if (Services->IsConfigured())
    {
        // Must be set before SignIn, which reaches the services through GetPlatformHandle and does
        // nothing when that gives null.
        OnlineServices = Services;
        SetStatus(EBwOnlineStatus::SigningIn, StatusTextOf("SigningIn", "Signing in to Epic Online Services..."));
        // Hooked before the sign-in is finished. Maps loaded until then are turned away by the
        // status check in AnnounceHostedGame, and OnSignedIn makes up for the current one.
        MapLoadedHandle =
            FCoreUObjectDelegates::PostLoadMapWithWorld.AddUObject(this, &UBwEpicOnlineSubsystem::AnnounceHostedGame);
        SignIn(false);
        return;
    }
    SetStatus(EBwOnlineStatus::Failed,
              StatusTextOf("NoServices", "Epic Online Services didn't start, so games are on your network only."));
    LogStart("failed", "the online services didn't start");
}

void UBwEpicOnlineSubsystem::Deinitialize()
{
    // Without a hook of its own this subsystem leaves the shared state alone.
    if (GameRecordedHook)
    {
        BwSharedOnlineState::Get().Set(nullptr);
        GameRecordedHook.reset();
    }
    FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(MapLoadedHandle);
    RemoveLinkNotices();
    StopSignInRefresh();
    // Listeners are dropped before the services go, so nothing that happens later in the shutdown
    // is broadcast to them.
    OnStatusChanged.Clear();
    OnBoardsChanged.Clear();
    // From here on GetPlatformHandle gives null, so clean-up that needs the services belongs above
    // this line.
    OnlineServices.reset();
    Super::Deinitialize();
}

// Both fields are written before the broadcast, so listeners read the new status. It is sent even
// if the status is the same as before.
void UBwEpicOnlineSubsystem::SetStatus(const EBwOnlineStatus NewStatus, const FText& NewStatusText)
{
    Status = NewStatus;
    StatusText = NewStatusText;
    OnStatusChanged.Broadcast();
}

// Null stands for every case in which the services can't be used, and callers test only for that.
// The pointer is borrowed from OnlineServices, so it shouldn't be kept past the call.
IOnlineServices* UBwEpicOnlineSubsystem::GetPlatformHandle() const
{
    return OnlineServices && OnlineServices->IsConfigured() ? OnlineServices.get() : nullptr;
}

// The flag tells whether the device id step is already behind us. It travels with the request to
// OnSignInComplete, where it keeps a failing sign-in from going round between here and
// CreateDeviceId for ever.
void UBwEpicOnlineSubsystem::SignIn(const bool bDeviceIdMade)
{
    IOnlineServices* const Services = GetPlatformHandle();
    if (!Services)
    {
        return;
    }
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    Services->SignIn(GetBoardName(),
                     [Weak, bDeviceIdMade](const EOnlineResult Result)
                     {
                         if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
                         {
                             Self->OnSignInComplete(Result, bDeviceIdMade);
                         }
                     });
}

void UBwEpicOnlineSubsystem::OnSignInComplete(const EOnlineResult Result, const bool bDeviceIdMade)
{
    using namespace BwEpicOnlineSubsystemPrivate;
    const IOnlineServices* const Services = GetPlatformHandle();
    const FString UserId = Services ? BwEpicIdFromString(Services->GetLocalUserId()) : FString();
    // A success without a usable user id is treated as a failure, because EpicId would be empty
    // and there would be no join code.
    if (Result != EOnlineResult::Success || UserId.IsEmpty())
    {
        const FString Why = Result == EOnlineResult::Success ? FString("no user id came back") : LexToString(Result);
        // A first failure of any kind leads to CreateDeviceId and from there to SignIn(true). The
        // second failure comes back with the flag set and ends in the Failed status.
        if (!bDeviceIdMade)
        {
            UE_LOG(LogBwCore, Log, "Epic Online Services: no device id on this PC yet (%s): making one.", *Why);
            CreateDeviceId();
            return;
        }
        UE_LOG(LogBwCore, Warning, "Epic Online Services: signing in failed (%s).", *Why);
        BwAppendOnlineLog("signIn", "failed", BwMakeJsonWithField("why", MakeShared<FJsonValueString>(Why)));
        SetStatus(EBwOnlineStatus::Failed, StatusTextOf("LoginFailed", "Couldn't sign in to Epic Online Services, so "
                                                                       "games are on your network only."));
        return;
    }
    // Stored before SetStatus, so that listeners who hear of the sign-in can already read the id.
    EpicId = UserId;
    UE_LOG(LogBwCore, Log, "Epic Online Services: signed in; this PC's join code is %s.", *EpicId);
    BwAppendOnlineLog(
        "signIn", "ok",
        BwMakeJsonWithField("sendsScores", MakeShared<FJsonValueString>(
                                               BwCopySendsScores() ? "yes" : "no, this copy only reads the boards")));
    SetStatus(EBwOnlineStatus::SignedIn, FText());
    OnSignedIn();
}

// Hands its outcome to OnDeviceIdCreated in either case, so a missing service ends in the Failed
// status too and doesn't leave the player at "Signing in".
void UBwEpicOnlineSubsystem::CreateDeviceId()
{
    IOnlineServices* const Services = GetPlatformHandle();
    if (!Services)
    {
        OnDeviceIdCreated(false, "no EOS platform (are the ids right?)");
        return;
    }
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    Services->CreateDeviceId("PC",
                             [Weak](const EOnlineResult Result)
                             {
                                 if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
                                 {
                                     // A duplicate means that this PC already has a device id,
                                     // which serves as well as a new one, so the sign-in goes on.
                                     Self->OnDeviceIdCreated(Result == EOnlineResult::Success ||
                                                                 Result == EOnlineResult::DuplicateNotAllowed,
                                                             LexToString(Result));
                                 }
                             });
}

void UBwEpicOnlineSubsystem::OnDeviceIdCreated(const bool bSucceeded, const FString& Reason)
{
    using namespace BwEpicOnlineSubsystemPrivate;
    if (bSucceeded)
    {
        SignIn(true);
        return;
    }
    UE_LOG(LogBwCore, Warning, "Epic Online Services: couldn't make this PC's device id (%s).", *Reason);
    BwAppendOnlineLog("deviceId", "failed", BwMakeJsonWithField("why", MakeShared<FJsonValueString>(Reason)));
    SetStatus(
        EBwOnlineStatus::Failed,
        StatusTextOf("NoDeviceId", "Couldn't sign in to Epic Online Services, so games are on your network only."));
}

// Expects EpicId and the SignedIn status to be set already, since the boards and the announcement
// below depend on them.
void UBwEpicOnlineSubsystem::OnSignedIn()
{
    SignedInAt = FPlatformTime::Seconds();
    AddLinkNotices();
    ScheduleSignInRefresh();
    // The probe takes the place of the normal start: no scores are sent, no boards are refreshed
    // and no hosted game is announced from here.
    if (FParse::Param(FCommandLine::Get(), "BwBoardProbe"))
    {
        RunBoardProbe();
        return;
    }
    if (BwCopySendsScores())
    {
        StartScorePath();
    }
    else
    {
        UE_LOG(LogBwCore, Log,
               "Online boards: this copy of the game only reads them (only the launcher's install sends scores).");
    }
    // RefreshBoards has no guard of its own against a read in progress, so it is tested here.
    // Calling it directly also passes by the age check in RequestBoards. The status is looked at
    // again because the calls above have run since it was set.
    if (Status == EBwOnlineStatus::SignedIn && !bBoardsLoading)
    {
        RefreshBoards();
    }
    // A game hosted before the sign-in finished gets its join code now.
    if (const UGameInstance* const GameInstance = GetGameInstance())
    {
        AnnounceHostedGame(GameInstance->GetWorld());
    }
}

// Marks the service as lost first and then decides about the running game. The Failed status alone
// already stops join codes, announcements and board requests.
void UBwEpicOnlineSubsystem::OnSignInLapsed()
{
    using namespace BwEpicOnlineSubsystemPrivate;
    UE_LOG(LogBwCore, Warning,
           "Epic Online Services: the sign-in could not be renewed and is about to lapse: online play ends here.");
    BwAppendOnlineLog("signInLost", "ended", nullptr);
    StopSignInRefresh();
    SetStatus(EBwOnlineStatus::Failed,
              StatusTextOf("SignInLost", "Lost the sign-in to Epic Online Services (it lasts an hour and couldn't be "
                                         "renewed), so games are on your network only until the game restarts."));
    // A game over the internet ends here; one on the home network goes on.
    UWorld* const World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    const UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    if (!Driver)
    {
        return;
    }
    const FString Options = World->GetOptions();
    // A host is judged by its map options: "?listen" counts as internet play,
    // "?listen?bIsLanMatch" as home network. A client is judged by its connection to the server,
    // which counts as internet play if its net id yields an Epic id.
    const bool bOverInternet =
        Driver->IsServer()
            ? UGameplayStatics::HasOption(Options, "listen") && !UGameplayStatics::HasOption(Options, "bIsLanMatch")
            : Driver->ServerConnection && !BwEpicIdOfNetId(BwConnectionNetId(*Driver->ServerConnection)).IsEmpty();
    if (!bOverInternet)
    {
        return;
    }
    // The message is stored before AnnounceHostLeaving is called, so whatever that sets off finds
    // the reason in place.
    if (UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(World))
    {
        Connection->SetPendingMessage(FText::AsLocalizable(
            "BwEpicOnline", "SignInLostGame",
            "The game over the internet ended on this PC: its sign-in to Epic Online Services lapsed and couldn't be "
            "renewed, and playing on would have frozen the game. A host's game is saved at the start of its wave: "
            "check your connection, restart the game, and Continue."));
    }
    if (ABwPlayerController* const Controller =
            Cast<ABwPlayerController>(UGameplayStatics::GetPlayerController(World, 0)))
    {
        Controller->AnnounceHostLeaving();
    }
}

// Called both after each map load and at sign-in, because either can come last. The call made too
// early falls out at the checks, and the later one announces the game.
void UBwEpicOnlineSubsystem::AnnounceHostedGame(UWorld* const World)
{
    IOnlineServices* const Services = GetPlatformHandle();
    const FWorldContext* const Context = GEngine && World ? GEngine->GetWorldContextFromWorld(World) : nullptr;
    // World may be null, which leaves Context null and ends here. Only a listen server that isn't
    // a home network match gets a join code.
    if (!Services || Status != EBwOnlineStatus::SignedIn || !Context || World->GetNetMode() != NM_ListenServer ||
        Context->LastURL.HasOption("bIsLanMatch"))
    {
        return;
    }
    // The port the game listens on, as the address asked for it ("?Port=7780"), else the default one.
    int32 Port = FURL::DefaultPort;
    // Value leaves Port untouched when the option is missing, so the default set above stands.
    FParse::Value(*World->GetOptions(), "Port=", Port);
    // The callback copies the port and the code and doesn't touch the subsystem, so it needs no
    // weak pointer.
    Services->AnnounceHost(Port,
                           [Port, Code = EpicId](const EOnlineResult Result)
                           {
                               if (Result == EOnlineResult::Success)
                               {
                                   UE_LOG(LogBwCore, Log,
                                          "Epic Online Services: hosting on port %d; joiners reach it with the join "
                                          "code %s.",
                                          Port, *Code);
                                   BwAppendOnlineLog("hostCode", "ok", nullptr);
                                   return;
                               }
                               UE_LOG(LogBwCore, Warning,
                                      "Epic Online Services: couldn't give the game's address to the service (%s): "
                                      "the join code won't find it.",
                                      LexToString(Result));
                               BwAppendOnlineLog(
                                   "hostCode", "failed",
                                   BwMakeJsonWithField("why", MakeShared<FJsonValueString>(LexToString(Result))));
                           });
}

// Done receives either an address with an empty reason, or an empty address with a text for the
// player. It may be called before this returns, as happens when the PC isn't signed in.
void UBwEpicOnlineSubsystem::FindHostOfCode(const FString& JoinCode,
                                            TFunction<void(const FString& Address, const FText& Why)> Done)
{
    IOnlineServices* const Services = GetPlatformHandle();
    if (!Services || Status != EBwOnlineStatus::SignedIn)
    {
        Done(FString(), FText::AsLocalizable("BwEpicOnline", "CodeNotSignedIn",
                                             "That's a join code, which needs Epic Online Services, and this PC "
                                             "isn't signed in to it."));
        return;
    }
    // Lets a pasted or typed code match in spite of blanks and capitals: " AB12 " is looked up as
    // "ab12".
    const FString Code = JoinCode.TrimStartAndEnd().ToLower();
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    Services->FindHost(Code,
                       [Weak, Code, Done](const EOnlineResult Result, const FString& Address)
                       {
                           if (Result == EOnlineResult::Success && !Address.IsEmpty())
                           {
                               UBwEpicOnlineSubsystem* const Self = Weak.Get();
                               // For a host address the link ticket is taken first, and Done waits
                               // until that has finished. If the subsystem is gone, or the address
                               // is of another kind, it is handed on straight away.
                               if (Self && BwIsHostAddress(Address))
                               {
                                   Self->TakeLinkTicket(Code, Address, [Done, Address] { Done(Address, FText()); });
                                   return;
                               }
                               Done(Address, FText());
                               return;
                           }
                           Done(FString(),
                                Result == EOnlineResult::NotFound
                                    ? FText::AsLocalizable("BwEpicOnline", "NoGameUnderCode",
                                                           "No game is hosted under that join code right "
                                                           "now: check the code with the host.")
                                    : FText::Format(FText::AsLocalizable("BwEpicOnline", "CodeLookupFailed",
                                                                         "Couldn't look the join code up ({0})."),
                                                    FText::FromString(LexToString(Result))));
                       });
}
