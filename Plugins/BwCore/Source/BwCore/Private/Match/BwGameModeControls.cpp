/*
 * Handles the requests that steer a running match: auto-start, game speed, pause and restart. The
 * host's requests take effect at once. Anyone else's request for speed or pause becomes a vote,
 * while auto-start and restart are refused to them. An empty answer means there is nothing to tell
 * the requester, which covers requests that change nothing as well as successful ones.
 */
#include "BwLog.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Saves/BwMatchSaves.h"
#include "Match/Votes/BwVotes.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimulationClock.h"

FString ABwGameMode::TrySetAutoStart(AController* Requester, const bool bOn)
{
    if (!IsHostController(Requester))
    {
        return "Only the host can auto-start waves.";
    }
    ABwGameState* const State = GetBwGameState();
    // Asking for the setting already in force ends here, so it can't reschedule a wave or pay gold
    // again.
    if (!State || !LoadedRules || State->bAutoStartWaves == bOn)
    {
        return FString();
    }
    State->bAutoStartWaves = bOn;
    const double Now = UBwSimulationClock::GetSimTime(GetWorld());
    const double Soon = Now + LoadedRules->AutoStartSeconds;
    // The countdown is only ever shortened. With AutoStartSeconds at 5, a wave 20 seconds away is
    // brought forward to 5, and one 3 seconds away is left alone.
    if (bOn && State->Phase == EBwMatchPhase::Building && NextWaveTime > Soon)
    {
        // A countdown that auto-start began already paid its skip gold.
        const double Skipped = bAutoStarted ? 0.0 : NextWaveTime - Now;
        // Skipped was worked out from the old NextWaveTime, so it has to be taken before the wave
        // is rescheduled.
        GetWaves().ScheduleNextWave(State->WaveNumber, LoadedRules->AutoStartSeconds);
        GetPurses().PaySkipGold(Skipped, "Auto-start called the next wave early");
        // Remembered so that switching auto-start off and on during the same countdown doesn't pay
        // the skip gold twice.
        bAutoStarted = true;
    }
    UE_LOG(LogBwCore, Log, "%s turned auto-start %s.", *GetActorName(Requester), bOn ? "on" : "off");
    return FString();
}

FString ABwGameMode::TrySetGameSpeed(AController* Requester, const float Speed)
{
    if (!IsHostController(Requester))
    {
        return GetVotes().AskVote(Cast<APlayerController>(Requester), EBwVoteKind::Speed, Speed);
    }
    GameSpeed = ClampGameSpeed(Speed);
    ApplyGameSpeed();
    UE_LOG(LogBwCore, Log, "%s set the game speed to %gx.", *GetActorName(Requester), GameSpeed);
    const ABwGameState* const State = GetBwGameState();
    // The host has just decided what the vote was about, so it is closed as not passed. Votes on
    // other matters run on.
    if (State && State->Vote.Kind == EBwVoteKind::Speed)
    {
        GetVotes().EndVote(false, "The host set the speed.");
    }
    return FString();
}

FString ABwGameMode::TryTogglePause(AController* Requester)
{
    ABwGameState* const State = GetBwGameState();
    // Every way of pausing goes through the game state.
    if (!State)
    {
        return FString();
    }
    if (IsMatchOver())
    {
        return "The game is over.";
    }
    if (!IsHostController(Requester))
    {
        // The vote asks for the opposite of the present state, just as the host's own toggle does.
        return GetVotes().AskVote(Cast<APlayerController>(Requester),
                                  State->bGamePaused ? EBwVoteKind::Resume : EBwVoteKind::Pause, 0.0f);
    }
    const bool bPaused = !State->bGamePaused;
    State->SetGamePaused(bPaused);
    UE_LOG(LogBwCore, Log, "%s %s the game.", *GetActorName(Requester), bPaused ? "paused" : "unpaused");
    // Either kind is ended, whichever way the host toggled, since both were about the state that
    // just changed.
    const EBwVoteKind Running = State->Vote.Kind;
    if (Running == EBwVoteKind::Pause || Running == EBwVoteKind::Resume)
    {
        GetVotes().EndVote(false, bPaused ? "The host paused the game." : "The host resumed the game.");
    }
    return FString();
}

FString ABwGameMode::TryRestartFromFirstWave(AController* Requester)
{
    if (!IsHostController(Requester))
    {
        return "Only the host can restart the game.";
    }
    if (bRestarting)
    {
        return FString();
    }
    // Set before the save is finished and the travel begins, so a second request in the meantime
    // does nothing.
    bRestarting = true;
    GetSaves().FinishMatchSave();
    const FString Address = MakeRestartURL(true);
    UE_LOG(LogBwCore, Log, "%s restarted the game from wave 1: %s", *GetActorName(Requester), *Address);
    return TravelToNewGame(Address);
}

float ABwGameMode::ClampGameSpeed(const float Speed) const
{
    // Without rules there are no bounds to hold the speed to, so normal speed is used.
    if (!LoadedRules)
    {
        return 1.0f;
    }
    // A speed that isn't a number fails every comparison and so ends at the lowest speed.
    const float AtMost = Speed <= LoadedRules->MaxGameSpeed ? Speed : LoadedRules->MaxGameSpeed;
    return AtMost >= LoadedRules->MinGameSpeed ? AtMost : LoadedRules->MinGameSpeed;
}
