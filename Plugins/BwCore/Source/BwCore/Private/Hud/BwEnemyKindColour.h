#pragma once

#include "Math/LinearColor.h"

class UBwEnemyDefinition;
class UBwThemeDataAsset;

// An enemy kind's colour in the interface: its visuals' UIColor when set (alpha above 0), else the "Color" of their
// material when it is loaded and has one, else a plain grey.
FLinearColor BwEnemyKindColour(const UBwThemeDataAsset* Theme, const UBwEnemyDefinition& Definition);
