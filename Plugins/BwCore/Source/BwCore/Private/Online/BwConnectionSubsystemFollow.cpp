/*
 * Keeps a player on a loading screen while the host starts another game, and travels back to the
 * host if the way in fails. OnHostStartingNewGame sets up the state and the ticker. RetryFollow
 * only schedules a new try through NextTryAt; TickFollow makes the journey later, once the world
 * is standalone and no other travel is pending. A follow ends in EndFollow, which clears the
 * state, takes the screen down and tells the listeners.
 */
#include "BwLog.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Online/BwConnectionSubsystem.h"
#include "Online/BwJoinMark.h"
#include "Online/BwOnlineHooks.h"
#include "UObject/WeakObjectPtr.h"

#define LOCTEXT_NAMESPACE "BwCore"

namespace BwConnectionSubsystemFollowPrivate
{
// The test switch fails one connection attempt of a follow, once per process.
bool bFollowFailRaised = false;

UGameViewportClient* ViewportOf(const UGameInstance* const GameInstance)
{
    const UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
    const UEngine* const Engine = World ? UEngine::GetEngineForWorld(World) : GEngine;
    return Engine ? Engine->GameViewport.Get() : nullptr;
}

// Unlike ViewportOf this has no fallback to GEngine: without a world there is no context, and
// callers must take null.
FWorldContext* ContextOf(UWorld* const World)
{
    UEngine* const Engine = World ? UEngine::GetEngineForWorld(World) : nullptr;
    return Engine ? Engine->GetWorldContextFromWorld(World) : nullptr;
}
} // namespace BwConnectionSubsystemFollowPrivate

// LoadingShownAt and NextTryAt are both measured with this, so they must not be compared with
// times from another clock when Clock is set.
double UBwConnectionSubsystem::Now() const
{
    return Clock ? Clock() : FPlatformTime::Seconds();
}

void UBwConnectionSubsystem::OnHostStartingNewGame(const bool bFollow, const FString& HostAddress)
{
    LoadingTitle = LOCTEXT("StartingNewGame", "Starting a new game");
    LoadingSubtitle = bFollow ? LOCTEXT("FollowingHost", "Following the host into it...") : FText::GetEmpty();
    // Without an address the screen still shows, but nothing is followed and TickFollow just waits
    // for the time limit.
    bFollowingHost = bFollow && !HostAddress.IsEmpty();
    FollowAddress = HostAddress;
    FollowRetries = 0;
    if (bFollow)
    {
        BwMarkJoinStart();
    }
    // Zero means that no try is due; RetryFollow sets a real time.
    NextTryAt = 0.0;
    UE_LOG(LogBwCore, Log, "The host is starting a new game%s.",
           bFollowingHost ? *FString::Printf(": following them (%s)", *HostAddress) : "");
    ShowLoadingScreen();
}

void UBwConnectionSubsystem::ShowLoadingScreen()
{
    // A repeated call restarts the time limit but keeps the ticker and the screen that are already
    // there.
    LoadingShownAt = Now();
    if (!FollowTicker.IsValid())
    {
        const TWeakObjectPtr<UBwConnectionSubsystem> WeakThis(this);
        FollowTicker = FTSTicker::GetCoreTicker().AddTicker(
            FTickerDelegate([WeakThis](float) { return WeakThis.IsValid() && WeakThis.Get()->TickFollow(); },
                            [WeakThis] { return WeakThis.IsValid(); }),
            0.0f);
    }
    UGameViewportClient* const Viewport = BwConnectionSubsystemFollowPrivate::ViewportOf(GetGameInstance());
    const FBwOnlineHooks& Hooks = BwOnlineHooks();
    if (!Viewport || LoadingWidget || !Hooks.ShowLoadingScreen)
    {
        return;
    }
    const TWeakObjectPtr<UBwConnectionSubsystem> WeakThis(this);
    // The getters read the fields on each call, so the subtitle RetryFollow changes needs no new
    // screen.
    LoadingWidget = Hooks.ShowLoadingScreen(
        *Viewport, [WeakThis] { return WeakThis.IsValid() ? WeakThis.Get()->LoadingTitle : FText::GetEmpty(); },
        [WeakThis] { return WeakThis.IsValid() ? WeakThis.Get()->LoadingSubtitle : FText::GetEmpty(); });
}

void UBwConnectionSubsystem::HideLoadingScreen()
{
    // Dropping the holder takes the screen off its viewport.
    LoadingWidget.reset();
    if (FollowTicker.IsValid())
    {
        FTSTicker::RemoveTicker(FollowTicker);
        FollowTicker.Reset();
    }
}

