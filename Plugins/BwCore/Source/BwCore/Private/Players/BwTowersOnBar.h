#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"

class UBwGameRules;

// The towers on the player's bar, as indices into the rules' tower list: the available ones that aren't benched
// (topped up with benched ones to 3), in index order, at most 9. A tower's key is its definition's object name.
TArray<int32> BwTowersOnBar(const TArray<int32>& Available, const UBwGameRules* Rules, const TSet<FName>& Benched);
// The same in place: the available towers become those on the bar, with no allocation (the HUD's every frame).
void BwTowersOnBar(TArray<int32>& InOutAvailable, const UBwGameRules* Rules, const TSet<FName>& Benched);
