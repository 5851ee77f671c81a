/*
 * Makes the match's services and hands them out, either as their own classes or through the
 * narrower action interfaces, and holds the small helpers that the player actions share. The
 * constructor gives each service a reference back to the game mode, which owns them all for its
 * whole life. Lookups that are asked for often, the game state's cast and the simulation, are kept
 * between calls.
 */
#include "Match/BwGameMode.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "Match/AutoPlay/BwAutoPlayer.h"
#include "Match/Leavers/BwLeavers.h"
#include "Match/Merges/BwMerges.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Saves/BwMatchSaves.h"
#include "Match/Savings/BwSavings.h"
#include "Match/Votes/BwVotes.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "UObject/Class.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwSimSubsystem.h"

#include <algorithm>

// The static inside the function is made on the first call, so a listener can bind before any game
// mode exists, and it stays bound across matches.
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
    // The match's HUD stands above the game mode, which names it as a map's settings would.
    HUDClass = UClass::FindClass("/Script/BwCore.BwHUD");
    PrimaryActorTick.bCanEverTick = true;
    // Each service receives a game mode that is still being built: the services made further down
    // are null at that moment, so a service's constructor can't count on them.
    Purses = MakeUnique<FBwPurses>(*this);
    Merges = MakeUnique<FBwMerges>(*this);
    Leavers = MakeUnique<FBwLeavers>(*this);
    Votes = MakeUnique<FBwVotes>(*this);
    Savings = MakeUnique<FBwSavings>(*this);
    AutoPlayer = MakeUnique<FBwAutoPlayer>(*this);
    Waves = MakeUnique<FBwMatchWaves>(*this);
    Saves = MakeUnique<FBwMatchSaves>(*this);
}

// Defined here because destroying the unique pointers needs the complete service classes, which
// the header only declares.
ABwGameMode::~ABwGameMode() = default;

void ABwGameMode::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    BwSetBatchRun(false);
    Super::EndPlay(EndPlayReason);
}

// The accessors that return interfaces live here too: turning a service into its interface needs
// the complete class.
IBwMergeActions& ABwGameMode::GetMergeActions()
{
    return *Merges;
}

const IBwMergeActions& ABwGameMode::GetMergeActions() const
{
    return *Merges;
}

IBwPurseActions& ABwGameMode::GetPurseActions()
{
    return *Purses;
}

const IBwPurseActions& ABwGameMode::GetPurseActions() const
{
    return *Purses;
}

IBwSavingActions& ABwGameMode::GetSavingActions()
{
    return *Savings;
}

IBwVoteActions& ABwGameMode::GetVoteActions()
{
    return *Votes;
}

IBwWaveActions& ABwGameMode::GetWaveActions()
{
    return *Waves;
}

IBwLeaverActions& ABwGameMode::GetLeaverActions()
{
    return *Leavers;
}

ABwGameState* ABwGameMode::CastGameState() const
{
    // Reached from GetBwGameState when nothing is kept or the game state is another object. A
    // failed cast is kept as well, as a null State beside its Base, so it isn't tried again on
    // every call.
    KeptGameState.Keep({GameState.GetObject(), Cast<ABwGameState>(GameState.Get())});
    return KeptGameState.GetKept().State;
}

UBwSimSubsystem* ABwGameMode::GetSimulation() const
{
    // The weak pointer turns null once the simulation is gone, and then the lookup runs again; a
    // lookup that found nothing is likewise repeated on the next call.
    if (UBwSimSubsystem* const Kept = KeptSimulation.Get())
    {
        return Kept;
    }
    UBwSimSubsystem* const Found = UBwSimSubsystem::Get(this);
    KeptSimulation = Found;
    return Found;
}

bool ABwGameMode::IsMatchOver() const
{
    const ABwGameState* const State = GetBwGameState();
    // Without a game state the match counts as not over, so callers that need the state must check
    // for it themselves.
    return State && IsMatchOver(*State);
}

bool ABwGameMode::IsMatchOver(const ABwGameState& State)
{
    return State.Phase == EBwMatchPhase::Won || State.Phase == EBwMatchPhase::Lost;
}

void ABwGameMode::SendGameEvent(const FName Event, const TOptional<FVector>& Location) const
{
    if (ABwGameState* const State = GetBwGameState())
    {
        // The last argument is true when no location was given, which tells a missing place from a
        // real one at the origin.
        State->MulticastGameEvent(Event, Location.value_or(FVector::ZeroVector), !Location.has_value());
    }
}

FString ABwGameMode::GetActorName(const AController* Controller)
{
    const ABwPlayerState* const Player = BwGetPlayerState(Controller);
    return Player ? Player->GetPlayerName() : FString("AutoPlay");
}

bool ABwGameMode::IsHostController(const AController* Controller)
{
    return Controller && Controller->IsLocalController();
}

bool ABwGameMode::MakeWatcher(ABwPlayerState* PlayerState) const
{
    // False means nothing was changed: the game isn't a watched one, there is no player state, or
    // it belongs to a bot, which goes on playing.
    if (!bWatch || !PlayerState || PlayerState->IsABot())
    {
        return false;
    }
    PlayerState->SetIsSpectator(true);
    return true;
}
