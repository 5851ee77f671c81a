#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

#include <span>

struct FBwMoment;
struct FBwPlayerPowers;

// The plain-English match texts the HUD, the watched game's caster and the end screens show. Pure functions of
// their arguments; none is localised.

// The caster's line for a moment with the team's lives: one of the kind's sentences picked by the variant
// (its absolute value modulo the number of sentences), its blanks filled. Empty for a kind the caster doesn't
// speak at (a wave's start or clearing, a life lost, an ordinary merge, a new best, players coming and going).
FString BwCasterLine(const FBwMoment& Moment, int32 Lives, int32 Variant);

// The caster's line as a crew passes its best wave; both waves named.
FString BwCasterRecordLine(int32 Wave, int32 Best, int32 Variant);

// The kill counts at which a tower earns its three veteran chevrons: 50, 250 and 1000.
std::span<const int32> BwVeteranThresholds();
// The veteran chevrons a tower's kills earn: how many of BwVeteranThresholds they reach (0 to 3).
int32 BwVeteranRank(int32 Kills);
// An eating tower's progress toward the next life it gives back.
FString BwEaterLivesText(int32 Eaten, int32 Needed);
// The crown's line for the tower with the most kills.
FString BwTopKillerCrownText(int32 Kills);
// What the Focus Mark and the Beacon Surge do, with the key that fires them (an empty name is left out).
FString BwFocusMarkText(const FBwPlayerPowers& Powers, const FString& KeyName);
FString BwBeaconSurgeText(const FBwPlayerPowers& Powers, const FString& KeyName);
