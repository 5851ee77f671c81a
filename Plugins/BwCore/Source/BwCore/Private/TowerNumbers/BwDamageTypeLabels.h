#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

// The damage types' names and colours, and the share of damage that resisting enemies ignore, for every text
// that names them. A value past the seven types has an empty name and is white.

FString BwDamageTypeName(EBwDamageType Type);
// "Fire+Frost": the compact form of the logs.
FString BwDamageTypeNames(const TArray<EBwDamageType>& Types);
// "Blast, Fire and Frost".
FString BwDamageTypeListText(const TArray<EBwDamageType>& Types);
FLinearColor BwDamageTypeColor(EBwDamageType Type);
// (x + 0.05) / (x + 1.05) with x a hundredth of the level (below 0 counted as 0): grows with the waves, never 1.
float BwResistShare(int32 Level);
// "13% less Poison damage"; empty for no types or a share not above 0.
FString BwResistText(const TArray<EBwDamageType>& Types, float Share);
// "PH", "BL", "LI", "FI", "FR", "PO", "SU": the two-letter form of chips with little room.
FString BwDamageTypeCode(EBwDamageType Type);
// What deals the type: "A chain's jumps.".
FString BwDamageTypeAbout(EBwDamageType Type);
// The seven types in their order.
TArray<EBwDamageType> BwAllDamageTypes();
