/*
 * Catches the engine's network and travel failures and the process's exit, and turns them into one
 * text that waits until TakePendingMessage collects it. Initialize binds the three handlers and
 * Deinitialize unbinds them. A failure about this game instance becomes a message, which is
 * offered to RetryFollow first and goes to SetPendingMessage only if the follow doesn't take it.
 * OnHostLeaving sets bHostSaidLeaving, which locks the message against later ones until it is
 * taken.
 */
#include "Online/BwConnectionSubsystem.h"

#include "BwLog.h"
#include "Containers/Ticker.h"
#include "Delegates/CoreDelegates.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "Online/BwOnlineHooks.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerNotice.h"

#define LOCTEXT_NAMESPACE "BwCore"

namespace BwConnectionSubsystemPrivate
{
// The host's goodbye calls get this many short ticks before the process ends (about 0.3 s).
constexpr int32 GoodbyeTicks = 6;
constexpr float GoodbyeTickSeconds = 0.05f;

FText VersionMismatchText()
{
    const FBwOnlineHooks& Hooks = BwOnlineHooks();
    // With no BuildVersion hook bound the text shows "dev". The version goes in as
    // culture-invariant text because it isn't translated.
    return FText::Format(LOCTEXT("VersionMismatch", "Couldn't join: the host runs a different build of the game (yours "
                                                    "is {0}). Update both from the launcher, then try again."),
                         FText::AsCultureInvariant(Hooks.BuildVersion ? Hooks.BuildVersion() : FString("dev")));
}
} // namespace BwConnectionSubsystemPrivate

UBwConnectionSubsystem* UBwConnectionSubsystem::Get(const UObject* const WorldContextObject)
{
    return UGameInstance::GetSubsystem<UBwConnectionSubsystem>(GetGameInstanceFromContextObject(WorldContextObject));
}

void UBwConnectionSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    if (GEngine)
    {
        NetworkFailureHandle =
            GEngine->OnNetworkFailure().AddUObject(this, &UBwConnectionSubsystem::HandleNetworkFailure);
        TravelFailureHandle = GEngine->OnTravelFailure().AddUObject(this, &UBwConnectionSubsystem::HandleTravelFailure);
    }
    // Bound outside the engine check, since this delegate belongs to the core module and needs no
    // GEngine.
    PreExitHandle = FCoreDelegates::OnPreExit.AddUObject(this, &UBwConnectionSubsystem::HandlePreExit);
}

void UBwConnectionSubsystem::Deinitialize()
{
    if (GEngine)
    {
        GEngine->OnNetworkFailure().Remove(NetworkFailureHandle);
        GEngine->OnTravelFailure().Remove(TravelFailureHandle);
    }
    FCoreDelegates::OnPreExit.Remove(PreExitHandle);
    // The game instance can shut down in the middle of a follow, so the loading screen comes down
    // before the base class finishes.
    HideLoadingScreen();
    Super::Deinitialize();
}

bool UBwConnectionSubsystem::IsAboutOtherGame(const UWorld* const World) const
{
    // The engine's failure events reach every game instance in the process, such as several play
    // windows in one editor. A null world counts as this game's, so a failure that comes without a
    // world is still reported.
    return World && World->GetGameInstance() != GetGameInstance();
}

FText UBwConnectionSubsystem::MakeNetworkFailureMessage(const ENetworkFailure::Type FailureType,
                                                        const FString& ErrorString)
{
    switch (FailureType)
    {
    case ENetworkFailure::ConnectionLost:
        return LOCTEXT("HostLeft", "The connection to the host dropped. If they're still playing, join again: your "
                                   "towers and gold wait for you.");
    case ENetworkFailure::ConnectionTimeout:
        return LOCTEXT("HostTimedOut", "The host stopped answering. If they're still playing, join again: your towers "
                                       "and gold wait for you.");
    // Either side being the older one gives the same text, and the engine's error string is
    // dropped.
    case ENetworkFailure::OutdatedClient:
    case ENetworkFailure::OutdatedServer:
        return BwConnectionSubsystemPrivate::VersionMismatchText();
    case ENetworkFailure::PendingConnectionFailure:
        return FText::Format(LOCTEXT("JoinFailed", "Couldn't join: {0}"), FText::AsCultureInvariant(ErrorString));
    default:
        return FText::AsCultureInvariant(ErrorString);
    }
}

