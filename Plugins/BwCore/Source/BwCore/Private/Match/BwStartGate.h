#pragma once

#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

class ABwGameState;
class APlayerController;

// The reasons the match may be held this tick, in the order the hold flags are worked out from.
struct FBwHoldReasons
{
    bool bMatchOver = false;
    bool bWonQuickGame = false;
    bool bWatching = false;
    bool bVote = false;
    bool bPactOffer = false;
    bool bMergeAwaitsPerson = false;
    bool bMergeAwaitsAI = false;
    bool bQuestionOpen = false;
    bool bMenuHolds = false;
    bool bStartGate = false;
};

// What the players have open that may hold the match. Only their own frames change it, so a frame reads it once
// for all its steps.
struct FBwOpenPrompts
{
    bool bQuestionOpen = false;
    bool bMenuOpen = false;
};

// What keeps a match from waiting at its start for its players.
struct FBwStartGateSkips
{
    bool bWatching = false;
    bool bContinued = false;
    bool bUnattended = false;
};

// The bits of the game state's PromptHolds; other machines read them to say why the game waits.
namespace BwPromptHold
{
inline constexpr uint8 WonQuickGame = 0x01;
inline constexpr uint8 Vote = 0x02;
inline constexpr uint8 PactOffer = 0x04;
inline constexpr uint8 MergeApproval = 0x08;
inline constexpr uint8 QuestionOpen = 0x10;
inline constexpr uint8 MenuOpen = 0x20;
inline constexpr uint8 StartGate = 0x40;
inline constexpr uint8 MatchOver = 0x80;
} // namespace BwPromptHold

// True when none of the skips is set.
bool BwShouldUseStartGate(const FBwStartGateSkips& Skips);
// The hold flags of the reasons: a finished match and a watched game hold for nothing else.
uint8 BwStartHoldFlags(const FBwHoldReasons& Reasons);
// A lone voter's open menu holds the game; with others it doesn't stop theirs.
bool BwPromptMayPause(int32 Voters);
bool BwAllPlayersReady(int32 Players, int32 Ready);
// "Go" for fewer than two players, else "Ready".
FString BwStartButtonText(int32 Players);
// The ready panel's line.
FString BwStartGateMessage(int32 Players, int32 Ready, bool bThisPlayerReady);
// The ready panel's line for someone who only watches: they have no towers to pick and no Ready to press.
FString BwWatcherGateMessage(int32 Players, int32 Ready);
// The ready button's caption for the local player.
FString BwReadyButtonText(const TWeakObjectPtr<ABwGameState>& GameState,
                          const TWeakObjectPtr<APlayerController>& Controller);
