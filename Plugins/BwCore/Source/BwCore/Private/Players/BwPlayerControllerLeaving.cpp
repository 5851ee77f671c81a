// Leaving a match: a joiner told by its host, and a host that tells its joiners before it goes.
#include "BwLog.h"
#include "Config/GameMapsSettings.h"
#include "Containers/Ticker.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/App.h"
#include "Players/BwHostLink.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerNotice.h"
#include "UObject/WeakObjectPtr.h"

#include <algorithm>

namespace BwControllerLeavingLocal
{
// Measured from the newest notice's time, which moves with each merged loss, so a steady run of
// losses stays one notice however long it lasts.
constexpr double MergeNoticesSeconds = 2.0;
constexpr double KeepNoticesSeconds = 8.0;

bool IsJoinedRemotely(const ABwPlayerController& Controller)
{
    const UNetConnection* const Connection = Controller.GetNetConnection();
    return !Controller.IsLocalController() && Connection && Connection->GetConnectionState() == USOCK_Open;
}
} // namespace BwControllerLeavingLocal

// Keeps the notices oldest first, provided losses come in time order. Losses at 10.0, 11.5 and
// 13.0 end as one notice with Count 3 and Time 13.0; another at 15.0 is exactly 2.0 later, so it
// starts its own.
void BwNoteTowerLost(TArray<FBwTowerLostNotice>& Notices, const FBwTowerLostNotice& Lost)
{
    using namespace BwControllerLeavingLocal;
    if (!Notices.empty() && Lost.Time - Notices.back().Time < MergeNoticesSeconds)
    {
        FBwTowerLostNotice& Last = Notices.back();
        Last.TowerName = Lost.TowerName;
        Last.Line = Lost.Line;
        Last.Where = Lost.Where;
        Last.Time = Lost.Time;
        ++Last.Count;
    }
    else
    {
        FBwTowerLostNotice Added = Lost;
        // The count starts at one here, whatever the caller left in it.
        Added.Count = 1;
        Notices.push_back(Added);
    }
    // Old notices go only when a new loss comes in, measured against that loss: one at 20.0 drops
    // a notice from 12.0 and keeps one from 12.5. The notice just written has age zero and stays.
    Notices.erase(std::remove_if(Notices.begin(), Notices.end(),
                                 [&Lost](const FBwTowerLostNotice& Notice)
                                 { return Lost.Time - Notice.Time >= KeepNoticesSeconds; }),
                  Notices.end());
}

// Returns how many joiners were told, so that the caller knows whether there is anyone to wait
// for.
int32 BwTellPlayersHostLeaving(UWorld* const World)
{
    int32 Told = 0;
    for (TActorIterator<ABwPlayerController> It(World); It; ++It)
    {
        if (!BwControllerLeavingLocal::IsJoinedRemotely(**It))
        {
            continue;
        }
        It->ClientHostLeaving();
        // Sends the queued call out now, as the world may be torn down soon after.
        It->GetNetConnection()->FlushNet();
        ++Told;
    }
    if (Told > 0)
    {
        UE_LOG(LogBwCore, Log, "The host is leaving: told %d player(s).", Told);
    }
    return Told;
}

void ABwPlayerController::ClientHostLeaving_Implementation()
{
    const UWorld* const World = GetWorld();
    if (IsLocalController() && World && World->IsNetMode(NM_Client))
    {
        // Until the menu shows it, the player's reason for the end is in the log.
        UE_LOG(LogBwCore, Log, "The host is leaving: %s", *BwHostLeftGameText().ToString());
        // The hook runs before AnnounceHostLeaving, while the match is still up.
        if (BwOnHostLeavingHook())
        {
            BwOnHostLeavingHook()(*this);
        }
        AnnounceHostLeaving();
    }
}

void ABwPlayerController::AnnounceHostLeaving()
{
    // Both the player's own choice and the host's message can lead here; the flag lets the first
    // through, so the match is recorded and left once.
    if (bLeaving)
    {
        return;
    }
    bLeaving = true;
    RecordLeftMatch();
    UWorld* const World = GetWorld();
    if (World && World->IsNetMode(NM_Client))
    {
        if (BwIsHostQuiet(BwSecondsSinceHostHeard(World)) && BwOnQuietHostLeaveHook())
        {
            BwOnQuietHostLeaveHook()(*this);
        }
        LeaveToMenu();
        return;
    }
    // A host that told someone stays up for BwHostGoodbyeSeconds so the message can arrive. With
    // nobody told it falls through and leaves at once.
    if (World && !World->IsNetMode(NM_Client) && BwTellPlayersHostLeaving(World) > 0)
    {
        // The controller may be destroyed before the ticker fires, so the callback holds it
        // weakly.
        const TWeakObjectPtr<ABwPlayerController> Weak(this);
        FTSTicker::GetCoreTicker().AddTicker("BwHostLeaving", BwHostGoodbyeSeconds,
                                             [Weak](float)
                                             {
                                                 if (ABwPlayerController* const Controller = Weak.Get())
                                                 {
                                                     Controller->LeaveToMenu();
                                                 }
                                                 // Returning false takes the ticker off after its one
                                                 // run.
                                                 return false;
                                             });
        return;
    }
    LeaveToMenu();
}

void ABwPlayerController::LeaveToMenu()
{
    const FString Map = FGameMapsSettings::GetGameDefaultMap();
    if (Map.IsEmpty())
    {
        // Nowhere to go back to: the game ends as the player left it.
        UE_LOG(LogBwCore, Log, "Leaving the game: no GameDefaultMap is set to go back to, so the game closes.");
        RequestEngineExit("LeaveToMenu", 0);
        return;
    }
    UE_LOG(LogBwCore, Log, "Leaving the game for %s.", *Map);
    // The last argument makes the travel absolute, so no options of the current match's URL carry
    // over to the menu.
    UGameplayStatics::OpenLevel(this, FName(*Map), true);
}
