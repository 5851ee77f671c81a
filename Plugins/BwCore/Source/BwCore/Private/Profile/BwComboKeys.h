#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

struct FBwTowerSpec;
class UBwGameRules;

// A combo is a kind of merged tower named by the tower roles that went into it, as a key of role names
// (the names of EBwTowerRole's values) joined by "+": "Burn+Poison+SingleTarget". Keys compare ignoring case.

// Splits a key at "+", dropping empty pieces; true when there is a piece and every piece names a tower role.
bool BwSplitComboKey(const FString& Key, TArray<FString>& OutPieces);

// A combo's canonical text: its pieces sorted ignoring case, each role once, joined by "+" ("Slow+Splash"). A
// text with no pieces, or with a piece that names no tower role, comes back as it was.
FString BwCanonicalComboKey(const FString& Combo);
// Rewrites the combos in canonical form without duplicates (ignoring case); whether anything changed.
bool BwCanonicalComboKeys(TArray<FString>& Combos);

// The key of a list of roles: each role once, sorted ignoring case; an empty list has the empty key.
FString BwComboKeyFromRoles(const TArray<EBwTowerRole>& Roles);
// The key of a merge's recipe; empty for a recipe of fewer than two entries.
FString BwComboKeyOfRecipe(const TArray<EBwTowerRole>& Recipe);
// The key of a merged tower, from its recipe.
FString BwComboKey(const FBwTowerSpec& Spec);
// The key of the looks of the rules' towers at the indices; empty as soon as an index names no tower.
FString BwComboKeyOfTowers(const TArray<int32>& TowerIndices, const UBwGameRules& Rules);

// The rules' tower of each role: for each look, the index of the first tower kind in Towers that wears it and
// has traits, in the towers' order. Combos are made of these towers only.
TArray<int32> BwFirstTowerOfEachRole(const UBwGameRules& Rules);
// The towers of a key's roles, in the role list's order; a one-role key names its tower twice (a tower merged
// with its own kind). Unset when the key doesn't parse or names a role no tower of the rules plays.
TOptional<TArray<int32>> BwParseComboKey(const FString& Key, const UBwGameRules& Rules);
// The different looks among the towers at the indices (entries that name no tower skipped).
int32 BwComboRoleCount(const TArray<int32>& TowerIndices, const UBwGameRules& Rules);
// A key that is not known yet, parses, and names at most three roles.
bool BwIsNewComboKey(const FString& Key, const TSet<FString>& Known, const UBwGameRules& Rules);
// The different combos among the keys: however spelled or ordered, each once; keys that don't parse or name more
// than three roles count for nothing.
int32 BwCountCombos(const TArray<FString>& Keys, const UBwGameRules& Rules);
// Every combo of the rules' roles (BwFirstTowerOfEachRole): each role alone, then every pair, then every triple,
// each in the role list's order: k roles give k + k(k-1)/2 + k(k-1)(k-2)/6 lists of tower indices.
TArray<TArray<int32>> BwListAllCombos(const UBwGameRules& Rules);
// How many combos of one, two and three roles the rules' roles make: 14 roles make 469.
int32 BwPossibleComboCount(const UBwGameRules& Rules);
