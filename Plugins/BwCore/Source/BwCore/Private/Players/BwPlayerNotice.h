#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"
#include "Text/Text.h"

class UObject;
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

// Called on a joiner whose host says it is leaving, before the joiner leaves, with the joiner's controller; the
// connection messages install it at start-up.
TFunction<void(const UObject&)>& BwOnHostLeavingHook();
// Called on a joiner that leaves a host silent for 4 s or more, with the joiner's controller: the quiet-host
// notice waits for the menu. The connection messages install it at start-up.
TFunction<void(const UObject&)>& BwOnQuietHostLeaveHook();
