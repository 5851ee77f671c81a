/*
 * Shows a status while the game follows its host into a new match, and replaces it with the
 * connection's waiting message when the follow ends. The delegate handle doubles as the "already
 * watching" flag.
 */
#include "BwLog.h"
#include "Menu/BwMenuPlayerController.h"
#include "Online/BwConnectionSubsystem.h"

#define LOCTEXT_NAMESPACE "BwMainMenu"

void ABwMenuPlayerController::WatchFollow()
{
    UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(this);
    // Binding twice would overwrite the first handle, and that binding could then no longer be
    // removed.
    if (!Connection || !Connection->IsFollowingHost() || FollowEndedHandle.IsValid())
    {
        return;
    }
    ShowStatus(LOCTEXT("FollowingHost", "Getting into the host's new game..."), false);
    FollowEndedHandle = Connection->OnFollowEnded.AddUObject(this, &ABwMenuPlayerController::HandleFollowEnded);
}

void ABwMenuPlayerController::StopWatchingFollow()
{
    if (UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(this))
    {
        Connection->OnFollowEnded.Remove(FollowEndedHandle);
    }
    // Reset even without the subsystem, so that WatchFollow can bind again.
    FollowEndedHandle.Reset();
}

void ABwMenuPlayerController::HandleFollowEnded(const FText& /*Message*/)
{
    StopWatchingFollow();
    // The follow left its message waiting; the menu shows it as it shows any other.
    ShowPendingConnectionMessage();
}

#undef LOCTEXT_NAMESPACE
