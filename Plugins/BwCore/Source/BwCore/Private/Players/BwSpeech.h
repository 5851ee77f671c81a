#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

class ABwTowerBase;
class APlayerState;

// What an ask riding on a spoken line asks: nothing (0), to join a team plan, or to merge two towers.
inline constexpr uint8 BwAskPlan = 1;
inline constexpr uint8 BwAskMerge = 2;

// A line said in the match as this machine heard it, drawn as a bubble and in the recent lines. Kept by the game
// state for this machine alone.
struct FBwSpeechBubble
{
    // The speaker's player name; "AI" when the speaker is gone or none; a lesson's label.
    FString SpeakerName;
    // The speaker's colour index; 0 without a speaker.
    int32 ColourSlot = 0;
    FString Line;
    FVector Where = FVector::ZeroVector;
    // Shown as a bubble over Where.
    bool bOverTower = false;
    // A short side remark: smaller, shorter-lived, never in the recent lines.
    bool bAside = false;
    // A tutor's lesson: in the text colour, never the newest line.
    bool bLesson = false;
    uint8 Ask = 0;
    TWeakObjectPtr<APlayerState> AskedOf;
    TWeakObjectPtr<APlayerState> Speaker;
    int32 PlanId = 0;
    // A merge offer: From merges into Into.
    TWeakObjectPtr<ABwTowerBase> Into;
    TWeakObjectPtr<ABwTowerBase> From;
    // The world's real time when it was said: a person reads it, so a paused or slowed game doesn't hold it.
    double Time = 0.0;
};

// One line of the match's conversation as the chat window lists it.
struct FBwChatLine
{
    FString Speaker;
    int32 ColourIndex = 0;
    FString Text;
    // Not listed (asides).
    bool bHidden = false;
    // Drawn in the accent colour rather than a player's.
    bool bNoColour = false;
    uint8 Kind = 0;
    TWeakObjectPtr<APlayerState> Addressee;
    int32 AskId = 0;
    TWeakObjectPtr<ABwTowerBase> TowerA;
    TWeakObjectPtr<ABwTowerBase> TowerB;
    // Who said it, while they are still there: whom an answer to its ask goes to.
    TWeakObjectPtr<APlayerState> SpeakerState;
    // Counts up through the match, so that a window can keep what it made of a line after older lines went.
    int64 Serial = 0;
};

// How many bubbles a machine keeps, and how many lines of the conversation (the oldest go first).
inline constexpr int32 BwMaxSpeechBubbles = 16;
inline constexpr int32 BwMaxChatLines = 200;
