/*
 * Decides whether a match waits at its start and keeps the game's hold flags up to date while it
 * runs. SetUpStartGate sets bStartGate once the run's switches are known, and ReleaseStartGate
 * clears it when everyone is ready or the host starts early. UpdateStartHolds gathers the reasons
 * to wait, from open prompts and votes to pending merges, packs them into flags and writes them to
 * the game state only when they change. The two Try methods serve player requests and end by
 * updating the holds, so an accepted request takes effect at once.
 */
#include "BwLog.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Match/BwStartGate.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"

namespace BwGameModeStartGatePrivate
{
// Switches of runs that nobody waits at the start of.
constexpr const char* UnattendedSwitches[] = {"BwNoStartGate",  "BwAutoPlay", "BwAutoPlayAll",     "BwAutoMerge",
                                              "BwMergePreview", "BwAgent",    "BwQuitAfterReports"};

// One unattended switch, or the engine's own unattended mode, is enough to skip the gate.
// BwStartGate overrules them all: a run with both BwAutoPlay and BwStartGate counts as attended.
bool IsUnattendedRun()
{
    const FString CommandLine = FCommandLine::Get();
    bool bUnattended = FApp::IsUnattended();
    for (const char* const Switch : UnattendedSwitches)
    {
        bUnattended = bUnattended || FParse::Param(*CommandLine, Switch);
    }
    return bUnattended && !FParse::Param(*CommandLine, "BwStartGate");
}

// Which kinds of approver a pending merge still waits for.
void NoteMergeApprovers(const ABwGameState& State, FBwHoldReasons& Reasons)
{
    // Flags are only ever raised here, so one merge can report both a bot and a person, and a
    // later merge cannot undo what an earlier one found.
    for (const FBwPendingMergeView& Merge : State.PendingMerges)
    {
        for (const FBwMergeApprover& Approver : Merge.Approvers)
        {
            const ABwPlayerState* const Player = Approver.Player.Get();
            // Players who have left or are being removed are passed over, so a merge does not hold
            // the game for someone who can no longer answer.
            if (!IsValid(Player) || Player->IsActorBeingDestroyed() || Approver.Answer != EBwApproval::Waiting)
            {
                continue;
            }
            (Player->IsABot() ? Reasons.bMergeAwaitsAI : Reasons.bMergeAwaitsPerson) = true;
        }
    }
}
} // namespace BwGameModeStartGatePrivate

// Only collects the grounds for skipping the gate; BwShouldUseStartGate makes the decision. bWatch
// and ContinueFrom must be settled before this is called.
void ABwGameMode::SetUpStartGate()
{
    FBwStartGateSkips Skips;
    Skips.bWatching = bWatch;
    Skips.bContinued = ContinueFrom != nullptr;
    Skips.bUnattended = BwGameModeStartGatePrivate::IsUnattendedRun();
    bStartGate = BwShouldUseStartGate(Skips);
    if (bStartGate)
    {
        UE_LOG(LogBwCore, Log, "The game waits at its start until its players are ready.");
    }
}

// Both counts are set to 0 first, so callers get defined numbers even without a game state.
void ABwGameMode::CountReady(int32& OutPlayers, int32& OutReady) const
{
    OutPlayers = 0;
    OutReady = 0;
    if (const ABwGameState* const State = GetBwGameState())
    {
        State->CountReady(OutPlayers, OutReady);
    }
}

// Does nothing once the gate is open, so the start is logged once. It leaves the hold flags alone:
// they follow at the next UpdateStartHolds.
void ABwGameMode::ReleaseStartGate(const FString& Reason)
{
    if (!bStartGate)
    {
        return;
    }
    bStartGate = false;
    UE_LOG(LogBwCore, Log, "The game starts (%s).", *Reason);
}

void ABwGameMode::UpdateStartHolds()
{
    UpdateStartHolds(ReadOpenPrompts());
}

// Merges the prompts of all player controllers into one answer: a single player with an open menu
// is enough to set bMenuOpen.
FBwOpenPrompts ABwGameMode::ReadOpenPrompts() const
{
    FBwOpenPrompts Prompts;
    const UWorld* const World = GetWorld();
    // Real time runs on while the game is paused. With game time, a question that pauses the game
    // could keep its own time limit from running out.
    const double Now = World ? World->GetRealTimeSeconds() : 0.0;
    for (TActorIterator<ABwPlayerController> It(World); It; ++It)
    {
        // Bit 0: a question is open, holding until its time is up; bit 1: a menu is open.
        Prompts.bQuestionOpen = Prompts.bQuestionOpen || ((It->OpenPrompts & 1u) != 0 && Now < It->PromptHoldUntil);
        // A menu has no time limit, unlike a question. With OpenPrompts at 3 both count at first,
        // and once PromptHoldUntil has passed only the menu is left.
        Prompts.bMenuOpen = Prompts.bMenuOpen || (It->OpenPrompts & 2u) != 0;
    }
    return Prompts;
}

