#pragma once

#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

class ABwTowerBase;
class APlayerState;

// An ask the local player can answer, as a frame drew it (a bubble, a recent line or a line of the chat window):
// what a click on it copies into the ask prompt.
struct FBwAskRecord
{
    uint8 Ask = 0;
    int32 PlanId = 0;
    TWeakObjectPtr<APlayerState> Speaker;
    TWeakObjectPtr<ABwTowerBase> Into;
    TWeakObjectPtr<ABwTowerBase> From;
    // The speaker's name, ": " and the line.
    FString Label;
};

// A line of the chat window wrapped once for a width: kept while the line, its suffix and the width stay.
struct FBwWrappedChatLine
{
    int64 Serial = -1;
    uint8 Suffix = 0;
    float Width = 0.0f;
    TArray<FString> Lines;
};
