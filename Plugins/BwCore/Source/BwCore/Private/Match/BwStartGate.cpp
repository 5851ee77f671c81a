/*
 * Works out whether a match waits at its start, what holds it, and what the ready panel and its
 * button say meanwhile. Most of it is pure rules over flags and counts that the caller gathers.
 * BwReadyButtonText alone reads live objects, through weak pointers whose targets may be gone.
 */
#include "Match/BwStartGate.h"

#include "GameFramework/PlayerController.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"

bool BwShouldUseStartGate(const FBwStartGateSkips& Skips)
{
    return !Skips.bWatching && !Skips.bContinued && !Skips.bUnattended;
}

uint8 BwStartHoldFlags(const FBwHoldReasons& Reasons)
{
    using namespace BwPromptHold;
    uint8 Flags = (Reasons.bMatchOver ? MatchOver : 0) | (Reasons.bWonQuickGame ? WonQuickGame : 0);
    // Returning here leaves only the two bits above possible: a finished, won quick game gives
    // 0x81, while an open vote in a watched game gives 0.
    if (Reasons.bMatchOver || Reasons.bWatching)
    {
        return Flags;
    }
    Flags |= Reasons.bPactOffer ? PactOffer : 0;
    Flags |= Reasons.bVote ? Vote : 0;
    // Either kind of wait sets the same bit: a vote plus a merge waiting for an AI gives 0x02 |
    // 0x08 = 0x0A.
    Flags |= Reasons.bMergeAwaitsPerson || Reasons.bMergeAwaitsAI ? MergeApproval : 0;
    Flags |= Reasons.bStartGate ? StartGate : 0;
    Flags |= Reasons.bMenuHolds ? MenuOpen : 0;
    Flags |= Reasons.bQuestionOpen ? QuestionOpen : 0;
    return Flags;
}

bool BwPromptMayPause(const int32 Voters)
{
    return Voters < 2;
}

bool BwAllPlayersReady(const int32 Players, const int32 Ready)
{
    // Without the first test a game with no players would count as ready, since 0 >= 0.
    return Players >= 1 && Ready >= Players;
}

FString BwStartButtonText(const int32 Players)
{
    return Players < 2 ? "Go" : "Ready";
}

FString BwStartGateMessage(const int32 Players, const int32 Ready, const bool bThisPlayerReady)
{
    if (Players <= 1)
    {
        return "The game waits. Pick your towers, look over the map, then press Go.";
    }
    return bThisPlayerReady ? FString::Printf("%d of %d ready. Waiting for the others.", Ready, Players)
                            : FString::Printf("%d of %d ready. Pick your towers, then press Ready.", Ready, Players);
}

FString BwWatcherGateMessage(const int32 Players, const int32 Ready)
{
    if (Players <= 1)
    {
        return "The game waits for its player to press Go.";
    }
    return FString::Printf("%d of %d ready. The match starts when every player is ready.", Ready, Players);
}

FString BwReadyButtonText(const TWeakObjectPtr<ABwGameState>& GameState,
                          const TWeakObjectPtr<APlayerController>& Controller)
{
    const ABwPlayerState* const Player = BwGetPlayerState(Controller.Get());
    if (Player && Player->bReadyToStart)
    {
        return "Not ready";
    }
    int32 Players = 0;
    int32 Ready = 0;
    // With the game state gone, Players stays 0 and the caption is "Go".
    if (const ABwGameState* const State = GameState.Get())
    {
        State->CountReady(Players, Ready);
    }
    return BwStartButtonText(Players);
}