FText UBwConnectionSubsystem::MakeTravelFailureMessage(const FString& ErrorString)
{
    return FText::Format(LOCTEXT("TravelFailed", "Couldn't load the game: {0}"),
                         FText::AsCultureInvariant(ErrorString));
}

void UBwConnectionSubsystem::HandleNetworkFailure(UWorld* const World, UNetDriver* /*NetDriver*/,
                                                  const ENetworkFailure::Type FailureType, const FString& ErrorString)
{
    if (IsAboutOtherGame(World))
    {
        return;
    }
    UE_LOG(LogBwCore, Warning, "Network failure (%s): %s", ENetworkFailure::ToString(FailureType), *ErrorString);
    const FText Message = MakeNetworkFailureMessage(FailureType, ErrorString);
    // True means the follow has taken the message, so nothing is left waiting for the menu while
    // it goes on.
    if (!RetryFollow(Message))
    {
        SetPendingMessage(Message);
    }
}

void UBwConnectionSubsystem::HandleTravelFailure(UWorld* const World, const ETravelFailure::Type FailureType,
                                                 const FString& ErrorString)
{
    if (IsAboutOtherGame(World))
    {
        return;
    }
    UE_LOG(LogBwCore, Warning, "Travel failure (%s): %s", ETravelFailure::ToString(FailureType), *ErrorString);
    const FText Message = MakeTravelFailureMessage(ErrorString);
    if (!RetryFollow(Message))
    {
        SetPendingMessage(Message);
    }
}

void UBwConnectionSubsystem::HandlePreExit()
{
    using namespace BwConnectionSubsystemPrivate;
    const UGameInstance* const GameInstance = GetGameInstance();
    UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
    // The goodbye is sent by the last test, so the order matters: a client stops before it and
    // tells nobody. A result of 0 skips the wait below.
    if (!World || World->IsNetMode(NM_Client) || BwTellPlayersHostLeaving(World) == 0)
    {
        return;
    }
    for (int32 Tick = 0; Tick < GoodbyeTicks; ++Tick)
    {
        // This loop holds the game thread, so the core ticker is run by hand. Each pass sleeps as
        // long as the time it passes to the ticker, which keeps the ticker's clock near real time.
        FTSTicker::GetCoreTicker().Tick(GoodbyeTickSeconds);
        FPlatformProcess::Sleep(GoodbyeTickSeconds);
    }
}

void UBwConnectionSubsystem::OnHostLeaving()
{
    UE_LOG(LogBwCore, Log, "The host said it is leaving: back to the menu.");
    // Written directly, not through SetPendingMessage, so the host's reason replaces whatever was
    // waiting.
    PendingMessage = BwHostLeftGameText();
    bHostSaidLeaving = true;
}

void UBwConnectionSubsystem::NoteQuietHostLeave()
{
    // The flag only silences the log line here; SetPendingMessage checks it again for the message.
    if (!bHostSaidLeaving)
    {
        UE_LOG(LogBwCore, Log, "Leaving a host that stopped answering.");
    }
    SetPendingMessage(BwLeftQuietHostText());
}

void UBwConnectionSubsystem::SetPendingMessage(const FText& Message)
{
    // After OnHostLeaving, the ConnectionLost failure that follows stops here and the host's
    // reason stays. Without the flag the latest message wins.
    if (!bHostSaidLeaving)
    {
        PendingMessage = Message;
    }
}

FText UBwConnectionSubsystem::TakePendingMessage()
{
    FText Message = PendingMessage;
    PendingMessage = FText::GetEmpty();
    // Unless the flag is cleared with the message, failures in the next game would be dropped. A
    // second call in a row returns empty text.
    bHostSaidLeaving = false;
    return Message;
}

#undef LOCTEXT_NAMESPACE
