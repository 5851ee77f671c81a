#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// A combo is a kind of merged tower named by the tower roles that went into it, as a key of role names
// (the names of EBwTowerRole's values) joined by "+": "Burn+Poison+SingleTarget". Keys compare ignoring case.

// Splits a key at "+", dropping empty pieces; true when there is a piece and every piece names a tower role.
bool BwSplitComboKey(const FString& Key, TArray<FString>& OutPieces);

// A combo's canonical text: its pieces sorted ignoring case and joined by "+" ("Slow+Splash"). A text with no
// pieces, or with a piece that names no tower role, comes back as it was.
FString BwCanonicalComboKey(const FString& Combo);
// Rewrites the combos in canonical form without duplicates (ignoring case); whether anything changed.
bool BwCanonicalComboKeys(TArray<FString>& Combos);