bool UBwConnectionSubsystem::TickFollow()
{
    using namespace BwConnectionSubsystemFollowPrivate;
    const double Time = Now();
    // The limit runs from when the screen was shown and covers all tries together, so a retry
    // doesn't extend it.
    if (Time - LoadingShownAt > FollowWindowSeconds)
    {
        UE_LOG(LogBwCore, Warning, "The new game didn't start within %.0f s: taking the loading screen down.",
               FollowWindowSeconds);
        // The ticker ends by this answer; HideLoadingScreen mustn't remove it from inside its own tick.
        FollowTicker.Reset();
        EndFollow(bFollowingHost ? LOCTEXT("FollowTimedOut",
                                           "Couldn't get into the host's new game. If they're still playing, join "
                                           "again.")
                                 : FText::GetEmpty());
        return false;
    }
    UGameInstance* const GameInstance = GetGameInstance();
    UGameViewportClient* const Viewport = ViewportOf(GameInstance);
    if (LoadingWidget && Viewport && BwOnlineHooks().ShowWidgetOn)
    {
        BwOnlineHooks().ShowWidgetOn(*LoadingWidget, *Viewport);
    }
    if (!bFollowingHost)
    {
        return true;
    }
    UWorld* const World = GameInstance ? GameInstance->GetWorld() : nullptr;
    FWorldContext* const Context = ContextOf(World);
    // Fires only while a connection is pending. The flag goes up before the broadcast, so handlers
    // running inside it can't raise the failure a second time.
    if (!bFollowFailRaised && Context && Context->PendingNetGame &&
        FParse::Param(*FCommandLine::Get(), "BwFollowFailOnce"))
    {
        bFollowFailRaised = true;
        UEngine::GetEngineForWorld(World)->BroadcastTravelFailure(World, ETravelFailure::PendingNetGameCreateFailure,
                                                                  "-BwFollowFailOnce");
    }
    if (NextTryAt <= 0.0 || Time < NextTryAt || !World || !World->IsNetMode(NM_Standalone))
    {
        return true;
    }
    APlayerController* const Controller = UGameplayStatics::GetPlayerController(World, 0);
    // Another journey is still under way. NextTryAt stays set, so the next tick looks again and
    // the try isn't lost.
    if (!Context || !Controller || Context->PendingNetGame || !Context->TravelURL.IsEmpty())
    {
        return true;
    }
    FollowRetries += 1;
    // Cleared before travelling, so one schedule gives one journey; a further one needs another
    // call of RetryFollow.
    NextTryAt = 0.0;
    UE_LOG(LogBwCore, Log, "Trying to get into the host's new game again (%d of %d): %s", FollowRetries + 1,
           FollowTries, *FollowAddress);
    Controller->ClientTravel(FollowAddress, TRAVEL_Absolute, false);
    return true;
}

// Returns whether the failure was dealt with here. That is false only when no follow is running;
// giving up also returns true, because EndFollow has then passed the reason on.
bool UBwConnectionSubsystem::RetryFollow(const FText& Why)
{
    if (!bFollowingHost)
    {
        return false;
    }
    // FollowRetries leaves out the first try. With FollowTries at 3, say, counts 0 and 1 schedule
    // another try and count 2 gives up, after three tries in all.
    if (FollowRetries < FollowTries - 1 && Now() - LoadingShownAt <= FollowWindowSeconds)
    {
        NextTryAt = Now() + FollowRetryDelaySeconds;
        // TickFollow raises the count only when it travels, hence the 2: after the first failure
        // the count is still 0 and the text says try 2.
        LoadingSubtitle = FText::Format(LOCTEXT("FollowingHostAgain", "Getting into the host's new game (try {0} of "
                                                                      "{1})..."),
                                        FText::AsNumber(FollowRetries + 2), FText::AsNumber(FollowTries));
        UE_LOG(LogBwCore, Log, "The way into the host's new game failed (%s): trying again in %.0f s.", *Why.ToString(),
               FollowRetryDelaySeconds);
        return true;
    }
    UE_LOG(LogBwCore, Warning, "Couldn't follow the host into the new game after %d tries.", FollowRetries + 1);
    EndFollow(Why);
    return true;
}

void UBwConnectionSubsystem::OnArrivedInHostGame()
{
    if (!bFollowingHost)
    {
        HideLoadingScreen();
        return;
    }
    UE_LOG(LogBwCore, Log, "Followed the host into the new game%s.",
           FollowRetries >= 1 ? *FString::Printf(" (after %d more tries)", FollowRetries) : "");
    EndFollow(FText::GetEmpty());
}

// Ends a follow or a bare loading screen. An empty message leaves an earlier PendingMessage in
// place.
void UBwConnectionSubsystem::EndFollow(const FText& Message)
{
    // Remembered because the state is cleared before the broadcast: listeners then see a finished
    // follow and may start a new one without it being wiped afterwards.
    const bool bWasFollowing = bFollowingHost;
    bFollowingHost = false;
    FollowAddress.Empty();
    FollowRetries = 0;
    NextTryAt = 0.0;
    HideLoadingScreen();
    if (!Message.IsEmpty())
    {
        PendingMessage = Message;
    }
    if (bWasFollowing)
    {
        OnFollowEnded.Broadcast(Message);
    }
}

#undef LOCTEXT_NAMESPACE
