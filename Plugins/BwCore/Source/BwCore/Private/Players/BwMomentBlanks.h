#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FBwMoment;

// The blanks a moment's lines may use, for BwFillBlanks: always "wave" (the moment's wave) and "lives" (the
// lives given) as plain digits; a LifeLost moment adds "enemy" and a BossDown moment "boss", both its What; a
// SignatureMade moment adds "player" (the name of Who, empty without one) and "merged" (its What).
TMap<FString, FString> BwMomentBlanks(const FBwMoment& Moment, int32 Lives);
