/*
 * Closes a match as won or lost, and lets the host play on afterwards, in endless waves after a
 * victory or in sandbox after a defeat. Ending settles the score first, then the phase, and after
 * that the things that depend on them: the duel code, the votes, the event, the save and the logs.
 * Command line switches and the quit and restart flags can then start a timed follow-up. Both ways
 * of playing on check the phase that the ending has set, so they are refused while the match still
 * runs.
 */
#include "AI/BwAIPlayer.h"
#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwCheckCarryOns.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Saves/BwMatchSaves.h"
#include "Match/Votes/BwVotes.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDuels.h"
#include "Rules/BwGameRules.h"
#include "UObject/WeakObjectPtr.h"

namespace BwGameModeEnd
{
bool HasSwitch(const char* Name)
{
    return FParse::Param(*FCommandLine::Get(), Name);
}

// Carrying on is the host's, once a quick game is won; empty when it may.
FString WhyNotCarryOn(const ABwGameMode& GameMode, const AController* Controller)
{
    if (!ABwGameMode::IsHostController(Controller))
    {
        return "Only the host can carry on after the victory.";
    }
    const ABwGameState* const State = GameMode.GetBwGameState();
    // A game already endless and a puzzle are both turned down, so endless mode can be entered
    // this way only once per game.
    if (!GameMode.LoadedRules || !State || State->Phase != EBwMatchPhase::Won || State->bEndless || State->GetPuzzle())
    {
        return "Carrying on is offered once a quick game is won.";
    }
    return FString();
}
} // namespace BwGameModeEnd

void ABwGameMode::EndMatch(const bool bWon)
{
    using namespace BwGameModeEnd;
    ABwGameState* const State = GetBwGameState();
    const int32 WaveNumber = WaveIndex + 1;
    if (bWon)
    {
        // Added before anything reads the final score, so the duel code and the log include it.
        // With 50 points a life, 7 lives left add 350. The cast makes the multiplication 64-bit.
        State->AddScore(static_cast<int64>(LoadedRules->ScorePerLifeLeft) * State->Lives);
    }
    State->SetPhaseAndWave(bWon ? EBwMatchPhase::Won : EBwMatchPhase::Lost, WaveNumber);
    // A think after the end does nothing, so the AI seats fold the game into their crew memory here.
    BwLearnFromGame(AIPlayerSeats);
    for (const TObjectPtr<APlayerState>& Player : State->PlayerArray)
    {
        if (ABwPlayerState* const Own = Cast<ABwPlayerState>(Player.Get()))
        {
            // An empty queue drops whatever the player was still saving for.
            Own->SetSavingQueue({});
        }
    }
    const bool bPuzzle = State->GetPuzzle() != nullptr;
    // Only a game with a run code gets a duel code, and a puzzle never does. The ghost takes the
    // name of the first player in the list, or none if there isn't one.
    if (!State->RunCode.IsEmpty() && !bPuzzle)
    {
        FBwDuelGhost Ghost;
        Ghost.Name = State->PlayerArray.empty() || !State->PlayerArray.front()
                         ? FString()
                         : State->PlayerArray.front()->GetPlayerName();
        Ghost.WaveScores = State->WaveScores;
        Ghost.Score = State->Score;
        Ghost.Wave = WaveNumber;
        Ghost.bFell = !bWon;
        State->DuelCode = BwMakeDuelCode(State->RunCode, Ghost);
    }
    State->bBossWave = false;
    // The phase is read back from the state rather than taken from bWon. Only a won quick game
    // closes its running vote here, whatever its kind.
    if (State->Phase == EBwMatchPhase::Won && !bEndless && !bPuzzle && State->Vote.Kind != EBwVoteKind::None)
    {
        GetVotes().EndVote(false, "The game is won.");
    }
    UpdateStartHolds();
    SendGameEvent(bWon ? FName("Game.Victory") : FName("Game.Defeat"));
    FBwMoment Moment(EBwMoment::GameOver, WaveNumber);
    // For this moment the boss flag carries whether the match was won.
    Moment.bBoss = bWon;
    State->MulticastMoment(Moment);
    GetSaves().FinishMatchSave();
    UE_LOG(LogBwCore, Log, "Match %s on wave %d with %d lives and %s left. Score %lld.", bWon ? "won" : "lost",
           WaveNumber, State->Lives, *GetPurses().DescribeGold(), static_cast<long long>(State->Score));
    if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(this))
    {
        BalanceLog->WriteEndEvent(bWon, WaveNumber);
    }
    for (const TObjectPtr<APlayerState>& Player : State->PlayerArray)
    {
        if (const ABwPlayerState* const Own = Cast<ABwPlayerState>(Player.Get()))
        {
            UE_LOG(LogBwCore, Log, "  %s: %.0f damage, %lld towers built.", *Own->GetPlayerName(), Own->DamageDealt,
                   static_cast<long long>(Own->TowersBuilt));
        }
    }

    // The timers fire seconds later, when this game mode may be gone, so they hold a weak pointer
    // instead of keeping it alive.
    const TWeakObjectPtr<ABwGameMode> Self(this);
    // At most one follow-up is started. The two carry-on switches come before quitting, and
    // quitting comes before restarting.
    if (bWon && State->Phase == EBwMatchPhase::Won && !bEndless && !bPuzzle && HasSwitch("BwContinueOnVictory"))
    {
        SetRealTimer(2.0f, [Self] { BwContinueTestCarryOn(Self); });
    }
    else if (!bWon && HasSwitch("BwSandboxOnDefeat"))
    {
        SetRealTimer(2.0f, [Self] { BwSandboxTestCarryOn(Self); });
    }
    else if (bQuitOnEnd)
    {
        SetRealTimer(3.0f, [] { RequestEngineExit("BwQuitOnEnd"); });
    }
    else if (bRestartOnEnd)
    {
        const bool bSameWaves = HasSwitch("BwRestartSameWaves");
        SetRealTimer(3.0f,
                     [Self, bSameWaves]
                     {
                         if (ABwGameMode* const GameMode = Self.Get())
                         {
                             GameMode->RestartMatch(nullptr, bSameWaves);
                         }
                     });
    }
}