// Takes the prompts as an argument, so a caller that already has them need not walk the
// controllers again.
void ABwGameMode::UpdateStartHolds(const FBwOpenPrompts& Prompts)
{
    ABwGameState* const State = GetBwGameState();
    if (!State)
    {
        return;
    }
    FBwHoldReasons Reasons;
    Reasons.bMatchOver = IsMatchOver(*State);
    // Holds on the win of a plain match only; endless matches and puzzles are left out.
    Reasons.bWonQuickGame = State->Phase == EBwMatchPhase::Won && !State->bEndless && !State->GetPuzzle();
    Reasons.bWatching = bWatch;
    Reasons.bVote = State->Vote.Kind != EBwVoteKind::None;
    Reasons.bPactOffer = !State->PactOffer.empty();
    BwGameModeStartGatePrivate::NoteMergeApprovers(*State, Reasons);
    Reasons.bQuestionOpen = Prompts.bQuestionOpen;
    // Runs several times a frame: the players are counted only when the gate or an open menu asks.
    int32 Voters = 0;
    int32 Ready = 0;
    if (bStartGate || Prompts.bMenuOpen)
    {
        CountReady(Voters, Ready);
    }
    // Must come before bStartGate is copied into the reasons below, so that the update which finds
    // everyone ready also drops the gate's hold.
    if (bStartGate && BwAllPlayersReady(Voters, Ready))
    {
        ReleaseStartGate("everyone is ready");
    }
    Reasons.bStartGate = bStartGate;
    // Voters is a real count here, since an open menu made the block above count the players;
    // without a menu the 0 is never looked at.
    Reasons.bMenuHolds = Prompts.bMenuOpen && BwPromptMayPause(Voters);

    const uint8 Flags = BwStartHoldFlags(Reasons);
    const uint8 Were = State->PromptHolds;
    // Writing and logging only on a change keeps the frequent calls quiet: going from 0 to 1 logs
    // one line, and staying at 1 logs nothing.
    if (Flags != Were)
    {
        State->SetPromptHolds(Flags);
        UE_LOG(LogBwCore, Log, "The game %s (holds %d, were %d).",
               Flags != 0 ? "waits for a prompt" : "runs on: no prompt is open", Flags, Were);
    }
}

// Returns empty text on success, otherwise the sentence that explains the refusal. Spectators and
// bots are refused.
FString ABwGameMode::TrySetReady(APlayerController* Requester, const bool bReady)
{
    if (!bStartGate)
    {
        return "The game has started.";
    }
    ABwPlayerState* const Player = BwGetPlayerState(Requester);
    if (!Player || Player->IsOnlyASpectator() || Player->IsABot())
    {
        return "Only the players ready the game.";
    }
    // Repeating the same answer neither sets nor logs anything.
    if (Player->bReadyToStart != bReady)
    {
        Player->SetReadyToStart(bReady);
        UE_LOG(LogBwCore, Log, "%s is %s.", *Player->GetPlayerName(),
               bReady ? "ready to start" : "not ready after all");
    }
    // Lets the last player's answer open the gate right away.
    UpdateStartHolds();
    return FString();
}

// The host may start whatever the ready count is; the count is taken only for the log line.
// Returns empty text on success.
FString ABwGameMode::TryStartNow(APlayerController* Requester)
{
    if (!bStartGate)
    {
        return "The game has started.";
    }
    if (!IsHostController(Requester))
    {
        return "Only the host can start the game without the others.";
    }
    int32 Voters = 0;
    int32 Ready = 0;
    CountReady(Voters, Ready);
    const APlayerState* const Player = Requester->PlayerState.Get();
    ReleaseStartGate(FString::Printf("%s started it with %d of %d ready",
                                     Player ? *Player->GetPlayerName() : "The host", Ready, Voters));
    // The gate is already open here, so this call takes its hold out of the flags.
    UpdateStartHolds();
    return FString();
}
