#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Engine/Engine.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"

#include "BwConnectionSubsystem.generated.h"

class UNetDriver;
class UWorld;
struct FBwViewportWidget;

// A follow of the host ended: the message why it failed, empty after an arrival.
DECLARE_MULTICAST_DELEGATE_OneParam(FBwOnFollowEnded, const FText&);

// Why a join, a game or a trip to another map ended, in one plain message that waits for the main menu: the
// engine's network and travel failures each give their own, a host that said it is leaving keeps its reason over
// the broken connection that follows, and a host that quits the program tells its players first. When the host
// starts a new game, a joiner follows it there behind a loading screen: up to six tries, a second after each
// failure, within 60 s of the host's notice. Game thread only.
UCLASS()
class UBwConnectionSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    // The subsystem of the object's game instance; null without one.
    static UBwConnectionSubsystem* Get(const UObject* WorldContextObject);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    void HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType,
                              const FString& ErrorString);
    void HandleTravelFailure(UWorld* World, ETravelFailure::Type FailureType, const FString& ErrorString);
    // The host quits the program: its players are told, and the calls get a moment to leave the machine.
    void HandlePreExit();
    // On a joiner whose host said it is leaving: the host's reason waits for the menu and stays there.
    void OnHostLeaving();
    // Replaces the waiting message unless the host said it is leaving.
    void SetPendingMessage(const FText& Message);
    // On a joiner that leaves a host gone quiet: the quiet-host notice waits for the menu, unless the host's own
    // reason does.
    void NoteQuietHostLeave();

    // The waiting message, leaving none; the host's leaving is forgotten with it.
    FText TakePendingMessage();
    const FText& GetPendingMessage() const { return PendingMessage; }
    bool HasHostSaidLeaving() const { return bHostSaidLeaving; }

    // The message of a network failure of that kind and error text ("{0}" the error or this build's version).
    static FText MakeNetworkFailureMessage(ENetworkFailure::Type FailureType, const FString& ErrorString);
    static FText MakeTravelFailureMessage(const FString& ErrorString);

    // Following the host: its notice before every client travel (a joiner follows HostAddress), the local
    // game controller's arrival on a map, and the failure handlers' offer of their message (true when the follow
    // took it).
    void OnHostStartingNewGame(bool bFollow, const FString& HostAddress);
    void OnArrivedInHostGame();
    bool RetryFollow(const FText& Why);
    // The follow ticker's body, on every core tick while the loading screen is up; false stops it.
    bool TickFollow();
    bool IsFollowingHost() const { return bFollowingHost; }
    bool IsLoadingScreenUp() const { return FollowTicker.IsValid(); }
    const FText& GetLoadingSubtitle() const { return LoadingSubtitle; }
    int32 GetFollowRetries() const { return FollowRetries; }

    FBwOnFollowEnded OnFollowEnded;
    // The platform clock's seconds as the follow reads them; a test moves a fake clock here.
    TFunction<double()> Clock;

    // Tries in all, their spacing after a failure and the whole follow's time from the host's notice.
    static constexpr int32 FollowTries = 6;
    static constexpr double FollowRetryDelaySeconds = 1.0;
    static constexpr double FollowWindowSeconds = 60.0;

private:
    void EndFollow(const FText& Message);
    void ShowLoadingScreen();
    void HideLoadingScreen();
    double Now() const;

    // A notice about a world of another game instance is none of this one's business.
    bool IsAboutOtherGame(const UWorld* World) const;

    FText PendingMessage;
    FDelegateHandle NetworkFailureHandle;
    FDelegateHandle TravelFailureHandle;
    FDelegateHandle PreExitHandle;
    bool bHostSaidLeaving = false;

    TSharedPtr<FBwViewportWidget> LoadingWidget;
    FText LoadingTitle;
    FText LoadingSubtitle;
    FTSTicker::FDelegateHandle FollowTicker;
    double LoadingShownAt = 0.0;
    bool bFollowingHost = false;
    FString FollowAddress;
    int32 FollowRetries = 0;
    double NextTryAt = 0.0;
};
