#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "Text/Text.h"

// A friend's finished run, as a duel code carries it after the run code: how far it got, with what score, and
// the score after each wave. The ghost text is four fields joined by "~": the name ("_" for blanks), "W" or "L"
// and the wave reached, the final score in base 36, and the wave scores in base 36 joined by ".":
// "Ann_Lee~L12~rs~a.10".
struct FBwDuelGhost
{
    FString Name;
    // One score per wave played, in wave order.
    TArray<int64> WaveScores;
    int64 Score = 0;
    // The wave reached; a ghost with Wave 0 is no ghost.
    int32 Wave = 0;
    // The run was lost; false when it was won.
    bool bFell = true;

    // Reads a ghost text; on a refusal the output stays the default ghost and the result is false.
    static bool Parse(const FString& Text, FBwDuelGhost& Out);
    // The ghost text: the name without "=", "?" and "~", blanks as "_", at most 24 characters.
    FString ToText() const;
    // Whether a run that reached the wave, lost or won, with the score, is strictly ahead of this ghost: a later
    // wave is ahead, a won run ahead of a lost one on the same wave, then the higher score.
    bool Compare(int32 InWave, bool bInFell, int64 InScore) const;
    // The score after the wave (counted from 1, the last one for a later wave); nothing for wave 0 or less or
    // a ghost without wave scores.
    TOptional<int64> GetScoreAt(int32 InWave) const;
};

// A duel code: the run code, "~", and the ghost as text; empty without a run code or a ghost that reached wave 1.
FString BwMakeDuelCode(const FString& RunCode, const FBwDuelGhost& Ghost);

// Splits a pasted code into its run code and its ghost; a code without "~" is a plain run code with no ghost.
// False, with the reason, when the ghost doesn't read.
bool BwParseDuelCode(const FString& Code, FString& OutRunCode, FBwDuelGhost& OutGhost, FText& OutError);

// One base-36 number: 1 to 13 digits of 0-9 and a-z (either case), within int64.
bool BwParseBase36(const FString& Digits, int64& Out);
// A number in base 36, lower case, most significant digit first; 0 (and anything negative) is "0".
FString BwBase36Text(int64 Value);

// "fell at wave 12 with 45,210" or "won on wave 10 with 3,100".
FString BwDescribeDuelRun(int32 Wave, bool bFell, int64 Score);
// The duel's line for the end screen: who won, or a dead heat.
FString BwDuelResultText(const FBwDuelGhost& Ghost, int32 Wave, bool bFell, int64 Score);
