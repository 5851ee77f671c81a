#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

struct FBwMoment;

// The plain-English match texts the HUD, the watched game's caster and the end screens show. Pure functions of
// their arguments; none is localised.

// The caster's line for a moment with the team's lives: one of the kind's sentences picked by the variant
// (its absolute value modulo the number of sentences), its blanks filled. Empty for a kind the caster doesn't
// speak at (a wave's start or clearing, a life lost, an ordinary merge, a new best, players coming and going).
FString BwCasterLine(const FBwMoment& Moment, int32 Lives, int32 Variant);

// The caster's line as a crew passes its best wave; both waves named.
FString BwCasterRecordLine(int32 Wave, int32 Best, int32 Variant);
