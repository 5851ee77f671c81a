#include "Match/BwGameMode.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/BwCameraPawn.h"

#include <algorithm>

namespace BwGameModeCore
{
// The batch flag: read by the presentation on every machine of the process, set by the host's set-up.
bool bBatchRun = false;
} // namespace BwGameModeCore

bool BwIsBatchRun()
{
    return BwGameModeCore::bBatchRun;
}

void BwSetBatchRun(const bool bBatch)
{
    BwGameModeCore::bBatchRun = bBatch;
}

void BwInstallBatchRunSoundSource()
{
    FBwSoundSources::Get().IsBatchRun = &BwIsBatchRun;
}

FBwMatchStartedEvent& BwMatchStartedEvent()
{
    static FBwMatchStartedEvent Event;
    return Event;
}

FBwPlayerJoinedEvent& BwPlayerJoinedEvent()
{
    static FBwPlayerJoinedEvent Event;
    return Event;
}

ABwGameMode::ABwGameMode()
{
    GameStateClass = ABwGameState::StaticClass();
    PlayerControllerClass = ABwPlayerController::StaticClass();
    PlayerStateClass = ABwPlayerState::StaticClass();
    DefaultPawnClass = ABwCameraPawn::StaticClass();
    HUDClass = ABwHUD::StaticClass();
    PrimaryActorTick.bCanEverTick = true;
}

ABwGameMode::~ABwGameMode() = default;

void ABwGameMode::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    BwSetBatchRun(false);
    Super::EndPlay(EndPlayReason);
}

ABwGameState* ABwGameMode::GetBwGameState() const
{
    return Cast<ABwGameState>(GameState.Get());
}

bool ABwGameMode::IsMatchOver() const
{
    const ABwGameState* const State = GetBwGameState();
    return State && (State->Phase == EBwMatchPhase::Won || State->Phase == EBwMatchPhase::Lost);
}

void ABwGameMode::SendGameEvent(const FName Event, const TOptional<FVector>& Location) const
{
    if (ABwGameState* const State = GetBwGameState())
    {
        State->MulticastGameEvent(Event, Location.value_or(FVector::ZeroVector), !Location.has_value());
    }
}

bool ABwGameMode::IsHostController(const AController* Controller)
{
    return Controller && Controller->IsLocalController();
}

bool ABwGameMode::MakeWatcher(ABwPlayerState* PlayerState) const
{
    if (!bWatch || !PlayerState || PlayerState->IsABot())
    {
        return false;
    }
    PlayerState->SetIsSpectator(true);
    return true;
}

int32 ABwGameMode::NextLane()
{
    if (LaneBag.empty())
    {
        const int32 NumLanes = static_cast<int32>(EnemyLanes.size());
        for (int32 Lane = 0; Lane < NumLanes; ++Lane)
        {
            LaneBag.push_back(Lane);
        }
        for (int32 Index = NumLanes - 1; Index >= 1; --Index)
        {
            std::swap(LaneBag[Index], LaneBag[LaneStream.RandRange(0, Index)]);
        }
    }
    if (LaneBag.empty())
    {
        return 0;
    }
    const int32 Lane = LaneBag.back();
    LaneBag.pop_back();
    return Lane;
}

int32 ABwGameMode::PickLane()
{
    if (EnemyLanes.size() < 2)
    {
        return 0;
    }
    return WaveLane != -1 ? WaveLane : NextLane();
}
