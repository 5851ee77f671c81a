#pragma once

#include "Text/String.h"
#include "Text/Text.h"

struct FBwMoment;

// The notice of a player coming or going, from its moment.
struct FBwPlayerNotice
{
    // The title and detail of a PlayerLeft, PlayerTakenOver or PlayerBack moment; false, with both untouched,
    // for any other moment.
    static bool Text(const FBwMoment& Moment, FString& Title, FString& Detail);
};

// "The host left, so the game ended. Your score so far is counted."
FText BwHostLeftGameText();
// "You left: the host stopped answering. If they're still playing, join again; your towers and gold wait."
FText BwLeftQuietHostText();