FString ABwGameMode::TryContinueAfterVictory(AController* Controller)
{
    if (const FString Refusal = BwGameModeEnd::WhyNotCarryOn(*this, Controller); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    ABwGameState* const State = GetBwGameState();
    // GetWaveContext copies this flag, so it is set before the forecast is updated. The state
    // keeps its own, which is why both are changed.
    bEndless = true;
    State->SetEndless();
    UpdateForecast();
    // WaveIndex counts from 0: at 29 the wave just won was number 30, and the next is 31.
    const int32 Next = WaveIndex + 2;
    const float Gap = LoadedRules->TimeBetweenWaves * Difficulty.WaveGap;
    if (State->bAutoStartWaves)
    {
        GetWaves().ScheduleNextWave(Next, LoadedRules->AutoStartSeconds);
        // Auto-start replaces the full gap, so the gap is paid out as skipped time. Setting
        // bAutoStarted then keeps TrySetAutoStart from paying for the same countdown again.
        GetPurses().PaySkipGold(Gap, "Auto-start called the next wave early");
        bAutoStarted = true;
    }
    else
    {
        GetWaves().ScheduleNextWave(Next, Gap);
    }
    UE_LOG(LogBwCore, Log, "The host carries on in endless waves after wave %d (score %lld, %d lives).", WaveIndex + 1,
           static_cast<long long>(State->Score), State->Lives);
    return FString();
}

FString ABwGameMode::TryKeepPlayingInSandbox(AController* Controller)
{
    if (!IsHostController(Controller))
    {
        return "Only the host can carry on in sandbox.";
    }
    if (bWatch)
    {
        return "A watched game doesn't carry on in sandbox.";
    }
    const ABwGameState* const State = GetBwGameState();
    // The phase test also stops a second request, as the switch moves the match out of Lost.
    if (!State || !LoadedRules || State->Phase != EBwMatchPhase::Lost)
    {
        return "Sandbox is offered once the game is lost.";
    }
    SwitchToSandbox();
    return FString();
}

// Puts the match back into the wave it was in: WaveIndex and the score stay as they are, and the
// purses are filled. It checks neither host nor phase; TryKeepPlayingInSandbox does that before
// calling.
void ABwGameMode::SwitchToSandbox()
{
    ABwGameState* const State = GetBwGameState();
    if (!State || !LoadedRules)
    {
        return;
    }
    bSandbox = true;
    State->bSandbox = true;
    GetPurses().FillForSandbox();
    const int32 WaveNumber = WaveIndex + 1;
    State->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, WaveNumber);
    // EndMatch cleared this flag, so it is worked out again from the wave being resumed.
    State->bBossWave = CurrentWave.HasBoss();
    UE_LOG(LogBwCore, Log, "The host carries on in sandbox from wave %d (score kept at %lld).", WaveNumber,
           static_cast<long long>(State->Score));
}
